#include "schemas.h"
#include <QRegularExpression>

namespace Schemas {

QString createTable(const QString &table, const QString &columns, const QString &identityName)
{
    QStringList defs{ "[" + identityName + "] int IDENTITY(1, 1) NOT NULL" };
    static const QRegularExpression width(QStringLiteral("^\\d+$"));
    for (const QString &item : columns.split(',', Qt::SkipEmptyParts)) {
        const QString spec = item.trimmed();
        const qsizetype sp = spec.indexOf(' ');
        const QString name = spec.left(sp);
        QString type = spec.mid(sp + 1).trimmed();
        if (type == "F")
            type = "float NOT NULL DEFAULT (0)";
        else if (type == "I")
            type = "int NOT NULL DEFAULT (0)";
        else if (type == "max")
            type = "nvarchar(max) NULL";
        else if (width.match(type).hasMatch())
            type = "nvarchar(" + type + ") NULL";
        else if (type.endsWith(" not null") && width.match(type.section(' ', 0, 0)).hasMatch())
            type = "nvarchar(" + type.section(' ', 0, 0) + ") NOT NULL";
        defs << "[" + name + "] " + type;
    }
    return "CREATE TABLE [dbo].[" + table + "] (" + defs.join(", ") + ")";
}

QStringList common()
{
    return {
        createTable("vcSettings",
                    "Suite 20, DisplayName varchar(50), DisplaySeq I, SvrCatCode 10, DBConnector 100, DBHost 250, "
                    "DBDBase 250, DBUser varchar(50), DBPswd varchar(50), DefCO varchar(10), DefBranch varchar(10), "
                    "DefHQBranch 10, VReportPath 250, Img01 image, Img02 image"),
        createTable("vcSubDatabases",
                    "MainRecID I, ModCode 10, DBConnector 100, DBHost 250, DBDBase 250, DBUser 50, DBPswd 50"),
        createTable("vcMainMenu", "PgmName 50, DisplayName 100"),
        createTable("vcErrorMessages", "Suite 20, ErrorNo I, Message 500, Comment 1000"),
        createTable("vcSysParmControl", "Suite 20, ParmType 1, ModCode 3, ParmNo I, ParmName 100, DefaultValue 500"),
        createTable("vcSysAccess", "Suite 20, ModCode 3, AccessNo I, AccessName 200"),
        createTable("vcSysTxTp",
                    "Suite 20, TxTp 6, TxTpDesc 50, DrCr 1, ApplyTax 1, AllowDiscount 1, AllowGL 1, TxTpType 1"),
    };
}

QStringList company()
{
    return {
        createTable("SysUser",
                    "UserCode 10, UserPswd 50, UserName 50, UserID I, Status 1, DefCO 10, PswdDate 10, DefBranch 10, "
                    "DefSalesrep 10, DefAccount 10, DefTillNo 5, InUse 1, UserGroup 5, Supervisor 1, SuperCardNo 20, "
                    "AllowViewCost 1, AllowViewProfit 1, AllowCash 1, AllowCheques 1, AllowCreditcards 1, "
                    "AllowVouchers 1, AllowTransfers 1, AllowTenderType1 1, AllowTenderType2 1, AllowTenderType3 1, "
                    "AllowTenderType4 1, AllowCCY 1, CCYCode1 5, CCYCode2 5, CCYCode3 5, CCYCode4 5, CCYCode5 5, "
                    "TenderType1 2, TenderType2 2, TenderType3 2, TenderType4 2, TenderForm1 2, TenderForm2 2, "
                    "TenderForm3 2, TenderForm4 2, Tender1CCY 5, Tender2CCY 5, Tender3CCY 5, Tender4CCY 5, "
                    "LimitCash F, LimitCheques F, LimitCreditcards F, LimitVouchers F, LimitTransfers F, "
                    "LimitTenderType1 F, LimitTenderType2 F, LimitTenderType3 F, LimitTenderType4 F, DefWH 5, "
                    "License 1, DefaultPrinter 50, UseSession 1, EMail 100, CellNo 20, LastLogDate 10, "
                    "LastLogTime 8, LastLogEXE 20, LastLogMacID 20, ProfitCalcCost 1"),
        createTable("SysUserGroup",
                    "CO 10, UserGroup 10, GroupDesc 50, GroupType 1, AllowCash 1, AllowCheques 1, AllowCreditCards 1, "
                    "AllowVouchers 1, AllowTransfers 1, AllowWallets 1, AllowTenderType1 1, AllowTenderType2 1, "
                    "AllowTenderType3 1, AllowTenderType4 1, TenderType1 2, TenderType2 2, TenderType3 2, "
                    "TenderType4 2, TenderForm1 2, TenderForm2 2, TenderForm3 2, TenderForm4 2, LimitCash F, "
                    "LimitCheques F, LimitCreditCards F, LimitVouchers F, LimitTransfers F, LimitWallets F, "
                    "LimitTenderType1 F, LimitTenderType2 F, LimitTenderType3 F, LimitTenderType4 F, "
                    "AllowSaleGroup 1, BlockSaleGroup 1, AllowViewCost 1, AllowViewProfit 1, ProfitCalcCost 1, "
                    "PswdExp 1, PswdExpDays I",
                    "RECID"),
        createTable("POSCOFTillMst", "CO 10, Branch 10, VisUser 10, COFTillNo 5, Name 50"),
        createTable("SysCompany",
                    "CO 10, COName 50, COBusAddress1 40, COBusAddress2 40, COBusAddress3 40, COBusAddress4 40, "
                    "COPostAddress1 40, COPostAddress2 40, COPostAddress3 40, COPostAddress4 40, COPhone 40, "
                    "COFax 40, COEmail 100, CORegNo 20, COVATNo 20, COGroup 10, COWebSite 100, COBankName 50, "
                    "COBranchName 50, COBranchCode 20, COAccNo 20, COAccName 50, SerialNo 50, Branches I, "
                    "ShortName 30"),
        createTable("SysBranch",
                    "CO 10, Branch 10, BRName 50, ShortName 30, BRBusAddress1 40, BRBusAddress2 40, "
                    "BRBusAddress3 40, BRBusAddress4 40, BRPostAddress1 40, BRPostAddress2 40, BRPostAddress3 40, "
                    "BRPostAddress4 40, BRTel 40, BRFax 40, BREmail 100, TradingBranch 1, BranchCategory 1, "
                    "BranchType 1, Online 1, Licence 20, BRWebSite 100, Loyalty 1, BRBankName 50, BRBranchName 50, "
                    "BRBranchCode 20, BRAccNo 20, BRAccName 50, BRRegNo 20, BRVATNo 20, BRStatusBarColor 20",
                    "RECID"),
        createTable("SYSAP",
                    "CO 10, AP I, FromDate 10, ToDate 10, YearEnd 1, YearEndRun 30, APActive 1, APOpen 1, GLYear I"),
        createTable("SysBRShare", "CO 10, Branch 10, SHSTK 10, SHCRD 10, SHDEB 10, SHGLG 10, SHPUR 10, SHVIP 10",
                    "RECID"),
        createTable("GLGBankMaster", "CO 10, BankCode 10, BankName 50, BranchCode 20, BankAccNo 20"),
        createTable("SysCurrencyMst", "CCYCode 5, CCYName 50, CCYFactor 1, CCYSymbol 5, CCYNumCode I"),
        createTable("SYSParameter",
                    "CO 10, Branch 10, ModCode 3, UserCode 10, ParamNo I, ParamName 100, ParamValue 500, ParamType 1"),
        createTable("SYSGrpParam", "CO 10, UserGroup 10, ModCode 3, ParamNo I, ParamValue 50"),
        createTable("SysTax",
                    "SeqNo I, TaxCode 2, TaxDesc 50, TaxRate F, SARSTaxCode 20, SARSTaxDesc 200, FromDate 10, "
                    "ToDate 10, SysLock 1"),
        createTable("SYSGrpAccess", "CO 10, UserGroup 10, ModCode 3, AccessNo I, AvvessName 200, Options 1"),
        createTable("SYSUserAccess",
                    "CO 10, Branch 10, UserCode 10, ModCode 3, AccessNo I, AccessName 200, Options 1"),
        createTable("SysRepAccessLevel", "AccessLevel I, Description 50"),
        createTable("SYSGrpRepAccess", "UserGroup 10, AccessLevel I"),
        createTable("SYSUserRepAccess", "CO 10, Branch 10, UserCode 10, AccessLevel I, AllowAccess I"),
        createTable("SYSDBConfig", "DBVersion 20"),
        // Written by the department conversion; the numbers are typed, so a
        // literal that is no number is refused as the server refuses it.
        createTable("STKDept",
                    "CO 10, DeptCode 10, Description 10, DefGP F, PriceRounding I, StockCodePrefix 10, "
                    "StockCodeSeq I, GLSubAccNo I, DTODate 10, DTOTime 8, DTOUser 10, DTOMacID 20, OnlineID I"),
    };
}

QStringList staging()
{
    // Every IQ column is text: the loaders write quoted text and the
    // conversions read every column as text.
    const auto iq = [](const QString &table, const QStringList &columns) {
        QStringList spec;
        for (const QString &c : columns)
            spec << c + " max";
        return createTable(table, spec.join(", "));
    };
    return {
        iq("IQInvoices",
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
            "RegNum" }),
        iq("IQInvItems",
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
            "BOI_PostMethod", "AutoLineSupplier" }),
        iq("IQSales",
           { "AUTO", "SALENUM", "TILLNUM", "DATE", "TIME", "AMOUNT", "SALETYPE", "NUMBER", "MEMO",
            "OLSaleNum", "CashTransferFrom", "CashTransferTo", "ViewSaleType", "Created", "LastRefundNum",
            "LastRefundTill", "LastRefundDate", "LastRefundTime", "OrderNoInt", "Laybye" }),
        iq("IQStocTran",
           { "NUMBER", "CODE", "TXDATE", "REFERENCE", "ORDERNUM", "REP", "LINEREP", "DC", "ONHAND", "TCODE",
            "ACODE", "MAINITEM", "MAINQTY", "AMOUNT", "DEPARTMENT", "SUBDEPARTM", "PostingMethod",
            "Category", "Range", "GLAUDIT", "UNIQUE", "LINEDSCT", "INVDSCT", "QUANTITY", "DEBTOR",
            "CREDITOR", "COST", "ADDCOST", "AVRGCOST", "PROFIT", "PROFIT_AVERAGECOST", "VAT", "VATRATE",
            "SEL", "LOTNO", "LOCATION", "BRANCH", "DBRANCH", "JOBNO", "SALENUM", "TILLNUM", "CREATED",
            "USER", "CURRENCY", "CURRENCYRATE", "LINKACCOUNT", "LOYALTYNUM", "COSTCENTRE", "Listprice",
            "Override", "Exp_Status", "CREDDOCNO", "CREDQTY", "BATCHCODE", "EXPIRYDATE", "STATUS",
            "PromoBatch", "AdjustmentReasonCode", "StockTakeBatch", "AdjustGRV", "OrderNoInt",
            "Ledger_Account_Stock", "ShiftNo", "ItemCategory" }),
        iq("IQDebtTran",
           { "NUMBER", "ACCOUNT", "DATE", "REFERENCE", "ORDERNUMBER", "BRANCH", "DBRANCH", "AMOUNT",
            "CURRENCY", "CURRENCYRATE", "DEBIT", "CREDIT", "LC_DEBIT", "LC_CREDIT", "PROFIT", "TAX",
            "AMOUNT_DUE", "LC_LossGain", "PAIDUP", "REP", "DC", "AGE", "USER", "TAXABLE", "GLAUDIT",
            "UNIQUE", "TAX_IND", "TAX_RATE", "CODE", "ISINVOICE", "LEDGER", "MUSTPRINT", "DELIVERYNOTE",
            "COMMENT", "DUEDATE", "PAIDDATE", "EVALRATE", "EVALDATE", "PAYREFERENCE", "AGED", "SALENUMBER",
            "TILLNUMBER", "CREATED", "MODIFIED", "ISSELECTED", "LINKACCOUNT", "DiscStatus", "STATUS",
            "SSTATUS", "PSTATUS", "CHEQUENO", "TRANSFERNO", "DOCDATE", "COMMPERC", "EXTRAINFO1",
            "OverrideDiscSettlePerc", "CRRECON_Partial", "ACCVERIFYBY", "DiscountAmt", "DiscountPerc" }),
        iq("IQCredTran",
           { "Number", "ACCOUNT", "DATE", "REFERENCE", "ORDERNUMBER", "BRANCH", "DBRANCH", "AMOUNT",
            "CURRENCY", "CURRENCYRATE", "DEBIT", "CREDIT", "LC_DEBIT", "LC_CREDIT", "PROFIT", "TAX",
            "AMOUNT_DUE", "LC_LossGain", "PAIDUP", "REP", "DC", "AGE", "USER", "TAXABLE", "GLAUDIT",
            "UNIQUE", "TAX_IND", "TAX_RATE", "CODE", "ISINVOICE", "LEDGER", "MUSTPRINT", "DELIVERYNOTE",
            "COMMENT", "DUEDATE", "PAIDDATE", "EVALRATE", "EVALDATE", "PAYREFERENCE", "AGED", "SALENUMBER",
            "TILLNUMBER", "CREATED", "MODIFIED", "ISSELECTED", "LINKACCOUNT", "DiscStatus", "STATUS",
            "SSTATUS", "PSTATUS", "CHEQUENO", "TRANSFERNO", "DOCDATE", "COMMPERC", "EXTRAINFO1",
            "OverrideDiscSettlePerc", "CRRECON_Partial", "ACCVERIFYBY", "DiscountAmt", "DiscountPerc" }),
        iq("IQTenderDetail",
           { "Number", "Progtype", "Document", "TenderType", "GlAudit", "Unique", "Amount", "Change",
            "TradingDate", "Date", "Time", "Created", "User", "TillNumber", "Account", "LoyaltyNum" }),
        iq("IQTillHist",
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
            "FCurrencyRate" }),
    };
}

}
