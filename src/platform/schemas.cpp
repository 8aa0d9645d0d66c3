/*
 * Turns short column lists into T-SQL CREATE TABLE statements and returns them as three lists,
 * common(), company() and staging(). Tables go through createTable(), which puts an identity
 * column first and spells out the shorthand types; staging() draws its text tables from
 * StagingTables::all(), so a column added there appears here without an edit. Nothing is run here:
 * the caller gets plain statements and has to run a list in its order, because the CREATE INDEX
 * statements at the end name tables created earlier. No state is kept between calls except two
 * compiled patterns.
 */
#include "schemas.h"
#include "stagingtables.h"
#include <QRegularExpression>

namespace Schemas {

// Each item of columns is a name, a blank and a type, with commas between the items. With the
// identity name RECID, "CO 10, AP I" comes out as [RECID] int IDENTITY(1, 1) NOT NULL, [CO]
// nvarchar(10) NULL, [AP] int NOT NULL DEFAULT (0). Names and types go into the statement as
// given, so a name may not hold a blank, a comma or a closing bracket, and a mistyped type shows
// up when the statement is run, not here.
QString createTable(const QString &table, const QString &columns, const QString &identityName)
{
    // The identity column stands first in the table and numbers its rows from 1 in steps of 1. It
    // also keeps the statement valid when columns is empty, since one definition is then still
    // there. Inserts leave this column out: SQL Server refuses an explicit value for it unless
    // IDENTITY_INSERT is on. The column list must not name it a second time.
    QStringList defs{ "[" + identityName + "] int IDENTITY(1, 1) NOT NULL" };
    // Matches a type made of digits and nothing else, such as 10 or 250. The anchors matter:
    // without them varchar(50) would match on its 50 and be wrapped again as
    // nvarchar(varchar(50)). Being static, the pattern is compiled on the first call and shared by
    // the later ones, which counts with this many tables and columns.
    static const QRegularExpression width(QStringLiteral("^\\d+$"));
    // "int default 0 (nullable)": the type, NULL, and the default.
    static const QRegularExpression nullableDefault(QStringLiteral("^(\\S+) default (\\S+) \\(nullable\\)$"));
    // The comma is the separator wherever it stands, so a type may not contain one: decimal(18,2)
    // would be cut into two items. In the lists below, C++ joins neighbouring string literals
    // without adding anything, so a literal that continues on the next line must end in a comma.
    // Without it "DBHost 250" and "DBDBase 250" would merge into one column DBHost with the type
    // 250DBDBase 250. Empty parts are skipped, so a comma at the very end does no harm, but a part
    // holding just a blank is not empty and would give a column without a name.
    for (const QString &item : columns.split(',', Qt::SkipEmptyParts)) {
        // The lists have a blank after each comma, so every item but the first arrives with one in
        // front. It has to go before the search for the dividing blank, which would otherwise be
        // found at position 0 and leave the name empty.
        const QString spec = item.trimmed();
        // The first blank parts name and type; later blanks belong to the type, so "Qty int
        // default 0 (nullable)" gives the name Qty and the type int default 0 (nullable). An item
        // needs both halves. Without a blank sp is -1, and then left(-1) and mid(0) both return
        // the whole item: a lone "Qty" would become [Qty] Qty NULL, which has a column name where
        // a type should stand.
        const qsizetype sp = spec.indexOf(' ');
        // The name keeps its spelling and is put in brackets further down, which lets words that
        // T-SQL reserves serve as column names; LineNo in STKGRVDetl, STKTxan and DOCDetails is
        // one. A statement elsewhere that uses such a column has to bracket it as well.
        const QString name = spec.left(sp);
        QString type = spec.mid(sp + 1).trimmed();
        // The first branch that fits decides, and their order counts: "50 not null" must meet the
        // branch for widths before the general one, which would cut the last 9 characters and
        // leave 50 NOT NULL without a type name. Traced through, F gives float NOT NULL DEFAULT
        // (0), 25 gives nvarchar(25) NULL, max gives nvarchar(max) NULL, "int default 0
        // (nullable)" gives int NULL DEFAULT (0) and char(1) gives char(1) NULL. A type that fits
        // no branch but already contains NULL, in any case, goes through unchanged.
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
        else if (type.endsWith(" not null"))
            type = type.chopped(9) + " NOT NULL";
        else if (const auto d = nullableDefault.match(type); d.hasMatch())
            type = d.captured(1) + " NULL DEFAULT (" + d.captured(2) + ")";
        else if (!type.contains("NULL", Qt::CaseInsensitive))
            type += " NULL";
        // Definitions are added in the order of the text, so the columns stand in the table in
        // that order, behind the identity column. An insert without a column list depends on it,
        // which makes the end of a list the place that disturbs least for a new column. A name
        // given twice is not noticed here; the server refuses the table.
        defs << "[" + name + "] " + type;
    }
    // The schema is fixed to dbo, and the CREATE INDEX statements further down name their tables
    // with the same dbo, so the two have to change together. There is no test for an existing
    // table: run a second time on the same database, the statement fails instead of leaving the
    // table as it is or replacing it. No primary key is declared either, so the identity column
    // alone does not bring an index.
    return "CREATE TABLE [dbo].[" + table + "] (" + defs.join(", ") + ")";
}

// Seven tables with no index and no foreign key among them, so unlike the other two lists this one
// does not depend on its order. No call here passes a third argument, so the identity column takes
// the name that the declaration of createTable() gives by default. Columns marked I, such as
// ErrorNo or ParmNo, are NOT NULL with a default of 0: an insert that leaves one out stores 0, and
// one that gives NULL for it is refused.
QStringList common()
{
    // Full SQL types stand beside the shorthand here. DisplayName varchar(50) is no bare number,
    // so it keeps its type and just gains NULL, while Suite 20 becomes nvarchar(20) NULL; Img01
    // image becomes image NULL. The difference matters when text is copied: DBUser and DBPswd are
    // varchar in vcSettings but nvarchar in vcSubDatabases, and a varchar column holds just the
    // characters of its code page. Writing 50 in place of varchar(50) would therefore change the
    // type, not merely shorten the text.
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

// Tables first, then the two indexes, which need STKMaster and SYSAP to exist already.
// SysUserGroup, SysBranch and SysBRShare pass RECID as the name of their identity column and the
// others take the declared default, so code that reads that column by name must know which table
// it is on. The tables do not refer to one another by foreign key: a line without its header or a
// balance without its master is accepted by the database, and keeping them together is left to
// whoever writes the rows.
QStringList company()
{
    // A bare number is a limit in characters, and a column of the same name is not equally wide
    // everywhere. Account is 10 in DEBMaster and STKGRVHead but 20 in CRDMaster and DOCHeader;
    // DocNo is 20 in DEBTxan and STKTxan but 50 in DOCHeader. A value that fits one table can thus
    // be too long for another, so check them all before widening one. Dates and times such as
    // TranDate 10 and TranTime 8 are text as well: the database compares and sorts them as text,
    // which also holds for FromDate in the SYSAP index.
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
        // Text messages: templates per transaction type, the users registered
        // for them, customer contacts, loyalty members, one-time-password
        // requests; employees and their birthday messages.
        createTable("SysTxanSMS", "CO 10, Branch 10, TxTp 6, MsgType 1, TxtHeader 1024, TxtTrailer 1024"),
        createTable("SysUserSMS", "CO 10, Branch 10, TxTp 6, MsgType 1, UserCode 10"),
        createTable("DEBContacts",
                    "CO 10, Branch 10, Account 10, Title 10, Name 50, Surname 50, CellPhone 20, Status 1, "
                    "SMSTxans 1, SMSOTP 1, PrtySeq I"),
        createTable("POSVIPMembers", "CO 10, Name 50, CellNo 20, VIPCardNo 20"),
        createTable("SysTxanOTP",
                    "CO 10, Branch 10, TxTp 6, TxTpKey 50, Status 1, OTP I, CellNo 20, ReqDate 10, ReqTime 8, "
                    "ReqUser 10, ReqMacID 20, UpdDate 10, UpdTime 8, DocNo 20, SMSMessage max"),
        createTable("EMPMaster",
                    "CO 10, Branch 10, EmplNo 10, EmplName 50, BirthDate 10, IDNo 20, Telephone 20, CellPhone 20"),
        createTable("EMPTxans",
                    "CO 10, Branch 10, EmplNo 10, TranDate 10, TxTp 6, Details 50, Reference 50, DrCr 1, Amount F"),
        // Written by the department conversion; the numbers are typed, so a
        // literal that is no number is refused as the server refuses it.
        createTable("STKDept",
                    "CO 10, DeptCode 10, Description 10, DefGP F, PriceRounding I, StockCodePrefix 10, "
                    "StockCodeSeq I, GLSubAccNo I, DTODate 10, DTOTime 8, DTOUser 10, DTOMacID 20, OnlineID I"),
        // Written by the stock master conversion. STKMaster and STKPrice have
        // the types of their till namesakes; STKBalance keeps its quantities
        // as float and its codes as text.
        createTable("STKMaster",
                    "CO 10, Branch 10, StockType 1, StockCode 25, LinkCode 25, Description1 50, Description2 50, "
                    "VATCode 2, DeptCode 10, SubDept 10, Category1 10, Category2 10, Category3 10, Category4 10, "
                    "Supplier 10, SuppCode 50, BarCode 25, Variant 10, Units I, Singles I, PackCase I, CasePall I, "
                    "Weight F, Binlocation 20, ItemLength F, ItemBreadth F, ItemHeight F, SerialTrack 1, "
                    "LinkedSerial 1, KitFunction 1, NegativeQty 1, PurchaseItem 1, SaleItem 1, InventoryItem 1, "
                    "PrintLabel 1, MiscGP F, QtyDecimal I, CostDecimal I, SellDecimal I, SCTemplate 10, "
                    "LengthColor I, LengthSize I, Descriptions max, Food 10, KVI 1, DivertCode 25, ScaleType 1, "
                    "Status 1, WTCaseStart I, WTCaseLength I, WTCaseFactor I, LastCostExcl F, LastCostIncl F, "
                    "AvgCostExcl F, AvgCostIncl F, BuyCostExcl F, BuyCostIncl F, RebateAvgExcl F, RebateLastExcl F, "
                    "CostCode 25, TileItem 1, TileBatchTrack 1, TileSize 20, TileGrade 20, SqmBox F, Property01 10, "
                    "Property02 10, Property03 10, Property04 10, Property05 10, Property06 10, Property07 10, "
                    "Property08 10, Property09 10, Property10 10, PromFDate 10, PromTDate 10, PromFTime 8, "
                    "PromTTime 8, PromMaxQty F, PromQtySold F, PromMCust F, PromPerm 1, SugSell F, MinQty F, "
                    "MaxQty F, ReOrderType 1, DTODate 10, DTOTime 8, DTOUser 10, DTOMacID 20, CreateDate 10, "
                    "CreateTime 8, CreateUser 10, CreateMacID 20, CustomsGroup 10, CustomsRate F, DefaultWH 10, "
                    "ForeignBuyCost F, ForeignCCY 3, Manufacturer 50, LastCountedDate 10, LastSaleDate 10, "
                    "LeadTimeDays I, GLSalesAcc 10, GLExpenseAcc 10, PackSize 10, PurCardPrty I, AverageSTK I, "
                    "CostPlusExcl F, CostPlusIncl F, DCItem 1, TDSS 1, SeasonCode 10, ChangeSelling 1, PurCardRule 3, "
                    "KitPrint 1, KitBuildPer I, ItemID I, Frequency 1, StockTakeDate 10, OrdCase char(1), "
                    "ScaleItem 1, Express 1, ExpressItem 1, IgnorePallet 1, SellBelowCost 1, ExclGRVDisc 1, "
                    "Template 20, Version 20, BCAdjFactor F, BCAdjFrom 10, BCAdjTo 10, BCPriceIncr 1, BaseCostExcl F, "
                    "BaseCostIncl F, BCAdjFactorPerc F, BCAdjFactorVal F, Description3 50, OutSesnOrd 1, DefaultGP F, "
                    "AllowReturns 1, VirtualCard 1, KitCostDesc1 50, KitCostDesc2 50, KitCostDesc3 50, KitCost1 F, "
                    "KitCost2 F, KitCost3 F, KitWastePerc F, BinlocMax F, BinlocRate F, ReportingItem 1, SaleGroup 1, "
                    "LastRecvSupp 10, AvgSalesQty F, ScalePrice 1, KitWeightTol F, GLPostGroup 10, OnlineRange 1, "
                    "FabricItem 1, WeightedItem 1, BestBeforeCode 10, PalletItem 1, SplitCodeItem 1, TareWeight F, "
                    "LoyaltyPnts I, KitCostFactor F, SellByDays I, UNIPin 1, DispatchItem 1, DispatchWH 10, "
                    "ShelfLifeDays I, ListCostExcl F, ListCostIncl F, CustomVATRate F, Notes max, SizeItem 1"),
        createTable("STKPrice",
                    "CO 10, Branch 10, StockCode 25, LinkCode 25, PriceCode 5, Description 50, FromDate 10, "
                    "ToDate 10, Excl F, Incl F, MUP F, GP F, DiscP F, DiscV F, MaxDiscP F, MaxDiscV F, MinGP F, "
                    "PriceRule 1, Rounding 1, DefaultMUP F, DefaultGP F, DTODate 10, DTOTime 8, DTOUser 10, "
                    "DTOMacID 20, Version 20"),
        createTable("STKBalance",
                    "CO 10, Branch 10, StockCode 25, WH 5, Onhand F, SalesOrder F, PurOrder F, Laybye F, Dispatch F, "
                    "Consignment F, Unpacked F, Intransit F, LastSupplier 10, LastQuantity F, LastCostExcl F, "
                    "LastInvoiceNo 20, LastGRVNo I, BinLoc1 20, BinLoc2 20, BinLoc3 20, BinLoc4 20, BinLoc5 20, "
                    "DTODate 10, DTOTime 8, DTOUser 10, DTOMacID 20, Onhand01 F, Onhand02 F, Onhand03 F, Onhand04 F, "
                    "Onhand05 F, Onhand06 F, Onhand07 F, Onhand08 F, Onhand09 F, Onhand10 F, Onhand11 F, Onhand12 F, "
                    "Onhand13 F, Onhand14 F, Onhand15 F, Onhand16 F, Onhand17 F, Onhand18 F, Onhand19 F, Onhand20 F, "
                    "Onhand21 F, Onhand22 F, Onhand23 F, Onhand24 F, Onhand25 F, Onhand26 F, Onhand27 F, Onhand28 F, "
                    "Onhand29 F, Onhand30 F, Onhand31 F, Damaged F, Cases F, Weight F, SplitQty F"),
        // Written by the debtors master and the debtor transactions: the
        // master and the balance have the types of their till namesakes; the
        // transactions keep amounts as float, periods and counters as int,
        // codes and dates as text, so that a literal the server would refuse
        // (a letter in a number, a text longer than its column) is refused.
        createTable("DEBMaster",
                    "CO 10, Branch 10, Account 10, DebtorType 1, Name 50, TradeName 50, BusAddress1 40, "
                    "BusAddress2 40, BusAddress3 40, BusAddress4 40, BusPostCode 6, PostAddress1 40, "
                    "PostAddress2 40, PostAddress3 40, PostAddress4 40, PostCode 6, Telephone2 40, Fax 20, Email 70, "
                    "CellPhone 20, IdNo 20, Contact 30, AccountType 2, SaleType 1, VATIndicator 1, Interest 1, "
                    "Status 1, MainAccount 10, Reason 250, CreditLimit F, LimitChk 1, TermCode 1, Area 10, "
                    "Region 10, Route 10, Salesrep 10, Category2 10, Balance F, PriceCat 2, CostPlus F, CostPlusF F, "
                    "AllowPromo 1, SellPlus F, SellPlusPromo 1, SellMinus F, SellMinusPromo 1, DeptPrice 1, "
                    "LastPrice 1, AltCode 1, CgsLimit F, CgsExpDT 10, CGSFile 20, CreateDate 10, CreateTime 8, "
                    "CreateUser 10, CreateMacID 20, DTODate 10, DTOTime 8, DTOUser 10, DTOMacID 20, Notepad ntext, "
                    "Telephone 40, VATNumber 20, GroupType 1, PayMthd 20, Currency 3, Category 10, GroupCode 10, "
                    "PartialOrders 1, BankName 50, BankBranchName 50, BankBranchCode 20, BankAccNo 50, "
                    "BankAccName 50, CommsMthd 1, BankCheqLimit F, Inhouse 1, VIP 1, TermFromValue I, "
                    "TermFromType 1, TermFrom 1, TermDiscount F, MonthEnd I, DefBranch 5, PDCs F, RentalIncl F, "
                    "Website 1024, DestCO 5, DestBranch 5, CRDAccount 20, InterComp 1, Version 20, "
                    "Consolidate varchar(1), ItemPrice 1, CrmCode 10, MailInd 1, VendorNo 30, CGSLimGranted 10, "
                    "CORegNo 20, DebDeal 1, SMSInd 1, BlockReturns 1, ECommInd 1, StokvelInd 1, StokvelPswd I, "
                    "Distribution 1, Longitude 20, Latitude 20, Grading 1, TempCRLimit F, TempCRLimitDate 10, "
                    "CRMAccNo 20, LicenseNo 20, LicenseExpDate 10, ECommPswd 10, TravelDistance F, StmtFreq 1, "
                    "StmtFreqDOW I, PreAuthInd 1, LicenseExpAction 1, COstPlusCode 1"),
        createTable("DEBBalance",
                    "CO 10, Branch 10, DebtorType 1, Account 10, AP I, DCurr F, D030 F, D060 F, D090 F, D120 F, "
                    "D150 F, D180 F, Dover F, PDC F, DTODate 10, DTOTime 8, DTOUser 10, DTOMacID 20"),
        createTable("DEBTxan",
                    "CO 10, Branch 10, DebtorType 1, Account 10, SubAccount 10, SourceBranch 10, TxNo I, "
                    "TranDate 10, AP I, DocType 1, DocNo 20, Reference 20, TxTp 6, Details 50, Amount F, DrCr 1, "
                    "VATAmount F, VATRate F, VATCode 2, Balance F, DCurr F, D030 F, D060 F, D090 F, D120 F, D150 F, "
                    "D180 F, DOver F, DTODate 10, DTOTime 8, DTOUser 10, DTOMacID 20, BaseDocType 6, BaseDocNo 20, "
                    "BaseDocDate 10, Discount F, DiscVATRate F, DiscVATAmount F, TermCode 5, PaymentDue 10, "
                    "PaymentMethod 20, PaymentRef 20, PaidAmount F, PaymentStatus 1, Previouspost 1, Gltrace I, "
                    "TargetdocType 6, TargetDocNo 20, PaymentDate 10, Notepad max, PaymentBank 10, GLAccNo I, "
                    "PostingDate 10, ProductionDate 10, ReasonCode 10, DealRangeDays I, GLSubAccNo I"),
        // Written by the creditors master (master, balance, branch
        // information and the take-on transaction) and the creditor
        // transactions, typed the same way.
        createTable("CRDMaster",
                    "CO 10, Branch 10, Account 20, Name 50, BusAddress1 40, BusAddress2 40, BusAddress3 40, "
                    "BusAddress4 40, BusPostCode 10, PostAddress1 40, PostAddress2 40, PostAddress3 40, "
                    "PostAddress4 40, PostCode 40, Telephone 40, Telephone2 40, Fax 40, CellPhone 40, EMail 100, "
                    "Contact 30, BillToAccount 1, CRLimit F, SuppAcc 20, Currency 3, Reason 250, AccountType 2, "
                    "Category 10, GroupCode 10, PartialOrders 1, MonthEnd I, Trade 1, GLNo 20, PayMthd 20, "
                    "Balance F, CommsMthd 1, DeliveryBalance F, GRVCredPost 1, GRVDocType 1, GRVVATInd 1, "
                    "BankName 50, BankBranchName 50, BankBranchCode 10, BankAccNo 50, BankAccName 50, Notepad max, "
                    "CreateDate 10, CreateTime 8, CreateUser 10, CreateMacID 20, DTODate 10, DTOTime 8, DTOUser 10, "
                    "DTOMacID 20, MainAccount 20, PurCardRule 3, VATNumber 20, Status 1, VATIndicator 1, "
                    "Category2 10, TermCode 5, TermFromValue I, TermFromType 1, TermFrom 1, TermDiscount F, "
                    "StockTakeDate 10, Buyer 10, CalMonth 1, DCSupplier 1, DestCO 5, DestBranch 5, DebAccount 20, "
                    "CRDselItems 1, AllowReturns 1, Version 20, BCAdjFactor F, BCAdjFrom 10, BCAdjTo 10, "
                    "BCPriceIncr 1, Simplifier 1, VisionAccNo 20, Exterm01 F, Exterm02 F, Exterm03 F, Exterm04 F, "
                    "Exterm05 F, Exterm06 F, Exterm07 F, Exterm08 F, Exterm09 F, Exterm10 F, Exterm11 F, Exterm12 F, "
                    "SalvernAccNo 20, DefaultGP F, BankAuth 1, BankUpdBy 10, BankAuthBy 10, Admin 1, CrossOrder 1, "
                    "OrderMandatory 1, GRVProcess 1, GRVVATCalc 1, BuyGroupAccNo 20, BEE 1, BEEScore 10, "
                    "BEEExpDate 10, GRVAutoGLog 1, CORegNo 20, SimplifierSign 1, SimplifierPerc F, HoldingAccount 20"),
        createTable("CRDBalances",
                    "CO 10, Branch 10, Account 20, AP I, DCurr F, D030 F, D060 F, D090 F, D120 F, D150 F, D180 F, "
                    "DOver F, PDC F, DeliveryBalance F, DTODate 10, DTOTime 8, DTOUser 10, DTOMacID 20"),
        createTable("CRDBranchInfo",
                    "CO 10, Branch 10, Account 20, Buyer 10, AvgStkBulk I, AvgStkReplenish I, Buffer F, LeadTime I, "
                    "OrderCalender 20, DeliveryCalender 20, MinimumGP F, CountDay I, BulkFormula 1, "
                    "ReplenishFormula 1, SalesMonths I, MinimumFactor F, MaximumFactor F, PurCardRule 3, "
                    "PeriodDays I, Periods I, DTODate 10, DTOTime 8, DTOUser 10, DTOMacID 20, PeriodOrder I, "
                    "PeriodAvgCalcInd 1"),
        createTable("CRDTxans",
                    "CO 10, Branch 10, Account 20, SubAccount 20, SourceBranch 10, TxNo I, TranDate 10, TxTp 6, "
                    "DocNo 20, BaseDocType 6, BaseDocNo 20, BaseDocDate 10, AP I, GRVNo I, GRVDate 10, Reference 20, "
                    "Details 50, Amount F, DrCr 1, VATAmount F, VATCode 2, VATRate F, Discount F, DiscVATRate F, "
                    "DiscVATAmount F, TermCode 5, PaymentDue 10, PaymentMethod 20, PaymentRef 20, DCurr F, D030 F, "
                    "D060 F, D090 F, D120 F, D150 F, D180 F, DOver F, Balance F, PaidAmount F, PaymentStatus 1, "
                    "PreviousPost 1, GLTrace I, TargetDocType 6, TargetDocNo 20, RebateCode 10, RebatePerc F, "
                    "ClaimCode 10, OtherIncome 1, OrigPayDate 10, ReconNo I, RebateNo I, TallyClaim 1, "
                    "PaymentBank 10, PostingDate 10, LinkAccount 20, Notepad max, DTODate 10, DTOTime 8, DTOUser 10, "
                    "DTOMacID 20"),
        // Written by the stock receipts and supplier returns (header and
        // lines) and by the stock transactions, typed the same way.
        createTable("STKGRVHead",
                    "CO 10, Branch 10, Account 10, SubAccount 10, TxTp 6, GRVNo I, GRVDate 10, DocNo 50, "
                    "DocDate 10, DocType 1, DocReference 20, DocTotalIncl F, DocTotalExcl F, DocTax F, "
                    "GRVTotalExcl F, GRVTotalIncl F, GRVTax F, GRVDiscount F, CreditorPost 1, TaxIndicator 1, "
                    "Currency 3, Rate F, OrderNo I, WH 5, Driver 30, TruckRegNo 20, GRVStatus 1, CreateDate 10, "
                    "CreateTime 8, CreateUser 10, CreateMacID 20, AuthUser 10, AuthDate 10, AuthTime 8, "
                    "AuthMacID 20, InvTotal F, InvTax F, SAPDocNo 20, PostDate 10, DueDate 10, InvDate 10, AP I, "
                    "DetailLines I, Version 20, InUse 1, FreeStockGRV 1, GRVTallyExcl F, GRVTallyIncl F, "
                    "GRVReturnsExcl F, GRVReturnsVAT F, Tonnage F, TonnageRebExcl F, TonnageRebIncl F, InterCO 1"),
        createTable("STKGRVDetl",
                    "CO 10, Branch 10, Account 10, SubAccount 10, TxTp 6, GRVNo I, LineNo I, StockCode 25, "
                    "LinkCode 25, Description1 50, Description2 50, StockType 1, WH 5, RecvQty F, RecvFreeQty F, "
                    "RecvFreeLinkQty F, RecvPrice F, RecvDiscount F, RecvTotal F, RecvTax F, RecvNetUnit F, "
                    "RecvNNet F, RecvTaxCode 2, RecvTotalIncl F, RecvDocCharges F, RecvDocDisc F, RecvWeight F, "
                    "RecvCases F, InvQty F, InvLinkQty F, InvFreeQty F, InvFreeLinkQty F, InvPrice F, InvTotal F, "
                    "InvDiscount F, InvTax F, InvWeight F, InvCases F, OrderQty F, OrderFreeQty F, OrderPrice F, "
                    "Units I, TaxRate F, PackSize 10, SuppCode 50, BarCode 25, ForeignCCY 3, Rate F, RebateCost F, "
                    "RebatenCost F, InputRTotal 20, InputITotal 20, LinkQty F, LinkCodeNetCost F, DTODate 10, "
                    "DTOTime 8, DTOUser 10, DTOMacID 20, BaseType 6, BaseRef 20, BaseLine I, AP I, GRVDate 10, "
                    "TaxIndicator 1, ReturnLine 1, SerialTrack 1, VirtualCard 1, ScaleItem 1, ScaleType 1, "
                    "TileItem 1, TileBatchTrack 1, SQMBox F, Cases F, DocCharges F, DocDiscounts F, "
                    "DocTallyExcl F, DocTallyIncl F, LineTallyExcl F, LineTallyIncl F, TonnageRebCosted F, "
                    "TonnageRebNonCosted F, Status 1, ReturnReason 10, QtyDecimal I, CostDecimal I, SizeItem 1"),
        createTable("STKTxan",
                    "CO 10, Branch 10, StockCode 25, LinkCode 25, TxTp 6, TranDate 10, AP I, DocNo 20, RefNo 30, "
                    "Qty F, LinkQty F, Price F, Amount F, DrCr 1, TaxAmount F, TaxRate F, TaxIndicator 1, "
                    "LastCostExcl F, LastCostIncl F, AvgCostExcl F, AvgCostIncl F, Adjustment 1, Details 50, "
                    "Onhand F, WH 5, RebateAmnt F, Supervisor 10, BatchNo 20, DTODate 10, DTOTime 8, DTOUser 10, "
                    "DTOMacID 20, KitQty F, Version 20, Units I, RebateAvgExcl F, LineNo I, Cases F"),
        // Written by the invoices, credit notes and till sales: the document
        // header and its lines.
        createTable("DOCHeader",
                    "CO 10, Branch 10, TxTp 6, TillNo 10, DocNo 50, Account 20, TranDate 10, TranTime 8, Name 100, "
                    "Address1 100, Address2 100, Address3 100, Address4 100, Contact 50, Telephone 40, Fax 40, "
                    "VATNumber 20, SalesRep 10, Reference 50, BaseType 6, BaseRef 50, VATIndicator 1, "
                    "DocDiscount F, TotalVAT F, TotalExcl F, TotalIncl F, TotalTaxable F, TotalExempt F, "
                    "TotalCostExcl F, TotalCostIncl F, Profit F, AP I, WH 5, PaymentDate 10, Details 50, Notes max, "
                    "DeliveryMethod 20, DeliveryDate 10, Dispatch 1, Cash F, Cheques F, CreditCards F, Vouchers F, "
                    "Transfers F, TenderAmount1 F, TenderAmount2 F, TenderAmount3 F, TenderAmount4 F, Tendered F, "
                    "TenderChange F, RoundingDown F, RoundingUp F, DTODate 10, DTOTime 8, DTOUser 10, DTOMacID 20, "
                    "CashUpnumber I, CashUpdate 10, CashUptime 8, UField1 50, UField2 50, UField3 50, UField4 50, "
                    "UnAllocated 1, ReturnInvoice 50, Deposit F, Paid F, Balance F, RefInv 50, OrderBy 50, "
                    "PurchaseOrder 50, TermDays I, Status 1, PrintCount I, SBO_TimeStamp 30, "
                    "DeliveryAddress1 100, DeliveryAddress2 100, DeliveryAddress3 100, DeliveryAddress4 100, "
                    "EODDate 10, Supervisor 10, SAPDocNo 20, ServerStatus 1, ServerDate 10, ServerTime 8, DCurr F, "
                    "D030 F, D060 F, D090 F, D120 F, D150 F, D180 F, DOver F, TotalLineDisc F, TotalRebAmnt F, "
                    "Weight F, Cases F, Pallets F, Dimensions F, DrCr 1, DetailLines I, TotalDiscount F, "
                    "FinalTotal F, ManProfit F, ManDiscount F, ManVAT F, ManTotal F, Version 20, ScanUser 10, "
                    "ScanDate 10, ScanTime 8, SourceBranch 10, InUse 1, CellPhone 20, DocDiscVAT F, DropSafe F, "
                    "DispatchBranch 10, OnlineAccount 20, Wallets F, LoyaltyPnts F, LicenseNo 20, "
                    "LicenseExpDate 10, CashierID 10, ExportDoc 1, Transport F"),
        createTable("DOCDetails",
                    "CO 10, Branch 10, TxTp 6, TillNo 10, DocNo 50, Account 20, TranDate 10, LineNo I, "
                    "StockCode 25, LinkCode 25, Description1 100, Description2 100, Quantity F, Price F, "
                    "PriceExcl F, PriceIncl F, DiscountType 1, DiscountValue F, LineDiscount F, LineVAT F, "
                    "LineTotal F, LineTotalExcl F, LineTotalIncl F, LinkQty F, VATCode 2, VATRate F, "
                    "VATIndicator 1, CostExcl F, CostIncl F, TotalCostExcl F, TotalCostIncl F, Profit F, Wh 5, "
                    "SalesRep 10, Dept 10, SubDept 10, Units I, Weight F, StockType 1, AP I, Text1 50, Text2 50, "
                    "PriceCode 5, Promotion 1, PromotionType 1, PromotionCode 10, AuthoriseCode 10, PackSize 10, "
                    "SerialTrack 1, SerialCount I, OldPrice F, SqmBox F, TileSize 20, TileGrade 20, NoOfBox F, "
                    "Cases F, Palettes F, DispatchQty F, DispatchReturns F, DispatchBalance F, Status 1, "
                    "BaseType 6, BaseRef 50, BaseLine I, RebAmnt F, FreeLineInd 1, CreditNoteReason 10, "
                    "BarCode 25, EODDate 10, Supervisor 10, SapDocNo 20, QtyInvoice F, QtyReturned F, "
                    "QtyBalance F, BaseDocAmnt F, BaseDocBal F, BasePayamnt F, BasePayDisc F, Dimensions F, DrCr 1, "
                    "TotalDiscount F, FinalTotal F, ManProfit F, ManDiscount F, ManVAT F, ManTotal F, Onhand F, "
                    "AvgWeekSale F, AvgCostExcl F, AvgCostIncl F, Supervisor2 10, RebAvgAmnt F, Variant 10, "
                    "SourceBranch 10, BasePrice F, BasePriceCode 5, PriceChange 1, SaleGroup 1, ManQty F, "
                    "ManPrice F, DispatchBranch 10, DispatchBox F, SplitCode I, SplitQty F, SplitUnits F, "
                    "SplitPriceExcl F, SplitPriceIncl F, LoyaltyPnts F, PickQty F, PickBox F, SizeItem 1, "
                    "SizeCode 10, FabricItem 1"),
        // The look-ups of a run: a document line's stock item by code (first,
        // so that the code alone finds it), company and branch; an accounting
        // period by company.
        "CREATE INDEX IX_STKMaster_Code ON dbo.STKMaster (StockCode, CO, Branch)",
        "CREATE INDEX IX_SYSAP_CO ON dbo.SYSAP (CO, FromDate)",
    };
}

// Builds one table for each entry of StagingTables::all() and then adds STKMaster with its index.
// The entries' columns take text of any length, so a load is not refused for a long value or for a
// letter in a number, as it can be in the typed tables of company(). STKMaster and its index bear
// the same names as in company(), so the two lists are for different databases; run on one, the
// second CREATE TABLE for STKMaster would fail.
QStringList staging()
{
    // Every IQ column is text: the loaders write quoted text and the
    // conversions read every column as text.
    QStringList tables;
    // The tables come out in the order of all(), and a table or column added there is created here
    // with no further change. An entry of its own named STKMaster would clash with the one
    // appended after the loop, since both statements would create dbo.STKMaster in the same
    // database.
    for (const StagingTables::Table &t : StagingTables::all()) {
        // Made anew for each table, so that no columns of the table before are carried over. An
        // entry without columns leaves it empty, and createTable() then makes a table with the
        // identity column alone.
        QStringList spec;
        for (const QString &c : t.columns)
            spec << c + " max";
        // Columns A and B become "A max, B max", which createTable() takes apart again and turns
        // into [A] nvarchar(max) NULL and [B] nvarchar(max) NULL. Because the names pass through
        // that text, the rules of the column lists hold for them too: a column called "Stock Code"
        // would be read as the name Stock with the type Code max, and a comma in a name would
        // split it in two. Being nullable, a column that an insert leaves out is NULL, not an
        // empty text.
        tables << createTable(t.name, spec.join(", "));
    }
    // These two come last, the table before its index. The 17 columns have the same types as their
    // namesakes in the STKMaster of company(), so a row copied from there fits; a width changed in
    // one list has to be changed in the other. Fixed widths are needed for the index too, as SQL
    // Server does not accept an nvarchar(max) column as an index key. StockCode, CO and Branch
    // come to 25 + 10 + 10 = 45 characters, or 90 bytes as nvarchar, well below the server's limit
    // for a key.
    return tables + QStringList{
        // The company's stock master as the staging database keeps it: what
        // the document lines join by company, stock branch and code.
        createTable("STKMaster",
                    "CO 10, Branch 10, StockCode 25, Description1 50, VATCode 2, DeptCode 10, SubDept 10, Units I, "
                    "PackSize 10, SerialTrack 1, SQMBox F, BarCode 25, SizeItem 1, FabricItem 1, SuppCode 50, "
                    "QtyDecimal I, CostDecimal I"),
        // A line finds its stock item by code, company and branch (the code
        // first: it alone tells the items of a branch apart).
        "CREATE INDEX IX_STKMaster_Code ON dbo.STKMaster (StockCode, CO, Branch)",
    };
}

}
