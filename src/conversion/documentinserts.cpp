/*
 * Builds the insert statements for a document's header and its detail lines from values already
 * held as text. The header values come first: a line is derived from them, and its amounts and the
 * document's totals are then written in as formatted numbers. The two insert functions add the
 * company, the branches and, for the header, the version from the run's context, and fill the
 * remaining columns with fixed defaults. They read the value structures as they stand at the call,
 * so everything has to be filled in before.
 */
#include "documentinserts.h"
#include "run/insertbuilder.h"
#include "run/runcontext.h"
#include "session/commonfunctions.h"

namespace DocumentInserts {

// The setters below put every amount through this one function, so the figures of header and lines
// share one number format. Fields they do not set, such as the prices and the document discount,
// reach the statements exactly as the caller wrote them.
QString num(double v) { return sfg_NumText(v); }

// Copies what ties a line to its document: type, till, number, account, date, period field and
// debit or credit mark. They are copies, so the header must hold its final values before this is
// called; a later change to it does not reach the line. The stock code, description, prices, VAT
// code, item data and amounts are left for the caller to fill.
DetailValues lineOf(const HeaderValues &v, int lineNo)
{
    DetailValues d;
    d.txTp = v.txTp;
    d.tillNo = v.tillNo;
    d.docNo = v.docNo;
    d.account = v.account;
    d.tranDate = v.tranDate;
    d.lineNo = QString::number(lineNo);
    d.ap = v.ap;
    d.drCr = v.drCr;
    return d;
}

// Needs a valid pointer, as it writes without a null check. Nothing is calculated here: the
// amounts are taken as given and only turned into text. The total including VAT fills two fields,
// so a line with totalIncl 115 and totalExcl 100 gets 115 as both lineTotal and lineTotalIncl, and
// 100 as lineTotalExcl. Prices and the VAT code are not touched.
void setAmounts(DetailValues *d, const LineAmounts &a)
{
    d->quantity = num(a.qty);
    d->lineTotal = num(a.totalIncl);
    d->lineTotalExcl = num(a.totalExcl);
    d->lineTotalIncl = num(a.totalIncl);
    d->vatRate = num(a.vatRate);
    d->costExcl = num(a.cost);
    d->costIncl = num(a.costIncl);
    d->totalCostExcl = num(a.costTotalExcl);
    d->totalCostIncl = num(a.costTotalIncl);
    d->profit = num(a.profit);
}

// Like setAmounts(), this only formats: the totals must already be summed, and nothing compares
// them with the lines or with each other. The document discount is not among them and stays as the
// caller set it.
void setTotals(HeaderValues *v, const DocumentTotals &t)
{
    v->totalVAT = num(t.vat);
    v->totalExcl = num(t.excl);
    v->totalIncl = num(t.incl);
    v->totalCostExcl = num(t.costExcl);
    v->totalCostIncl = num(t.costIncl);
    v->profit = num(t.profit);
    v->cash = num(t.cash);
    v->creditCards = num(t.cards);
    v->tendered = num(t.tendered);
    v->tenderChange = num(t.change);
}

// Each value stands beside its column name, so no positions have to be counted as in a plain list
// of values. Two branches are written: Branch is the debtor branch and SourceBranch the run's own
// branch. The quantity fills four columns: with a quantity of 3, Quantity, LinkQty, QtyInvoice and
// QtyBalance all get 3, while QtyReturned is 0.
SqlStatement detailInsert(const DetailValues &v, const RunContext &c)
{
    // Made at the first line and reused for all later ones; only the values differ from call to
    // call.
    static const InsertBuilder insert("DOCDetails");
    return insert.build({
        { "CO", c.co }, { "Branch", c.debBranch }, { "TxTp", v.txTp }, { "TillNo", v.tillNo }, { "DocNo", v.docNo },
        { "Account", v.account }, { "TranDate", v.tranDate }, { "LineNo", v.lineNo }, { "StockCode", v.stockCode },
        { "LinkCode", QString() }, { "Description1", v.description }, { "Description2", QString() },
        { "Quantity", v.quantity }, { "Price", v.price }, { "PriceExcl", v.priceExcl }, { "PriceIncl", v.priceIncl },
        { "DiscountType", QString() }, { "DiscountValue", "0" }, { "LineDiscount", "0" }, { "LineVAT", "0" },
        { "LineTotal", v.lineTotal }, { "LineTotalExcl", v.lineTotalExcl }, { "LineTotalIncl", v.lineTotalIncl },
        { "LinkQty", v.quantity }, { "VATCode", v.vatCode }, { "VATRate", v.vatRate }, { "VATIndicator", "I" },
        { "CostExcl", v.costExcl }, { "CostIncl", v.costIncl }, { "TotalCostExcl", v.totalCostExcl },
        { "TotalCostIncl", v.totalCostIncl }, { "Profit", v.profit }, { "Wh", "01" }, { "SalesRep", QString() },
        { "Dept", v.item.dept }, { "SubDept", v.item.subDept }, { "Units", "1" }, { "Weight", "0" },
        { "StockType", "N" }, { "AP", v.ap }, { "Text1", QString() }, { "Text2", QString() }, { "PriceCode", "01" },
        { "Promotion", "N" }, { "PromotionType", QString() }, { "PromotionCode", QString() },
        { "AuthoriseCode", QString() }, { "PackSize", v.item.packSize }, { "SerialTrack", v.item.serialTrack },
        { "SerialCount", "0" }, { "OldPrice", "0" }, { "SqmBox", "0" }, { "TileSize", QString() },
        { "TileGrade", QString() }, { "NoOfBox", "0" }, { "Cases", "0" }, { "Palettes", "0" }, { "DispatchQty", "0" },
        { "DispatchReturns", "0" }, { "DispatchBalance", "0" }, { "Status", "0" }, { "BaseType", QString() },
        { "BaseRef", QString() }, { "BaseLine", "0" }, { "RebAmnt", "0" }, { "FreeLineInd", "N" },
        { "CreditNoteReason", QString() }, { "BarCode", v.item.barCode }, { "EODDate", QString() },
        { "Supervisor", QString() }, { "SapDocNo", "NN552NNNNNNNNNNNNNNN" }, { "QtyInvoice", v.quantity },
        { "QtyReturned", "0" }, { "QtyBalance", v.quantity }, { "BaseDocAmnt", "0" }, { "BaseDocBal", "0" },
        { "BasePayamnt", "0" }, { "BasePayDisc", "0" }, { "Dimensions", "0" }, { "DrCr", v.drCr },
        { "TotalDiscount", "0" }, { "FinalTotal", "0" }, { "ManProfit", "0" }, { "ManDiscount", "0" },
        { "ManVAT", "0" }, { "ManTotal", "0" }, { "Onhand", "0" }, { "AvgWeekSale", "0" }, { "AvgCostExcl", "0" },
        { "AvgCostIncl", "0" }, { "Supervisor2", QString() }, { "RebAvgAmnt", "0" }, { "Variant", QString() },
        { "SourceBranch", c.branch }, { "BasePrice", "0" }, { "BasePriceCode", QString() }, { "PriceChange", "N" },
        { "SaleGroup", QString() }, { "ManQty", "0" }, { "ManPrice", "0" }, { "DispatchBranch", QString() },
        { "DispatchBox", "0" }, { "SplitCode", "0" }, { "SplitQty", "0" }, { "SplitUnits", "0" },
        { "SplitPriceExcl", "0" }, { "SplitPriceIncl", "0" }, { "LoyaltyPnts", "0" }, { "PickQty", "0" },
        { "PickBox", "0" }, { "SizeItem", v.item.sizeItem }, { "SizeCode", QString() },
        { "FabricItem", v.item.fabricItem },
    });
}

// Several values serve more than one column, so changing one in the structure changes them all.
// The transaction date is also the payment date and the server date, its time is also the server
// time, and the four address lines are repeated as the delivery address. User and workstation are
// written as the fixed text CONVERT, not taken from the context.
SqlStatement headerInsert(const HeaderValues &v, const RunContext &c)
{
    static const InsertBuilder insert("DOCHeader");
    // The document is written as settled in full: a totalIncl of 115 goes into TotalIncl,
    // TotalTaxable and Paid, with Balance 0, independently of the cash, card and tendered amounts.
    return insert.build({
        { "CO", c.co }, { "Branch", c.debBranch }, { "TxTp", v.txTp }, { "TillNo", v.tillNo }, { "DocNo", v.docNo },
        { "Account", v.account }, { "TranDate", v.tranDate }, { "TranTime", v.tranTime }, { "Name", v.name },
        { "Address1", v.address[0] }, { "Address2", v.address[1] }, { "Address3", v.address[2] },
        { "Address4", v.address[3] }, { "Contact", QString() }, { "Telephone", QString() }, { "Fax", QString() },
        { "VATNumber", QString() }, { "SalesRep", v.salesRep }, { "Reference", QString() }, { "BaseType", QString() },
        { "BaseRef", QString() }, { "VATIndicator", "I" }, { "DocDiscount", v.docDiscount },
        { "TotalVAT", v.totalVAT }, { "TotalExcl", v.totalExcl }, { "TotalIncl", v.totalIncl },
        { "TotalTaxable", v.totalIncl }, { "TotalExempt", "0" }, { "TotalCostExcl", v.totalCostExcl },
        { "TotalCostIncl", v.totalCostIncl }, { "Profit", v.profit }, { "AP", v.ap }, { "WH", "01" },
        { "PaymentDate", v.tranDate }, { "Details", "CASH SALE" }, { "Notes", QString() },
        { "DeliveryMethod", QString() }, { "DeliveryDate", QString() }, { "Dispatch", "N" }, { "Cash", v.cash },
        { "Cheques", "0" }, { "CreditCards", v.creditCards }, { "Vouchers", "0" }, { "Transfers", "0" },
        { "TenderAmount1", "0" }, { "TenderAmount2", "0" }, { "TenderAmount3", "0" }, { "TenderAmount4", "0" },
        { "Tendered", v.tendered }, { "TenderChange", v.tenderChange }, { "RoundingDown", "0" },
        { "RoundingUp", "0" }, { "DTODate", v.dtoDate }, { "DTOTime", v.dtoTime }, { "DTOUser", "CONVERT" },
        { "DTOMacID", "CONVERT" }, { "CashUpnumber", "0" }, { "CashUpdate", QString() }, { "CashUptime", QString() },
        { "UField1", QString() }, { "UField2", QString() }, { "UField3", QString() }, { "UField4", QString() },
        { "UnAllocated", QString() }, { "ReturnInvoice", QString() }, { "Deposit", "0" }, { "Paid", v.totalIncl },
        { "Balance", "0" }, { "RefInv", QString() }, { "OrderBy", QString() }, { "PurchaseOrder", QString() },
        { "TermDays", "0" }, { "Status", "0" }, { "PrintCount", "0" }, { "SBO_TimeStamp", QString() },
        { "DeliveryAddress1", v.address[0] }, { "DeliveryAddress2", v.address[1] },
        { "DeliveryAddress3", v.address[2] }, { "DeliveryAddress4", v.address[3] }, { "EODDate", QString() },
        { "Supervisor", QString() }, { "SAPDocNo", QString() }, { "ServerStatus", "Y" },
        { "ServerDate", v.tranDate }, { "ServerTime", v.tranTime }, { "DCurr", "0" }, { "D030", "0" },
        { "D060", "0" }, { "D090", "0" }, { "D120", "0" }, { "D150", "0" }, { "D180", "0" }, { "DOver", "0" },
        { "TotalLineDisc", "0" }, { "TotalRebAmnt", "0" }, { "Weight", "0" }, { "Cases", "0" }, { "Pallets", "0" },
        { "Dimensions", "0" }, { "DrCr", v.drCr }, { "DetailLines", "0" }, { "TotalDiscount", "0" },
        { "FinalTotal", "0" }, { "ManProfit", "0" }, { "ManDiscount", "0" }, { "ManVAT", "0" }, { "ManTotal", "0" },
        { "Version", c.version }, { "ScanUser", QString() }, { "ScanDate", QString() }, { "ScanTime", QString() },
        { "SourceBranch", c.branch }, { "InUse", "N" }, { "CellPhone", QString() }, { "DocDiscVAT", "0" },
        { "DropSafe", "0" }, { "DispatchBranch", QString() }, { "OnlineAccount", QString() }, { "Wallets", "0" },
        { "LoyaltyPnts", "0" }, { "LicenseNo", QString() }, { "LicenseExpDate", QString() },
        { "CashierID", QString() }, { "ExportDoc", "N" }, { "Transport", "0" },
    });
}

}
