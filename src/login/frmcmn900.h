#pragma once
// TfrmCMN900: "Supervisor Over-Ride Code Required". A supervisor's code and
// password; Proceed (F10) asks TSupervisorCheck, Cancel (Esc) refuses. The
// window stays open after every failed attempt.
#include "supervisorcheck.h"
#include <QDialog>

class QLineEdit;
class QPushButton;
class StatusPanelBar;

class TfrmCMN900 : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmCMN900(QWidget *parent = nullptr);

    TSupervisorCheck check;   // xModCode, xAccessNo, xReturn

    QLineEdit *edSuperCode = nullptr;
    QLineEdit *edSuperPswd = nullptr;
    QPushButton *btnProceed = nullptr;
    QPushButton *btnCancel = nullptr;
    StatusPanelBar *StatusBar1 = nullptr;

    void btnProceedClick();
    void btnCancelClick();

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showStatus();
};
