#pragma once
// TfrmCMN997A: the shared branches of the session's company and branch,
// read-only. Closes at once when there are none.
#include <QDialog>

class QLineEdit;
class QToolButton;
class StatusPanelBar;

class TfrmCMN997A : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmCMN997A(QWidget *parent = nullptr);

    QLineEdit *edCompany = nullptr;
    QLineEdit *edBranch = nullptr;
    QLineEdit *edSHSTK = nullptr;
    QLineEdit *edSHCRD = nullptr;
    QLineEdit *edSHDEB = nullptr;
    QLineEdit *edSHGLG = nullptr;
    QLineEdit *edSHPUR = nullptr;
    QLineEdit *edSHVIP = nullptr;
    QToolButton *btnExit = nullptr;
    StatusPanelBar *StatusBar1 = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    bool m_shown = false;
};
