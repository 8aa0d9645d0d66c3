#pragma once
// The single supervisor override, headless: a supervisor types a code and a
// password and must hold the right "Y" or "G" for the access point. The
// window TfrmCMN900 is a view over this class.
#include <QString>

class TSupervisorCheck
{
public:
    enum class Focus { Code, Password };

    // What the window does after Proceed.
    struct Outcome
    {
        bool close = false;
        Focus focus = Focus::Code;
    };

    // Set by the opener.
    QString xModCode;
    int xAccessNo = 0;
    // "START" when shown, "OK" after a granted override, "CANCEL" when
    // cancelled, "ERROR" after a supervisor without sufficient rights.
    QString xReturn;

    // The supervisor row last read.
    QString sUserCode, sUserPswd, sSupervisor, sSuperGroupCode;

    // The status-bar message (shown as "Error"); empty clears the bar.
    QString statusMessage;

    void FormShow();
    void btnCancelClick();
    Outcome btnProceedClick(const QString &code, const QString &password);

    // The supervisor's own right for the access point ("Y" or "G" grants).
    bool LoadSuperAccess(const QString &code);
};
