/*
 * Turns a user code, a password and a database record into a connected session described by global
 * variables. sli_LogIn runs the chain: connect, check the user, choose company and branch, then
 * load their data, period, sharing and settings. The order counts, because later steps read
 * globals that earlier ones set. The steps share a few long-lived query objects owned by the data
 * modules, so a row must be used up before the next step takes the same query. A step that returns
 * false to the chain ends the login.
 */
#include "loginsequence.h"
#include "login/lookups.h"
#include "login/reportedquery.h"
#include "login/sysaccess.h"
#include "login/sysparams.h"
#include "login/systemcontext.h"
#include "session/commonfunctions.h"
#include "session/datamodules.h"
#include "session/dialogseam.h"
#include "session/sessionstate.h"
#include "session/settings.h"

namespace {
QString g_defaultPassword;
// Optional steps plugged in from outside through the setters below. Null means that sli_LogIn
// skips the step.
bool (*g_tillSchemaStep)() = nullptr;
bool (*g_birthdayStep)() = nullptr;

const QString kDataModule = QStringLiteral("DataSLV");

QString q(const QString &v) { return sfg_Quoted(v); }

// Prepares a shared query for a new statement. Closing drops the previous rows and clearing drops
// the previous text; without the latter, add() would append to the old statement. The result is
// the same object, so any other reference to it loses its row too.
ReadQuery &fresh(ReadQuery &query)
{
    query.close();
    query.clear();
    return query;
}

// Opens a read; on a database error shows the window and closes the query.
bool openOr(ReadQuery &query, const QString &errorNo, const QString &message, const QString &program,
            const QString &routine, QString *errorText = nullptr)
{
    return openFilledReported(query, { errorNo, message, program, routine }, errorText);
}

// Marks the login as failed and returns false, so that a caller can do both in one expression.
bool fail()
{
    gLoginResult = "1";
    return false;
}

// Runs after success and failure alike, so that none of these shared queries holds a result open
// once the login is over.
void closeLoginQueries()
{
    TcData &c = TcData::instance();
    for (ReadQuery *query : { &c.vcLoadQuery1, &c.vcQuery1, &c.vcQuery2, &c.vcQuery3 })
        query->close();
    TgData &g = TgData::instance();
    for (ReadQuery *query : { &g.vLoadQuery1, &g.vQuery1, &g.vQuery2, &g.vQuery3, &g.vQuery4 })
        query->close();
    TtData::instance().tLoadQuery1.close();
}
}

// A password set by sli_SetDefaultPassword comes first; setting an empty one goes back to the
// workstation setting.
QString sli_DefaultPassword()
{
    if (!g_defaultPassword.isEmpty())
        return g_defaultPassword;
    return sfg_WorkstationSetting("IQConvert", "DefaultPassword", QStringLiteral("QWT859"));
}
void sli_SetDefaultPassword(const QString &password) { g_defaultPassword = password; }
void sli_SetTillSchemaStep(bool (*step)()) { g_tillSchemaStep = step; }
void sli_SetBirthdayStep(bool (*step)()) { g_birthdayStep = step; }

// Finds a database by its display name and copies its settings to the globals, which keep their
// old values when nothing is found. False means either a database error, reported in a window, or
// an unknown name, reported by nothing here. The report path and the category code are filled here
// and not in sli_DBConnect.
bool sli_VerifyDatabase(const QString &xDisplayName)
{
    ReadQuery &query = fresh(TcData::instance().vcLoadQuery1);
    query.add("SELECT * FROM vcSettings WITH (NOLOCK) ");
    query.add(" WHERE [DisplayName] = " + q(xDisplayName));
    if (!openOr(query, "900002", "SQL Error on Table: vcSettings", "CMN999", "VerifyDatabase"))
        return false;
    if (query.eof()) {
        query.close();
        return false;
    }
    gDBDBase = query.text("DBDBase");
    gDBDisplayName = query.text("DisplayName");
    gDBaseRecID = query.value("RecID").toInt();
    gDBConnector = query.text("DBConnector");
    gReportPath = query.text("VReportPath");
    gSvrCatCode = query.text("SvrCatCode");
    query.close();
    return true;
}

// Runs the whole login. It ends with true and result "0", or with false and result "1". The result
// starts as "0" and only fail() changes it here, so every failing path has to go through the last
// line.
bool sli_LogIn(const QString &xUserCode, const QString &xUserPswd, int xDBaseRecID, const QString &, const QString &)
{
    gErrorMsg.clear();
    gLoginResult = "0";
    gTillDBVersion = "14.08.41";
    sli_UserCode = xUserCode;
    sli_UserPswd = xUserPswd;
    sli_DBaseRecID = xDBaseRecID;
    // Defaults of an earlier login must not survive into this one if it stops before they are read
    // again.
    sli_UDefCO.clear();
    sli_UDefBranch.clear();
    sli_DBDefCO.clear();
    sli_DBDefBranch.clear();
    sli_DBDefHQBranch.clear();

    bool ok = sli_DBConnect();
    if (ok && g_tillSchemaStep)
        g_tillSchemaStep();   // reported by the upgrade itself; never stops the login
    // The chain stops at the first false. The order is fixed: the user check needs the connection
    // and the database's default company, and the last step needs the company and branch chosen
    // just before it.
    ok = ok && sli_VerifyUser() && sli_VerifyUserCompany() && sli_SALVERN_LogIn();
    if (ok) {
        // Still under the workstation's key: the login window reads it there next time.
        sfg_WriteSession_INIFile("DBDisplayName", gDBDisplayName);
        // Built from the company and branch as stored in their tables, trimmed. Company "01 ",
        // branch "002" and user "ANN" give "01-002-ANN".
        gSessionKEY = gCO.trimmed() + "-" + gBranch.trimmed() + "-" + gUserCode;
        sfg_RememberExportFolder();
        if (g_birthdayStep)
            g_birthdayStep();
    }
    closeLoginQueries();
    return ok ? true : fail();
}

// Reads the settings row again, this time by record number, and opens the connections with it. The
// later steps depend on this: their queries on TgData need the connection made here.
bool sli_DBConnect()
{
    ReadQuery &query = fresh(TcData::instance().vcLoadQuery1);
    query.add("SELECT * FROM vcSettings WITH (NOLOCK) ");
    query.add(" WHERE [RecID] = " + q(QString::number(sli_DBaseRecID)));
    QString error;
    // The only read here that asks for the error text, to put the database's own words into
    // gErrorMsg besides the window.
    if (!openOr(query, "500004", "SQL Error on Table: vcSettings", "SysLogIn", "sli_GetCompanySettings", &error)) {
        gErrorMsg = "SQL Error read table : vcSettings\n" + error;
        return false;
    }
    if (query.eof()) {
        query.close();
        gErrorMsg = "Database Settings NOT FOUND for : " + gDBDBase;
        return false;
    }
    gDBaseRecID = query.value("RecID").toInt();
    gDBDisplayName = query.text("DisplayName");
    gDBConnector = query.text("DBConnector");
    gDBHost = query.text("DBHost");
    gDBDBase = query.text("DBDBase");
    gDBUser = query.text("DBUser");
    gDBPswd = query.text("DBPswd");
    // Each default goes to a session global and to a working copy. sli_VerifyUser and
    // sli_VerifyUserCompany use the working copies.
    gDBDefCO = sli_DBDefCO = query.text("DefCO");
    gDBDefBranch = sli_DBDefBranch = query.text("DefBranch");
    gDBDefHQBranch = sli_DBDefHQBranch = query.text("DefHQBranch");
    sli_DBDisplayName = gDBDisplayName;
    query.close();

    if (!TgData::instance().ConnectDB_SLV(gDBConnector, gDBHost, gDBPswd, gDBUser, gDBDBase))
        return false;
    if (!TtData::instance().ConnectDB_TIL())
        return false;

    // A trial statement on the new connection: the login goes on if the server can run it. The
    // returned value is not looked at.
    ReadQuery &probe = fresh(TgData::instance().vLoadQuery1);
    probe.add("SELECT FULLTEXTSERVICEPROPERTY(" + q("IsFullTextInstalled") + ") AS Installed");
    if (!openOr(probe, "999999", "SQL Error on Table: FREETEXT :-", kDataModule, "sli_DBConnect"))
        return false;
    probe.close();
    return true;
}

// Checks in turn that the user exists, that the group exists, that the password matches and that
// the user is active. The user's details are copied to the session only after all four. The group
// and its rights are set earlier, so a refused login can leave those changed.
bool sli_VerifyUser()
{
    ReadQuery &user = fresh(TgData::instance().vLoadQuery1);
    user.add("SELECT * FROM SysUser WITH (NOLOCK) ");
    user.add(" WHERE [UserCode] = " + q(sli_UserCode));
    if (!openOr(user, "999999", "SQL Error reading Table: SysUser", kDataModule, "sli_VerifyUser"))
        return false;
    if (user.eof()) {
        user.close();
        gErrorMsg = "The User Code is INVALID";
        return false;
    }
    gUserGroup = user.text("UserGroup");

    // Uses a second query object, because the user's row is still open in vLoadQuery1 and is
    // needed for the checks below. The group is looked up under the default company of the
    // database, not under the user's own.
    ReadQuery &group = fresh(TgData::instance().vQuery1);
    group.add("SELECT * FROM SysUserGroup WITH (NOLOCK) ");
    group.add(" WHERE [CO] = " + q(sli_DBDefCO));
    group.add(" AND [UserGroup] = " + q(gUserGroup));
    if (!openOr(group, "999999", "SQL Error reading Table: SysUserGroup", kDataModule, "sli_VerifyUser")) {
        user.close();
        return false;
    }
    if (group.eof()) {
        group.close();
        user.close();
        gErrorMsg = "User Group : [" + sli_DBDefCO + "] " + gUserGroup + " for User : " + sli_UserCode
            + " WAS NOT FOUND";
        return false;
    }
    // The first three are provisional, since the user's row replaces them further down. The
    // password expiry values come from the group alone.
    gAllowViewCost = group.text("AllowViewCost");
    gAllowViewProfit = group.text("AllowViewProfit");
    gProfitCalcCost = group.text("ProfitCalcCost");
    gAllowPswdExp = group.text("PswdExp");
    gPswdExpDays = sfslv_WholeNumber(group.text("PswdExpDays"), 0);
    group.close();

    // The stored password exactly as stored against the typed one trimmed.
    if (user.text("UserPswd") != sli_UserPswd.trimmed()) {
        user.close();
        gErrorMsg = "Password INVALID";
        dialogs().showSystemMessage("Log-in Process", "Password is INVALID");
        return false;
    }
    // Only "A" counts as active. As this follows the password check, an inactive user with a wrong
    // password is told about the password.
    if (user.text("Status") != "A") {
        user.close();
        dialogs().showSystemMessage("Log-in Process", "The User as marked as INACTIVE");
        return false;
    }

    // Taken from the row and not from the typed text. Where the database ignores case, typing
    // "ann" finds "ANN", and the session then uses "ANN".
    gUserCode = gUserLogInCode = user.text("UserCode");
    gUserName = user.text("UserName");
    gUserPswd = sli_UserPswd;
    sli_UDefCO = user.text("DefCO");
    sli_UDefBranch = user.text("DefBranch");
    gDefWH = user.text("DefWH");
    gDefSalesRep = user.text("DefSalesRep");
    gDefAccount = user.text("DefAccount");
    gDefTillNo = user.text("DefTillNo");
    gUserEMail = user.text("EMail");
    gUserCellNo = user.text("CellNo");
    gUserID = user.value("UserID").toInt();
    gSupervisor = user.text("Supervisor");
    gSuperCardNo = user.text("SuperCardNo");
    gAllowCash = user.text("AllowCash");
    gAllowCheques = user.text("AllowCheques");
    gAllowCreditCards = user.text("AllowCreditCards");
    gAllowVouchers = user.text("AllowVouchers");
    gAllowTransfers = user.text("AllowTransfers");
    gAllowTenderTypes1 = user.text("AllowTenderType1");
    gAllowTenderTypes2 = user.text("AllowTenderType2");
    gAllowTenderTypes3 = user.text("AllowTenderType3");
    gAllowTenderTypes4 = user.text("AllowTenderType4");
    gTenderType1 = user.text("TenderType1");
    gTenderType2 = user.text("TenderType2");
    gTenderType3 = user.text("TenderType3");
    gTenderType4 = user.text("TenderType4");
    gTenderForm1 = user.text("TenderForm1");
    gTenderForm2 = user.text("TenderForm2");
    gTenderForm3 = user.text("TenderForm3");
    gTenderForm4 = user.text("TenderForm4");
    gLimitCash = user.value("LimitCash").toDouble();
    gLimitCreditCards = user.value("LimitCreditCards").toDouble();
    gLimitVouchers = user.value("LimitVouchers").toDouble();
    gLimitTransfers = user.value("LimitTransfers").toDouble();
    gLimitTenderType1 = user.value("LimitTenderType1").toDouble();
    gLimitTenderType2 = user.value("LimitTenderType2").toDouble();
    gLimitTenderType3 = user.value("LimitTenderType3").toDouble();
    gLimitTenderType4 = user.value("LimitTenderType4").toDouble();
    // The user's own values win over those of the group, even when they are blank.
    gAllowViewCost = user.text("AllowViewCost");
    gAllowViewProfit = user.text("AllowViewProfit");
    gProfitCalcCost = user.text("ProfitCalcCost");
    gPswdDate = user.text("PswdDate");
    gUseSession = user.text("UseSession");
    gDefaultPrinter = user.text("DefaultPrinter");
    if (gDefaultPrinter.isEmpty())
        gDefaultPrinter = "Generic / Text Only";
    user.close();

    // Emptied first, so that a user without a cash office till does not inherit the one of the
    // previous login.
    gCOFTillNo.clear();
    gCOFName.clear();
    // A till number made only of spaces counts as missing too.
    if (gDefTillNo.trimmed().isEmpty())
        gDefTillNo = "999";

    // This is the same object as the user query above, so the user's row is gone from here on; any
    // further user field has to be read before this line. The search uses the user's own default
    // company and branch, not those of the session.
    ReadQuery &till = fresh(TgData::instance().vLoadQuery1);
    till.add("SELECT * FROM POSCOFTillMst WITH (NOLOCK) ");
    till.add(" WHERE [CO] = " + q(sli_UDefCO));
    till.add(" AND [Branch] = " + q(sli_UDefBranch));
    till.add(" AND [VisUser] = " + q(gUserCode));
    if (!openOr(till, "999999", "SQL Error on Table: POSCOFTillMst :-", "MAIN000", "Get_CashOffice_Data"))
        return false;
    // Having no till is normal: both values stay empty and the login goes on.
    if (!till.eof()) {
        gCOFTillNo = till.text("COFTillNo");
        gCOFName = till.text("Name");
    }
    till.close();
    return true;
}

// The session starts in the default company and branch of the database, whatever the user's own
// defaults are. It must run before sli_SALVERN_LogIn, whose reads are all keyed by these two.
bool sli_VerifyUserCompany()
{
    gCO = sli_DBDefCO;
    gBranch = sli_DBDefBranch;
    return true;
}

// Company, branch, period and sharing are required, and the first failure ends the login. The
// settings and the program list are not: their errors do not stop it. Settings come after company
// and branch because they may overwrite the company's details with those of the branch.
bool sli_SALVERN_LogIn()
{
    if (!sli_LoadCompany() || !sli_LoadBranch() || !sli_GetPeriod() || !sli_SharedBranches())
        return false;
    sli_LoadSalvernSettings();
    sli_Load_Salvern_Progs();
    return true;
}

// Loads the session's company, and fails when it has no row. The details can be replaced later by
// sli_LoadSalvernSettings, so they are final only after that.
bool sli_LoadCompany()
{
    ReadQuery &query = fresh(TgData::instance().vLoadQuery1);
    query.add("SELECT * FROM SysCompany WITH (NOLOCK) ");
    query.add(" WHERE [CO] = " + q(gCO));
    if (!openOr(query, "999999", "SQL Error on Table: SysCompany:", kDataModule, "sli_LoadCompany"))
        return false;
    if (query.eof()) {
        query.close();
        gErrorMsg = "Company Data NOT FOUND for Company: " + gCO;
        return false;
    }
    // Takes over the code as stored, which the later queries and the session key then use.
    gCO = query.text("CO");
    gCOName = query.text("COName");
    gCOBusAdd1 = query.text("COBusAddress1");
    gCOBusAdd2 = query.text("COBusAddress2");
    gCOBusAdd3 = query.text("COBusAddress3");
    gCOBusAdd4 = query.text("COBusAddress4");
    gCOPostAdd1 = query.text("COPostAddress1");
    gCOPostAdd2 = query.text("COPostAddress2");
    gCOPostAdd3 = query.text("COPostAddress3");
    gCOPostAdd4 = query.text("COPostAddress4");
    gCOPhone = query.text("COPhone");
    gCOFax = query.text("COFax");
    gCOEMail = query.text("COEMail");
    gCORegNo = query.text("CORegNo");
    gCOVatNo = query.text("COVatNo");
    gCOWebSite = query.text("COWebSite");
    gCOBankName = query.text("COBankName");
    gCOBranchName = query.text("COBranchName");
    gCOBranchCode = query.text("COBranchCode");
    gCOAccNo = query.text("COAccNo");
    gCOAccName = query.text("COAccName");
    query.close();
    return true;
}

// Needs gCO as set by sli_LoadCompany, because a branch is found by company and branch code
// together. The details go to globals of their own, apart from those of the company.
bool sli_LoadBranch()
{
    ReadQuery &query = fresh(TgData::instance().vLoadQuery1);
    query.add("SELECT * FROM SysBranch WITH (NOLOCK) ");
    query.add(" WHERE [CO] = " + q(gCO));
    query.add(" AND [Branch] = " + q(gBranch));
    if (!openOr(query, "999999", "SQL Error on Table: SysBranch:", kDataModule, "sli_LoadBranch"))
        return false;
    if (query.eof()) {
        query.close();
        gErrorMsg = "Branch Data NOT FOUND for Branch : [" + gCO + "] - " + gBranch;
        return false;
    }
    gBranch = query.text("Branch");
    gBRName = query.text("BRName");
    gBRBusAdd1 = query.text("BRBusAddress1");
    gBRBusAdd2 = query.text("BRBusAddress2");
    gBRBusAdd3 = query.text("BRBusAddress3");
    gBRBusAdd4 = query.text("BRBusAddress4");
    gBRPostAdd1 = query.text("BRPostAddress1");
    gBRPostAdd2 = query.text("BRPostAddress2");
    gBRPostAdd3 = query.text("BRPostAddress3");
    gBRPostAdd4 = query.text("BRPostAddress4");
    gBRPhone = query.text("BRTel");
    gBREMail = query.text("BREmail");
    gBRFax = query.text("BRFax");
    gBRWebSite = query.text("BRWebSite");
    gBRRegNo = query.text("BRRegNo");
    gBRVATNo = query.text("BRVATNo");
    gBROnline = query.text("Online");
    gBRType = query.text("BranchType");
    gBRTrading = query.text("TradingBranch");
    gBRCategory = query.text("BranchCategory");
    gBRShortName = query.text("ShortName");
    gBRBankName = query.text("BRBankName");
    gBRBranchName = query.text("BRBranchName");
    gBRBranchCode = query.text("BRBranchCode");
    gBRAccNo = query.text("BRAccNo");
    gBRAccName = query.text("BRAccName");
    gBRStatusBarColor = query.text("BRStatusBarColor");
    query.close();
    return true;
}

// Finds the accounting period that contains today's date, and opens it if it is still closed. Both
// ends are included, so a period that ends today still counts. The period globals are set only at
// the very end; a failure leaves them as they were.
bool sli_GetPeriod()
{
    const QString today = sfg_Date(0);
    if (today.isEmpty()) {
        // The server date could not be read (its window was shown).
        gErrorCode = 1;
        gErrorMsg = "Accounting Period NOT Defined for Date : " + today;
        return false;
    }
    ReadQuery &query = fresh(TgData::instance().vQuery1);
    query.add("SELECT * FROM SYSAP WITH (NOLOCK) ");
    query.add(" WHERE [CO] = " + q(gCO));
    query.add(" AND [FromDate] <= " + q(today));
    query.add(" AND [ToDate] >= " + q(today));
    if (!openOr(query, "500009", "SQL Error on Table: SYSAP :-", "SysLogIn", "sli_GetPeriod")) {
        gErrorCode = 1;
        return false;
    }
    if (query.eof()) {
        query.close();
        gErrorMsg = "Accounting Period NOT Defined for Date : " + today;
        return false;
    }
    // Everything needed is copied out and the query closed first, because opening the period below
    // runs further database work.
    const int ap = query.value("AP").toInt();
    const QString from = query.text("FromDate"), to = query.text("ToDate");
    QString active = query.text("APActive");
    const QString open = query.text("APOpen");
    query.close();

    // Open "Y" with active "Y" passes, and open "Y" with active "N" is refused. Any other open
    // flag has the period opened and made active, whatever its active flag was.
    if (open != "Y") {
        if (!sli_Open_AccountingPeriod(ap)) {
            gErrorCode = 1;
            gErrorMsg = "Accounting Period for : " + today + " is NOT OPEN";
            return false;
        }
        // The copy was read before the update, so it is brought into line by hand; otherwise the
        // check below would refuse the period just opened.
        active = "Y";
    }
    if (active != "Y") {
        gErrorCode = 1;
        gErrorMsg = "Accounting Period for : " + today + " is NOT ACTIVE";
        return false;
    }
    gAP = ap;
    gAPFrom = from;
    gAPTo = to;
    return true;
}

// Sets both flags of one period of the session's company. It refuses, with a window, when the
// lookup of the previous period gives 0. The result is that of the update, and sli_GetPeriod turns
// a false into its own message.
bool sli_Open_AccountingPeriod(int xAP)
{
    if (sld_GetPrevAP(xAP, 1) == 0) {
        dialogs().showSystemMessage("Error", "Accounting Periods NOT Defined for : " + QString::number(xAP)
                                                 + " and After");
        return false;
    }
    // Only puts the statement together; slv_ExecSQL runs it. Both flags change in one update,
    // which is why sli_GetPeriod may treat an opened period as active.
    sfg_AddSQL("UPDATE SYSAP SET [Apactive] = " + q("Y") + ",[Apopen] = " + q("Y") + " WHERE CO = " + q(gCO)
                   + " AND AP = " + q(QString::number(xAP)),
               "NEW");
    return TgData::instance().slv_ExecSQL(1);
}

// Works out which branch's data the session uses in each of six areas. Without a sharing row, each
// area uses the session's own branch. A row replaces all six at once: for branch "002" with SHSTK
// "001", gStkBranch becomes "001". The companies stay gCO in either case.
bool sli_SharedBranches()
{
    gStkCO = gCrdCO = gDebCO = gGlgCO = gPurCO = gVIPCO = gCO;
    gStkBranch = gCrdBranch = gDebBranch = gGlgBranch = gPurBranch = gVIPBranch = gBranch;
    ReadQuery &query = fresh(TgData::instance().vLoadQuery1);
    query.add("SELECT * FROM SysBRShare WITH (NOLOCK) ");
    query.add(" WHERE [CO] = " + q(gCO));
    query.add(" AND [Branch] = " + q(gBranch));
    if (!openOr(query, "500007", "SQL Error on Table: SysBRShare", "SysLogIn", "sli_SharedBranches"))
        return false;
    if (!query.eof()) {
        gStkBranch = query.text("SHSTK");
        gCrdBranch = query.text("SHCRD");
        gDebBranch = query.text("SHDEB");
        gGlgBranch = query.text("SHGLG");
        gPurBranch = query.text("SHPUR");
        gVIPBranch = query.text("SHVIP");
    }
    query.close();
    return true;
}

// Fills the session settings from parameters, where later values override earlier ones. Company,
// branch and user must be known by now, since they select the parameters and access rights to
// load. The loading comes first because the lookups below read what it brought in.
void sli_LoadSalvernSettings()
{
    gMainRefresh = false;
    par_LoadParameters(gCO, gBranch);
    acc_LoadAccess(gCO, gBranch, gUserCode);

    // Only a single character is accepted: "3" is used, while "10" or a blank leaves the current
    // number of decimals.
    const QString costDecimals = sfslv_GetParam("CO", 40).trimmed();
    if (!costDecimals.isEmpty() && costDecimals.size() < 2)
        gCostDecimal = sfslv_WholeNumber(costDecimals, gCostDecimal);
    gCCYActive = sfslv_GetParam("CO", 30);
    gCCY = sfslv_GetParam("CO", 32).trimmed();
    gCCYDesc = sfslv_GetParam("CO", 29).trimmed();
    gCCYCode1 = sfslv_GetParam("CO", 80).trimmed();
    gCCYCode2 = sfslv_GetParam("CO", 81).trimmed();
    gCCYCode3 = sfslv_GetParam("CO", 82).trimmed();
    gCCYCode4 = sfslv_GetParam("CO", 83).trimmed();
    gCCYCode5 = sfslv_GetParam("CO", 84).trimmed();
    // Needs gCCY from above. If the currency has a row, its name replaces the description just
    // taken from the parameter.
    sli_LoadCCYDetails();

    // Set afresh on each login, so that the values of another company do not linger. A blank
    // parameter keeps the value given here: no sub-accounts, length 4, sub-account length 0.
    gGLSubAcc = "N";
    gGLAccLen = 4;
    gGLSubAccLen = 0;
    const QString subAcc = sfslv_GetParam("GLG", 28);
    if (!subAcc.trimmed().isEmpty())
        gGLSubAcc = subAcc;
    const QString accLen = sfslv_GetParam("GLG", 29);
    if (!accLen.trimmed().isEmpty())
        gGLAccLen = sfslv_WholeNumber(accLen, gGLAccLen);
    const QString subAccLen = sfslv_GetParam("GLG", 30);
    if (!subAccLen.trimmed().isEmpty())
        gGLSubAccLen = sfslv_WholeNumber(subAccLen, gGLSubAccLen);

    // A bank code in the parameters replaces part of the bank details read from the company's row.
    if (!sfslv_GetParam("CO", 69).trimmed().isEmpty())
        sli_LoadDefaultBank();
    if (!gCCY.trimmed().isEmpty())
        sli_LoadCCYDetails();

    // Presents the branch in place of the company: from here on the company's name, addresses and
    // bank hold the branch's values, blank ones included. It has to stay after the default bank,
    // which would otherwise overwrite the branch's bank details. The company code itself does not
    // change, so lookups by gCO still work.
    if (sfslv_GetParam("BRANCH", 149) == "Y") {
        gCOName = gBRName;
        gCOBusAdd1 = gBRBusAdd1;
        gCOBusAdd2 = gBRBusAdd2;
        gCOBusAdd3 = gBRBusAdd3;
        gCOBusAdd4 = gBRBusAdd4;
        gCOPostAdd1 = gBRPostAdd1;
        gCOPostAdd2 = gBRPostAdd2;
        gCOPostAdd3 = gBRPostAdd3;
        gCOPostAdd4 = gBRPostAdd4;
        gCOPhone = gBRPhone;
        gCOFax = gBRFax;
        gCOEMail = gBREMail;
        gCOWebSite = gBRWebSite;
        gCORegNo = gBRRegNo;
        gCOVatNo = gBRVATNo;
        gCOBankName = gBRBankName;
        gCOBranchName = gBRBranchName;
        gCOBranchCode = gBRBranchCode;
        gCOAccNo = gBRAccNo;
        gCOAccName = gBRAccName;
    }
}

// Replaces the bank name, branch code and account number; the bank's branch name and the account
// name stay as the company's row gave them. An unknown bank code is no error and changes nothing.
bool sli_LoadDefaultBank()
{
    ReadQuery &query = fresh(TgData::instance().vLoadQuery1);
    query.add("SELECT * FROM GLGBankMaster WITH (NOLOCK) ");
    query.add(" WHERE [CO] = " + q(gCO));
    query.add(" AND [BankCode] = " + q(sfslv_GetParam("CO", 69)));
    if (!openOr(query, "999999", "SQL Error on Table: GLGBankMaster :-", kDataModule, "sli_LoadDefaultBank"))
        return false;
    if (!query.eof()) {
        gCOBankName = query.text("BankName");
        gCOBranchCode = query.text("BranchCode");
        gCOAccNo = query.text("BankAccNo");
    }
    query.close();
    return true;
}

// Looks up gCCY, which must be set beforehand. An unknown currency gives false and leaves the
// description from the parameters in place; the caller goes on either way.
bool sli_LoadCCYDetails()
{
    ReadQuery &query = fresh(TgData::instance().vLoadQuery1);
    query.add("SELECT * FROM SysCurrencyMst WITH (NOLOCK) ");
    query.add(" WHERE [CCYCode] = " + q(gCCY));
    if (!openOr(query, "999999", "SQL Error on Table: SysCurrencyMst :-", kDataModule, "sli_LoadCCYDetails"))
        return false;
    if (query.eof()) {
        query.close();
        return false;
    }
    gCCYDesc = query.text("CCYName");
    gCCYSymbol = query.text("CCYSymbol");
    gCCYNumCode = query.value("CCYNumCode").toInt();
    query.close();
    return true;
}

// Reads the program names for the session from the TcData side, not from the company database. The
// list is emptied first, so after an error it is empty and not left over from an earlier login.
// The names kept are the display names, in the order of PgmName, which need not be alphabetical.
bool sli_Load_Salvern_Progs()
{
    gVisProgs.clear();
    ReadQuery &query = fresh(TcData::instance().vcLoadQuery1);
    query.add("SELECT * FROM vcMainMenu WITH (NOLOCK) ");
    query.add("ORDER BY [PgmName] ");
    if (!openOr(query, "500008", "SQL Error on Table: vcMainMenu", "SysLogIn", "sli_LoadVisProgs"))
        return false;
    for (; !query.eof(); query.next())
        gVisProgs.append(query.text("DisplayName"));
    query.close();
    return true;
}
