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
    };
}

QStringList staging() { return {}; }

}
