#pragma once
// TfrmCMN999A: "Change System Password". The new password typed twice; OK
// stores it, Cancel (Esc) gives up. Closes at once when the user is not
// found. A view over TPasswordChange.
#include "passwordchange.h"
#include <QDialog>

class QLineEdit;
class QPushButton;
class StatusPanelBar;

class TfrmCMN999A : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmCMN999A(QWidget *parent = nullptr);

    TPasswordChange change;   // xUserCode (set by the opener), xReturn

    QLineEdit *edUser = nullptr;
    QLineEdit *edPswd1 = nullptr;
    QLineEdit *edPswd2 = nullptr;
    QPushButton *btnShowPswd = nullptr;
    QPushButton *btnOK = nullptr;
    QPushButton *btnCancel = nullptr;
    StatusPanelBar *StatusBar1 = nullptr;

    void btnOKClick();
    void btnCancelClick();
    void btnShowPswdClick();

public slots:
    void reject() override { btnCancelClick(); }

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool m_shown = false;
};
