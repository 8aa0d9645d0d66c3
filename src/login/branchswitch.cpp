/*
 * Moves the session to another company and branch by setting the two default globals and running
 * the login steps again, then checks the entry right for the current module. The steps change the
 * session itself, so a snapshot is taken first and put back after a failure or refusal. A separate
 * query supplies the trading branches to choose from.
 */
#include "branchswitch.h"
#include "login/branchsnapshot.h"
#include "login/loginsequence.h"
#include "login/sysaccess.h"
#include "session/commonfunctions.h"
#include "session/datamodules.h"
#include "session/sessionstate.h"

BranchSwitchResult sli_SwopBranch(const QString &xCO, const QString &xBranch)
{
    // Both sides are trimmed, so padding alone, such as "01 " against "01", does not start a
    // reload.
    if (xCO.trimmed() == gCO.trimmed() && xBranch.trimmed() == gBranch.trimmed())
        return BranchSwitchResult::Unchanged;

    const BranchSnapshot before = BranchSnapshot::take();
    gErrorMsg.clear();
    sli_DBDefCO = xCO;
    sli_DBDefBranch = xBranch;
    sli_VerifyUserCompany();
    if (!sli_SALVERN_LogIn()) {
        // Copied first, so the dialog does not depend on what the restore does to gErrorMsg.
        const QString reason = gErrorMsg;
        before.restore();
        sfg_ErrorDlg("900002", reason, "CMN997", "SwopBranch");
        return BranchSwitchResult::Failed;
    }
    // Each of these reports its own failure; a failure puts the session back.
    bool loaded = sli_SharedBranches();
    if (loaded) {
        sli_LoadSalvernSettings();
        loaded = sli_Load_Salvern_Progs();
    }
    if (!loaded) {
        before.restore();
        return BranchSwitchResult::Failed;
    }
    if (!sfslv_CheckUserAccess(gModCode, 1, "Y")) {
        before.restore();
        // Set after the restore, so the text is still there when the caller shows it.
        gErrorMsg = "Access Denied";
        return BranchSwitchResult::Refused;
    }
    return BranchSwitchResult::Switched;
}

bool sli_LoadBranchEntries(const QString &xCO, QStringList *entries)
{
    entries->clear();
    ReadQuery &query = TgData::instance().vQuery2;
    query.close();
    query.clear();
    query.add("SELECT [Branch], [ShortName] ");
    query.add(" FROM SYSBranch WITH (NOLOCK) ");
    query.add(" WHERE [CO] = " + sfg_Quoted(xCO));
    query.add(" AND [TradingBranch] = " + sfg_Quoted("Y"));
    query.add(" ORDER BY [Branch] ");
    if (!query.open()) {
        const QString error = query.lastError();
        query.close();
        sfg_ErrorDlg("999999", "SQL Error on Table: SYSBranch :-\n" + error, "CMN997", "LoadBranchCombo");
        return false;
    }
    for (; !query.eof(); query.next()) {
        // A missing short name makes the whole entry empty.
        if (query.value("ShortName").isNull() || query.value("Branch").isNull())
            entries->append(QString());
        else
            entries->append(query.text("Branch") + " - " + query.text("ShortName"));
    }
    query.close();
    return true;
}
