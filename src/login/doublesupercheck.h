#pragma once
// The double supervisor override, headless: two different users type their
// codes and passwords and must each hold the right "Y" or "V" for the access
// point. The window TfrmCMN901 is a view over this class.
#include <QString>

class TDoubleSuperCheck
{
public:
    // The four fields as typed.
    struct Fields
    {
        QString code1, pswd1, code2, pswd2;
    };
    enum class Focus { Code1, Code2 };
    struct Outcome
    {
        bool close = false;
        Focus focus = Focus::Code1;
    };

    // Set by the opener.
    QString xModCode;
    int xAccessNo = 0;
    // "START" when shown, "OK" after both supervisors passed, "CANCEL".
    QString xReturn;

    // What was read per supervisor, and the two codes that authorised.
    QString sSuperUser1, sSuperPswd1, sUserGroup1;
    QString sSuperUser2, sSuperPswd2, sUserGroup2;
    QString xAuthUser1, xAuthUser2;

    // The status-bar message (shown as "Error"); empty clears the bar.
    QString statusMessage;

    // Resets everything; false (after the "100412" window) when no access
    // number was given: the window closes at once.
    bool FormShow();
    void btnCancelClick();
    Outcome btnProceedClick(const Fields &fields);

    // Checks supervisor n (1 or 2); the message says why it failed.
    bool ValidateSuper(int n, const Fields &fields);
    // Supervisor n's own right for the access point ("Y" or "V" grants).
    bool Allowed_To_OverRide(int n);
};
