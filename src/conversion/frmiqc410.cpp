#include "frmiqc410.h"
#include "stagednumbers.h"
#include "platform/sqltext/sqlliteral.h"
#include "run/documentrows.h"
#include "run/fieldreader.h"
#include "run/insertbuilder.h"
#include "run/runcontext.h"
#include "session/commonfunctions.h"
#include "session/datamodules.h"
#include <QLineEdit>
#include <QRadioButton>

namespace {
const QString kUnit = QStringLiteral("IQC410");

QString num(double v) { return sfg_NumText(v); }

// The values of a DOCDetails row that differ between documents.
struct DetailValues
{
    QString txTp, tillNo, docNo, account, tranDate, lineNo, stockCode, description, quantity, price, priceExcl,
        priceIncl, lineTotal, lineTotalExcl, lineTotalIncl, vatCode, vatRate, costExcl, costIncl, totalCostExcl,
        totalCostIncl, profit, ap, drCr;
    InvoiceImport::StockItem item;
};

QString detailInsert(const DetailValues &v, const RunContext &c)
{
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

// The values of a DOCHeader row that differ between documents.
struct HeaderValues
{
    QString txTp, tillNo, docNo, account, tranDate, tranTime, name, address[4], salesRep, docDiscount, totalVAT,
        totalExcl, totalIncl, totalCostExcl, totalCostIncl, profit, ap, cash, creditCards, tendered, tenderChange,
        dtoDate, dtoTime, drCr;
};

QString headerInsert(const HeaderValues &v, const RunContext &c)
{
    static const InsertBuilder insert("DOCHeader");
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

const QString kInvoiceColumns = QStringLiteral(
    "SELECT 'I' AS RunStage, H.DOCUMENT, H.ACCNUM, H.[NAME], H.DOCTYPE, H.INVDATE, H.REP, H.DELIVER1, H.DELIVER2, "
    "H.DELIVER3, H.DELIVER4, H.DISCOUNTAM, H.TOTALVAT, H.TOTAL, H.AMOUNTTENDERED, H.[Change], H.TILL, "
    "H.PMNTMETHOD, H.Created, H.RecID AS DocRecID, L.RecID AS LineRecID, L.DOCUMENT AS LineDocument, L.PARTNO, "
    "L.PARTDES, L.QTY, L.PRICEINC, L.PRICEEXC, L.LINETOTALEXCL, L.LINETOTALINCL, L.LINECOST, L.VATPERC, "
    "L.VATRate ");
const QString kSalesColumns = QStringLiteral(
    "SELECT 'S' AS RunStage, S.SALENUM, S.TILLNUM, S.SALETYPE, S.[DATE], S.Created, S.RecID AS DocRecID, "
    "T.RecID AS LineRecID, T.SUBTYPE, T.TNDRTYPE, T.PLUCODE, T.PLUDES, T.QUANTITY, T.SINGLEPR, "
    "T.AMOUNT AS ItemAmount, T.COST, T.VATRATE AS ItemVATRate, T.[CHANGE] AS ItemChange ");
}

void InvoiceImport::setDocumentType(const QString &name)
{
    const QString n = name.toLower();
    docType = n == "invoices" ? DocType::Invoices : n == "credit-notes" ? DocType::CreditNotes : DocType::All;
}

Clearing InvoiceImport::clearing() const
{
    return { .emptied = { { "DOCHeader", true }, { "DOCDetails", true } } };
}

// Count_Invoices_Lines.
void InvoiceImport::windowShown()
{
    ReadQuery q(&TnData::instance().SalvernVPN);
    q.add("SELECT COUNT(*) AS Invoices ");
    q.add(" FROM IQInvoices");
    q.add(" WHERE DOCType = " + sfg_Quoted("I"));
    if (!q.open()) {
        sfg_ErrorDlg("999999", "SQL Error on Table: IQInvoices :-\r" + q.lastError(), kUnit, "Count_Invoices_Lines");
        return;
    }
    invoiceCount = q.valueAt(0).toLongLong();
    q.close();
    q.clear();
    q.add("SELECT COUNT(*) AS Sales ");
    q.add(" FROM IQSales ");
    if (!q.open()) {
        sfg_ErrorDlg("999999", "SQL Error on Table: IQSales :-\r" + q.lastError(), kUnit, "Count_Invoices_Lines");
        return;
    }
    salesCount = q.valueAt(0).toLongLong();
    q.close();
}

bool InvoiceImport::prepare()
{
    if (!m_from.trimmed().isEmpty() && Staged::isoDay(m_from).isEmpty()) {
        sfg_ErrorDlg("999999", "Extract from... : " + m_from + " is not a date (yyyy/mm/dd)", kUnit, "dxProcessClick");
        return false;
    }
    return true;
}

QString InvoiceImport::invoiceWhere() const
{
    QString where = docType == DocType::Invoices  ? " WHERE H.DOCTYPE = " + sfg_Quoted("I")
        : docType == DocType::CreditNotes         ? " WHERE H.DOCTYPE = " + sfg_Quoted("C")
                                                  : " WHERE H.DOCTYPE IN (" + sfg_Quoted("C") + "," + sfg_Quoted("I") + ")";
    const QString day = Staged::isoDay(m_from);
    if (!day.isEmpty())
        where += " AND " + Staged::dayExpression("H.INVDATE") + " >= " + sfg_Quoted(day);
    return where;
}

QString InvoiceImport::salesWhere() const
{
    QStringList conditions;
    if (docType == DocType::Invoices)
        conditions << "S.SALETYPE IN (" + sfg_Quoted("CS") + "," + sfg_Quoted("ACCP") + ")";
    if (docType == DocType::CreditNotes)
        conditions << "S.SALETYPE IN (" + sfg_Quoted("CSR") + "," + sfg_Quoted("ACCR") + ")";
    const QString day = Staged::isoDay(m_from);
    if (!day.isEmpty())
        conditions << Staged::dayExpression("S.[DATE]") + " >= " + sfg_Quoted(day);
    return conditions.isEmpty() ? QString() : " WHERE " + conditions.join(" AND ");
}

QString InvoiceImport::invoiceQuery() const
{
    return kInvoiceColumns + "FROM IQInvoices H WITH (NOLOCK) "
        + "LEFT JOIN IQInvItems L WITH (NOLOCK) ON L.AccNum = H.ACCNUM AND L.Document = H.DOCUMENT" + invoiceWhere()
        + " ORDER BY H.DOCUMENT, H.RecID, L.RecID ";
}

QString InvoiceImport::invoiceCountQuery() const
{
    return "SELECT COUNT(*) AS Invoices FROM IQInvoices H WITH (NOLOCK)" + invoiceWhere();
}

QString InvoiceImport::salesQuery() const
{
    return kSalesColumns + "FROM IQSales S WITH (NOLOCK) "
        + "LEFT JOIN IQTillHist T WITH (NOLOCK) ON T.SALENUM = S.SALENUM AND T.TILL = S.TILLNUM "
        + "AND T.MAINTYPE = S.SALETYPE AND " + Staged::dayExpression("T.TRADINGDATE") + " = "
        + Staged::dayExpression("S.[DATE]") + salesWhere() + " ORDER BY S.SALENUM, S.RecID, T.RecID ";
}

QString InvoiceImport::salesCountQuery() const
{
    return "SELECT COUNT(*) AS Sales FROM IQSales S WITH (NOLOCK)" + salesWhere();
}

QStringList InvoiceImport::inputKeyQueries() const
{
    return { "SELECT H.DOCUMENT, H.ACCNUM, H.DOCTYPE, H.INVDATE, H.TOTAL FROM IQInvoices H WITH (NOLOCK)" + invoiceWhere()
                 + " ORDER BY H.DOCUMENT, H.RecID ",
             "SELECT S.SALENUM, S.TILLNUM, S.SALETYPE, S.[DATE] FROM IQSales S WITH (NOLOCK)" + salesWhere()
                 + " ORDER BY S.SALENUM, S.RecID " };
}

std::unique_ptr<RowSource> InvoiceImport::makeSource()
{
    std::vector<std::unique_ptr<DocumentRows>> stages;
    DbConnection &staging = TnData::instance().SalvernVPN;
    stages.push_back(
        std::make_unique<DocumentRows>(staging, invoiceQuery(), invoiceCountQuery(), "DocRecID", "LineRecID"));
    stages.push_back(std::make_unique<DocumentRows>(staging, salesQuery(), salesCountQuery(), "DocRecID", "LineRecID"));
    return std::make_unique<StageRows>(std::move(stages));
}

bool InvoiceImport::beforeRun(RunContext &context)
{
    invoices = {};
    sales = {};
    skippedLines = 0;
    unmappedSales = 0;
    withoutLines.clear();
    m_stock.clear();
    // A header that occurs twice would be written twice, each time with the
    // lines (or till history) of both: refused before anything changes.
    DbConnection &staging = TnData::instance().SalvernVPN;
    const struct
    {
        QString table, from;
        QList<Staged::HeaderKey> keys;
    } stages[] = {
        { "IQInvoices", "IQInvoices H WITH (NOLOCK)" + invoiceWhere(),
          { { { "ACCNUM", "DOCUMENT" }, { "H.ACCNUM", "H.DOCUMENT" } } } },
        { "IQSales", "IQSales S WITH (NOLOCK)" + salesWhere(),
          { { { "SALENUM", "TILLNUM", "SALETYPE", "DATE" },
              { "S.SALENUM", "S.TILLNUM", "S.SALETYPE", Staged::dayExpression("S.[DATE]") } } } },
    };
    for (const auto &stage : stages)
        if (!Staged::headersOnce(staging, stage.table, stage.from, stage.keys, kUnit, "Import_IQInvoices"))
            return false;
    // Today's VAT rates of the till sales.
    if (!context.takeRunStamp())
        return false;
    m_rates.startRun(context.runDate);
    if (runStarted)
        runStarted(context.runTime);
    return true;
}

bool InvoiceImport::stockItem(const QString &code, const RunContext &context, std::optional<StockItem> *item)
{
    if (const auto it = m_stock.constFind(code); it != m_stock.constEnd()) {
        *item = *it;
        return true;
    }
    ReadQuery q(&TgData::instance().Salvern);
    q.add("SELECT * FROM STKMaster");
    q.add(" WHERE CO = " + sfg_Quoted(context.co) + " AND Branch = " + sfg_Quoted(context.stkBranch)
          + " AND StockCode = " + sfg_Quoted(code));
    if (!q.open()) {
        sfg_ErrorDlg("999999", "SQL Error on Table: STKMaster :-\r" + q.lastError(), kUnit, "Get_STKMaster");
        return false;
    }
    std::optional<StockItem> found;
    if (!q.eof())
        found = StockItem{ q.text("DeptCode"), q.text("SubDept"), q.text("PackSize"), q.text("SerialTrack"),
                           q.text("BarCode"), q.text("SizeItem"), q.text("FabricItem") };
    q.close();
    m_stock.insert(code, found);
    *item = found;
    return true;
}

QPair<QString, QString> InvoiceImport::saleTypes(const QString &saleType)
{
    if (saleType == "CS" || saleType == "CSTRO")
        return { "POSCSH", "D" };
    if (saleType == "CSR")
        return { "POSCSR", "C" };
    if (saleType == "ACCP")
        return { "POSASL", "D" };
    if (saleType == "ACCR")
        return { "POSART", "C" };
    return {};
}

bool InvoiceImport::invoiceStatements(const DocumentRow &doc, const RunContext &context, QStringList *statements,
                                      QString *bad)
{
    const FieldReader h(doc);
    const auto numberOf = [&](const QString &text, const char *column, double *value) {
        if (Staged::number(text, value))
            return true;
        *bad = QString::fromLatin1(column) + " holds no number";
        return false;
    };
    if (!Staged::datesOf(h, { "INVDATE", "Created" }, bad))
        return false;
    HeaderValues v;
    v.docNo = h.raw("DOCUMENT");
    v.account = h.raw("ACCNUM");
    v.tranDate = Staged::genDate(h.raw("INVDATE"));
    const QString created = h.raw("Created");
    v.dtoDate = Staged::genDate(created);
    v.dtoTime = created.mid(11, 8);
    v.tranTime = v.dtoTime;
    v.ap = v.tranDate.left(4) + v.tranDate.mid(5, 2);
    const QString till = h.raw("TILL");
    if (till.trimmed().isEmpty()) {
        v.tillNo = "100";
    } else {
        qint64 t = 0;
        if (!Staged::wholeNumber(till, &t)) {
            *bad = "TILL holds no number";
            return false;
        }
        v.tillNo = QString::number(t + 100);
    }
    const QString method = h.raw("PMNTMETHOD");
    const bool paid = !method.trimmed().isEmpty();
    if (h.raw("DOCTYPE") == "I") {
        v.txTp = paid ? "POSCSH" : "POSASL";
        v.drCr = "D";
    } else {
        v.txTp = paid ? "POSCSR" : "POSART";
        v.drCr = "C";
    }

    const int docAt = doc.indexOf("LineDocument"), partAt = doc.indexOf("PARTNO"), desAt = doc.indexOf("PARTDES"),
              qtyAt = doc.indexOf("QTY"), incAt = doc.indexOf("PRICEINC"), excAt = doc.indexOf("PRICEEXC"),
              totExcAt = doc.indexOf("LINETOTALEXCL"), totIncAt = doc.indexOf("LINETOTALINCL"),
              costAt = doc.indexOf("LINECOST"), percAt = doc.indexOf("VATPERC"), rateAt = doc.indexOf("VATRate");
    QString vatCode;
    double vatRate = 0, sumCostExcl = 0, sumCostIncl = 0, sumProfit = 0;
    int written = 0;
    for (int n = 0; n < doc.lines.size(); ++n) {
        const auto line = [&](int at) { return doc.lineField(n, at); };
        std::optional<StockItem> item;
        if (!stockItem(line(partAt), context, &item) || !item) {
            ++skippedLines;
            continue;
        }
        const QString rate = line(rateAt).trimmed();
        if (rate == "1" || rate == "2") {
            if (!numberOf(line(percAt), "VATPERC", &vatRate))
                return false;
            vatCode = rate == "2" ? "Z" : "S";
        }
        double totalExcl = 0, totalIncl = 0, qty = 0, cost = 0;
        if (!numberOf(line(totExcAt), "LINETOTALEXCL", &totalExcl) || !numberOf(line(totIncAt), "LINETOTALINCL", &totalIncl)
            || !numberOf(line(qtyAt), "QTY", &qty) || !numberOf(line(costAt), "LINECOST", &cost))
            return false;
        const double costIncl = sfg_RoundTo(2, (vatRate / 100 + 1) * cost);
        const double costTotalExcl = sfg_RoundTo(2, cost * qty);
        const double costTotalIncl = sfg_RoundTo(2, costIncl * qty);
        const double profit = sfg_RoundTo(2, totalExcl - costTotalExcl);
        sumCostExcl += costTotalExcl;
        sumCostIncl += costTotalIncl;
        sumProfit += profit;
        DetailValues d;
        d.txTp = v.txTp;
        d.tillNo = v.tillNo;
        d.docNo = line(docAt);
        d.account = v.account;
        d.tranDate = v.tranDate;
        d.lineNo = QString::number(++written);
        d.stockCode = line(partAt);
        d.description = line(desAt);
        d.quantity = num(qty);
        d.price = line(incAt);
        d.priceExcl = line(excAt);
        d.priceIncl = line(incAt);
        d.lineTotal = num(totalIncl);
        d.lineTotalExcl = num(totalExcl);
        d.lineTotalIncl = num(totalIncl);
        d.vatCode = vatCode;
        d.vatRate = num(vatRate);
        d.costExcl = num(cost);
        d.costIncl = num(costIncl);
        d.totalCostExcl = num(costTotalExcl);
        d.totalCostIncl = num(costTotalIncl);
        d.profit = num(profit);
        d.ap = v.ap;
        d.drCr = v.drCr;
        d.item = *item;
        *statements << detailInsert(d, context);
    }

    double tendered = 0, change = 0, total = 0, vat = 0;
    if (!numberOf(h.raw("AMOUNTTENDERED"), "AMOUNTTENDERED", &tendered) || !numberOf(h.raw("Change"), "CHANGE", &change)
        || !numberOf(h.raw("TOTAL"), "TOTAL", &total) || !numberOf(h.raw("TOTALVAT"), "TOTALVAT", &vat))
        return false;
    v.name = h.raw("NAME");
    for (int i = 0; i < 4; ++i)
        v.address[i] = h.raw("DELIVER" + QString::number(i + 1));
    v.salesRep = h.raw("REP");
    v.docDiscount = h.raw("DISCOUNTAM");
    v.totalVAT = num(vat);
    v.totalExcl = num(total - vat);
    v.totalIncl = num(total);
    v.totalCostExcl = num(sumCostExcl);
    v.totalCostIncl = num(sumCostIncl);
    v.profit = num(sumProfit);
    v.cash = num(method.left(2) == "CT" ? tendered - change : 0);
    v.creditCards = num(method.left(2) == "CC" ? tendered : 0);
    v.tendered = num(tendered);
    v.tenderChange = num(change);
    *statements << headerInsert(v, context);
    return true;
}

bool InvoiceImport::saleStatements(const DocumentRow &doc, const RunContext &context, const QString &txTp,
                                   const QString &drCr, QStringList *statements, QString *bad)
{
    const FieldReader h(doc);
    if (!Staged::datesOf(h, { "DATE", "Created" }, bad))
        return false;
    HeaderValues v;
    v.txTp = txTp;
    v.drCr = drCr;
    v.tillNo = h.raw("TILLNUM");
    v.docNo = h.raw("SALENUM").trimmed() + v.tillNo.trimmed();
    v.account = context.defAccount;
    v.tranDate = Staged::genDate(h.raw("DATE"));
    const QString created = h.raw("Created");
    v.dtoDate = Staged::genDate(created);
    v.dtoTime = created.mid(11, 8);
    v.tranTime = v.dtoTime;
    v.ap = v.tranDate.left(4) + v.tranDate.mid(5, 2);
    v.name = "CASH SALE";
    v.salesRep = context.defSalesRep;
    v.docDiscount = "0";

    const int subAt = doc.indexOf("SUBTYPE"), tenderAt = doc.indexOf("TNDRTYPE"), pluAt = doc.indexOf("PLUCODE"),
              desAt = doc.indexOf("PLUDES"), qtyAt = doc.indexOf("QUANTITY"), singleAt = doc.indexOf("SINGLEPR"),
              amountAt = doc.indexOf("ItemAmount"), costAt = doc.indexOf("COST"), rateAt = doc.indexOf("ItemVATRate"),
              changeAt = doc.indexOf("ItemChange");
    QString vatCode;
    double totalExcl = 0, totalIncl = 0, totalVAT = 0, costExcl = 0, costIncl = 0, profitSum = 0;
    double tendered = 0, change = 0, cash = 0, cards = 0;
    int written = 0;
    for (int n = 0; n < doc.lines.size(); ++n) {
        const auto line = [&](int at) { return doc.lineField(n, at); };
        const QString rawSub = line(subAt);
        const QString sub = rawSub.trimmed();
        if (sub == "HDR" || sub == "CDTL" || sub == "RND")
            continue;
        if (rawSub.startsWith('C')) {
            // A tender: split tenders add up.
            const double amount = sfg_IsNumeric(line(amountAt));
            tendered += amount;
            change += sfg_IsNumeric(line(changeAt));
            const QString type = line(tenderAt).trimmed();
            if (type == "CC")
                cards += amount;
            else if (type == "CT")
                cash += amount;
            continue;
        }
        if (sub != "NLI")
            continue;
        std::optional<StockItem> item;
        if (!stockItem(line(pluAt), context, &item) || !item) {
            ++skippedLines;
            continue;
        }
        const QString rate = line(rateAt).trimmed();
        if (rate == "2")
            vatCode = "Z";
        else if (rate == "1")
            vatCode = "S";
        const double vatRate = vatCode.isEmpty() ? 0 : m_rates.vatRate(vatCode);
        const double factor = 1 + vatRate / 100;
        const double qty = sfg_IsNumeric(line(qtyAt));
        const double cost = sfg_IsNumeric(line(costAt));
        const double unitCostIncl = sfg_RoundTo(2, cost * factor);
        const double priceIncl = sfg_IsNumeric(line(singleAt));
        const double priceExcl = sfg_RoundTo(2, priceIncl / factor);
        const double lineCostExcl = sfg_RoundTo(2, cost * qty);
        const double lineCostIncl = sfg_RoundTo(2, unitCostIncl * qty);
        double lineIncl = 0;
        if (!Staged::number(line(amountAt), &lineIncl)) {
            *bad = "AMOUNT holds no number";
            return false;
        }
        const double lineExcl = sfg_RoundTo(2, lineIncl / factor);
        const double lineVAT = lineIncl - lineExcl;
        const double profit = sfg_RoundTo(2, lineExcl - lineCostExcl);
        totalExcl += lineExcl;
        totalIncl += lineIncl;
        totalVAT += lineVAT;
        costExcl += lineCostExcl;
        costIncl += lineCostIncl;
        profitSum += profit;
        DetailValues d;
        d.txTp = txTp;
        d.tillNo = v.tillNo;
        d.docNo = v.docNo;
        d.account = v.account;
        d.tranDate = v.tranDate;
        d.lineNo = QString::number(++written);
        d.stockCode = line(pluAt);
        d.description = line(desAt);
        d.quantity = num(qty);
        d.price = num(priceIncl);
        d.priceExcl = num(priceExcl);
        d.priceIncl = num(priceIncl);
        d.lineTotal = num(lineIncl);
        d.lineTotalExcl = num(lineExcl);
        d.lineTotalIncl = num(lineIncl);
        d.vatCode = vatCode;
        d.vatRate = num(vatRate);
        d.costExcl = num(cost);
        d.costIncl = num(unitCostIncl);
        d.totalCostExcl = num(lineCostExcl);
        d.totalCostIncl = num(lineCostIncl);
        d.profit = num(profit);
        d.ap = v.ap;
        d.drCr = drCr;
        d.item = *item;
        *statements << detailInsert(d, context);
    }
    v.totalVAT = num(totalVAT);
    v.totalExcl = num(totalExcl);
    v.totalIncl = num(totalIncl);
    v.totalCostExcl = num(costExcl);
    v.totalCostIncl = num(costIncl);
    v.profit = num(profitSum);
    v.cash = num(cash);
    v.creditCards = num(cards);
    v.tendered = num(tendered);
    v.tenderChange = num(change);
    *statements << headerInsert(v, context);
    return true;
}

RowResult InvoiceImport::rowBatches(const Row &row, RunContext &context, QList<RowBatch> &batches)
{
    const auto &doc = static_cast<const DocumentRow &>(row);
    const bool sale = doc.field("RunStage") == "S";
    Stage &stage = sale ? sales : invoices;
    ++stage.read;
    const QString name = sale ? "Sale " + doc.field("SALENUM") + " (till " + doc.field("TILLNUM") + ")"
                              : "Document " + doc.field("DOCUMENT") + " (account " + doc.field("ACCNUM") + ")";
    // A document without lines (a sale without till history) writes
    // nothing; it is named at the end.
    if (doc.lines.isEmpty()) {
        withoutLines.add(name);
        return RowResult::skip(name + " has no lines");
    }
    QStringList statements;
    QString bad;
    bool built = false;
    if (sale) {
        const auto [txTp, drCr] = saleTypes(doc.field("SALETYPE"));
        if (txTp.isEmpty()) {
            ++unmappedSales;
            return RowResult::skip("sale type " + doc.field("SALETYPE") + " has no transaction type");
        }
        built = saleStatements(doc, context, txTp, drCr, &statements, &bad);
    } else {
        built = invoiceStatements(doc, context, &statements, &bad);
    }
    if (!built) {
        const QString why = name + ": " + bad + "; the documents before it are kept";
        sfg_ErrorDlg("999999", why, kUnit, sale ? "Import_IQSales" : "Import_IQInvoices");
        return RowResult::stop(why);
    }
    ++stage.written;
    batches.append(RowBatch{ statements });
    return RowResult::write();
}

void InvoiceImport::rowFailed(qint64 number, const QString &)
{
    // Documents are numbered on from the invoices to the sales.
    Stage &stage = number > invoices.read ? sales : invoices;
    if (stage.written > 0)
        --stage.written;
}

RunMessage InvoiceImport::finalMessage(const RunSummary &) const
{
    QString text = completionMessage();
    if (skippedLines > 0)
        text += " : " + QString::number(skippedLines) + " line(s) skipped (stock item not found)";
    if (unmappedSales > 0)
        text += " : " + QString::number(unmappedSales) + " sale(s) not written (sale type without a transaction type)";
    text += withoutLines.message();
    return { QStringLiteral("Msg"), text };
}

void InvoiceImport::afterRun(RunSummary &summary)
{
    summary.notes << "invoices and credit notes: documents read " + QString::number(invoices.read) + ", written "
            + QString::number(invoices.written);
    summary.notes << "till sales: documents read " + QString::number(sales.read) + ", written "
            + QString::number(sales.written) + ", not written for a sale type without a transaction type "
            + QString::number(unmappedSales);
    summary.notes << "lines skipped (stock item not found): " + QString::number(skippedLines);
    withoutLines.addNotes(summary);
}

// The window.

TfrmIQC410::TfrmIQC410(QWidget *parent)
    : TStagedWindow("IQC410", "Import Invoices / Credit Notes", "Import Invoices / Credit Notes",
                    std::make_unique<InvoiceImport>(), parent)
{
    addText("This utility will import Invoices and Credit Notes into Salvern from the \n"
            "pre-extracted ZUZudodi Table",
            0);
    m_edIQInvoices = addCountBox("edIQInvoices", "Document on IQInvoice", 1);
    m_edIQSales = addCountBox("edIQSales", "Document on IQSales", 2);
    m_edStartDate = addDateBox(3);
    const QList<QRadioButton *> types = addDocumentTypes({ "rbInvoices", "rbCRNotes", "rbALL" },
                                                         { "Invoices", "Credit Notes", "All Documents" }, 4);
    m_rbInvoices = types[0];
    m_rbCRNotes = types[1];
    addTruncateBox("Trucate Doument Tables before Importing", true, 5);
    addCounters(6, true);
    watchRuns();
}

void TfrmIQC410::showCounts()
{
    m_edIQInvoices->setText(QString::number(invoices().invoiceCount));
    m_edIQSales->setText(QString::number(invoices().salesCount));
}

void TfrmIQC410::applyChoices()
{
    invoices().docType = m_rbInvoices->isChecked() ? InvoiceImport::DocType::Invoices
        : m_rbCRNotes->isChecked()                 ? InvoiceImport::DocType::CreditNotes
                                                   : InvoiceImport::DocType::All;
    invoices().setFromDate(m_edStartDate->text());
}

FormSpec TfrmIQC410::form()
{
    return stagedFormSpec<TfrmIQC410, InvoiceImport>("IQC410", "Import Invoices / Credit Notes", ClearOption::Truncate);
}
