/*
 * Turns each record of the stock export into inserts for three tables: one master row, up to ten
 * price rows and one balance row. The dates shared by the price rows are settled first, by
 * windowShown or, where that left none, by beforeRun. rowBatches then stamps the record, collects
 * its statements from masterInsert, priceInserts and balanceInsert and queues them in that order;
 * it runs no insert itself. The three builders take the item code from the same helper, which
 * keeps the rows of one item under one key.
 */
#include "frmiqc100.h"
#include "run/fieldreader.h"
#include "run/insertbuilder.h"
#include "run/runcontext.h"
#include "session/commonfunctions.h"

namespace {
// Tied to the record layout: each price block is ten fields wide, so a higher number alone does
// not give more levels. Level 11 would read field 22 + 11 = 33 as its excluding price, and that is
// the including price of level 1.
constexpr int kPriceLevels = 10;

// Master, price and balance rows all take their StockCode from here. The cut to 25 characters has
// to be the same in the three tables, or the prices and balance of a long code would no longer
// match their item.
QString stockCode(const FieldReader &field) { return field.text(0, 25); }

// "Z" for the IQ codes "0" and "2", "S" for anything else (nothing included).
QString vatCodeOf(const FieldReader &field)
{
    // The code is compared as text after trimming, not as a number: " 2 " is zero-rated, while
    // "00" or "2.0" falls to "S". The result also picks the VAT rate in masterInsert, so it
    // decides the including costs as well as the VATCode column.
    const QString iq = field.text(132);
    return iq == QLatin1String("0") || iq == QLatin1String("2") ? QStringLiteral("Z") : QStringLiteral("S");
}
}

// The date set here lasts for later runs, because beforeRun fills sFromDate only when it is empty.
// A window shown on the 10th and run after midnight on the 11th still starts its prices on the
// 9th.
void STKMasterImport::windowShown() { sFromDate = sfg_Date(-1); }

bool STKMasterImport::beforeRun(RunContext &context)
{
    // Without the server's date (the error has been shown) no row is
    // written: the first row stops the run.
    context.takeRunStamp();
    // The price rows of a run share this one stamp, whereas a master row carries the date and time
    // taken for its own record. In a long run the DTOTime of the masters moves on while that of
    // the prices stays the same.
    sDate = context.runDate;
    sTime = context.runTime;
    // A run without a shown window (or whose show could not read the
    // server's date) starts its prices yesterday by the run's date.
    if (sFromDate.isEmpty() && !sDate.isEmpty())
        sFromDate = QDate::fromString(sDate, QStringLiteral("yyyy/MM/dd")).addDays(-1).toString(QStringLiteral("yyyy/MM/dd"));
    return true;
}

// Needs a context whose stampRow has succeeded: rowDate selects the VAT rate and also fills the
// date columns. It uses no member of the object, which is why it can be static, unlike priceInsert
// with its run dates.
SqlStatement STKMasterImport::masterInsert(const Row &row, const RunContext &context)
{
    const FieldReader field(row);
    const auto text = [&](int col, int length) { return field.text(col, length); };
    const auto number = [&](int col) { return field.number(col); };
    const QString code = stockCode(field);
    const QString vatCode = vatCodeOf(field);
    // The rate is a percentage and becomes a multiplier: 15 gives 15 / 100 + 1 = 1.15, and 0 gives
    // 1, which leaves the including cost equal to the excluding one apart from rounding.
    const double factor = context.vatRateOn(vatCode, context.rowDate) / 100 + 1;
    // Including costs are worked out here, not read from the file. With a factor of 1.15 a cost of
    // 9.99 becomes 11.4885 and is stored as 11.49; the excluding cost is written without this
    // rounding.
    const auto incl = [factor](double excl) { return sfg_RoundTo(2, factor * excl); };
    // The record holds the average cost before the last cost, the reverse of the order in the
    // statement below, so the field numbers 47 and 46 are not swapped.
    const double lastCost = number(47);
    const double avgCost = number(46);
    const double buyCost = number(48);
    // The list cost is read as it stands: blanks around it make it 0.
    const double listCost = field.rawNumber(49);

    // Being static, the builder is constructed on the first call and then shared by all later
    // records; the values of a record go in only through build.
    static const InsertBuilder insert("STKMaster");
    // Item values come from the record, stamps and company from the context, and the remaining
    // columns are constants that are the same for every item. The buying cost is written twice, as
    // BuyCost and as BaseCost, so a change to how field 48 is read moves both pairs. The user
    // columns hold the fixed CONVERT here, while the price rows carry the user code of the
    // context.
    return insert.build({
        { "CO", context.co },
        { "Branch", context.stkBranch },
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
        { "DTODate", context.rowDate },
        { "DTOTime", context.rowTime },
        { "DTOUser", QStringLiteral("CONVERT") },
        { "DTOMacID", context.pcName },
        { "CreateDate", context.rowDate },
        { "CreateTime", context.rowTime },
        { "CreateUser", QStringLiteral("CONVERT") },
        { "CreateMacID", context.pcName },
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
        { "Version", context.version },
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

// Writes the four amounts as they are passed in: the including price is not derived from the
// excluding one and no VAT rate is applied. It reads sFromDate, sDate and sTime, so it may be
// called only once those are set; rowBatches checks the two dates before it gets here. ToDate
// stays empty, so the row names no last day.
SqlStatement STKMasterImport::priceInsert(const RunContext &context, const QString &stockCode, int level, double excl,
                                     double incl, double mup, double gp) const
{
    // Two digits keep the codes in level order when they are sorted as text: level 3 becomes "03"
    // and level 10 stays "10", where a plain "3" would sort after "10". The same text ends the
    // description, as in "Price 03".
    const QString priceCode = QString::number(level).rightJustified(2, QLatin1Char('0'));
    static const InsertBuilder insert("STKPrice");
    return insert.build({
        { "CO", context.co },
        { "Branch", context.stkBranch },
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
        { "DTOUser", context.userCode },
        { "DTOMacID", context.pcName },
        { "Version", context.version },
    });
}

// Reads the record again and returns a list, which is empty when no level has a price; the item
// then gets a master and a balance row only.
SqlStatements STKMasterImport::priceInserts(const Row &row, const RunContext &context) const
{
    const FieldReader field(row);
    const QString code = stockCode(field);
    SqlStatements inserts;
    // Level 3, for example, takes its excluding price from field 25, including price from 35,
    // mark-up from 56 and gross profit from 66. A level without a price is passed over and the
    // later ones keep their own codes, so prices in levels 1 and 4 alone give the rows "01" and
    // "04".
    for (int level = 1; level <= kPriceLevels; ++level) {
        // Level n: excluding price in field 22 + n, including 32 + n, mark-up
        // 53 + n, gross profit 63 + n. Only a price above 0 is a price.
        const double excl = field.number(22 + level);
        // The excluding price alone decides. A blank, unreadable or negative one gives no row,
        // even when the including price of that level is filled.
        if (excl > 0)
            inserts << priceInsert(context, code, level, excl, field.number(32 + level), field.number(53 + level),
                                   field.number(63 + level));
    }
    return inserts;
}

// Opens the stock of an item in warehouse "01" with the quantity from the file. The DTO columns
// are left empty, so unlike the other two tables this row does not record when or by whom it was
// written.
SqlStatement STKMasterImport::balanceInsert(const Row &row, const RunContext &context)
{
    const FieldReader field(row);
    // Converted once and used for Onhand and for Onhand01 to Onhand31, so the 32 columns hold the
    // same text: a quantity of 12 puts 12 in each. A field 43 that is not a number puts 0 in them.
    const QString onhand = sfg_NumText(field.number(43));
    const QString zero = QStringLiteral("0");
    static const InsertBuilder insert("STKBalance");
    return insert.build({
        { "CO", context.co },
        { "Branch", context.stkBranch },
        { "StockCode", stockCode(field) },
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

// The result steers the run: stop ends it, write hands over the queued batches. The check comes
// before the first append, so a stopped record leaves nothing queued, and stampRow comes before
// masterInsert, which reads the date it sets.
RowResult STKMasterImport::rowBatches(const Row &row, RunContext &context, QList<RowBatch> &batches)
{
    // Today's date comes from the server for every row, and the VAT rate is
    // the one of that date; when it cannot be read (the error has been
    // shown) the run ends rather than write undated items. Prices are not
    // written without the run's dates either.
    if (!context.stampRow() || sDate.isEmpty() || sFromDate.isEmpty())
        return RowResult::stop();
    // Each statement is its own transaction; the first failure ends the run.
    batches.append(RowBatch{ { masterInsert(row, context) } });
    // One batch for each price, not one for them all, keeps each level its own transaction. A
    // record with prices in levels 1, 2 and 5 queues 1 + 3 + 1 = 5 batches.
    for (const SqlStatement &price : priceInserts(row, context))
        batches.append(RowBatch{ { price } });
    batches.append(RowBatch{ { balanceInsert(row, context) } });
    return RowResult::write();
}

// Static because the constructor passes its result to the base class, before the members of this
// class exist. The form is built on the first call and lives until the program ends, so the
// returned reference stays valid.
const ConversionForm &STKMasterImport::description()
{
    // The clearing lists name all three tables because the rows of an item are spread over them;
    // with one left out, old prices or balances would outlive their master. The branch setting
    // matches the inserts, which write stkBranch. The designated initialisers have to keep the
    // order in which ConversionForm declares its members.
    static const ConversionForm form{
        .formCode = "IQC100",
        .caption = "Stock Master",
        .statusTitle = "Stock Master Conversion",
        .tableLabel = "IQ Table : Stock",
        .dialogTitle = "Stock Master Master CSV Import",
        .controls = ConversionForm::Controls::Options,
        .deleteCaption = "Deleted Company Records before Importing",
        .truncateCaption = "Truncate Table of ALL Records before Importing",
        .delimiterNote = true,
        .rowCounter = true,
        .processCaption = "Import Grid",
        // The delete names STKMaster as the table is named: a case-sensitive
        // collation finds no table "sTKMaster".
        .clears = { .emptied = { { "STKMaster", true }, { "STKPrice", true }, { "STKBalance", true } },
                    .deleted = { { "STKMaster", true }, { "STKPrice", true }, { "STKBalance", true } },
                    .branch = Clearing::Branch::Stock },
        .menu = { "MNU100_StockControl1", 1, "MNU110_StockMaster1", "Stock Master", "Stock Control : Stock Master" },
        .layout = { "STOCK.TXT", "Stock Master", 146 },
    };
    return form;
}
