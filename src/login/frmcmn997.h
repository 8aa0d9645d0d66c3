#pragma once
// TfrmCMN997: "Change Default Branch". The current company and branch, and
// lists to choose another; Select switches the session (see sli_SwopBranch),
// F2 shows the shared branches, Esc leaves.
#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;
class StatusPanelBar;

class TfrmCMN997 : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmCMN997(QWidget *parent = nullptr);

    QString sCO, sBranch;   // the company and branch chosen

    QLineEdit *edCompany = nullptr;
    QLineEdit *edBranch = nullptr;
    QComboBox *cmbCompany = nullptr;
    QComboBox *cmbBranch = nullptr;
    QPushButton *btnSHBranch = nullptr;
    QPushButton *btnCancel = nullptr;
    QPushButton *btnSelect = nullptr;
    StatusPanelBar *StatusBar1 = nullptr;

    void cmbCompanyChange();
    void btnSelectClick();
    void btnSHBranchClick();
    void btnCancelClick() { done(QDialog::Rejected); }

    // Fills the branch list with the trading branches of a company.
    void LoadBranchCombo(const QString &xCO);

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    bool m_shown = false;
};

// Makes the main window's branch switch (company bar click, Alt+F12) open
// this window modally.
