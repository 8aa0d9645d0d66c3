#pragma once
// TfrmCMN901: "Double Supervisor Over-Ride Required". Two different users
// give their codes and passwords; Proceed asks TDoubleSuperCheck, Cancel (Esc)
// refuses.
#include "doublesupercheck.h"
#include <QDialog>

class QLineEdit;
class QPushButton;
class StatusPanelBar;

class TfrmCMN901 : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmCMN901(QWidget *parent = nullptr);

    TDoubleSuperCheck check;   // xModCode, xAccessNo, xReturn, xAuthUser1/2

    QLineEdit *edSuper1 = nullptr;
    QLineEdit *edPswd1 = nullptr;
    QLineEdit *edSuper2 = nullptr;
    QLineEdit *edPswd2 = nullptr;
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
    TDoubleSuperCheck::Fields fields() const;
    void showStatus();
    void closeWithoutAccessNo();
};
