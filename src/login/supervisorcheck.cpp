/*
 * Decides whether a typed code and password may grant the access point in xModCode and xAccessNo.
 * btnProceedClick reads the user row, checks it step by step up to the first failure, and asks
 * LoadSuperAccess for the right last. The Outcome tells the window whether to close and which
 * field gets the focus.
 */
#include "supervisorcheck.h"
#include "reportedquery.h"
#include "superrights.h"
#include "session/commonfunctions.h"
#include "session/datamodules.h"
#include "session/sessionstate.h"

void TSupervisorCheck::FormShow()
{
    xReturn = "START";
    gSParam1.clear();
    statusMessage.clear();
}

void TSupervisorCheck::btnCancelClick() { xReturn = "CANCEL"; }

TSupervisorCheck::Outcome TSupervisorCheck::btnProceedClick(const QString &code, const QString &password)
{
    statusMessage.clear();
    ReadQuery &q = TgData::instance().vLoadQuery2;
    if (!openReported(q, { "SELECT * FROM SysUser WITH (NOLOCK) ", " WHERE [UserCode] = " + sfg_Quoted(code) },
                      { "100099", "Error Reading SYSUSER", "KORDA992", "btnProceedClick" }))
        return { false, Focus::Code };
    if (q.eof()) {
        q.close();
        statusMessage = "The Supervisor Code entered is INVALID";
        return { false, Focus::Code };
    }
    // LoadSuperAccess reads through the same vLoadQuery2, so the fields are copied and the query
    // closed before it runs. sSuperGroupCode must be set by then, as it selects the group's row.
    sUserCode = q.text("UserCode");
    sUserPswd = q.text("UserPswd");
    sSupervisor = q.text("Supervisor");
    sSuperGroupCode = q.text("UserGroup");
    const QString status = q.text("Status");
    q.close();

    // A blank password never matches, whatever is stored.
    if (password.trimmed().isEmpty() || sUserPswd.trimmed() != password.trimmed()) {
        statusMessage = "The password entered is INVALID";
        return { false, Focus::Password };
    }
    // An inactive user cannot log in, so cannot authorise either.
    if (status.trimmed() != "A") {
        statusMessage = "The Supervisor Code entered is INACTIVE";
        return { false, Focus::Code };
    }
    if (sSupervisor.trimmed() != "Y") {
        statusMessage = "The code entered is NOT a Supervisor";
        return { false, Focus::Code };
    }
    // False stands for a missing right and for a failed read alike; in both cases xReturn becomes
    // "ERROR" and the Outcome does not close the window, so Proceed can be tried again.
    if (LoadSuperAccess(code)) {
        xReturn = "OK";
        return { true, Focus::Code };
    }
    gErrorLogMsg = "Module [" + xModCode + "] Access No. [" + QString::number(xAccessNo) + "]";
    sfg_ErrorDlg("100414",
                 "The Supervisor User Code DOES NOT have sufficient rights to grant access for this Security Request",
                 "CMN900", "btnProceed");
    xReturn = "ERROR";
    return { false, Focus::Code };
}

bool TSupervisorCheck::LoadSuperAccess(const QString &code)
{
    const SuperRightReads reads{ "*",
                                 { "100102", "SQL Error on Table: SYSGrpAccess", "KORDA900", "LoadSuperAccess" },
                                 { "100102", "SQL Error on Table: SYSUserAccess", "KORDA900", "LoadSuperAccess" } };
    QString option;
    if (!superOption(reads, sSuperGroupCode, code, xModCode, xAccessNo, &option))
        return false;
    // The option is compared as read, without trimming or a change of case: "Y" and "G" grant,
    // while "y", "N" or an empty option refuses.
    return option == "Y" || option == "G";
}
