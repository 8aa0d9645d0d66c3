/*
 * Changes one user's password: FormShow reads the row and keeps its RecID, Validate checks the two
 * typed texts, and Store updates the row with that RecID. btnOKClick runs the last two and sets
 * xReturn to "OK" only when both succeed. xUserCode must be set before FormShow, and FormShow must
 * have returned true before OK is handled, because sUserRecID is 0 until then and Store would look
 * for RecID 0.
 */
#include "passwordchange.h"
#include "login/loginsequence.h"
#include "login/systemcontext.h"
#include "session/commonfunctions.h"
#include "session/datamodules.h"
#include "session/sessionstate.h"

bool TPasswordChange::FormShow()
{
    xReturn = "START";
    // Cleared before the read, so that a failed one leaves no earlier user's name or RecID behind.
    sUserName.clear();
    sUserRecID = 0;
    ReadQuery &query = TgData::instance().vQuery3;
    query.close();
    query.clear();
    query.add("SELECT * FROM SYSUser WITH (NOLOCK) ");
    query.add(" WHERE [UserCode] = " + sfg_Quoted(xUserCode));
    if (!query.open()) {
        const QString error = query.lastError();
        query.close();
        sfg_ErrorDlg("900001", "SQL Error on Table: SYSUSER :-\n" + error, "CMN999A", "GetUser");
        return false;
    }
    if (query.eof()) {
        query.close();
        return false;
    }
    sUserName = query.text("UserName");
    sUserRecID = query.value("RecID").toInt();
    query.close();
    return true;
}

QString TPasswordChange::Validate(const QString &xPswd1, const QString &xPswd2) const
{
    // Outer spaces do not count: "abc " and "abc" match, and Store trims the same way, so the text
    // checked is the text stored. The first check that fails gives the reason.
    const QString p1 = xPswd1.trimmed(), p2 = xPswd2.trimmed();
    if (p1.isEmpty() || p2.isEmpty())
        return "Passwords cannot be Blank";
    if (p1 != p2)
        return "The Two Passwords DONT Match";
    if (p1 == sli_DefaultPassword())
        return "Password cannot be the Default Password";
    // The login compared the typed password trimmed, so that is the current one.
    if (p1 == gUserPswd.trimmed())
        return "New Password cannot be the same as the Current Password";
    return QString();
}

bool TPasswordChange::Store(const QString &xPswd1)
{
    // Read once, so that the row and gPswdDate carry the same date.
    const QString today = sfg_Date(0);
    if (today.isEmpty())
        return false;   // the server date could not be read (reported)
    sfg_AddSQL("UPDATE SYSUSER SET  USERPSWD = " + sfg_Quoted(xPswd1.trimmed()) + ", PSWDDATE = "
                   + sfg_Quoted(today) + " WHERE RecID = " + sfg_Quoted(QString::number(sUserRecID)),
               "NEW");
    // gPswdDate changes only after the write succeeds; a failed one leaves the session's date as
    // it was.
    if (!TgData::instance().slv_ExecSQL(1))
        return false;
    // The session follows the row: the password is no longer due.
    gPswdDate = today;
    return true;
}

bool TPasswordChange::btnOKClick(const QString &xPswd1, const QString &xPswd2)
{
    statusMessage = Validate(xPswd1, xPswd2);
    if (!statusMessage.isEmpty())
        return false;
    if (!Store(xPswd1))
        return false;
    sfg_MessageDlg("New Password Updated", 0);
    xReturn = "OK";
    return true;
}
