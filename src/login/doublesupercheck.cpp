/*
 * Checks two supervisors against SysUser and allows the override only when both pass. FormShow
 * comes first and clears what an earlier attempt left; Proceed then validates supervisor 1 and
 * supervisor 2 from the typed fields and stops at the first failure. Each validation stores the
 * user's code and group, which the rights lookup then uses, and leaves the reason for a failure in
 * statusMessage.
 */
#include "doublesupercheck.h"
#include "reportedquery.h"
#include "superrights.h"
#include "session/commonfunctions.h"
#include "session/datamodules.h"
#include "session/sessionstate.h"

bool TDoubleSuperCheck::FormShow()
{
    xReturn = "START";
    xAuthUser1.clear();
    xAuthUser2.clear();
    gSParam1.clear();
    gSParam2.clear();
    sSuperUser1.clear();
    sSuperPswd1.clear();
    sUserGroup1.clear();
    sSuperUser2.clear();
    sSuperPswd2.clear();
    sUserGroup2.clear();
    statusMessage.clear();
    // Zero is the initial value of xAccessNo, so it means the opener set none. FormShow does not
    // reset it or xModCode, as both are set before the window is shown.
    if (xAccessNo == 0) {
        sfg_ErrorDlg("100412", "No Access ID was passed for Verification", "VST995", "FormShow");
        return false;
    }
    return true;
}

void TDoubleSuperCheck::btnCancelClick() { xReturn = "CANCEL"; }

TDoubleSuperCheck::Outcome TDoubleSuperCheck::btnProceedClick(const Fields &fields)
{
    statusMessage.clear();
    if (!ValidateSuper(1, fields))
        return { false, Focus::Code1 };
    if (!ValidateSuper(2, fields))
        return { false, Focus::Code2 };
    xReturn = "OK";
    // Handed on only after both have passed, and as read from the database rather than as typed.
    xAuthUser1 = sSuperUser1;
    xAuthUser2 = sSuperUser2;
    gSParam1 = xAuthUser1;
    gSParam2 = xAuthUser2;
    return { true, Focus::Code1 };
}

bool TDoubleSuperCheck::ValidateSuper(int n, const Fields &fields)
{
    statusMessage.clear();
    const QString number = QString::number(n);
    // Compared only for supervisor 2, so the first can be validated while the second pair is still
    // blank.
    if (n == 2 && fields.code1.trimmed() == fields.code2.trimmed()) {
        statusMessage = "Both Supervisor Codes cannot be the same";
        return false;
    }
    const QString &code = n == 1 ? fields.code1 : fields.code2;
    const QString &typed = n == 1 ? fields.pswd1 : fields.pswd2;

    ReadQuery &q = TgData::instance().vLoadQuery2;
    // Status is read too: an inactive user cannot authorise.
    if (!openReported(q, { "SELECT UserCode, UserPswd, UserGroup, Status ", " FROM SysUser ",
                           " WHERE UserCode = " + sfg_Quoted(code) },
                      { "100411", "SQL Error on Table: SYSUSER", "KORDA995", "btnOKClick" }))
        return false;
    if (q.eof()) {
        q.close();
        statusMessage = "Supervisor " + number + " Code entered is Invalid";
        return false;
    }
    // Filled before the password is compared, so a value here does not mean that the supervisor
    // passed; xAuthUser1 and xAuthUser2 say that.
    QString &user = n == 1 ? sSuperUser1 : sSuperUser2;
    QString &pswd = n == 1 ? sSuperPswd1 : sSuperPswd2;
    QString &group = n == 1 ? sUserGroup1 : sUserGroup2;
    user = q.text("UserCode");
    pswd = q.text("UserPswd");
    group = q.text("UserGroup");
    const QString status = q.text("Status");
    q.close();

    // A blank password never matches, whatever is stored; otherwise the
    // comparison is exact.
    if (typed.trimmed().isEmpty() || pswd != typed) {
        statusMessage = "Password for Supervisor " + number + " is INVALID";
        return false;
    }
    if (status.trimmed() != "A") {
        statusMessage = "Supervisor " + number + " is INACTIVE";
        return false;
    }
    if (!Allowed_To_OverRide(n)) {
        statusMessage = "Supervisor " + number
            + (n == 1 ? " is NOT ALLOWED to Grant Access here" : " is NOT ALLOWED to Grant Access Here");
        return false;
    }
    return true;
}

// Needs the group and user code that ValidateSuper has just stored for supervisor n. When
// superOption returns false, the right is refused.
bool TDoubleSuperCheck::Allowed_To_OverRide(int n)
{
    const SuperRightReads reads{ "[Options]",
                                 { "100413", "SQL Error on Table: SYSGrpAccess", "KORDA905", "Allowed_To_OverRide" },
                                 { "100414", "SQL Error on Table: SYSUSERACCESS", "KORDA905", "Allowed_To_OverRide" } };
    QString option;
    if (!superOption(reads, n == 1 ? sUserGroup1 : sUserGroup2, n == 1 ? sSuperUser1 : sSuperUser2, xModCode,
                     xAccessNo, &option))
        return false;
    return option == "Y" || option == "V";
}
