// The till schema as data: the table definitions in the compact notation, the
// creation orders, the column maintenance and the index set, checked against
// each other and created on a real database file.
#include "platform/schemas.h"
#include "testsupport.h"
#include "tillfixture.h"
#include "tillschema/columnmaintenance.h"
#include "tillschema/indexset.h"
#include "tillschema/tilltables.h"
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

namespace {
// Flattens the five areas into one list in a fixed order. The helpers below and most tests walk
// this list, so a table missing from its area is missing from their checks too.
QList<const TillTable *> allTables()
{
    QList<const TillTable *> out;
    for (auto area : { TillTables::systemTables(), TillTables::stockTables(), TillTables::posTables(),
                       TillTables::documentTables(), TillTables::tempTables() })
        for (const TillTable &t : area)
            out << &t;
    return out;
}

// Lower-case column names of each table (lower-case name) once the column
// maintenance has run on a new database.
QHash<QString, QSet<QString>> columnsAfterMaintenance()
{
    // Works on names alone, without an engine. Every key and column is lowered on the way in, so
    // lookups have to be lowered as well.
    QHash<QString, QSet<QString>> cols;
    for (const TillTable *t : allTables()) {
        QSet<QString> &c = cols[QString(t->name).toLower()];
        c.insert(QString(t->identity).toLower());
        // Items are parted by a comma and a blank, and the first word of each is the column name:
        // "CO 10" gives "co". The identity column is not in this text, which is why it is inserted
        // separately above.
        for (const QString &item : QString(t->columns).split(", "))
            c.insert(item.section(' ', 0, 0).toLower());
    }
    // The steps are applied in their own order, because a column added by one step and dropped by
    // a later one must end up absent. Adding a name already held or dropping one not held changes
    // nothing.
    for (const MaintenanceStep &step : ColumnMaintenance::steps())
        for (const ColumnChange &ch : step.changes) {
            // A widening keeps the column's name, so it needs no branch here.
            if (ch.kind == ColumnChange::Add)
                cols[ch.table.toLower()].insert(ch.column.toLower());
            else if (ch.kind == ColumnChange::Drop)
                cols[ch.table.toLower()].remove(ch.column.toLower());
        }
    return cols;
}

// The create definition of a column ("20", "F", "max", ...), or empty.
QString createdAs(const QString &table, const QString &column)
{
    // Matches table and column without regard to case and returns all that follows the column
    // name, so "ScreenID 20 not null" gives "20 not null". An unknown table, an unknown column and
    // the identity column all give the empty string.
    for (const TillTable *t : allTables())
        if (table.compare(t->name, Qt::CaseInsensitive) == 0)
            for (const QString &item : QString(t->columns).split(", "))
                if (item.section(' ', 0, 0).compare(column, Qt::CaseInsensitive) == 0)
                    return item.section(' ', 1);
    return QString();
}

// An addition in the same notation.
QString addedAs(const ColumnChange &c)
{
    // The result is compared as text with what createdAs returns, so it must use the same
    // spelling: a float is "F", an int is "I", and an nvarchar of 20 is just "20". The default
    // value is not part of it.
    if (c.type == "float")
        return "F";
    if (c.type == "int")
        return "I";
    if (c.type == "ntext")
        return "ntext";
    return c.length;
}
}

// Only definitionsCreate runs statements on a database file; the other tests compare the lists in
// memory. The totals are written out as numbers, so adding or removing a table, column change or
// index means updating them here, and some of them in the upgrade test as well.
class TestTillDefinitions : public QObject
{
    Q_OBJECT

private slots:
    void compactNotation_data()
    {
        QTest::addColumn<QString>("columns");
        QTest::addColumn<QString>("definition");
        // A bare number is the width of an nvarchar that allows null.
        QTest::newRow("text") << "CO 10" << "[CO] nvarchar(10) NULL";
        QTest::newRow("max") << "Notes max" << "[Notes] nvarchar(max) NULL";
        QTest::newRow("float") << "Qty F" << "[Qty] float NOT NULL DEFAULT (0)";
        QTest::newRow("int") << "Seq I" << "[Seq] int NOT NULL DEFAULT (0)";
        QTest::newRow("text not null") << "ScreenID 20 not null" << "[ScreenID] nvarchar(20) NOT NULL";
        QTest::newRow("ntext not null") << "GridSettings ntext not null" << "[GridSettings] ntext NOT NULL";
        QTest::newRow("ntext") << "Notepad ntext" << "[Notepad] ntext NULL";
        // A type written out with its width is kept as it stands, where a bare 20 would have
        // become nvarchar(20).
        QTest::newRow("varchar") << "Version varchar(20)" << "[Version] varchar(20) NULL";
        QTest::newRow("char") << "OrdCase char(1)" << "[OrdCase] char(1) NULL";
        QTest::newRow("image") << "ImageData image" << "[ImageData] image NULL";
        QTest::newRow("sql_variant") << "FPData sql_variant" << "[FPData] sql_variant NULL";
        // The long form is the way to get a number column that has the zero default and still
        // allows null; "GRVNo I" would give NOT NULL.
        QTest::newRow("nullable int with default") << "GRVNo int default 0 (nullable)"
                                                   << "[GRVNo] int NULL DEFAULT (0)";
        QTest::newRow("nullable float with default") << "Mass float default 0 (nullable)"
                                                     << "[Mass] float NULL DEFAULT (0)";
    }
    void compactNotation()
    {
        QFETCH(QString, columns);
        QFETCH(QString, definition);
        // The identity column always comes first and is called RecID unless a third argument names
        // it.
        QCOMPARE(Schemas::createTable("T", columns),
                 "CREATE TABLE [dbo].[T] ([RecID] int IDENTITY(1, 1) NOT NULL, " + definition + ")");
        // The comparison is case-sensitive, so this shows that the identity name is used exactly
        // as passed.
        QVERIFY(Schemas::createTable("T", columns, "RECID").startsWith("CREATE TABLE [dbo].[T] ([RECID] int IDENTITY"));
    }

    // 157 tables: the document family (created first) and the others, each
    // defined once and created once.
    void everyTableDefinedAndCreatedOnce()
    {
        QStringList defined;
        for (const TillTable *t : allTables())
            defined << t->name;
        QCOMPARE(defined.size(), 157);
        // The set drops repeated names, so equal sizes mean that no table is defined twice.
        QCOMPARE(QSet<QString>(defined.begin(), defined.end()).size(), 157);
        QCOMPARE(TillTables::familyOrder().size(), 20);
        QCOMPARE(TillTables::creationOrder().size(), 137);
        // The two orders are joined and compared as sorted lists, not as sets, so a table listed
        // twice, or in both orders, fails as surely as one left out (20 + 137 = 157).
        QStringList created = TillTables::familyOrder() + TillTables::creationOrder();
        created.sort();
        defined.sort();
        QCOMPARE(created, defined);
        for (const QString &name : std::as_const(created))
            QVERIFY2(TillTables::find(name), qPrintable(name));
        // The lookup wants the exact spelling: STKMaster is not found by its lower-case name, so
        // callers cannot pass a name in whatever case they have.
        QVERIFY(!TillTables::find(u"stkmaster"));
    }

    // Every definition creates on the engine with the columns and types meant.
    void definitionsCreate()
    {
        // Declared before the TillFile below, so it is destroyed after it and the directory is
        // removed last.
        QTemporaryDir dir;
        const QString file = dir.filePath("till.db");
        QStringList statements;
        for (const TillTable *t : allTables())
            statements << TillTables::createStatement(*t);
        runOnSqliteFile(file, statements);
        TillFile f(file);
        QCOMPARE(f.tables().size(), 157);
        // Reads the count from the engine's catalogue, so it tests what was created and not the
        // notation. A table that does not exist counts 0.
        auto count = [&](const QString &table) {
            return f.value("SELECT COUNT(*) FROM temp.INFORMATION_SCHEMA_COLUMNS WHERE TABLE_NAME = '" + table + "'").toInt();
        };
        // Column counts with the identity column.
        const QList<QPair<QString, int>> counts{ { "DEBMaster", 140 }, { "STKMaster", 203 }, { "SYSUser", 64 },
                                                 { "DOCHeader", 134 }, { "TempDetailsParked", 134 },
                                                 { "POSTillMaster", 83 }, { "SysRepTemplates", 40 },
                                                 { "TempPurOrdDet", 110 }, { "ImportHeader", 131 },
                                                 { "ORDDetLineDisp", 25 }, { "SYSSaveGrids", 5 } };
        // QVERIFY2 is used so that a failure names the table and the count found.
        for (const auto &[table, n] : counts)
            QVERIFY2(count(table) == n, qPrintable(table + " " + QString::number(count(table))));

        // "type width nullable default" of columns whose notation matters.
        const QStringList columns{
            "SYSSaveGrids.ScreenID nvarchar 20 NO -", "SYSSaveGrids.GridSettings ntext 1073741823 NO -",
            "STKSerialMst.GRVNo int - YES 0", "STKSerialMst.Mass float - YES 0", "DOCDetLineDisp.Notes int - NO 0",
            "DEBMaster.CityCode nvarchar 50 YES -", "DEBMaster.Consolidate varchar 1 YES -",
            "STKMaster.Descriptions nvarchar -1 YES -", "SYSUser.UserGroup nvarchar 5 YES -",
            "SYSUserGroup.UserGroup nvarchar 10 YES -", "SYSGrpAccess.AvvessName nvarchar 200 YES -",
            "SYSUserBiometrics.FPData sql_variant - YES -", "TempDocHdr.IBRReqNo int - NO 0",
        };
        for (const QString &c : columns) {
            // Takes the names out of the expected line: "SYSUser.UserGroup nvarchar 5 YES -" gives
            // SYSUser and UserGroup. The line is then rebuilt from what the engine reports and
            // compared whole. A "-" means no width or no default, and width -1 is max.
            const QString table = c.section('.', 0, 0), column = c.section('.', 1).section(' ', 0, 0);
            QCOMPARE(table + "." + column + " " + f.column(table, column), c);
        }
        // These tables spell their identity column in capitals. The comparison is case-sensitive
        // and also requires it to be the first column.
        for (const QString &t : { "SYSBranch", "SYSBRShare", "SYSUserGroup" })
            QCOMPARE(f.value(QString("SELECT COLUMN_NAME FROM temp.INFORMATION_SCHEMA_COLUMNS WHERE TABLE_NAME = '%1' "
                                     "AND ORDINAL_POSITION = 1").arg(t)),
                     QString("RECID"));
    }

    void columnMaintenanceSteps()
    {
        const auto &steps = ColumnMaintenance::steps();
        QCOMPARE(int(steps.size()), 49);
        int adds = 0, widens = 0, drops = 0;
        const auto tables = columnsAfterMaintenance();
        for (int i = 0; i < int(steps.size()); ++i) {
            // Numbers run from 1 without gaps, so the step at index i has number i + 1.
            QCOMPARE(steps[i].number, i + 1);
            for (const ColumnChange &c : steps[i].changes) {
                QVERIFY2(tables.contains(c.table.toLower()), qPrintable(c.table));
                (c.kind == ColumnChange::Add ? adds : c.kind == ColumnChange::Widen ? widens : drops)++;
            }
        }
        // The three totals add up to 744, which is the number of column reads the upgrade test
        // expects in its statement count.
        QCOMPARE(adds, 515);
        QCOMPARE(widens, 204);
        QCOMPARE(drops, 25);
        // Index 6 is step 7; index 19 further down is step 20. Inserting a step before them moves
        // both.
        const ColumnChange &first = steps[6].changes.front();   // DebMaster
        QCOMPARE(first.table + " " + first.column + " " + first.type + " " + first.length + " " + first.defaultValue,
                 QString("DebMaster CostPlusCode nvarchar 1 A"));
        const auto &stock = steps[19].changes;
        // Searched by name, so other changes may be added to the step without breaking this check.
        // The result is tested against the end before it is used.
        const auto flags = std::find_if(stock.begin(), stock.end(),
                                        [](const ColumnChange &c) { return c.column == "IntegrationFlags"; });
        QVERIFY(flags != stock.end());
        QCOMPARE(flags->length + " " + flags->defaultValue, QString("15 NNNNNNNNNNNNNNN"));
    }

    // Where an addition and the create definition of the same column differ,
    // a database that lacked the column gets the addition. These differences
    // are kept; SYSUser's EMail and CellNo are added as wide as created.
    void additionsThatDifferFromTheCreateDefinitions()
    {
        // Filled in the order of the steps and compared as an ordered list, so moving a step can
        // change the expected order below.
        QStringList differ;
        for (const MaintenanceStep &step : ColumnMaintenance::steps())
            for (const ColumnChange &c : step.changes) {
                const QString created = createdAs(c.table, c.column);
                // An empty definition means the column comes from the maintenance alone, so there
                // is nothing to differ from. CashierID is reported because "I" is not "20".
                if (c.kind == ColumnChange::Add && !created.isEmpty() && created != addedAs(c))
                    differ << QString("%1.%2 added %3, created %4").arg(c.table, c.column, addedAs(c), created);
            }
        QCOMPARE(differ, (QStringList{ "TempDetLineDisp.NoOfBox added I, created 5",
                                       "DOCDetLineDisp.NoOfBox added I, created 5",
                                       "POSParkDetLineDisp.NoOfBox added I, created 5",
                                       "POSTillMaster.CashierID added I, created 20",
                                       "POSTillHistory.CashierID added I, created 20",
                                       "STKMaster.DefaultLanguage added 50, created 10",
                                       "STKMaster.SubBrandID added 20, created 50",
                                       "TempDocDet.NoOfBox added I, created F" }));
        // Neither column is in the list of differences, so fixing the created widths here fixes
        // the added ones too.
        QCOMPARE(createdAs("SYSUser", "EMail"), QString("100"));
        QCOMPARE(createdAs("SYSUser", "CellNo"), QString("20"));
    }

    // 204 indexes on 125 tables, names unique over the database, every key
    // column present once the columns are maintained.
    void indexSet()
    {
        const auto &indexes = TillIndexes::all();
        QCOMPARE(int(indexes.size()), 204);
        QSet<QString> names, tables;
        const auto columns = columnsAfterMaintenance();
        // Takes each bracketed name out of a key list: "[CO], [Branch]" gives CO and then Branch.
        static const QRegularExpression keyColumn(QStringLiteral("\\[(\\w+)\\]"));
        for (const TillIndex &i : indexes) {
            // The name is the table's, spelled alike, then "_idx" and two more characters, six in
            // all: DEBBalance_idx01 is 10 + 6 long.
            QVERIFY2(i.name.startsWith(i.table + "_idx") && i.name.size() == i.table.size() + 6, qPrintable(i.name));
            // Lowered because sdb_AddIndex ignores case and looks over the whole database: a
            // second index whose name differed only in case would be taken as present and not
            // created.
            names.insert(i.name.toLower());
            tables.insert(i.table.toLower());
            QVERIFY2(columns.contains(i.table.toLower()), qPrintable(i.table));
            for (auto it = keyColumn.globalMatch(i.key); it.hasNext();) {
                const QString col = it.next().captured(1);
                // The columns are those after maintenance, since the upgrade creates its indexes
                // after updating the columns. A key may therefore use a column that the create
                // definition lacks, but not one the maintenance drops.
                QVERIFY2(columns[i.table.toLower()].contains(col.toLower()), qPrintable(i.name + " " + col));
            }
        }
        QCOMPARE(names.size(), 204);
        QCOMPARE(tables.size(), 125);
        QCOMPARE(indexes.front().name + " " + indexes.front().key, QString("DEBBalance_idx01 [CO], [Branch], [Account], [AP]"));
    }
};

// Runs the tests with a core application only, so no display is needed. The moc include must stay
// below the class, because Q_OBJECT is used in a source file.
QTEST_GUILESS_MAIN(TestTillDefinitions)
#include "tst_tilldefinitions.moc"
