// The stock master conversion (IQC100) without its window, on a real SQLite
// company database: the VAT code and rate, the cost pairs, the price levels,
// the balance, the cut lengths, the clearing options, the order of the
// writes and a failing write at each of the three tables, the prices' start
// date, and the sample file of the demo.
#include "conversiontests.h"
#include "companyworkstation.h"
#include "conversion/exportreader.h"
#include "conversion/formcatalogue.h"
#include "conversion/frmiqc100.h"
#include "run/rowsource.h"
#include "run/runcontext.h"
#include "run/rundisplay.h"
#include "login/systemcontext.h"
#include "login/vatrates.h"
#include "platform/schemas.h"
#include "platform/sqlite/serverclock.h"
#include "platform/sqlite/sqlitedialect.h"
#include "session/commonfunctions.h"
#include "session/datamodules.h"
#include "session/sessionstate.h"
#include <QFile>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QUuid>
#include <QTest>

namespace {

// The stock codes of the fixture's rows: the second and the last agree in
// their first 25 characters.
const QString kLong = "B234567890123456789012345";

// The expected column names in the exact order of the master insert, kept apart from the
// production code so that a column added, dropped or moved there makes masterColumnsInOrder fail.
// A deliberate change to the insert needs the same change here, and in the two counts of 178 in
// that test.
const QStringList kMasterColumns{
    "CO", "Branch", "StockType", "StockCode", "LinkCode", "Description1", "Description2", "VATCode", "DeptCode",
    "SubDept", "Category1", "Category2", "Category3", "Category4", "Supplier", "SuppCode", "BarCode", "Variant",
    "Units", "Singles", "PackCase", "CasePall", "Weight", "Binlocation", "ItemLength", "ItemBreadth",
    "ItemHeight", "SerialTrack", "LinkedSerial", "KitFunction", "NegativeQty", "PurchaseItem", "SaleItem",
    "InventoryItem", "PrintLabel", "MiscGP", "QtyDecimal", "CostDecimal", "SellDecimal", "SCTemplate",
    "LengthColor", "LengthSize", "Descriptions", "Food", "KVI", "DivertCode", "ScaleType", "Status",
    "WTCaseStart", "WTCaseLength", "WTCaseFactor", "LastCostExcl", "LastCostIncl", "AvgCostExcl",
    "AvgCostIncl", "BuyCostExcl", "BuyCostIncl", "RebateAvgExcl", "RebateLastExcl", "CostCode", "TileItem",
    "TileBatchTrack", "TileSize", "TileGrade", "SqmBox", "Property01", "Property02", "Property03",
    "Property04", "Property05", "Property06", "Property07", "Property08", "Property09", "Property10",
    "PromFDate", "PromTDate", "PromFTime", "PromTTime", "PromMaxQty", "PromQtySold", "PromMCust", "PromPerm",
    "SugSell", "MinQty", "MaxQty", "ReOrderType", "DTODate", "DTOTime", "DTOUser", "DTOMacID", "CreateDate",
    "CreateTime", "CreateUser", "CreateMacID", "CustomsGroup", "CustomsRate", "DefaultWH", "ForeignBuyCost",
    "ForeignCCY", "Manufacturer", "LastCountedDate", "LastSaleDate", "LeadTimeDays", "GLSalesAcc",
    "GLExpenseAcc", "PackSize", "PurCardPrty", "AverageSTK", "CostPlusExcl", "CostPlusIncl", "DCItem", "TDSS",
    "SeasonCode", "ChangeSelling", "PurCardRule", "KitPrint", "KitBuildPer", "ItemID", "Frequency",
    "StockTakeDate", "OrdCase", "ScaleItem", "Express", "ExpressItem", "IgnorePallet", "SellBelowCost",
    "ExclGRVDisc", "Template", "Version", "BCAdjFactor", "BCAdjFrom", "BCAdjTo", "BCPriceIncr", "BaseCostExcl",
    "BaseCostIncl", "BCAdjFactorPerc", "BCAdjFactorVal", "Description3", "OutSesnOrd", "DefaultGP",
    "AllowReturns", "VirtualCard", "KitCostDesc1", "KitCostDesc2", "KitCostDesc3", "KitCost1", "KitCost2",
    "KitCost3", "KitWastePerc", "BinlocMax", "BinlocRate", "ReportingItem", "SaleGroup", "LastRecvSupp",
    "AvgSalesQty", "ScalePrice", "KitWeightTol", "GLPostGroup", "OnlineRange", "FabricItem", "WeightedItem",
    "BestBeforeCode", "PalletItem", "SplitCodeItem", "TareWeight", "LoyaltyPnts", "KitCostFactor", "SellByDays",
    "UNIPin", "DispatchItem", "DispatchWH", "ShelfLifeDays", "ListCostExcl", "ListCostIncl", "CustomVATRate",
    "Notes", "SizeItem",
};
}

// Drives STKMasterImport through whole runs and reads the result back with SQL. QtTest calls the
// private slots as tests, feeds a test from the slot of the same name ending in _data, and calls
// init and cleanup around each data row, so a run starts on the workstation built for it. The
// helpers above the slots are not tests themselves. Many checks look rows up by RecID and rely on
// it following the order of the file: RecID 1 is the fixture's A100, RecID 2 its second record.
class TestSTKMaster : public QObject
{
    Q_OBJECT

    std::unique_ptr<CompanyWorkstation> ws;

    // The result holds one string per row, with the columns joined by "|", so an expected "S|11.5"
    // means two columns. An empty column shows as nothing between two bars.
    QStringList rows(const QString &sql) { return ws->rows(sql); }
    // Reads one column of one master row. A row that does not exist also gives an empty string,
    // because value(0) of an empty list is a default string; a test that expects "" therefore
    // needs another check that the row is there.
    QString masterValue(int recId, const QString &column)
    {
        return rows("SELECT [" + column + "] FROM STKMaster WHERE RecID = " + QString::number(recId)).value(0);
    }
    // Runs the conversion on a file and hands back only its outcome. Without a member it makes its
    // own and calls windowShown first, as when a user opens the window; a member passed in is used
    // as it stands, so the caller decides whether and when its window was shown. That is what the
    // tests on the price start date depend on.
    RunSummary::Outcome convert(const QString &file, ClearOption clear, QuietRun *shown = nullptr,
                                STKMasterImport *member = nullptr)
    {
        STKMasterImport own;
        if (!member) {
            own.windowShown();
            member = &own;
        }
        return ws->convertFile(*member, file, clear, shown).outcome;
    }
    // Plants a row before a run, with the three columns that the stock tables share and at most
    // one more. With an empty extraColumn both the column and its value are left out of the
    // statement, so the two lists keep the same length. The values go through sfg_Quoted; the
    // table and column names are put in as they are.
    void add(const QString &table, const QString &co, const QString &branch, const QString &code,
             const QString &extraColumn = QString(), const QString &extraValue = QString())
    {
        QString sql = "INSERT INTO " + table + " ([CO], [Branch], [StockCode]"
            + (extraColumn.isEmpty() ? QString() : ", [" + extraColumn + "]") + ") VALUES (" + sfg_Quoted(co) + ", "
            + sfg_Quoted(branch) + ", " + sfg_Quoted(code)
            + (extraColumn.isEmpty() ? QString() : ", " + sfg_Quoted(extraValue)) + ")";
        ws->exec({ sql });
    }

private slots:
    // Sets up the state that a run reads: a new workstation first, then its session, then the
    // global VAT table. The VAT table is a global and not part of the workstation, so it is
    // assigned anew here; demoSampleConverts replaces it for its own run.
    void init()
    {
        ws = std::make_unique<CompanyWorkstation>();
        QVERIFY(ws->ready());
        // The two branches differ on purpose: rows must be written and cleared under 001, and a
        // run that took session.branch instead would show up as 002.
        ws->session.branch = "002";
        ws->session.stkBranch = "001";   // the branch keeps its stock under another
        ws->session.version = "14.08.41";
        // The standard rate changed in 2018; the zero rate is 10 here, so
        // that the rate taken shows in the including costs.
        grdVATRate = { { "S", "Standard", 14, "", "2018/03/31" },
                       { "S", "Standard", 15, "2018/04/01", "" },
                       { "Z", "Zero", 10, "", "" } };
    }
    void cleanup() { ws.reset(); }

    // The one check on text: the master insert names its 178 columns in
    // their order, and has as many values.
    void masterColumnsInOrder()
    {
        ExportTable grid;
        QVERIFY(CompanyWorkstation::load(fixture("stkmaster.txt"), grid));
        ListRow row;
        for (int c = 0; c < grid.fieldCount(0); ++c)
            row.fields << grid.cell(c, 0);
        RunContext context = RunContext::fixed("2024/03/05", "10:11:12");
        // The context has to be stamped before the insert is built, since the statement carries
        // the date and time of the row.
        QVERIFY(context.stampRow());
        const QString sql = STKMasterImport::masterInsert(row, context);
        const QString head = "INSERT INTO STKMaster ( ";
        QVERIFY(sql.startsWith(head));
        // The closing bracket of the column list marks where the names end and the values begin.
        // The position is checked before it is used, because mid with a length worked out from -1
        // would not cut out the column list.
        const qsizetype values = sql.indexOf(" ) VALUES ( ");
        QVERIFY(values > 0);
        QStringList columns = sql.mid(head.size(), values - head.size()).split(", ");
        for (QString &c : columns) {
            QVERIFY2(c.startsWith('[') && c.endsWith(']'), qPrintable(c));
            c = c.mid(1, c.size() - 2);
        }
        QCOMPARE(columns.size(), 178);
        // The size is compared first so that a missing or extra column is reported as a plain
        // number; this comparison then finds a name that is wrong or out of place.
        QCOMPARE(columns, kMasterColumns);
        // The last value belongs to SizeItem, the last name in the list, which ties the end of the
        // values to the end of the columns.
        QVERIFY(sql.endsWith("'N')"));
        // Quoted values are joined by ',' without blanks, so n values hold n - 1 of these
        // separators. Empty values do not disturb the count: 'a','','b' has two separators and
        // three values. A quote inside a value could add a false match, hence the condition on the
        // row.
        QCOMPARE(sql.mid(values).count("','") + 1, 178);   // the fixture's row 0 holds no quote
    }

    // "0" and "2" are zero-rated, anything else (nothing included) standard;
    // the including costs are the rate's, rounded to cents; the list cost is
    // read untrimmed.
    void vatCodeAndCosts_data()
    {
        QTest::addColumn<int>("recId");
        QTest::addColumn<QString>("expected");   // VATCode|LastCostIncl|AvgCostIncl|BuyCostIncl|ListCost
        // The blank after the list cost makes the number unreadable, so both list costs become 0,
        // while the other costs of the row are converted as usual. The code "2" with a trailing
        // blank, in the last row below, is still recognised.
        QTest::newRow("1: standard, list cost with a trailing blank") << 1 << "S|11.5|9.43|10.35|0|0";
        QTest::newRow("0: zero-rated") << 2 << "Z|11|9.02|9.9|7|7.7";
        QTest::newRow("2: zero-rated") << 3 << "Z|11|9.02|9.9|7|7.7";
        QTest::newRow("nothing: standard") << 4 << "S|11.5|9.43|10.35|7|8.05";
        QTest::newRow("X: standard") << 5 << "S|11.5|9.43|10.35|7|8.05";
        QTest::newRow("2 with a trailing blank: zero-rated") << 6 << "Z|11|9.02|9.9|7|7.7";
    }
    void vatCodeAndCosts()
    {
        QFETCH(int, recId);
        QFETCH(QString, expected);
        QCOMPARE(convert(fixture("stkmaster.txt"), ClearOption::Delete), RunSummary::Outcome::Completed);
        // The standard rate of 15 turns 10, 8.2 and 9 into 11.5, 9.43 and 10.35; the rate of 10
        // gives 11, 9.02 and 9.9. A list cost of 7 becomes 8.05 or 7.7 in the same way.
        QCOMPARE(rows("SELECT VATCode, LastCostIncl, AvgCostIncl, BuyCostIncl, ListCostExcl, ListCostIncl "
                      "FROM STKMaster WHERE RecID = "
                      + QString::number(recId)),
                 QStringList{ expected });
        // The excluding costs are the same for all six rows, whatever the VAT code. The base cost
        // repeats the buying cost: 9 excluding, and a difference of 0 between the two including
        // costs.
        QCOMPARE(rows("SELECT LastCostExcl, AvgCostExcl, BuyCostExcl, BaseCostExcl, BaseCostIncl - BuyCostIncl "
                      "FROM STKMaster WHERE RecID = "
                      + QString::number(recId)),
                 QStringList{ "10|8.2|9|9|0" });
    }

    void masterFields_data()
    {
        QTest::addColumn<int>("recId");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("expected");
        QTest::newRow("company") << 1 << "CO" << "01";
        QTest::newRow("stock branch") << 1 << "Branch" << "001";
        QTest::newRow("code") << 1 << "StockCode" << "A100";
        QTest::newRow("code cut to 25") << 2 << "StockCode" << kLong;
        // Records 2 and 6 have different codes in the file that become equal once cut. Both are
        // kept as separate rows, which works only while the table has no unique key on the code.
        QTest::newRow("same 25 characters, own row") << 6 << "StockCode" << kLong;
        QTest::newRow("description") << 1 << "Description1" << "ITEM A100";
        QTest::newRow("description of 60 cut to 50")
            << 2 << "Description1" << "SIXTY CHARACTERS OF DESCRIPTION ..................";
        QTest::newRow("quote in a description") << 2 << "Description2" << "KID'S SHOE";
        QTest::newRow("description trimmed") << 3 << "Description1" << "SPACED OUT";
        QTest::newRow("bin location trimmed") << 3 << "Binlocation" << "BIN C";
        QTest::newRow("barcode") << 1 << "BarCode" << "600123400001";
        // The cut to 25 characters applies to the stock code alone: this supplier's code keeps its
        // 33 characters.
        QTest::newRow("supplier's code") << 2 << "SuppCode" << "SUP-B2345678901234567890123456789";
        QTest::newRow("department") << 1 << "DeptCode" << "001";
        QTest::newRow("sub-department") << 1 << "SubDept" << "01";
        QTest::newRow("category") << 1 << "Category1" << "CAT1";
        QTest::newRow("supplier") << 1 << "Supplier" << "SUPP01";
        // A record that ends before the supplier field gives an empty supplier and does not stop
        // the run.
        QTest::newRow("supplier beyond a short record") << 4 << "Supplier" << "";
        QTest::newRow("pack size") << 1 << "PackSize" << "EACH";
        QTest::newRow("minimum") << 1 << "MinQty" << "2";
        QTest::newRow("maximum") << 1 << "MaxQty" << "20";
        QTest::newRow("date") << 1 << "DTODate" << "2024/03/05";
        QTest::newRow("created") << 1 << "CreateDate" << "2024/03/05";
        QTest::newRow("user") << 1 << "DTOUser" << "CONVERT";
        QTest::newRow("creating user") << 1 << "CreateUser" << "CONVERT";
        QTest::newRow("workstation") << 1 << "DTOMacID" << "WS-07";
        QTest::newRow("creating workstation") << 1 << "CreateMacID" << "WS-07";
        QTest::newRow("version") << 1 << "Version" << "14.08.41";
        QTest::newRow("stock type") << 1 << "StockType" << "N";
        QTest::newRow("units") << 1 << "Units" << "1";
        QTest::newRow("cost decimals") << 1 << "CostDecimal" << "5";
        QTest::newRow("sell decimals") << 1 << "SellDecimal" << "2";
        QTest::newRow("food") << 1 << "Food" << "N";
        QTest::newRow("KVI") << 1 << "KVI" << "Y";
        QTest::newRow("status") << 1 << "Status" << "A";
        QTest::newRow("re-order type") << 1 << "ReOrderType" << "A";
        QTest::newRow("order case") << 1 << "OrdCase" << "Y";
        QTest::newRow("size item") << 1 << "SizeItem" << "N";
        QTest::newRow("link code empty") << 1 << "LinkCode" << "";
        QTest::newRow("notes empty") << 1 << "Notes" << "";
    }
    void masterFields()
    {
        QFETCH(int, recId);
        QFETCH(QString, column);
        QFETCH(QString, expected);
        QCOMPARE(convert(fixture("stkmaster.txt"), ClearOption::Delete), RunSummary::Outcome::Completed);
        QCOMPARE(masterValue(recId, column), expected);
        // Besides the format of the time, this proves that the row exists. Without it the cases
        // that expect an empty value would also pass on a missing row.
        QVERIFY(QRegularExpression("^\\d\\d:\\d\\d:\\d\\d$").match(masterValue(recId, "CreateTime")).hasMatch());
    }

    // Levels whose excluding price is above 0, from "01" up; zero, negative,
    // empty and non-numeric prices are skipped; the including price, mark-up
    // and gross profit come from the file.
    void priceLevels()
    {
        QCOMPARE(convert(fixture("stkmaster.txt"), ClearOption::Delete), RunSummary::Outcome::Completed);
        // The figures show that nothing is recalculated: level 01 of the second item has 5.13
        // beside 5, although its VAT rate here is 10, and level 06 of A100 has a gross profit of
        // 17.5, where a mark-up of 20 would work out at 16.67. C300, E500 and the last record have
        // no price above 0 and so no row at all.
        QCOMPARE(rows("SELECT StockCode, PriceCode, Description, FromDate, ToDate, Excl, Incl, MUP, GP "
                      "FROM STKPrice ORDER BY RecID"),
                 QStringList({ "A100|01|Price 01|2024/03/04||25.5|29.33|10|9.09",
                               "A100|06|Price 06|2024/03/04||12.5|14.38|20|17.5",
                               kLong + "|01|Price 01|2024/03/04||5|5.13|25|20",
                               kLong + "|02|Price 02|2024/03/04||6|6.15|50|33.33",
                               "D400|10|Price 10|2024/03/04||99.99|114.99|30|23.08" }));
        // DISTINCT folds the five prices into one line, so a single differing value in any of
        // these columns would add a second line and fail. The user here is DEMO, while the master
        // rows carry CONVERT.
        QCOMPARE(rows("SELECT DISTINCT CO, Branch, LinkCode, DiscP, DiscV, MaxDiscP, MaxDiscV, MinGP, PriceRule, "
                      "Rounding, DefaultMUP, DefaultGP, DTODate, DTOUser, DTOMacID, Version FROM STKPrice"),
                 QStringList{ "01|001||0|0|0|0|0|I|0|0|0|2024/03/05|DEMO|WS-07|14.08.41" });
        // One run time for every price.
        const QStringList times = rows("SELECT DISTINCT DTOTime FROM STKPrice");
        QCOMPARE(times.size(), 1);
        QVERIFY(QRegularExpression("^\\d\\d:\\d\\d:\\d\\d$").match(times[0]).hasMatch());
    }

    // One balance per item in warehouse 01; the quantity in Onhand and in
    // each of the 31 day columns, negative included.
    void balances()
    {
        QCOMPARE(convert(fixture("stkmaster.txt"), ClearOption::Delete), RunSummary::Outcome::Completed);
        // A quantity of 0 still gets its row, as C300 shows. The two records whose codes are equal
        // after the cut keep a balance each, -3 and 5, and are not added together.
        QCOMPARE(rows("SELECT StockCode, WH, Onhand FROM STKBalance ORDER BY RecID"),
                 QStringList({ "A100|01|12", kLong + "|01|-3", "C300|01|0", "D400|01|5", "E500|01|1.5",
                               kLong + "|01|5" }));
        QStringList all{ "[Onhand]" };
        // Builds the names Onhand01 to Onhand31; the day is padded to two digits. With Onhand
        // itself that makes the 32 values expected below.
        for (int d = 1; d <= 31; ++d)
            all << QString("[Onhand%1]").arg(d, 2, 10, QChar('0'));
        QCOMPARE(rows("SELECT " + all.join(", ") + " FROM STKBalance WHERE RecID = 2"),
                 QStringList{ QStringList(32, "-3").join('|') });
        // The balance rows carry no date, time, user or workstation, unlike the master and price
        // rows; the run of empty values in the expected line includes those four columns.
        QCOMPARE(rows("SELECT DISTINCT CO, Branch, SalesOrder, PurOrder, Laybye, Dispatch, Consignment, Unpacked, "
                      "Intransit, LastSupplier, LastQuantity, LastCostExcl, LastInvoiceNo, LastGRVNo, BinLoc1, "
                      "BinLoc5, DTODate, DTOTime, DTOUser, DTOMacID, Damaged, Cases, Weight, SplitQty "
                      "FROM STKBalance"),
                 QStringList{ "01|001|0|0|0|0|0|0|0||0|0||0|||||||0|0|0|0" });
    }

    // Each write is its own transaction, in the order master, prices from
    // "01" up, balance; the first that fails ends the run. Rows before stay
    // complete, the failing row keeps what went before the failure, and the
    // run never says it is done. The second row's code is already there
    // under a key of the failing table.
    void failingWriteStopsTheRun_data()
    {
        // The expected lists are in RecID order, so the planted row comes first in the failing
        // table. In the price case level 02 of the second item is already there: its master and
        // its level 01 are written, level 02 fails, and its balance is never reached, which leaves
        // only A100 in the balances.
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QStringList>("masters");
        QTest::addColumn<QStringList>("prices");
        QTest::addColumn<QStringList>("balances");
        const QString b = kLong;
        QTest::newRow("master") << "STKMaster" << "CO, Branch, StockCode" << QStringList{ b, "A100" }
                                << QStringList{ "A100|01", "A100|06" } << QStringList{ "A100" };
        QTest::newRow("second price of the second row")
            << "STKPrice" << "CO, Branch, StockCode, PriceCode" << QStringList{ "A100", b }
            << QStringList{ b + "|02", "A100|01", "A100|06", b + "|01" } << QStringList{ "A100" };
        QTest::newRow("balance") << "STKBalance" << "CO, Branch, StockCode, WH" << QStringList{ "A100", b }
                                 << QStringList{ "A100|01", "A100|06", b + "|01", b + "|02" }
                                 << QStringList{ b, "A100" };
    }
    void failingWriteStopsTheRun()
    {
        QFETCH(QString, table);
        QFETCH(QString, key);
        QFETCH(QStringList, masters);
        QFETCH(QStringList, prices);
        QFETCH(QStringList, balances);
        // The tables accept duplicate codes by default, so the unique index is what turns the
        // planted row into a failure. It is made on the one table under test, so that the writes
        // to the other two succeed.
        ws->exec({ "CREATE UNIQUE INDEX " + table + "Key ON " + table + " (" + key + ")" });
        if (table == "STKMaster")
            add(table, "01", "001", kLong, "Description1", "OLD");
        else if (table == "STKPrice")
            add(table, "01", "001", kLong, "PriceCode", "02");
        else
            add(table, "01", "001", kLong, "WH", "01");

        QuietRun shown;
        // ClearOption::None is needed here: clearing would remove the planted row, and the second
        // record would then go in without an error.
        QCOMPARE(convert(fixture("stkmaster.txt"), ClearOption::None, &shown), RunSummary::Outcome::Stopped);
        QCOMPARE(rows("SELECT StockCode FROM STKMaster ORDER BY RecID"), masters);
        QCOMPARE(rows("SELECT StockCode, PriceCode FROM STKPrice ORDER BY RecID"), prices);
        QCOMPARE(rows("SELECT StockCode FROM STKBalance ORDER BY RecID"), balances);
        QCOMPARE(shown.messages, QStringList{ "Info: Importing Stock CSV Data....." });
        // The counter has already moved to the second record when its write fails, and it stays
        // there, since the four records after it are not started.
        QCOMPARE(shown.counters.last(), QString("Importing : 2/6"));
        QCOMPARE(ws->dialogs().ofKind("error").size(), 1);
        // The file of failed SQL must begin with the insert into the table under test, which shows
        // that the write that failed is the expected one and not an earlier one.
        QVERIFY(errorBatch(gSQLPath + "SQLError-Salvern.TXT").startsWith(("INSERT INTO " + table + " ( [CO], [Branch], ").toUtf8()));
    }

    void completedRun()
    {
        QuietRun shown;
        QCOMPARE(convert(fixture("stkmaster.txt"), ClearOption::Delete, &shown), RunSummary::Outcome::Completed);
        QCOMPARE(shown.messages,
                 QStringList({ "Info: Importing Stock CSV Data.....", "Msg: Stock Master Imported" }));
        QCOMPARE(shown.counters.first(), QString("Importing : 1/6"));
        QCOMPARE(shown.counters.last(), QString("Importing : 6/6"));
        const auto questions = ws->dialogs().ofKind("question");
        QCOMPARE(questions.size(), 1);
        QCOMPARE(questions[0].title, QString("Import CSV File"));
        // Only the first line of the question is compared, so the lines after it can change
        // without breaking this test.
        QCOMPARE(questions[0].text.section('\n', 0, 0), QString("Import Stock Master ?"));
        QVERIFY(ws->dialogs().ofKind("error").isEmpty());
        QCOMPARE(rows("SELECT COUNT(*) FROM STKMaster"), QStringList{ "6" });
    }

    // Delete: this company's rows under the stock branch in all three
    // tables; truncate: every row.
    void clearing_data()
    {
        QTest::addColumn<int>("clear");
        QTest::addColumn<QStringList>("left");
        QTest::newRow("delete") << int(ClearOption::Delete) << QStringList({ "01|002|OTHER-BR", "02|001|OTHER-CO" });
        QTest::newRow("truncate") << int(ClearOption::Truncate) << QStringList{};
    }
    void clearing()
    {
        QFETCH(int, clear);
        QFETCH(QStringList, left);
        // Three rows per table tell the conditions of the delete apart: OLD matches company and
        // stock branch and must go, OTHER-BR differs only in the branch and OTHER-CO only in the
        // company. OTHER-BR lies under 002, the session's own branch, so it would be lost if the
        // delete used that one instead of the stock branch.
        for (const QString &table : { "STKMaster", "STKPrice", "STKBalance" }) {
            add(table, "01", "001", "OLD");
            add(table, "01", "002", "OTHER-BR");
            add(table, "02", "001", "OTHER-CO");
        }
        QCOMPARE(convert(fixture("stkmaster.txt"), ClearOption(clear)), RunSummary::Outcome::Completed);
        for (const QString &table : { "STKMaster", "STKPrice", "STKBalance" }) {
            QCOMPARE(rows("SELECT CO, Branch, StockCode FROM " + table + " WHERE StockCode IN ('OLD', 'OTHER-BR', "
                          "'OTHER-CO') ORDER BY RecID"),
                     left);
        }
        // Both options must leave exactly the six converted records here. A seventh would mean
        // that OLD had survived or that a record had been written twice.
        QCOMPARE(rows("SELECT COUNT(*) FROM STKMaster WHERE CO = '01' AND Branch = '001'"), QStringList{ "6" });
    }

    // The prices start on the day before the window was shown, also when the
    // run goes past midnight; the rest carries the run's date.
    void pricesStartTheDayBeforeTheWindowWasShown()
    {
        // The window is shown thirty seconds before midnight and the run starts thirty seconds
        // after it. The price date must come from the first moment, 2024/03/05 less one day, and
        // the stamp from the second. windowShown has to be called before the clock is moved.
        ServerClock::setFixed(QDateTime(QDate(2024, 3, 5), QTime(23, 59, 30)));
        STKMasterImport member;
        member.windowShown();
        ServerClock::setFixed(QDateTime(QDate(2024, 3, 6), QTime(0, 0, 30)));
        QCOMPARE(convert(fixture("stkmaster.txt"), ClearOption::Delete, nullptr, &member),
                 RunSummary::Outcome::Completed);
        QCOMPARE(rows("SELECT DISTINCT FromDate, DTODate FROM STKPrice"), QStringList{ "2024/03/04|2024/03/06" });
        QCOMPARE(rows("SELECT DISTINCT DTODate FROM STKMaster"), QStringList{ "2024/03/06" });

        // Without a shown window, yesterday by the run's date.
        STKMasterImport headless;
        // The delete removes the prices of the first run, so the query below sees those of the
        // second run only. The clock still stands on 2024/03/06, which makes yesterday 2024/03/05.
        QCOMPARE(convert(fixture("stkmaster.txt"), ClearOption::Delete, nullptr, &headless),
                 RunSummary::Outcome::Completed);
        QCOMPARE(rows("SELECT DISTINCT FromDate FROM STKPrice"), QStringList{ "2024/03/05" });
    }

    // Numbers are written with "." whatever the workstation's locale.
    void numbersIgnoreTheLocale()
    {
        // German writes a decimal comma, so a number formatted with the default locale would come
        // out as 11,5 and not match.
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        QCOMPARE(convert(fixture("stkmaster.txt"), ClearOption::Delete), RunSummary::Outcome::Completed);
        QCOMPARE(rows("SELECT LastCostIncl, AvgCostExcl FROM STKMaster WHERE RecID = 1"), QStringList{ "11.5|8.2" });
        QCOMPARE(rows("SELECT Excl FROM STKPrice WHERE RecID = 1"), QStringList{ "25.5" });
    }

    // Without the server's date no item is written undated.
    void unreadableServerDateStopsTheRun()
    {
        // The window is shown while the common database is still open, so the price date is
        // already known and it is the run's own reading of the date that fails. The tables start
        // empty and nothing is cleared, so an empty master table means that no record was written.
        STKMasterImport member;
        member.windowShown();
        TcData::instance().CloseDB_Common();
        QCOMPARE(convert(fixture("stkmaster.txt"), ClearOption::None, nullptr, &member),
                 RunSummary::Outcome::Stopped);
        QVERIFY(rows("SELECT StockCode FROM STKMaster").isEmpty());
        QCOMPARE(ws->dialogs().ofKind("error").value(0).errorNo, QString("SFG-007"));
    }

    void demoSampleConverts()
    {
        // These rates replace those of init, with a true zero rate and one open-ended standard
        // rate.
        grdVATRate = { { "S", "Standard Rate", 15, "", "" }, { "Z", "Zero Rated", 0, "", "" } };
        const FormSample sample = findForm("IQC100")->samples.value(0);
        const QString path = ws->home() + sample.fileName;
        QFile f(path);
        // Opened without the text flag, so the sample's bytes reach the disk unchanged, accented
        // letters and line ends included. The file is closed before the run so that the conversion
        // reads all of it.
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(sample.content(QDate(2024, 3, 5)));
        f.close();
        QCOMPARE(convert(path, ClearOption::Delete), RunSummary::Outcome::Completed);
        QCOMPARE(rows("SELECT COUNT(*) FROM STKMaster"), QStringList{ "12" });
        QCOMPARE(rows("SELECT COUNT(*) FROM STKPrice"), QStringList{ "28" });
        QCOMPARE(rows("SELECT COUNT(*) FROM STKBalance"), QStringList{ "12" });
        // The three descriptions hold an accented letter, a single quote and a vertical bar,
        // characters that could be damaged by decoding, by SQL quoting or by splitting the record
        // into fields.
        QCOMPARE(rows("SELECT Description1 FROM STKMaster WHERE StockCode IN ('COFBNS250', 'SOCKKIDS', 'HOSE20M') "
                      "ORDER BY RecID"),
                 QStringList({ "CAFÉ COFFEE BEANS 250G", "KIDS' SOCKS 3 PACK", "GARDEN HOSE | 20M" }));
        QCOMPARE(rows("SELECT StockCode FROM STKMaster WHERE VATCode = 'Z' ORDER BY RecID"),
                 QStringList({ "BRDWHT700", "BRDBRN700", "MLKFC2L", "MAIZE5K" }));
        // 28.4 at 15 percent is 32.66 exactly, so this line checks the rate and not the rounding.
        QCOMPARE(rows("SELECT LastCostExcl, LastCostIncl FROM STKMaster WHERE StockCode = 'SUGWHT2K'"),
                 QStringList{ "28.4|32.66" });
        QCOMPARE(rows("SELECT Onhand31 FROM STKBalance WHERE StockCode = 'MLKFC2L'"), QStringList{ "-4" });
    }
};

// The guiless main starts a core application without any windows, which is enough because the
// conversion and its dialogs are driven in code. The moc file is included below because the class
// with Q_OBJECT is declared in this source file and not in a header.
QTEST_GUILESS_MAIN(TestSTKMaster)
#include "tst_stkmaster.moc"
