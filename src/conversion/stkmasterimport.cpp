/*
 * Turns one grid row of stock data into the SQL inserts of a stock item: one STKMaster row, up to
 * ten STKPrice rows and one STKBalance row, joined by the same trimmed code. Nothing is executed
 * here; rowBatches only queues the statements, each in a batch of its own. beforeRun must come
 * first, since it fills the run date and time the prices carry, while the master row takes its
 * date anew for each row. The price start date may already have been set when the window was
 * shown, and beforeRun then leaves it alone.
 */
#include "stkmasterimport.h"
#include "exporttable.h"
#include "login/systemcontext.h"
#include "login/vatrates.h"
#include "session/commonfunctions.h"
#include "session/sessionstate.h"
#include <initializer_list>

namespace {
// The level number is added to fixed field offsets, so ten is also the limit of the grid layout:
// excluding prices fill fields 23 to 32 and including prices start at 33. An eleventh level would
// read the including price of level 1 as its own excluding price.
constexpr int kPriceLevels = 10;

// One column of an insert and its value, in statement order.
struct Value
{
    const char *column;
    QString text;
};

// "INSERT INTO table ( [a], [b] ) VALUES ( 'x','y')": every value quoted.
// The text up to the values is the same for every row of a table: it is
// made once, from the first row's column names, into `head`.
QString insertInto(QString &head, const char *table, std::initializer_list<Value> values)
{
    // Each caller passes a static head of its own, empty until its first row. From then on the
    // column names of the list are ignored, so a caller must give the same columns in the same
    // order on every call; a column added only for some rows would shift the values against the
    // names.
    if (head.isEmpty()) {
        head = QLatin1String("INSERT INTO ") + QLatin1String(table) + QLatin1String(" ( ");
        for (const Value &v : values) {
            if (&v != values.begin())
                head += QLatin1String(", ");
            head += QLatin1Char('[') + QLatin1String(v.column) + QLatin1Char(']');
        }
        head += QLatin1String(" ) VALUES ( ");
    }
    // Capacity for the head, the closing bracket and, per value, its text, two quotes and a comma.
    // It only avoids regrowing a long statement: were the quoted text longer, the string would
    // still grow as needed.
    qsizetype size = head.size() + 1;
    for (const Value &v : values)
        size += v.text.size() + 3;
    QString sql;
    sql.reserve(size + 16);
    sql += head;
    for (const Value &v : values) {
        if (&v != values.begin())
            sql += QLatin1Char(',');
        sql += sfg_Quoted(v.text);
    }
    sql += QLatin1Char(')');
    return sql;
}

// A field of the row, trimmed and cut to its column.
QString fieldText(const ExportTable &grid, int col, int row, int length)
{
    // Trimming comes before cutting so that leading blanks do not use up the column: three blanks
    // and ABCD cut to 4 give ABCD, while cutting first would leave only A.
    return grid.cell(col, row).trimmed().left(length);
}

// A field of the row read as a number, trimmed first.
double fieldNumber(const ExportTable &grid, int col, int row) { return sfg_IsNumeric(grid.cell(col, row).trimmed()); }

// The key shared by the master, price and balance rows. The three inserts must take it from here,
// or their rows would no longer match; codes that differ only after the 25th character come out
// equal.
QString stockCode(const ExportTable &grid, int row) { return fieldText(grid, 0, row, 25); }

// "Z" for the IQ codes "0" and "2", "S" for anything else (nothing included).
QString vatCodeOf(const ExportTable &grid, int row)
{
    // The comparison is of text, not of numbers: a 2 with blanks around it is trimmed and gives Z,
    // while 02 or 2.0 gives S.
    const QString iq = grid.cell(132, row).trimmed();
    return iq == QLatin1String("0") || iq == QLatin1String("2") ? QStringLiteral("Z") : QStringLiteral("S");
}
}

// The batches are asked for with the stock branch, the same gStkBranch that the inserts write into
// their Branch column.
ClearingBatches STKMasterImport::clearingBatches() const
{
    return scv_ClearingBatches(formCode(), gCO, gStkBranch);
}

// The date is fixed when the window appears and not when the run starts. A window shown on the
// 10th gives prices from the 9th, even if the run is started on the 11th.
void STKMasterImport::windowShown() { sFromDate = sfg_Date(-1); }

void STKMasterImport::beforeRun()
{
    // Taken once, so that the price rows of a run share one stamp. An empty date is not handled
    // here: rowBatches refuses the first row instead.
    sDate = sfg_Date(0);
    sTime = sfg_Time();
    // A run without a shown window (or whose show could not read the
    // server's date) starts its prices yesterday by the run's date.
    if (sFromDate.isEmpty())
        sFromDate = sfg_Date(-1);
}

// The VAT code decides the including costs, which are worked out here from the excluding ones
// rather than read from the grid.
QString STKMasterImport::masterInsert(const ExportTable &grid, int row, const QString &date, const QString &time)
{
    const auto text = [&](int col, int length) { return fieldText(grid, col, row, length); };
    const auto number = [&](int col) { return fieldNumber(grid, col, row); };
    const QString code = stockCode(grid, row);
    const QString vatCode = vatCodeOf(grid, row);
    // A rate of 15 gives 15 / 100 + 1 = 1.15, so a cost of 10 becomes 11.5 including VAT; a rate
    // of 0 gives 1 and leaves the cost as it is apart from the rounding. The rate is looked up for
    // the same date that is written as DTODate.
    const double factor = sfslv_VATRateOn(vatCode, date) / 100 + 1;
    const auto incl = [factor](double excl) { return sfg_RoundTo(2, factor * excl); };
    // Mind the field order: the average cost sits in 46, before the last cost in 47.
    const double lastCost = number(47);
    const double avgCost = number(46);
    const double buyCost = number(48);
    // The list cost is read as it stands: blanks around it make it 0.
    const double listCost = sfg_IsNumeric(grid.cell(49, row));

    static QString head;
    // An entry of {} is an empty text and is still written as a quoted value, not left out. The
    // user columns carry the fixed word CONVERT, where the price rows carry gUserCode.
    return insertInto(head, "STKMaster", {
        { "CO", gCO },
        { "Branch", gStkBranch },
        { "StockType", QStringLiteral("N") },
        { "StockCode", code },
        { "LinkCode", {} },
        { "Description1", text(3, 50) },
        { "Description2", text(4, 50) },
        { "VATCode", vatCode },
        { "DeptCode", text(7, 10) },
        { "SubDept", text(8, 10) },
        { "Category1", text(9, 10) },
        { "Category2", {} },
        { "Category3", {} },
        { "Category4", {} },
        { "Supplier", text(145, 10) },
        { "SuppCode", text(6, 50) },
        { "BarCode", text(1, 25) },
        { "Variant", {} },
        { "Units", QStringLiteral("1") },
        { "Singles", QStringLiteral("1") },
        { "PackCase", QStringLiteral("1") },
        { "CasePall", QStringLiteral("1") },
        { "Weight", QStringLiteral("0") },
        { "Binlocation", text(16, 20) },
        { "ItemLength", QStringLiteral("0") },
        { "ItemBreadth", QStringLiteral("0") },
        { "ItemHeight", QStringLiteral("0") },
        { "SerialTrack", {} },
        { "LinkedSerial", {} },
        { "KitFunction", {} },
        { "NegativeQty", {} },
        { "PurchaseItem", {} },
        { "SaleItem", {} },
        { "InventoryItem", {} },
        { "PrintLabel", {} },
        { "MiscGP", QStringLiteral("0") },
        { "QtyDecimal", QStringLiteral("0") },
        { "CostDecimal", QStringLiteral("5") },
        { "SellDecimal", QStringLiteral("2") },
        { "SCTemplate", {} },
        { "LengthColor", QStringLiteral("0") },
        { "LengthSize", QStringLiteral("0") },
        { "Descriptions", {} },
        { "Food", QStringLiteral("N") },
        { "KVI", QStringLiteral("Y") },
        { "DivertCode", {} },
        { "ScaleType", {} },
        { "Status", QStringLiteral("A") },
        { "WTCaseStart", QStringLiteral("0") },
        { "WTCaseLength", QStringLiteral("0") },
        { "WTCaseFactor", QStringLiteral("0") },
        { "LastCostExcl", sfg_NumText(lastCost) },
        { "LastCostIncl", sfg_NumText(incl(lastCost)) },
        { "AvgCostExcl", sfg_NumText(avgCost) },
        { "AvgCostIncl", sfg_NumText(incl(avgCost)) },
        { "BuyCostExcl", sfg_NumText(buyCost) },
        { "BuyCostIncl", sfg_NumText(incl(buyCost)) },
        { "RebateAvgExcl", QStringLiteral("0") },
        { "RebateLastExcl", QStringLiteral("0") },
        { "CostCode", {} },
        { "TileItem", {} },
        { "TileBatchTrack", {} },
        { "TileSize", {} },
        { "TileGrade", {} },
        { "SqmBox", QStringLiteral("0") },
        { "Property01", {} },
        { "Property02", {} },
        { "Property03", {} },
        { "Property04", {} },
        { "Property05", {} },
        { "Property06", {} },
        { "Property07", {} },
        { "Property08", {} },
        { "Property09", {} },
        { "Property10", {} },
        { "PromFDate", {} },
        { "PromTDate", {} },
        { "PromFTime", {} },
        { "PromTTime", {} },
        { "PromMaxQty", QStringLiteral("0") },
        { "PromQtySold", QStringLiteral("0") },
        { "PromMCust", QStringLiteral("0") },
        { "PromPerm", {} },
        { "SugSell", QStringLiteral("0") },
        { "MinQty", sfg_NumText(number(94)) },
        { "MaxQty", sfg_NumText(number(95)) },
        { "ReOrderType", QStringLiteral("A") },
        { "DTODate", date },
        { "DTOTime", time },
        { "DTOUser", QStringLiteral("CONVERT") },
        { "DTOMacID", gPCName },
        { "CreateDate", date },
        { "CreateTime", time },
        { "CreateUser", QStringLiteral("CONVERT") },
        { "CreateMacID", gPCName },
        { "CustomsGroup", {} },
        { "CustomsRate", QStringLiteral("0") },
        { "DefaultWH", {} },
        { "ForeignBuyCost", QStringLiteral("0") },
        { "ForeignCCY", {} },
        { "Manufacturer", {} },
        { "LastCountedDate", {} },
        { "LastSaleDate", {} },
        { "LeadTimeDays", QStringLiteral("0") },
        { "GLSalesAcc", {} },
        { "GLExpenseAcc", {} },
        { "PackSize", text(15, 10) },
        { "PurCardPrty", QStringLiteral("0") },
        { "AverageSTK", QStringLiteral("0") },
        { "CostPlusExcl", QStringLiteral("0") },
        { "CostPlusIncl", QStringLiteral("0") },
        { "DCItem", QStringLiteral("N") },
        { "TDSS", QStringLiteral("N") },
        { "SeasonCode", {} },
        { "ChangeSelling", QStringLiteral("Y") },
        { "PurCardRule", {} },
        { "KitPrint", QStringLiteral("N") },
        { "KitBuildPer", QStringLiteral("0") },
        { "ItemID", QStringLiteral("0") },
        { "Frequency", {} },
        { "StockTakeDate", {} },
        { "OrdCase", QStringLiteral("Y") },
        { "ScaleItem", QStringLiteral("N") },
        { "Express", QStringLiteral("N") },
        { "ExpressItem", QStringLiteral("N") },
        { "IgnorePallet", QStringLiteral("Y") },
        { "SellBelowCost", QStringLiteral("Y") },
        { "ExclGRVDisc", QStringLiteral("Y") },
        { "Template", {} },
        { "Version", gVersion },
        { "BCAdjFactor", QStringLiteral("0") },
        { "BCAdjFrom", {} },
        { "BCAdjTo", {} },
        { "BCPriceIncr", {} },
        { "BaseCostExcl", sfg_NumText(buyCost) },
        { "BaseCostIncl", sfg_NumText(incl(buyCost)) },
        { "BCAdjFactorPerc", QStringLiteral("0") },
        { "BCAdjFactorVal", QStringLiteral("0") },
        { "Description3", {} },
        { "OutSesnOrd", {} },
        { "DefaultGP", QStringLiteral("0") },
        { "AllowReturns", QStringLiteral("Y") },
        { "VirtualCard", QStringLiteral("N") },
        { "KitCostDesc1", {} },
        { "KitCostDesc2", {} },
        { "KitCostDesc3", {} },
        { "KitCost1", QStringLiteral("0") },
        { "KitCost2", QStringLiteral("0") },
        { "KitCost3", QStringLiteral("0") },
        { "KitWastePerc", QStringLiteral("0") },
        { "BinlocMax", QStringLiteral("0") },
        { "BinlocRate", QStringLiteral("0") },
        { "ReportingItem", QStringLiteral("Y") },
        { "SaleGroup", {} },
        { "LastRecvSupp", {} },
        { "AvgSalesQty", QStringLiteral("0") },
        { "ScalePrice", {} },
        { "KitWeightTol", QStringLiteral("0") },
        { "GLPostGroup", {} },
        { "OnlineRange", QStringLiteral("N") },
        { "FabricItem", QStringLiteral("N") },
        { "WeightedItem", QStringLiteral("N") },
        { "BestBeforeCode", {} },
        { "PalletItem", QStringLiteral("N") },
        { "SplitCodeItem", QStringLiteral("N") },
        { "TareWeight", QStringLiteral("0") },
        { "LoyaltyPnts", QStringLiteral("0") },
        { "KitCostFactor", QStringLiteral("0") },
        { "SellByDays", QStringLiteral("0") },
        { "UNIPin", QStringLiteral("N") },
        { "DispatchItem", QStringLiteral("N") },
        { "DispatchWH", {} },
        { "ShelfLifeDays", QStringLiteral("0") },
        { "ListCostExcl", sfg_NumText(listCost) },
        { "ListCostIncl", sfg_NumText(incl(listCost)) },
        { "CustomVATRate", QStringLiteral("0") },
        { "Notes", {} },
        { "SizeItem", QStringLiteral("N") },
    });
}

// Takes the run's dates from the members, so it gives complete rows only after beforeRun. The
// including price, mark-up and gross profit are written as passed in, not worked out from the
// excluding price, and can disagree with it.
QString STKMasterImport::priceInsert(const QString &stockCode, int level, double excl, double incl, double mup,
                                     double gp) const
{
    // Level 1 becomes 01 and level 10 stays 10; the same text ends the description, as in Price
    // 01.
    const QString priceCode = QString::number(level).rightJustified(2, QLatin1Char('0'));
    static QString head;
    return insertInto(head, "STKPrice", {
        { "CO", gCO },
        { "Branch", gStkBranch },
        { "StockCode", stockCode },
        { "LinkCode", {} },
        { "PriceCode", priceCode },
        { "Description", QStringLiteral("Price ") + priceCode },
        { "FromDate", sFromDate },
        { "ToDate", {} },
        { "Excl", sfg_NumText(excl) },
        { "Incl", sfg_NumText(incl) },
        { "MUP", sfg_NumText(mup) },
        { "GP", sfg_NumText(gp) },
        { "DiscP", QStringLiteral("0") },
        { "DiscV", QStringLiteral("0") },
        { "MaxDiscP", QStringLiteral("0") },
        { "MaxDiscV", QStringLiteral("0") },
        { "MinGP", QStringLiteral("0") },
        { "PriceRule", QStringLiteral("I") },
        { "Rounding", QStringLiteral("0") },
        { "DefaultMUP", QStringLiteral("0") },
        { "DefaultGP", QStringLiteral("0") },
        { "DTODate", sDate },
        { "DTOTime", sTime },
        { "DTOUser", gUserCode },
        { "DTOMacID", gPCName },
        { "Version", gVersion },
    });
}

QStringList STKMasterImport::priceInserts(const ExportTable &grid, int row) const
{
    const QString code = stockCode(grid, row);
    QStringList inserts;
    for (int level = 1; level <= kPriceLevels; ++level) {
        // Level n: excluding price in field 22 + n, including 32 + n, mark-up
        // 53 + n, gross profit 63 + n. Only a price above 0 is a price.
        const double excl = fieldNumber(grid, 22 + level, row);
        // The excluding price alone decides. A level whose excluding price is 0, negative or not a
        // number is skipped even if its including price is filled in, and the others keep their
        // own numbers: prices at levels 1 and 3 give the codes 01 and 03, with no 02.
        if (excl > 0)
            inserts << priceInsert(code, level, excl, fieldNumber(grid, 32 + level, row),
                                   fieldNumber(grid, 53 + level, row), fieldNumber(grid, 63 + level, row));
    }
    return inserts;
}

// Opens the item's stock in warehouse 01 only. The DTO columns stay empty here, unlike those of
// the master and price rows.
QString STKMasterImport::balanceInsert(const ExportTable &grid, int row)
{
    // The one quantity of field 43 goes into Onhand and into each of Onhand01 to Onhand31, so the
    // thirty-two columns start equal.
    const QString onhand = sfg_NumText(fieldNumber(grid, 43, row));
    const QString zero = QStringLiteral("0");
    static QString head;
    return insertInto(head, "STKBalance", {
        { "CO", gCO },
        { "Branch", gStkBranch },
        { "StockCode", stockCode(grid, row) },
        { "WH", QStringLiteral("01") },
        { "Onhand", onhand },
        { "SalesOrder", zero },
        { "PurOrder", zero },
        { "Laybye", zero },
        { "Dispatch", zero },
        { "Consignment", zero },
        { "Unpacked", zero },
        { "Intransit", zero },
        { "LastSupplier", {} },
        { "LastQuantity", zero },
        { "LastCostExcl", zero },
        { "LastInvoiceNo", {} },
        { "LastGRVNo", zero },
        { "BinLoc1", {} },
        { "BinLoc2", {} },
        { "BinLoc3", {} },
        { "BinLoc4", {} },
        { "BinLoc5", {} },
        { "DTODate", {} },
        { "DTOTime", {} },
        { "DTOUser", {} },
        { "DTOMacID", {} },
        { "Onhand01", onhand }, { "Onhand02", onhand }, { "Onhand03", onhand }, { "Onhand04", onhand },
        { "Onhand05", onhand }, { "Onhand06", onhand }, { "Onhand07", onhand }, { "Onhand08", onhand },
        { "Onhand09", onhand }, { "Onhand10", onhand }, { "Onhand11", onhand }, { "Onhand12", onhand },
        { "Onhand13", onhand }, { "Onhand14", onhand }, { "Onhand15", onhand }, { "Onhand16", onhand },
        { "Onhand17", onhand }, { "Onhand18", onhand }, { "Onhand19", onhand }, { "Onhand20", onhand },
        { "Onhand21", onhand }, { "Onhand22", onhand }, { "Onhand23", onhand }, { "Onhand24", onhand },
        { "Onhand25", onhand }, { "Onhand26", onhand }, { "Onhand27", onhand }, { "Onhand28", onhand },
        { "Onhand29", onhand }, { "Onhand30", onhand }, { "Onhand31", onhand },
        { "Damaged", zero },
        { "Cases", zero },
        { "Weight", zero },
        { "SplitQty", zero },
    });
}

// Queues one row's statements in the order master, prices, balance. A row with three prices gives
// five batches. As they are separate transactions, a failure at the second price leaves the master
// row and the first price in the database and the balance unwritten.
bool STKMasterImport::rowBatches(const ExportTable &grid, int row, QList<RowBatch> &batches)
{
    // Today's date comes from the server for every row, and the VAT rate is
    // the one of that date; when it cannot be read (the error has been
    // shown) the run ends rather than write undated items. Prices are not
    // written without the run's dates either.
    const QString date = sfg_Date(0);
    // Tested before anything is appended, so a refused row leaves the batches as they were. sDate
    // and sFromDate are not read again here: if beforeRun could not get them, the first row ends
    // the run.
    if (date.isEmpty() || sDate.isEmpty() || sFromDate.isEmpty())
        return false;
    // Each statement is its own transaction; the first failure ends the run.
    batches.append(RowBatch{ { masterInsert(grid, row, date, sfg_Time()) } });
    for (const QString &price : priceInserts(grid, row))
        batches.append(RowBatch{ { price } });
    batches.append(RowBatch{ { balanceInsert(grid, row) } });
    return true;
}
