#pragma once
// TfrmCMN999: the login window. The company database to log into, the user
// code and the password; OK runs the checks and the login, Cancel gives up.
// It closes only through those two buttons. A view over TLoginWindowLogic.
#include "loginwindowlogic.h"
#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class StatusPanelBar;

class TfrmCMN999 : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmCMN999(QWidget *parent = nullptr);

    TLoginWindowLogic logic;   // xReturn, sDBDisplayName, sLastLogIn
    const QString &xReturn() const { return logic.xReturn; }

    QComboBox *cmbDatabase = nullptr;
    QLineEdit *edUserCode = nullptr;
    QLineEdit *edUserPswd = nullptr;
    QPushButton *btnOK = nullptr;
    QPushButton *btnCancel = nullptr;
    QLabel *imgBackground = nullptr;
    QLabel *ImgLogInLogo = nullptr;
    StatusPanelBar *StatusBar1 = nullptr;

    void btnOKClick();
    void btnCancelClick();

    // The background of an edit field: light yellow while it has the cursor.
    static QColor activeFieldColour() { return QColor(255, 255, 213); }

public slots:
    // Only OK and Cancel close the window.
    void reject() override {}

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void applyPictures();
    bool m_shown = false;
};
