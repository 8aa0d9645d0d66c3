// The till schema upgrade and the login's check on real database files: an
// empty database, a current one, an older one, failures and their retry, the
// version rules, the status shown, one upgrade at a time, the dry run and the
// SQL Server text of the whole upgrade.
#include "login/loginsequence.h"
#include "platform/schemas.h"
#include "tillfixture.h"
#include "tillschema/columnmaintenance.h"
#include "tillschema/indexset.h"
#include "tillschema/tillschemastep.h"
#include "tillschema/tilltables.h"
#include "tillschema/tillversion.h"
#include <QLockFile>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

namespace {
const QString kVersion = QStringLiteral("14.08.41");

// Runs the login's till step as the login does.
TillSchemaReport check()
{
    gTillDBVersion = kVersion;
    slic_TillSchemaCheck();
    return tb_LastTillSchemaReport();
}

// "type width" of a column in the compact notation of the definitions.
QString typeOf(const QString &notation)
{
    const QString first = notation.section(' ', 0, 0);
    if (first == "F" || first == "float")
        return "float -";
    if (first == "I" || first == "int")
        return "int -";
    if (first == "max")
        return "nvarchar -1";
    if (first == "ntext")
        return "ntext 1073741823";
    if (first == "image")
        return "image 2147483647";
    if (first == "sql_variant")
        return "sql_variant -";
    if (first.contains('('))
        return first.section('(', 0, 0) + " " + first.section('(', 1).chopped(1);
    return "nvarchar " + first;
}

// Every column ("table.column type width", table in lower case) that a new
// database holds after the upgrade, worked out from the definitions and the
// column maintenance.
QStringList expectedColumns()
{
    QMap<QString, QList<QPair<QString, QString>>> tables;   // lower name -> (column, type)
    for (const QString &name : TillTables::familyOrder() + TillTables::creationOrder()) {
        const TillTable *t = TillTables::find(name);
        auto &cols = tables[name.toLower()];
        cols << qMakePair(QString(t->identity), QString("int -"));
        for (const QString &item : QString(t->columns).split(", "))
            cols << qMakePair(item.section(' ', 0, 0), typeOf(item.section(' ', 1)));
    }
    for (const MaintenanceStep &step : ColumnMaintenance::steps())
        for (const ColumnChange &c : step.changes) {
            auto &cols = tables[c.table.toLower()];
            const auto at = std::find_if(cols.begin(), cols.end(), [&](const auto &col) {
                return col.first.compare(c.column, Qt::CaseInsensitive) == 0;
            });
            const QString width = c.length == "max" ? "-1" : c.length;
            if (c.kind == ColumnChange::Add && at == cols.end())
                cols << qMakePair(c.column, c.type == "nvarchar" ? "nvarchar " + width
                                                                 : typeOf(c.type == "float" ? "F" : c.type));
            else if (c.kind == ColumnChange::Widen && at != cols.end() && at->second.startsWith("nvarchar "))
                at->second = "nvarchar " + width;
            else if (c.kind == ColumnChange::Drop && at != cols.end())
                cols.erase(at);
        }
    QStringList out;
    for (auto it = tables.begin(); it != tables.end(); ++it)
        for (const auto &col : it.value())
            out << it.key() + "." + col.first + " " + col.second;
    return out;
}

QStringList lowerSorted(QStringList names)
{
    for (QString &n : names)
        n = n.toLower();
    names.sort();
    return names;
}

// What a current database has: names, types and widths of columns, per
// table, in any order.
QStringList columnSet(const TillFile &f)
{
    QStringList c = f.columns();
    c.sort();
    return c;
}

class Recorded : public TillUpgradeDisplay
{
public:
    QStringList texts;
    int started = 0;
    QList<TillSchemaReport> finished;
    std::function<void()> during;   // runs once, at the first progress

    void upgradeStarted() override { ++started; }
    void upgradeProgress(const TillUpgradeProgress &p) override
    {
        texts << p.text();
        if (during)
            std::exchange(during, nullptr)();
    }
    void upgradeFinished(const TillSchemaReport &r) override { finished << r; }
};
}

class TestTillUpgrade : public QObject
{
    Q_OBJECT

    QTemporaryDir reference;   // a till database upgraded from empty
    QString current() const { return reference.filePath("current.db"); }

    std::unique_ptr<TillWorkstation> ws;

    QStringList errorWindows() const
    {
        QStringList out;
        for (const auto &e : ws->dialogs().ofKind("error"))
            out << e.errorNo + " " + e.routine;
        return out;
    }
    QStringList tillControl() const
    {
        return TillFile(ws->tillFile()).rows("SELECT PCName, DBVersion, LastMaint, LastUpgrade FROM SYSTillControl "
                                             "ORDER BY RecID");
    }

private slots:
    void initTestCase()
    {
        TillWorkstation first;
        QVERIFY(check().succeeded());
        TtData::instance().SalvernTILL.close();
        QVERIFY(QFile::copy(first.tillFile(), current()));
    }
    void cleanup()
    {
        ws.reset();
        tb_SetUpgradeLockWait(60000);
    }

    // An empty database: every table with its key, the columns of the
    // definitions plus those the maintenance adds, every index, the version
    // recorded; nothing shown. The whole text is SQL Server's.
    void emptyDatabaseGetsTheWholeSchema()
    {
        ws = std::make_unique<TillWorkstation>();
        ws->startLog();
        const TillSchemaReport r = check();
        QVERIFY(ws->dialogs().entries.isEmpty());
        QVERIFY(r.due);
        QCOMPARE(r.versionFound, QString("0.0.0"));
        QCOMPARE(r.summary(), QString("tables created 157, keys repaired 0, columns added 36, columns widened 6, "
                                      "columns dropped 0, indexes created 204, failures 0, version recorded 14.08.41"));
        QCOMPARE(tillControl(), QStringList{ gPCName + "|14.08.41||2024/03/05" });

        TillFile f(ws->tillFile());
        QStringList tables = TillTables::familyOrder() + TillTables::creationOrder();
        QCOMPARE(lowerSorted(f.tables()), lowerSorted(tables));
        QStringList indexes;
        for (const QString &t : tables)
            indexes << t + "_idx00";
        for (const TillIndex &i : TillIndexes::all())
            indexes << i.name;
        QCOMPARE(lowerSorted(f.indexes()), lowerSorted(indexes));
        QCOMPARE(f.value("SELECT COUNT(*) FROM temp.INFORMATION_SCHEMA_TABLE_CONSTRAINTS "
                         "WHERE CONSTRAINT_TYPE = 'PRIMARY KEY'"),
                 QString::number(tables.size()));
        QCOMPARE(f.columns(), expectedColumns());
        QCOMPARE(f.value("PRAGMA integrity_check"), QString("ok"));

        int statements = 0;
        for (const TsqlForms::Batch &b : ws->tillBatches(true))
            for (const QString &s : b.statements) {
                QVERIFY2(TsqlForms::isTillStatement(s), qPrintable(s));
                ++statements;
            }
        // Catalogue reads: the version table, 4 transient tables, 157 tables,
        // 744 columns, 204 index names; changes: 157 tables with their keys,
        // 36 columns added, 6 widened, 204 indexes, the version.
        QCOMPARE(statements, 1 + 4 + 157 + 744 + 204 + 157 * 2 + 36 + 6 + 204 + 1);
    }

    // Again: only what every upgrade does (TempPURXPODetPrice dropped and
    // created again with its key and indexes, the three widenings to max);
    // a login at the current version sends no change at all.
    void secondRunChangesOnlyWhatAlwaysRuns()
    {
        ws = std::make_unique<TillWorkstation>(current());
        runOnSqliteFile(ws->tillFile(), { "INSERT INTO TempPURXPODetPrice ([CO]) VALUES ('01')" });
        ws->startLog();
        QVERIFY(!check().due);
        QCOMPARE(ws->tillStatements(), QStringList());

        tb_SetForcedUpgrade(true);
        ws->startLog();
        const TillSchemaReport r = check();
        tb_SetForcedUpgrade(false);
        QVERIFY(r.succeeded());
        QStringList changes;
        for (const QString &s : ws->tillStatements())
            changes << s.section(" (", 0, 0).section(" WITH", 0, 0);
        QCOMPARE(changes, (QStringList{ "IF EXISTS",   // the current version taken back first
                                        "DROP TABLE [TempPURXPODetPrice]",
                                        "CREATE TABLE [dbo].[TempPURXPODetPrice]",
                                        "ALTER TABLE [dbo].[TempPURXPODetPrice]  ADD CONSTRAINT [TempPURXPODetPrice_idx00] PRIMARY KEY",
                                        "ALTER TABLE [dbo].[STKMaster]  ALTER COLUMN [Descriptions] nvarchar(max)",
                                        "ALTER TABLE [dbo].[STKMaster]  ALTER COLUMN [Notes] nvarchar(max)",
                                        "ALTER TABLE [dbo].[STKMaster]  ALTER COLUMN [OnlineURL] nvarchar(max)",
                                        "CREATE NONCLUSTERED INDEX [TempPURXPODetPrice_idx01] ON [dbo].[TempPURXPODetPrice] ",
                                        "CREATE NONCLUSTERED INDEX [TempPURXPODetPrice_idx02] ON [dbo].[TempPURXPODetPrice] ",
                                        "IF EXISTS" }));
        TillFile f(ws->tillFile());
        QCOMPARE(f.value("SELECT COUNT(*) FROM TempPURXPODetPrice"), QString("0"));
        QCOMPARE(columnSet(f), columnSet(TillFile(current())));
    }

    // An older database: a table missing, columns missing, narrower columns,
    // columns in the wrong table, a transient table, an index missing.
    void olderDatabaseReachesTheCurrentSchema()
    {
        const TillTable *debtors = TillTables::find(u"DEBMaster");
        QString olderDebtors = QString(debtors->columns).replace("CO 10,", "CO 5,");
        olderDebtors.remove(", CostPlusCode 1").remove(", LegalName 50");
        const TillTable *users = TillTables::find(u"SYSUser");
        const QString olderUsers = QString(users->columns).remove(", EMail 100, CellNo 20");
        const QString header = QString(TillTables::find(u"TempHeader")->columns)
                                   .replace("OnlineAccount 10", "OnlineAccount 8")
                                   .replace("UField1 250", "UField1 50")
                                   .remove(", InUsePick 255, DocOrigin 10, DocOriginRef 255");
        QStringList older{
            Schemas::createTable("DEBMaster", olderDebtors),
            "INSERT INTO DEBMaster ([CO], [Account]) VALUES ('01', 'A1')",
            "INSERT INTO DEBMaster ([CO], [Account]) VALUES ('01', 'A2')",
            "CREATE NONCLUSTERED INDEX [DEBMaster_idx01] ON [dbo].[DEBMaster] ([CO], [Branch], [Account])",
            Schemas::createTable("SYSUser", olderUsers),
            "INSERT INTO SYSUser ([UserCode]) VALUES ('DEMO')",
            Schemas::createTable("TempHeader", header),
            Schemas::createTable("DOCDetails", TillTables::find(u"DOCDetails")->columns),
            "ALTER TABLE [dbo].[DOCDetails] ADD [LicenseNo] nvarchar(20) NOT NULL DEFAULT ('')",
            "ALTER TABLE [dbo].[DOCDetails] ADD [Transport] float NOT NULL DEFAULT (0)",
            Schemas::createTable("TempPurOrdDetDeals", "CO 10"),
            Schemas::createTable("SYSTillControl", TillTables::find(u"SYSTillControl")->columns),
            "INSERT INTO SYSTillControl ([PCName], [DBVersion], [LastMaint], [LastUpgrade]) VALUES ('"
                + gPCName + "', '14.08.40', '2024/01/02', '2024/01/02')",
        };
        // Their keys, as the version that created them added them.
        for (const QString &t : { "DEBMaster", "SYSUser", "TempHeader", "DOCDetails", "TempPurOrdDetDeals", "SYSTillControl" })
            older << "ALTER TABLE [dbo].[" + t + "]  ADD CONSTRAINT [" + t + "_idx00] PRIMARY KEY ([RecID])";
        ws = std::make_unique<TillWorkstation>(QString(), older);
        const TillSchemaReport r = check();
        QVERIFY(r.succeeded());
        QCOMPARE(r.versionFound, QString("14.08.40"));
        QVERIFY(ws->dialogs().entries.isEmpty());

        TillFile f(ws->tillFile());
        TillFile now(current());
        QCOMPARE(lowerSorted(f.tables()), lowerSorted(now.tables()));
        QCOMPARE(columnSet(f), columnSet(now));
        QCOMPARE(lowerSorted(f.indexes()), lowerSorted(now.indexes()));
        QCOMPARE(f.rows("SELECT Account || CostPlusCode || '|' || LegalName FROM DEBMaster ORDER BY RecID"),
                 (QStringList{ "A1A|", "A2A|" }));
        QCOMPARE(f.column("DEBMaster", "CO"), QString("nvarchar 10 YES -"));
        QCOMPARE(f.column("SYSUser", "EMail"), QString("nvarchar 100 NO ''"));
        QCOMPARE(f.column("SYSUser", "CellNo"), QString("nvarchar 20 NO ''"));
        QCOMPARE(f.column("TempHeader", "OnlineAccount"), QString("nvarchar 50 YES -"));
        QCOMPARE(tillControl(), QStringList{ gPCName + "|14.08.41|2024/01/02|2024/03/05" });
    }

    // A database left damaged: by a first upgrade killed between a table and
    // its key (no version recorded yet), or a current one whose keys and
    // indexes went missing (only --force upgrades it). The upgrade finds the
    // tables without their keys and the missing indexes, adds them, counts
    // them, and records the version only then.
    void damagedDatabaseIsRepaired_data()
    {
        QTest::addColumn<bool>("fromCurrent");
        QTest::addColumn<QStringList>("damage");
        QTest::addColumn<QString>("summary");
        const QString sysap = Schemas::createTable("SYSAP", TillTables::find(u"SYSAP")->columns);
        QTest::newRow("first upgrade killed after a table, before its key")
            << false << QStringList{ sysap }
            << "tables created 156, keys repaired 1, columns added 36, columns widened 6, columns dropped 0, "
               "indexes created 204, failures 0, version recorded 14.08.41";
        QTest::newRow("keys and an index gone from a current database")
            << true
            << QStringList{ "DROP TABLE [SYSAP]", sysap, "DROP INDEX [DEBMaster_idx00]", "DROP INDEX [POSCashiers_idx01]" }
            << "tables created 1, keys repaired 2, columns added 0, columns widened 3, columns dropped 0, "
               "indexes created 5, failures 0, version recorded 14.08.41";
    }
    void damagedDatabaseIsRepaired()
    {
        QFETCH(bool, fromCurrent);
        QFETCH(QStringList, damage);
        QFETCH(QString, summary);
        ws = std::make_unique<TillWorkstation>(fromCurrent ? current() : QString(), damage);
        if (fromCurrent) {
            QVERIFY(!check().due);   // the recorded version is current
            tb_SetForcedUpgrade(true);
        }
        const TillSchemaReport r = check();
        tb_SetForcedUpgrade(false);
        QVERIFY(r.succeeded());
        QCOMPARE(r.summary(), summary);
        QVERIFY(ws->dialogs().entries.isEmpty());
        TillFile f(ws->tillFile());
        TillFile now(current());
        QCOMPARE(lowerSorted(f.tables()), lowerSorted(now.tables()));
        QCOMPARE(lowerSorted(f.indexes()), lowerSorted(now.indexes()));
        QCOMPARE(f.value("SELECT COUNT(*) FROM temp.INFORMATION_SCHEMA_TABLE_CONSTRAINTS "
                         "WHERE CONSTRAINT_TYPE = 'PRIMARY KEY'"),
                 QString::number(f.tables().size()));
        QCOMPARE(f.value("PRAGMA integrity_check"), QString("ok"));
        QCOMPARE(tillControl().value(0).section('|', 1, 1), kVersion);
    }

    // Forced over a current version, an upgrade that does not complete
    // leaves no current version behind: the next login upgrades again and
    // finishes the work.
    void forcedUpgradeThatFailsIsFinishedByTheNextLogin()
    {
        ws = std::make_unique<TillWorkstation>(
            current(), QStringList{ "DROP TABLE [SYSTax]", "CREATE VIEW SYSTax AS SELECT 1 AS SeqNo" });
        tb_SetForcedUpgrade(true);
        TillSchemaReport r = check();
        tb_SetForcedUpgrade(false);
        QVERIFY(r.due && !r.succeeded());
        QCOMPARE(r.tally.failures, 5);   // the view takes neither the key nor four of the columns
        QCOMPARE(tillControl().value(0).section('|', 1, 1), QString("0.0.0"));

        runOnSqliteFile(ws->tillFile(), { "DROP VIEW SYSTax" });
        ws->dialogs().clear();
        r = check();
        QVERIFY(r.due);
        QVERIFY(r.succeeded());
        QCOMPARE(r.tally.tablesCreated, 2);   // SYSTax, and TempPURXPODetPrice as every time
        QCOMPARE(tillControl().value(0).section('|', 1, 1), kVersion);
        QCOMPARE(columnSet(TillFile(ws->tillFile())), columnSet(TillFile(current())));
    }

    // A step that fails is reported, the version stays, the login goes on;
    // the next login upgrades again and completes it.
    void failedStepIsCompletedNextTime()
    {
        // A view where a table belongs: found, so not created; columns cannot be added to it.
        ws = std::make_unique<TillWorkstation>(QString(), QStringList{ "CREATE VIEW SYSTax AS SELECT 1 AS SeqNo" });
        gTillDBVersion = kVersion;
        tb_InstallTillSchemaStep();
        QVERIFY(sli_LogIn("DEMO", "DEMO", 1, QString(), QString()));
        sli_SetTillSchemaStep(nullptr);
        TillSchemaReport r = tb_LastTillSchemaReport();
        QVERIFY(!r.succeeded());
        // Its key, and four of the five additions of SysTax (the view has SeqNo).
        QCOMPARE(r.tally.failures, 5);
        QVERIFY(r.versionRecorded.isEmpty());
        QCOMPARE(errorWindows(), QStringList(5, "900001 til_ExecSQL"));
        QCOMPARE(tillControl(), QStringList());   // nothing recorded

        runOnSqliteFile(ws->tillFile(), { "DROP VIEW SYSTax" });
        ws->dialogs().clear();
        r = check();
        QVERIFY(r.succeeded());
        QCOMPARE(r.versionFound, QString("0.0.0"));
        QCOMPARE(r.tally.tablesCreated, 2);   // SYSTax, and TempPURXPODetPrice as every time
        QCOMPARE(tillControl(), QStringList{ gPCName + "|14.08.41|2024/03/05|2024/03/05" });
        QVERIFY(ws->dialogs().entries.isEmpty());
        QCOMPARE(columnSet(TillFile(ws->tillFile())), columnSet(TillFile(current())));
    }

    void versionsCompareAsNumbers_data()
    {
        QTest::addColumn<QString>("recorded");
        QTest::addColumn<bool>("older");
        QTest::newRow("never upgraded") << "0.0.0" << true;
        QTest::newRow("9.0.0") << "9.0.0" << true;
        QTest::newRow("14.08.40") << "14.08.40" << true;
        QTest::newRow("equal") << "14.08.41" << false;
        QTest::newRow("equal without zeros") << "14.8.41" << false;
        QTest::newRow("14.09.00") << "14.09.00" << false;
        QTest::newRow("15") << "15" << false;
        QTest::newRow("shorter") << "14.08" << true;
        QTest::newRow("longer") << "14.08.41.1" << false;
        QTest::newRow("empty") << "" << true;
        QTest::newRow("no number") << "x.y" << true;
    }
    void versionsCompareAsNumbers()
    {
        QFETCH(QString, recorded);
        QFETCH(bool, older);
        QCOMPARE(slic_VersionIsOlder(recorded, kVersion), older);
    }

    // The recorded version decides; a computer without a row gets one.
    void recordedVersionDecides_data()
    {
        QTest::addColumn<QString>("recorded");
        QTest::addColumn<bool>("due");
        QTest::newRow("9.0.0 is older") << "9.0.0" << true;
        QTest::newRow("14.09.00 is newer") << "14.09.00" << false;
        QTest::newRow("no row") << QString() << true;
    }
    void recordedVersionDecides()
    {
        QFETCH(QString, recorded);
        QFETCH(bool, due);
        QStringList rows{ "DELETE FROM SYSTillControl",
                          "INSERT INTO SYSTillControl ([PCName], [DBVersion]) VALUES ('OTHER-PC', '1.0.0')" };
        if (!recorded.isNull())
            rows << "INSERT INTO SYSTillControl ([PCName], [DBVersion], [LastUpgrade]) VALUES ('" + gPCName + "', '"
                    + recorded + "', '2023/12/31')";
        ws = std::make_unique<TillWorkstation>(current(), rows);
        const TillSchemaReport r = check();
        QCOMPARE(r.due, due);
        QVERIFY(r.succeeded());
        QVERIFY(ws->dialogs().entries.isEmpty());
        QStringList expected{ "OTHER-PC|1.0.0|NULL|NULL" };
        if (recorded.isNull())   // the row inserted saying 0.0.0, then the version recorded
            expected << gPCName + "|14.08.41|2024/03/05|2024/03/05";
        else
            expected << gPCName + "|" + (due ? kVersion + "|NULL|2024/03/05" : recorded + "|NULL|2023/12/31");
        QCOMPARE(tillControl(), expected);
    }

    // A version table that cannot be read shows its window; the upgrade follows.
    void unreadableVersionTable()
    {
        ws = std::make_unique<TillWorkstation>(QString(), QStringList{ Schemas::createTable("SYSTillControl", "Other 5") });
        const TillSchemaReport r = check();
        const auto shown = ws->dialogs().ofKind("error");
        QVERIFY(!shown.isEmpty());
        QCOMPARE(shown[0].errorNo, QString("900004"));
        QVERIFY(shown[0].text.startsWith("SQL Error on Table: vcVersions :-\n"));
        QCOMPARE(shown[0].routine, QString("slic_CheckDBVersions"));
        QCOMPARE(shown[0].programName, QString("SysLogInCheck"));
        QVERIFY(r.due);
        QCOMPARE(r.tally.tablesCreated, 156);
    }

    // The status text names the step and a count; the upgrade cannot be
    // started a second time while it runs.
    void statusTextAndNoSecondStart()
    {
        ws = std::make_unique<TillWorkstation>();
        Recorded shown;
        bool second = true;
        shown.during = [&] { second = slic_TillSchemaCheck(); };
        const TillSchemaReport r = check();
        QVERIFY(!second);
        QVERIFY(r.succeeded());
        QCOMPARE(shown.started, 1);
        QCOMPARE(shown.finished.size(), 1);
        QCOMPARE(shown.texts.first(), QString("Till database upgrade, step 1 of 5: dropping transient tables 0 of 4"));
        for (const QString &t : { "Till database upgrade, step 2 of 5: creating document tables 20 of 20",
                                  "Till database upgrade, step 3 of 5: creating tables 68 of 137",
                                  "Till database upgrade, step 4 of 5: updating columns 49 of 49",
                                  "Till database upgrade, step 5 of 5: creating indexes 204 of 204" })
            QVERIFY2(shown.texts.contains(t), qPrintable(t));
        QCOMPARE(shown.texts.size(), 5 + 4 + 20 + 137 + 49 + 204);
    }

    // Another program upgrading the same till database: this one waits, and
    // gives up when it waits too long (the next login checks again), or goes
    // on when the other is done.
    void anotherProgramIsUpgrading()
    {
        ws = std::make_unique<TillWorkstation>();
        QLockFile other(tb_UpgradeLockPath());
        QVERIFY(other.tryLock(0));
        tb_SetUpgradeLockWait(0);
        Recorded shown;
        TillSchemaReport r = check();
        QVERIFY(r.busyElsewhere);
        QVERIFY(!r.succeeded());
        QVERIFY(!r.due);
        QVERIFY(TillFile(ws->tillFile()).tables().isEmpty());
        QCOMPARE(shown.texts, QStringList{ "Till database upgrade: waiting for another program to finish upgrading "
                                           "the till database" });
        QCOMPARE(shown.finished.size(), 1);

        // The other program finishes while this one waits: this one goes on.
        tb_SetUpgradeLockWait(10000);
        shown.texts.clear();
        shown.during = [&] { other.unlock(); };
        r = check();
        QVERIFY(r.succeeded());
        QCOMPARE(r.tally.tablesCreated, 157);
        QVERIFY(shown.texts.first().endsWith("waiting for another program to finish upgrading the till database"));
        QCOMPARE(shown.texts.last(), QString("Till database upgrade, step 5 of 5: creating indexes 204 of 204"));
    }

    void dryRunLogsAndWritesNothing()
    {
        ws = std::make_unique<TillWorkstation>();
        ws->startLog();
        SqlLog::setDryRun(true);
        const TillSchemaReport r = check();
        SqlLog::setDryRun(false);
        QVERIFY(r.dryRun && r.due && r.succeeded());
        QVERIFY(r.versionRecorded.isEmpty());
        QVERIFY(TillFile(ws->tillFile()).tables().isEmpty());
        const QStringList statements = ws->tillStatements();
        QCOMPARE(statements.filter(QRegularExpression("^CREATE TABLE ")).size(), 157);
        QCOMPARE(statements.filter(QRegularExpression("^CREATE NONCLUSTERED INDEX ")).size(), 204);
        QCOMPARE(statements.filter("INTO SYSTillControl").size(), 0);
    }

    // The login with the step: a new workstation's first login creates the
    // schema without a window; the next one sends no change to the till database.
    void loginUpgradesOnceAndSilently()
    {
        ws = std::make_unique<TillWorkstation>();
        tb_InstallTillSchemaStep();
        QVERIFY(sli_LogIn("DEMO", "DEMO", 1, QString(), QString()));
        QVERIFY(ws->dialogs().entries.isEmpty());
        QCOMPARE(gLocalDBVersion, QString("0.0.0"));
        QCOMPARE(tillControl(), QStringList{ gPCName + "|14.08.41||2024/03/05" });
        ws->startLog();
        QVERIFY(sli_LogIn("DEMO", "DEMO", 1, QString(), QString()));
        sli_SetTillSchemaStep(nullptr);
        QCOMPARE(ws->tillStatements(), QStringList());
        QCOMPARE(gLocalDBVersion, kVersion);
    }
};

QTEST_GUILESS_MAIN(TestTillUpgrade)
#include "tst_tillupgrade.moc"
