/*
 * Keeps the names and column lists of the staging tables in one static list, which is built on the
 * first call of all() and stays constant afterwards. columns() searches that list and hands out a
 * reference into it, so both functions show the same data. The place of a name in its list carries
 * its meaning: the n-th column belongs to the n-th field of an export line. An entry that is
 * moved, dropped or inserted therefore shifts the fields of every column after it.
 */
#include "stagingtables.h"

namespace StagingTables {

namespace {
// The debtor and creditor transactions have the same columns after the
// first, which only they spell otherwise.
QStringList transactionColumns()
{
    // This list starts at the second field of the line: the caller puts the first column, NUMBER
    // or Number, in front, so ACCOUNT ends up at index 1 of the finished list. A change here
    // reaches both IQDebtTran and IQCredTran. If only one of the two exports gains a field, the
    // tables can no longer share this list as it stands. The result is built anew on each call,
    // which happens once per table while the static list in all() is set up.
    return { "ACCOUNT", "DATE", "REFERENCE", "ORDERNUMBER", "BRANCH", "DBRANCH", "AMOUNT",
             "CURRENCY", "CURRENCYRATE", "DEBIT", "CREDIT", "LC_DEBIT", "LC_CREDIT", "PROFIT", "TAX",
             "AMOUNT_DUE", "LC_LossGain", "PAIDUP", "REP", "DC", "AGE", "USER", "TAXABLE", "GLAUDIT",
             "UNIQUE", "TAX_IND", "TAX_RATE", "CODE", "ISINVOICE", "LEDGER", "MUSTPRINT", "DELIVERYNOTE",
             "COMMENT", "DUEDATE", "PAIDDATE", "EVALRATE", "EVALDATE", "PAYREFERENCE", "AGED", "SALENUMBER",
             "TILLNUMBER", "CREATED", "MODIFIED", "ISSELECTED", "LINKACCOUNT", "DiscStatus", "STATUS",
             "SSTATUS", "PSTATUS", "CHEQUENO", "TRANSFERNO", "DOCDATE", "COMMPERC", "EXTRAINFO1",
             "OverrideDiscSettlePerc", "CRRECON_Partial", "ACCVERIFYBY", "DiscountAmt", "DiscountPerc" };
}
}

// The list is a function-local static, so C++ builds it exactly once, even when several threads
// make the first call together, and the references given out stay valid until the program ends. As
// an example of the order, DATE is the fourth name of IQSales and so stands for the fourth field,
// at index 3. The names are bare, without brackets. Some of them, such as USER and UNIQUE, are
// reserved words in SQL Server, so a statement that uses them has to bracket them. Nothing here
// checks a list against an export line: a misplaced name shows up only in the data.
const QList<Table> &all()
{
    // The columns of each table in the order of the fields of its export
    // line, without the identity column RecID.
    static const QList<Table> tables{
        { "IQInvoices",
          { "NUMBER", "ACCNUM", "NAME", "DOCUMENT", "SupplierDocNo", "BRANCH", "DBRANCH", "DOCTYPE",
            "INVDATE", "ORDDATE", "REP", "DELIVER1", "DELIVER2", "DELIVER3", "DELIVER4", "Email",
            "Outbranch", "Inbranch", "Outwarehouse", "InWarehouse", "ORDERNUM", "RealOrderNum", "DELIVERMTH",
            "DELNOTENUM", "PHONE", "TERMS", "PMNTMETHOD", "PRINTED", "CHANGED", "CHANGEDDATE", "TOTALVAT",
            "DISCOUNTP", "DISCOUNTAM", "DISCOUNTTYPE", "AMOUNTTENDERED", "Change", "HOURS", "LABOUR",
            "TOTAL", "TOTALITEMS", "CURRENCY", "CURRENCYRATE", "CADROUNDING", "LINKACCOUNT", "MEMO",
            "JOBDES", "FAULTDES", "STATUS", "STATUSDES", "PICKER", "PICKNAME", "PICKDATE", "CREDAPPR",
            "CREDAPPRNAME", "DEPOSIT", "DepositPaid", "LONGDESC", "QTOTAL", "CHARGE", "PRODUCT", "LAYOUT",
            "LOCATION", "ORDERNOINT", "MULTIJOBNEW", "ExtraDes1", "ExtraDes2", "ExtraDes3", "ExtraDes4",
            "ExtraAm1", "ExtraAm2", "ExtraAm3", "ExtraAm4", "ExtraVat1", "ExtraVat2", "ExtraVat3",
            "ExtraVat4", "ExtraPartOfCost1", "ExtraPartOfCost2", "ExtraPartOfCost3", "ExtraPartOfCost4",
            "ExtraPerc1", "ExtraPerc2", "ExtraPerc3", "ExtraPerc4", "RoundingDiscount", "CASHIER",
            "CASHIERNM", "TILL", "INTERNALORDER", "INclusive", "PrevieworPrint", "REGISTRATION",
            "LOYALTYNUM", "STakeStatus", "IsPos", "PJLink", "Doc_Ref", "JobCardBookedSerial", "EXTRAINFO1",
            "DocumentSource", "Created", "FPOTicket", "isEDIDocument", "StoreDepartment_Name",
            "ExternalChargesXML", "APIData", "TVLicense", "TVLicenseOffline", "PromoDiscount",
            "ECashAccount", "ACCVERIFYBY", "EezePayAccount", "IsBuyout", "TaxNo", "AreaCode", "Workshop_Inv",
            "RegNum" } },
        { "IQInvItems",
          { "NUMBER", "ACCNUM", "DOCUMENT", "PARTNO", "PARTDES", "MEMO", "QTY", "QTYCNT", "Length", "Width",
            "Height", "VolQTY", "VolumetricsQty", "VolumetricsQtyRounding", "PRICEINC", "PRICEEXC",
            "ISDISCINC", "DISCP", "MARKUPP", "LINECOST", "ADDCOST", "LINETOTALEXCL", "LINETOTALINCL",
            "LDISCAM", "INVDISCP", "VATPERC", "VATRate", "SERIALNUM", "SSERIAL", "LOTNO", "JOBNO",
            "CURRENCY", "CURRENCYRATE", "ORDERQTY", "INVQTY", "ISLABOUR", "ORDERNOINT", "BRANCH", "DBRANCH",
            "LISTPRICE", "OVERRIDE", "Exp_Status", "PassedCost", "Supplier", "RESERVED", "CASHIER",
            "CREDDOCNO", "CREDQTY", "BATCHCODE", "EXPIRYDATE", "PORDER", "DELCOLSTATUS", "DELCOLAREA",
            "IsOutworkReturn", "LINEREP", "ReasonDiscount", "ReasonPrice", "AssociatedItemsLink",
            "PromoBatch", "PromoInd", "Warehouse", "StockTypeCode", "SundryLdgrAcc", "LineNumber",
            "CompanySource", "CompanySourceType", "CompanySourceOther", "CompanySourcingStatus",
            "CompanySourceOriginCom", "SupplierCode", "IsBuyout", "GenRef", "AutoProcessing", "FinalDest",
            "BOI_Comment", "BOI_ApprovedBy", "BOI_SourceDocLink", "BOI_SourceDocNumber", "BOI_SourceDocRef",
            "BOI_SupplierStockCode", "BOI_MajorDept", "BOI_MinorDept", "BOI_DelComment", "BOI_Supplier",
            "BOI_PostMethod", "AutoLineSupplier" } },
        { "IQSales",
          { "AUTO", "SALENUM", "TILLNUM", "DATE", "TIME", "AMOUNT", "SALETYPE", "NUMBER", "MEMO",
            "OLSaleNum", "CashTransferFrom", "CashTransferTo", "ViewSaleType", "Created", "LastRefundNum",
            "LastRefundTill", "LastRefundDate", "LastRefundTime", "OrderNoInt", "Laybye" } },
        { "IQStocTran",
          { "NUMBER", "CODE", "TXDATE", "REFERENCE", "ORDERNUM", "REP", "LINEREP", "DC", "ONHAND", "TCODE",
            "ACODE", "MAINITEM", "MAINQTY", "AMOUNT", "DEPARTMENT", "SUBDEPARTM", "PostingMethod",
            "Category", "Range", "GLAUDIT", "UNIQUE", "LINEDSCT", "INVDSCT", "QUANTITY", "DEBTOR",
            "CREDITOR", "COST", "ADDCOST", "AVRGCOST", "PROFIT", "PROFIT_AVERAGECOST", "VAT", "VATRATE",
            "SEL", "LOTNO", "LOCATION", "BRANCH", "DBRANCH", "JOBNO", "SALENUM", "TILLNUM", "CREATED",
            "USER", "CURRENCY", "CURRENCYRATE", "LINKACCOUNT", "LOYALTYNUM", "COSTCENTRE", "Listprice",
            "Override", "Exp_Status", "CREDDOCNO", "CREDQTY", "BATCHCODE", "EXPIRYDATE", "STATUS",
            "PromoBatch", "AdjustmentReasonCode", "StockTakeBatch", "AdjustGRV", "OrderNoInt",
            "Ledger_Account_Stock", "ShiftNo", "ItemCategory" } },
        { "IQDebtTran", QStringList{ "NUMBER" } + transactionColumns() },
        { "IQCredTran", QStringList{ "Number" } + transactionColumns() },
        { "IQTenderDetail",
          { "Number", "Progtype", "Document", "TenderType", "GlAudit", "Unique", "Amount", "Change",
            "TradingDate", "Date", "Time", "Created", "User", "TillNumber", "Account", "LoyaltyNum" } },
        { "IQTillHist",
          { "AUTO", "MAINTYPE", "SUBTYPE", "TNDRTYPE", "ISBANKABLE", "SALENUM", "PLUCODE", "PLUDES",
            "PLUDEPT", "SERIAL", "ITEMVOID", "ITEMVOIDCNT", "CASHIER", "CASHIERNM", "SUPER", "SUPERNM",
            "QUANTITY", "SINGLEPR", "AMOUNT", "Deposit", "LISTPRIC", "VOIDED", "SUSPEND", "REASON",
            "RESUMED", "COST", "DISCOUNT", "DEBTOR", "TIME", "DATE", "TRADINGDATE", "POSTED", "VATRATE",
            "CHANGE", "REP", "LINEREP", "TILL", "STAFFNO", "LAYBYENO", "LBCOMPL", "LBMONTHS", "LBREF",
            "LBDEPOST", "LBAMOUNT", "CHNAME", "CHNUMBER", "CCNUMBER", "CCEXP", "PCACCOUNT", "PCCOST",
            "SHIFTNO", "LOYALTYNUM", "PromoBatch", "PromoDiscount", "OLSaleNum", "LineComment", "Document",
            "DocumentType", "IsServiceItem", "BatchNumber", "DelCol", "FixedCost", "ReasonDiscount",
            "ReasonPrice", "IsNegativeDepartment", "Warehouse", "DelColStatus", "DelColArea",
            "StockTypeCode", "EFTReference", "ReturnReason", "Memo", "TVLicense", "TVLicenseOffline",
            "ACCVERIFYBY", "IsEezePayPromo", "BatchCode", "IsExchange", "FCurrAmount", "FCurrency",
            "FCurrencyRate" } },
    };
    // Handing out a reference avoids copying the lists on each call, and the const keeps callers
    // from changing what the others see.
    return tables;
}

// The name has to match exactly, including its case, because QString's == is case-sensitive:
// "IQSales" finds its columns, "iqsales" gives the empty list. The search runs from the front
// through a handful of tables, which is cheap, but a caller that handles many rows can simply keep
// the reference.
const QStringList &columns(const QString &table)
{
    // Static because the function returns a reference: a local list would be gone by the time the
    // caller reads it.
    static const QStringList none;
    // The loop variable has to stay a reference. With a copy of the table, the returned columns
    // would belong to an object that ends with the loop.
    for (const Table &t : all())
        if (t.name == table)
            return t.columns;
    // An unknown name raises no error, so a caller that cannot work without columns has to test
    // for an empty list.
    return none;
}

}
