/*
 * Builds the dialog for a single supervisor and passes its actions to the check object, which
 * decides the outcome. The opener sets the inputs of the check before showing the window. Proceed
 * hands over the typed text, and the outcome either accepts the dialog or shows the message and
 * puts the focus on the field to correct.
 */
#include "frmcmn900.h"
#include "overridefields.h"
#include "session/statuspanelbar.h"
#include "session/windowfunctions.h"
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfrmCMN900::TfrmCMN900(QWidget *parent)
    : QDialog(parent)
{
    setObjectName("frmCMN900");
    setWindowTitle("Supervisor Over-Ride Code Required");
    setModal(true);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 12, 0, 0);
    auto *form = new QFormLayout;
    form->setContentsMargins(16, 0, 16, 0);
    edSuperCode = makeOverrideField(this, "edSuperCode", false, 0);
    edSuperPswd = makeOverrideField(this, "edSuperPswd", true, 0);
    form->addRow(new QLabel("Supervisor Code", this), edSuperCode);
    form->addRow(new QLabel("Password", this), edSuperPswd);
    column->addLayout(form);

    // The helper hands both buttons back through these pointers, so the connects below must come
    // after it.
    column->addLayout(makeOverrideButtons(this, 16, &btnProceed, &btnCancel));
    StatusBar1 = makeOverrideStatusBar(this, "CMN900");
    column->addWidget(StatusBar1);

    connect(btnProceed, &QPushButton::clicked, this, &TfrmCMN900::btnProceedClick);
    connect(btnCancel, &QPushButton::clicked, this, &TfrmCMN900::btnCancelClick);
    edSuperCode->installEventFilter(this);
    edSuperPswd->installEventFilter(this);
    setFixedSize(360, 170);
}

void TfrmCMN900::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    move(sfg_SetFormLeft(this, 0), sfg_SetFormTop(this, 0));
    check.FormShow();
    showStatus();
    edSuperCode->setFocus();
}

void TfrmCMN900::btnProceedClick()
{
    const TSupervisorCheck::Outcome outcome = check.btnProceedClick(edSuperCode->text(), edSuperPswd->text());
    if (outcome.close) {
        accept();
        return;
    }
    showStatus();
    (outcome.focus == TSupervisorCheck::Focus::Password ? edSuperPswd : edSuperCode)->setFocus();
}

void TfrmCMN900::btnCancelClick()
{
    check.btnCancelClick();
    reject();
}

void TfrmCMN900::showStatus() { showOverrideStatus(StatusBar1, check.statusMessage); }

void TfrmCMN900::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F10 && event->modifiers() == Qt::NoModifier) {
        btnProceedClick();
        return;
    }
    // Esc is caught here because QDialog's own handling would reject the dialog without calling
    // check.btnCancelClick first.
    if (event->key() == Qt::Key_Escape) {
        btnCancelClick();
        return;
    }
    QDialog::keyPressEvent(event);
}

// Returning true swallows the key, so Enter does not go on to the dialog, where it could press a
// default button. Enter in the password field therefore only moves to Proceed; a further key press
// is needed to submit.
bool TfrmCMN900::eventFilter(QObject *watched, QEvent *event)
{
    // Enter moves on to the next field.
    if (event->type() == QEvent::KeyPress && isEnterKey(static_cast<QKeyEvent *>(event)->key())) {
        if (watched == edSuperCode) {
            edSuperPswd->setFocus();
            return true;
        }
        if (watched == edSuperPswd) {
            btnProceed->setFocus();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
