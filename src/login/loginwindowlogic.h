#pragma once
// The login window, headless: the list of company databases with the one
// last logged into, the pictures of the settings row, and the OK sequence
// (field checks, the login itself, the default password and its expiry).
// The window TfrmCMN999 is a view over this class.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>

class TLoginWindowLogic
{
public:
    enum class Focus { None, UserCode, Password, Database };

    // What the window does after OK: close, or show the message (as an
    // error; an empty one too, when show is set) and put the cursor where it
    // says.
    struct Outcome
    {
        bool close = false;
        bool show = false;
        QString message;
        Focus focus = Focus::None;
    };

    // "START" when shown, "OK" once logged in, "CANCEL"; read by the caller.
    QString xReturn;
    QString sDBDisplayName;   // the database chosen
    QString sLastLogIn;       // the database last logged into on this workstation

    // The database list and the entry to select (-1 when the list is empty).
    QStringList databases;
    int selectedIndex = -1;
    // Complete picture files from the settings row; empty when none.
    QByteArray backgroundPicture;
    QByteArray logoPicture;

    // Opens the password-change window for gUserCode; true when it ended
    // with the new password stored. Set by the window (or a test).
    std::function<bool()> changePassword;

    // Start state, the database list, the last database and the pictures.
    void FormShow();
    // The database list alone; false when there is none (reported).
    bool LoadSettings();

    Outcome btnOKClick(const QString &xDatabase, const QString &xUserCode, const QString &xUserPswd);
    void btnCancelClick() { xReturn = "CANCEL"; }

    // Enter in the password field presses OK only for a password.
    static bool EnterPressesOK(const QString &xUserPswd) { return !xUserPswd.trimmed().isEmpty(); }

    // True when password expiry applies to the user and the password is due:
    // the last change plus the allowed days lies before today. A last change
    // that is no date counts as due.
    static bool PasswordExpired();

private:
    Outcome checkAndLogIn(const QString &xUserCode, const QString &xUserPswd);
    bool askNewPassword();
    void loadPictures();
};
