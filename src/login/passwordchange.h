#pragma once
// The password change, headless: the user row is read when the window opens,
// the two typed passwords are checked and the new one is stored with today's
// date. The window TfrmCMN999A is a view over this class.
#include <QString>

class TPasswordChange
{
public:
    // Set by the opener.
    QString xUserCode;
    // "START" when shown, "OK" once the new password is stored, "CANCEL".
    QString xReturn;
    // The user row read on show.
    QString sUserName;
    int sUserRecID = 0;

    // Reads the user; false when the window must close at once (no such
    // user, or a database error, which is shown).
    bool FormShow();
    // "code - name" for the user field.
    QString userText() const { return xUserCode + " - " + sUserName; }

    // Empty when the two passwords may be stored; the reason otherwise.
    QString Validate(const QString &xPswd1, const QString &xPswd2) const;
    // Writes the new password and today's date into the user row.
    bool Store(const QString &xPswd1);

    // OK: validates, stores and confirms. True when the window closes;
    // otherwise statusMessage holds the reason (empty after a failed write,
    // which its own window reported).
    bool btnOKClick(const QString &xPswd1, const QString &xPswd2);
    void btnCancelClick() { xReturn = "CANCEL"; }

    QString statusMessage;
};
