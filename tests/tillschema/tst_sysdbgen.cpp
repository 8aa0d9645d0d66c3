// The schema change primitives on a real till database file: what each one
// finds, the statement it sends (SQL Server text, as logged) and what the
// embedded engine then holds.
#include "tillfixture.h"
#include "tillschema/sysdbgen.h"
#include <QTest>

namespace {
const QString kAp = "CREATE TABLE [dbo].[SYSAP] ([RecID] int IDENTITY(1, 1) NOT NULL, [CO] nvarchar(10) NULL, "
                    "[AP] int NOT NULL DEFAULT (0), [Notes] nvarchar(20) NULL)";
}

class TestSysDbGen : public QObject
{
    Q_OBJECT

    std::unique_ptr<TillWorkstation> ws;

    void createAp(int rows = 0)
    {
        QVERIFY(sdb_CreateTable("SYSAP", kAp));
        for (int i = 1; i <= rows; ++i)
            runOnSqliteFile(ws->tillFile(), { QString("INSERT INTO SYSAP ([CO], [AP]) VALUES ('01', '%1')").arg(i) });
    }
    QStringList errors() const
    {
        QStringList out;
        for (const auto &e : ws->dialogs().ofKind("error"))
            out << e.errorNo + " " + e.routine;
        return out;
    }

private slots:
    void init()
    {
        ws = std::make_unique<TillWorkstation>();
        sdb_Tally() = SchemaTally();
    }
    void cleanup() { ws.reset(); }

    // The table and its key go in one batch (one transaction).
    void createTableAddsItsNamedKeyOnce()
    {
        ws->startLog();
        QVERIFY(sdb_CreateTable("SYSAP", kAp));
        QVERIFY(sdb_CreateTable("SYSAP", "CREATE TABLE [dbo].[SYSAP] ([RecID] int IDENTITY(1, 1) NOT NULL)"));
        const QList<TsqlForms::Batch> batches = ws->tillBatches();
        QCOMPARE(batches.size(), 1);
        QCOMPARE(batches[0].statements,
                 (QStringList{ kAp, "ALTER TABLE [dbo].[SYSAP]  ADD CONSTRAINT [SYSAP_idx00] PRIMARY KEY ([RecID])" }));
        TillFile f(ws->tillFile());
        QCOMPARE(f.indexes(), QStringList{ "SYSAP_idx00" });
        // The table that exists keeps its columns; nothing is compared.
        QCOMPARE(f.rows("SELECT COLUMN_NAME FROM temp.INFORMATION_SCHEMA_COLUMNS WHERE TABLE_NAME = 'SYSAP'"),
                 (QStringList{ "RecID", "CO", "AP", "Notes" }));
        QCOMPARE(sdb_Tally().tablesCreated, 1);
        QCOMPARE(sdb_Tally().keysRepaired, 0);
        QCOMPARE(sdb_Tally().failures, 0);
    }

    // A failing CREATE takes its key with it: one failure, one window, the
    // batch saved whole, nothing left behind.
    void createTableReportsAFailedStatement()
    {
        QVERIFY(!sdb_CreateTable("Broken", "CREATE TABLE [dbo].[Broken] ([RecID] int IDENTITY(1, 1) NOT NULL, [A] nvarchar(5) NULL, [A] int)"));
        QCOMPARE(errors(), (QStringList{ "900001 til_ExecSQL" }));
        QCOMPARE(sdb_Tally().failures, 1);
        QCOMPARE(sdb_Tally().tablesCreated, 0);
        QFile errorFile(gSQLPath + "SQLError-TIL.TXT");
        QVERIFY(errorFile.open(QIODevice::ReadOnly));
        QVERIFY(errorFile.readAll().contains("ADD CONSTRAINT [Broken_idx00]"));
        QVERIFY(TillFile(ws->tillFile()).tables().isEmpty());
    }

    // A table found without its primary key (a program ended between the
    // table and its key, or the key was dropped) gets it; a key of another
    // name is a key all the same; a unique index on another column is not.
    void keyAddedToATableFoundWithoutIt_data()
    {
        QTest::addColumn<QStringList>("setup");
        QTest::addColumn<bool>("added");
        QTest::newRow("no key") << QStringList{ kAp } << true;
        QTest::newRow("unique index on another column")
            << QStringList{ kAp, "ALTER TABLE [dbo].[SYSAP] ADD CONSTRAINT [SYSAP_uq] UNIQUE ([CO], [AP])" } << true;
        QTest::newRow("key of another name")
            << QStringList{ kAp, "ALTER TABLE [dbo].[SYSAP] ADD CONSTRAINT [PK_SYSAP] PRIMARY KEY ([RecID])" } << false;
        QTest::newRow("the key") << QStringList{ kAp, "ALTER TABLE [dbo].[SYSAP]  ADD CONSTRAINT [SYSAP_idx00] PRIMARY KEY ([RecID])" }
                                 << false;
    }
    void keyAddedToATableFoundWithoutIt()
    {
        QFETCH(QStringList, setup);
        QFETCH(bool, added);
        runOnSqliteFile(ws->tillFile(), setup);
        QCOMPARE(sdb_FindPrimaryKey("SYSAP"), !added);
        ws->startLog();
        QVERIFY(sdb_CreateTable("SYSAP", kAp));
        QVERIFY(sdb_CreateTable("SYSAP", kAp));   // now it has one
        QCOMPARE(ws->tillStatements(),
                 added ? QStringList{ "ALTER TABLE [dbo].[SYSAP]  ADD CONSTRAINT [SYSAP_idx00] PRIMARY KEY ([RecID])" }
                       : QStringList());
        QVERIFY(sdb_FindPrimaryKey("SysAP"));
        QCOMPARE(sdb_Tally().keysRepaired, added ? 1 : 0);
        QCOMPARE(sdb_Tally().tablesCreated, 0);
        QCOMPARE(sdb_Tally().failures, 0);
        TillFile f(ws->tillFile());
        QCOMPARE(f.rows("SELECT COUNT(*) FROM temp.INFORMATION_SCHEMA_TABLE_CONSTRAINTS "
                        "WHERE TABLE_NAME = 'sysap' AND CONSTRAINT_TYPE = 'PRIMARY KEY'"),
                 QStringList{ "1" });
        QCOMPARE(f.value("PRAGMA integrity_check"), QString("ok"));
    }

    void dropTableReportsWhetherItRan()
    {
        QVERIFY(sdb_DropTable("SYSAP"));   // absent: nothing to do
        createAp(2);
        QVERIFY(sdb_DropTable("sysap"));
        QVERIFY(TillFile(ws->tillFile()).tables().isEmpty());
        // A view of that name is found but cannot be dropped as a table.
        runOnSqliteFile(ws->tillFile(), { "CREATE VIEW TempPurOrdDetDeals AS SELECT 1 AS One" });
        QVERIFY(!sdb_DropTable("TempPurOrdDetDeals"));
        QCOMPARE(sdb_Tally().tablesDropped, 1);
        QCOMPARE(sdb_Tally().failures, 1);
    }

    void addColumnFollowsTheTypeRules_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("length");
        QTest::addColumn<QString>("defaultValue");
        QTest::addColumn<QString>("statement");
        QTest::addColumn<QString>("existingRows");   // the value every existing row gets
        QTest::newRow("text with default") << "nvarchar" << "1" << "Y"
                                           << "ADD [C] nvarchar(1) NOT NULL DEFAULT ('Y') " << "Y";
        QTest::newRow("blank default") << "nvarchar" << "20" << "  "
                                       << "ADD [C] nvarchar(20) NOT NULL DEFAULT ('') " << "";
        QTest::newRow("quote in default") << "varchar" << "5" << "O'K"
                                          << "ADD [C] varchar(5) NOT NULL DEFAULT ('O''K') " << "O'K";
        QTest::newRow("max") << "nvarchar" << "max" << "" << "ADD [C] nvarchar(max) NOT NULL DEFAULT ('') " << "";
        QTest::newRow("ntext") << "ntext" << "" << "x" << "ADD [C] ntext NOT NULL DEFAULT ('') " << "";
        QTest::newRow("int ignores the default") << "int" << "" << "7" << "ADD [C] int NOT NULL DEFAULT (0)" << "0";
        QTest::newRow("float") << "float" << "" << "" << "ADD [C] float NOT NULL DEFAULT (0)" << "0";
        QTest::newRow("date-time as passed") << "datetime" << "" << "x" << "ADD [C] datetime" << "NULL";
    }
    void addColumnFollowsTheTypeRules()
    {
        QFETCH(QString, type);
        QFETCH(QString, length);
        QFETCH(QString, defaultValue);
        QFETCH(QString, statement);
        QFETCH(QString, existingRows);
        createAp(3);
        ws->startLog();
        QVERIFY(sdb_AddColumn("SYSAP", "C", type, length, defaultValue));
        QVERIFY(sdb_AddColumn("SYSAP", "c", "int", "", ""));   // exists: left as it is
        QCOMPARE(ws->tillStatements(), QStringList{ "ALTER TABLE [dbo].[SYSAP] " + statement });
        QCOMPARE(TillFile(ws->tillFile()).rows("SELECT DISTINCT ifnull(C, 'NULL') FROM SYSAP"), QStringList{ existingRows });
        QCOMPARE(sdb_Tally().columnsAdded, 1);
    }

    void alterColumnWidensOnlyWhatDiffers()
    {
        createAp(1);
        ws->startLog();
        QVERIFY(sdb_AlterColumn("SYSAP", "Notes", "nvarchar", "250"));
        QVERIFY(sdb_AlterColumn("SYSAP", "Notes", "nvarchar", "250"));   // already 250
        QVERIFY(sdb_AlterColumn("SYSAP", "Notes", "varchar", "300"));    // another type: never changed
        QVERIFY(sdb_AlterColumn("SYSAP", "AP", "nvarchar", "10"));       // an int stays an int
        QVERIFY(sdb_AlterColumn("SYSAP", "Missing", "nvarchar", "10"));
        QVERIFY(sdb_AlterColumn("SYSAP", "Notes", "nvarchar", "max"));
        QVERIFY(sdb_AlterColumn("SYSAP", "Notes", "nvarchar", "max"));   // max always issues the statement
        QCOMPARE(ws->tillStatements(),
                 (QStringList{ "ALTER TABLE [dbo].[SYSAP]  ALTER COLUMN [Notes] nvarchar(250)",
                               "ALTER TABLE [dbo].[SYSAP]  ALTER COLUMN [Notes] nvarchar(max)",
                               "ALTER TABLE [dbo].[SYSAP]  ALTER COLUMN [Notes] nvarchar(max)" }));
        QCOMPARE(TillFile(ws->tillFile()).column("SYSAP", "Notes"), QString("nvarchar -1 YES -"));
        QCOMPARE(sdb_Tally().columnsWidened, 3);
    }

    // A column that an earlier upgrade added (NOT NULL with its default) can
    // be dropped again, so the upgrade converges.
    void dropColumnDropsAnAddedColumn()
    {
        createAp(2);
        QVERIFY(sdb_AddColumn("SYSAP", "LicenseNo", "nvarchar", "20", "X"));
        ws->startLog();
        QVERIFY(sdb_DropColumn("SysAP", "LicenseNo"));
        QVERIFY(sdb_DropColumn("SysAP", "LicenseNo"));   // gone: nothing to do
        QCOMPARE(ws->tillStatements(), QStringList{ "ALTER TABLE [dbo].[SysAP]  DROP COLUMN [LicenseNo] " });
        QCOMPARE(TillFile(ws->tillFile()).column("SYSAP", "LicenseNo"), QString());
        QCOMPARE(TillFile(ws->tillFile()).value("SELECT COUNT(*) FROM SYSAP"), QString("2"));
    }

    // On the server the default constraint goes first, in the same batch.
    void dropColumnBatchOnTheServer()
    {
        QCOMPARE(sdb_DropColumnStatements("DOCDetails", "Transport", "DF__DOCDetail__Trans__5EBF139D"),
                 (QStringList{ "ALTER TABLE [dbo].[DOCDetails]  DROP CONSTRAINT [DF__DOCDetail__Trans__5EBF139D]",
                               "ALTER TABLE [dbo].[DOCDetails]  DROP COLUMN [Transport] " }));
        QCOMPARE(sdb_DropColumnStatements("T", "C", "odd]name").first(),
                 QString("ALTER TABLE [dbo].[T]  DROP CONSTRAINT [odd]]name]"));
        QCOMPARE(sdb_DropColumnStatements("T", "C", QString()),
                 QStringList{ "ALTER TABLE [dbo].[T]  DROP COLUMN [C] " });
    }

    void addIndexTestsTheNameOverTheWholeDatabase()
    {
        createAp();
        runOnSqliteFile(ws->tillFile(), { "CREATE TABLE [dbo].[Other] ([RecID] int IDENTITY(1, 1) NOT NULL, "
                                          "[CO] nvarchar(10) NULL)",
                                          "CREATE NONCLUSTERED INDEX [SysAP_idx01] ON [dbo].[Other]  ([CO])" });
        ws->startLog();
        QVERIFY(sdb_AddIndex("SYSAP", "sysap_IDX01", "[CO], [AP]"));   // that name exists on another table
        QVERIFY(sdb_AddIndex(" SYSAP ", " SysAP_idx02 ", " [CO], [AP] "));
        QCOMPARE(ws->tillStatements(),
                 QStringList{ "CREATE NONCLUSTERED INDEX [SysAP_idx02] ON [dbo].[SYSAP]  ([CO], [AP]) WITH (  "
                              "PAD_INDEX = OFF,  DROP_EXISTING = OFF,  STATISTICS_NORECOMPUTE = OFF,  "
                              "SORT_IN_TEMPDB = OFF,  ONLINE = OFF,  ALLOW_ROW_LOCKS = ON,  ALLOW_PAGE_LOCKS = ON)  "
                              "ON [PRIMARY] " });
        QCOMPARE(TillFile(ws->tillFile()).value("SELECT tbl_name FROM sqlite_master WHERE name = 'SysAP_idx02'"),
                 QString("SYSAP"));
    }

    // Names are trimmed for the key, the index and its name test, not for
    // the table-existence test.
    void blanksAroundNames()
    {
        QVERIFY(sdb_CreateTable(" SYSAP ", kAp));
        QCOMPARE(TillFile(ws->tillFile()).indexes(), QStringList{ "SYSAP_idx00" });
        QVERIFY(!sdb_FindTable(" SYSAP"));
        QVERIFY(sdb_FindTable("SYSAP "));   // trailing blanks compare equal, as on the server
    }

    // A failed catalogue query shows its window and counts as "not found":
    // the index is then created all the same.
    void failedCatalogueQuery()
    {
        createAp();
        QSqlQuery(TtData::instance().SalvernTILL.database()).exec("DROP VIEW temp.sysindexes");
        QVERIFY(sdb_AddIndex("SYSAP", "SYSAP_idx01", "[CO]"));
        const auto shown = ws->dialogs().ofKind("error");
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown[0].errorNo, QString("999999"));
        QVERIFY(shown[0].text.startsWith("SQL Error on Main DB: SysIndexes\n"));
        QCOMPARE(shown[0].programName, QString("SysFuncSalvern, SysFuncSalvern, SysFuncGlobal"));
        QCOMPARE(shown[0].routine, QString("sfg_DropIndex"));
        QCOMPARE(TillFile(ws->tillFile()).indexes(), (QStringList{ "SYSAP_idx00", "SYSAP_idx01" }));
        QCOMPARE(sdb_Tally().failures, 1);
    }
};

QTEST_GUILESS_MAIN(TestSysDbGen)
#include "tst_sysdbgen.moc"
