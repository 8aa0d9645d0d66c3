// The system tables of the till database: the queue of changes for head
// office, audit and log tables, workstation, company and period tables,
// codes, money and tax, users with their groups, rights and parameters, and
// the print-form and report tables.
#include "tilltables.h"

namespace TillTables {
namespace {
// The entries have the same form as those in stocktables.cpp, but SYSBranch, SYSBRShare and
// SYSUserGroup add a third string, "RECID". In the others that member is left out and takes its
// default. Because of this optional member, a comma that slips outside the quotes in a long column
// list may still compile, with the rest of the list taken as the third string. What follows a
// column name can be a size, a full type such as varchar(50), or a size with a condition, as in
// "CO 10 not null".
const TillTable kTables[] = {
    { "SvrTrig",
      "Status 1, CO 10, Branch 10, TxTp 6, StockCode 25, LinkCode 25, Description1 50, PriceCode 2, "
      "Account 10, SubAccount 10, DocNo 30, TillNo 6, Text1 50, Text2 50, Text3 50, RetryCnt I, "
      "CreateDate 10, CreateTime 8, CreateUser 10, CreateMacID 20, ProcessDate 10, ProcessTime 8, "
      "ProcessUser 10, ProcessMacID 20, ReturnMsg 1024" },
    { "SYSAudit",
      "CO 10, Branch 10, ModCode 5, FormCode 10, Account 10, StockCode 25, LinkCode 25, Description1 50, "
      "FieldName 30, FieldDesc 50, OldText 50, NewText 50, OldValue F, NewValue F, DTODate 10, DTOTime 8, "
      "DTOUser 10, DTOMacID 20" },
    { "SYSDebugLogs",
      "CO 10, Branch 10, TillNo 5, TxTp 6, DocNo 25, Details 50, DTODate 10, DTOTime 8, DTOUser 10, "
      "DTOMacID 20, LogData max" },
    { "SysInfinityLogs",
      "CO 10, Branch 10, LogDate 10, DocNo 20, TxTp 6, APIRequestBody max, APIResponse max, "
      "APIErrorMsg max, APIEndpoint 30, XUsername 50, XPassword 50, XPlatformType 50, BaseURL 100, "
      "CardNo 20" },
    { "SYSMonitor2",
      "RecKey 20, Process 20, TxTp 6, DocNo 25, Tendered F, Change F, CardProcess 1" },
    { "SysControl",
      "PCName 50, ServerDate 10, ServerTime 8, HQTxTp 6, HQDate 10, HQTime 8, LocalTxTp 6, LocalDate 10, "
      "LocalTime 8, PromoUpdate 1, ParamUpdate 1, PictureUpdate 1, CurrTxTp 6, CurrDocNo 15" },
    { "SYSTillControl",
      "PCName 50, MacID 20, Key 200, DBVersion 20, LastMaint 10, LastUpgrade 10" },
    { "SYSSettings",
      "Suite 20, DisplaySeq I, DisplayName varchar(50), DefCO varchar(10), DefBranch varchar(10), "
      "DefHQBranch 10, DBConnector 100, DBHost varchar(50), DBDBase varchar(50), DBUser varchar(50), "
      "DBPswd varchar(50), RunInterval I, TillNo 5, TillMode 1" },
    { "SYSVersions",
      "Suite 20, PgmName varchar(20), Description varchar(50), Version varchar(20), LastUpd varchar(10)" },
    { "SysUpgradeCABFiles",
      "CABFileName 100, DownloadDate 10, DownloadTime 8, FileSize 10" },
    { "SYSCompany",
      "CO 10, COName 50, COBusAddress1 40, COBusAddress2 40, COBusAddress3 40, COBusAddress4 40, "
      "COPostAddress1 40, COPostAddress2 40, COPostAddress3 40, COPostAddress4 40, COPhone 40, COFax 40, "
      "COEmail 100, CORegNo 20, COVATNo 20, COGroup 10, COWebSite 100, COBankName 50, COBranchName 50, "
      "COBranchCode 20, COAccNo 20, COAccName 50, SerialNo 50, Branches I, ShortName 30" },
    { "SYSBranch",
      "CO 10, Branch 10, BRName 50, ShortName 30, BRBusAddress1 40, BRBusAddress2 40, BRBusAddress3 40, "
      "BRBusAddress4 40, BRPostAddress1 40, BRPostAddress2 40, BRPostAddress3 40, BRPostAddress4 40, "
      "BRTel 40, BRFax 40, BREmail 100, TradingBranch 1, BranchCategory 1, BranchType 1, Online 1, "
      "Licence 20, BRWebSite 100, Loyalty 1, BRBankName 50, BRBranchName 50, BRBranchCode 20, BRAccNo 20, "
      "BRAccName 50",
      "RECID" },
    { "SYSBRShare",
      "CO 10, Branch 10, SHSTK 10, SHCRD 10, SHDEB 10, SHGLG 10, SHPUR 10, SHVIP 10",
      "RECID" },
    { "SYSAP",
      "CO 10, AP I, FromDate 10, ToDate 10, YearEnd 1, YearEndRun 30, APActive 1, APOpen 1, GLYear I" },
    { "SYSNumbers",
      "CO 10, Branch 10, ModCode 6, TxTp 12, FieldCode 40, Number I" },
    { "SYSCodeMaster",
      "CO 10, CodeType 6, Code 10, Description 100, GLAccNo I, UserFld1 50, UserFld2 50, UserFld3 50, "
      "AllowVAT 1, TxTp 6, SystemField 1, GLSubAccNo I" },
    { "SYSCoinMaster",
      "CO 10, CoinCode 10, Description 20, CoinType 1, CoinValue F" },
    { "SYSCurrencyMst",
      "CCYCode 5, CCYName 50, CCYFactor 1, CCYSymbol 5, CCYNumCode I" },
    { "SYSCurrencyRates",
      "CCYCode 5, CCYRateDate 10, CCYRate F" },
    { "SYSCardDevices",
      "CO 10, Branch 10, DeviceID 30, BankName 30, DeviceType 30, ReferenceID 30, DefaultMACID 20, "
      "DefaultTill 5, HostAddress 50, UniqueID 50, SerialNo 50, Issuer 50, Status 1" },
    { "SYSTender",
      "CO 10, TenderType 2, TenderDesc 30, AllowSubTypes 1, GLAcNo 10, CodeType 1, DisplaySeq I, "
      "TenderForm 2" },
    { "SYSTax",
      "SeqNo I, TaxCode 2, TaxDesc 50, TaxRate F, SARSTaxCode 20, SARSTaxDesc 200, FromDate 10, ToDate 10, "
      "SysLock 1" },
    { "SYSTxTp",
      "ModCode 3, TxTp 6, TxTpDesc 50, DrCr 1, ApplyTax 1, AllowDiscount 1, AllowGL 1, TxTpType 1, "
      "DefSeqNo I" },
    { "SYSPrices",
      "CO 10, PriceCode 5, Description 50, MUP F, GP F, PriceRule 1, Rounding 1, DefaultMUP F, "
      "DefaultGP F, AutoCreate 1" },
    { "SYSSalesReps",
      "CO 10, Branch 10, RepCode 10, RepName 40, EarnComm 1, SalesCategory 10, CommissionType 1, "
      "CommPerWeight F, BaseLimit F, BaseGP F, BelowTargetPerc F, TargetPerc F, ExcludePromo 1, "
      "ExcludeProp10 10, Telephone 20, EMail 250" },
    { "SYSUser",
      "UserCode 10, UserPswd 50, UserName 50, UserID I, Status 1, DefCO 10, PswdDate 10, DefBranch 10, "
      "DefSalesrep 10, DefAccount 10, DefTillNo 5, InUse 1, UserGroup 5, Supervisor 1, SuperCardNo 20, "
      "AllowViewCost 1, AllowViewProfit 1, AllowCash 1, AllowCheques 1, AllowCreditcards 1, "
      "AllowVouchers 1, AllowTransfers 1, AllowTenderType1 1, AllowTenderType2 1, AllowTenderType3 1, "
      "AllowTenderType4 1, AllowCCY 1, CCYCode1 5, CCYCode2 5, CCYCode3 5, CCYCode4 5, CCYCode5 5, "
      "TenderType1 2, TenderType2 2, TenderType3 2, TenderType4 2, TenderForm1 2, TenderForm2 2, "
      "TenderForm3 2, TenderForm4 2, Tender1CCY 5, Tender2CCY 5, Tender3CCY 5, Tender4CCY 5, LimitCash F, "
      "LimitCheques F, LimitCreditcards F, LimitVouchers F, LimitTransfers F, LimitTenderType1 F, "
      "LimitTenderType2 F, LimitTenderType3 F, LimitTenderType4 F, DefWH 5, License 1, DefaultPrinter 50, "
      "UseSession 1, EMail 100, CellNo 20, LastLogDate 10, LastLogTime 8, LastLogEXE 20, LastLogMacID 20" },
    { "SYSUserGroup",
      "CO 10, UserGroup 10, GroupDesc 50, GroupType 1, AllowCash 1, AllowCheques 1, AllowCreditCards 1, "
      "AllowVouchers 1, AllowTransfers 1, AllowWallets 1, AllowTenderType1 1, AllowTenderType2 1, "
      "AllowTenderType3 1, AllowTenderType4 1, TenderType1 2, TenderType2 2, TenderType3 2, TenderType4 2, "
      "TenderForm1 2, TenderForm2 2, TenderForm3 2, TenderForm4 2, LimitCash F, LimitCheques F, "
      "LimitCreditCards F, LimitVouchers F, LimitTransfers F, LimitWallets F, LimitTenderType1 F, "
      "LimitTenderType2 F, LimitTenderType3 F, LimitTenderType4 F, AllowSaleGroup 1, BlockSaleGroup 1, "
      "AllowViewCost 1, AllowViewProfit 1",
      "RECID" },
    { "SYSUserAccess",
      "CO 10, Branch 10, UserCode 10, ModCode 3, AccessNo I, AccessName 200, Options 1" },
    { "SYSGrpAccess",
      "CO 10, UserGroup 10, ModCode 3, AccessNo I, AvvessName 200, Options 1" },
    { "SYSParameter",
      "CO 10, Branch 10, ModCode 3, UserCode 10, ParamNo I, ParamName 100, ParamValue 500, ParamType 1" },
    { "SYSGrpParam",
      "CO 10, UserGroup 10, ModCode 3, ParamNo I, ParamValue 50" },
    { "SYSUserParam",
      "CO 10, Branch 10, UserCode 10, ModCode 3, ParamNo I, ParamValue 50" },
    { "SYSUserComp",
      "UserCode 10, CO 10, Branch 10, ModCode 3" },
    { "SYSUserBiometrics",
      "UserCode 10, FPDescription 20, FPMask I, FPData sql_variant" },
    { "SYSUserForms",
      "CO 10, Branch 10, UserCode 10, TxTp 6, FormCode 10, FormName 50, PrinterName 200, PrtCopies I, "
      "PrtMsgModCode 3, PrtMsgCode 5" },
    { "SYSUserSMS",
      "CO 10, Branch 10, UserCode 10, TxTp 6, SMS 1, EMail 1, TxtHeader 1024, TxtTrailer 1024" },
    { "SYSForms",
      "FormCode 50, FormName 200, FormType 1, DefaultPrinter 200, ReportName 50, MsgModCode 3, MsgMod 5, "
      "DirectPrint 1" },
    { "SYSDefForms",
      "CO 10, Branch 10, TxTp 6, FormCode 50, FormName 200, PrtCopies I, PrtMsgModCode 3, PrtMsgCode 5, "
      "DirectPrint 1" },
    { "SYSDefAltForms",
      "CO 10, Branch 10, TxTp 6, FormCode 50, FormName 200, PrtCopies I, PrtMsgModCode 3, PrtMsgCode 5, "
      "DirectPrint 1" },
    { "SYSRepImages",
      "CO 10, ImageCode 10, ImageName 100, ImageData image" },
    { "SysRepTemplates",
      "Suite 20, ModCode 6, RepName 60, Template 200, Description 100, SQL01 ntext, SQL02 ntext, "
      "SQL03 ntext, SQL04 ntext, SQL05 ntext, GroupBy01 4000, GroupBy02 4000, GroupBy03 2048, "
      "GroupBy04 2048, GroupBy05 2048, OrderBy01 2048, OrderBy02 2048, OrderBy03 2048, OrderBy04 2048, "
      "OrderBy05 2048, DesignSQL01 ntext, DesignSQL02 ntext, DesignSQL03 ntext, DesignSQL04 ntext, "
      "DesignSQL05 ntext, DesignGroupBy01 2048, DesignGroupBy02 2048, DesignGroupBy03 2048, "
      "DesignGroupBy04 2048, DesignGroupBy05 2048, DesignOrderBy01 2048, DesignOrderBy02 2048, "
      "DesignOrderBy03 2048, DesignOrderBy04 2048, DesignOrderBy05 2048, ReportTemplate image, DTODate 20, "
      "DTOTime 16, DTOUser 20" },
    { "SYSMessage",
      "CO 10, Branch 10, ModCode 3, MsgCode 5, MsgName 50, MsgText ntext" },
    { "SYSSaveGrids",
      "CO 10 not null, UserCode 10 not null, ScreenID 20 not null, GridSettings ntext not null" },
};
}

// Hands out a view of the entries in the order written, from SvrTrig to SYSSaveGrids, valid for
// the whole run because the array is static. As in the stock list, sizes belong to the single
// table and not to the column name: TillNo is 6 in SvrTrig and 5 in SYSDebugLogs, and UserGroup is
// 5 in SYSUser and 10 in SYSUserGroup, so check both sides before copying a value across. Key in
// SYSTillControl is a reserved word in SQL Server, so statements on that table have to write it as
// [Key].
std::span<const TillTable> systemTables() { return kTables; }

}
