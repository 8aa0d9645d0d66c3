/*
 * Shows a window where a new password is typed twice, and leaves checking and storing it to the
 * change object. On the first show that object prepares itself; if it refuses, the window closes
 * again through the event queue. OK sends both texts and closes only when they are accepted. The
 * opener sets the user code beforehand and reads xReturn afterwards.
 */
#include "frmcmn999a.h"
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

TfrmCMN999A::TfrmCMN999A(QWidget *parent)
    : QDialog(parent)
{
    setObjectName("frmCMN999A");
    setWindowTitle("Change System Password");
    setModal(true);

    auto *column = new QVBoxLayout(this);
    // No side or bottom margin here, so that the status bar reaches the window edges. The other
    // rows bring their own margin of 16.
    column->setContentsMargins(0, 10, 0, 0);
    auto *note = new QLabel("You password must be changed.\nPlease enter and Confirm your New Password", this);
    note->setObjectName("memNote");
    note->setAlignment(Qt::AlignCenter);
    note->setFrameShape(QFrame::StyledPanel);
    note->setContentsMargins(0, 6, 0, 6);
    auto *noteRow = new QHBoxLayout;
    noteRow->setContentsMargins(16, 0, 16, 0);
    noteRow->addWidget(note);
    column->addLayout(noteRow);

    edUser = new QLineEdit(this);
    edUser->setObjectName("edUser");
    edUser->setReadOnly(true);
    // The user is for display only; without focus, Tab skips it and goes straight to the
    // passwords.
    edUser->setFocusPolicy(Qt::NoFocus);
    edPswd1 = makeOverrideField(this, "edPswd1", true, 10);
    edPswd2 = makeOverrideField(this, "edPswd2", true, 10);
    btnShowPswd = new QPushButton("Show", this);
    btnShowPswd->setObjectName("btnShowPswd");
    btnShowPswd->setCheckable(true);
    // Without focus the button leaves the cursor in the password field while the text is shown or
    // hidden.
    btnShowPswd->setFocusPolicy(Qt::NoFocus);
    auto *form = new QFormLayout;
    form->setContentsMargins(16, 8, 16, 0);
    form->addRow(new QLabel("User", this), edUser);
    auto *firstRow = new QHBoxLayout;
    firstRow->addWidget(edPswd1);
    firstRow->addWidget(btnShowPswd);
    firstRow->addStretch(1);
    form->addRow(new QLabel("New Password", this), firstRow);
    auto *secondRow = new QHBoxLayout;
    secondRow->addWidget(edPswd2);
    secondRow->addStretch(1);
    form->addRow(new QLabel("Confirm Password", this), secondRow);
    column->addLayout(form);
    column->addStretch(1);

    auto *buttons = new QHBoxLayout;
    buttons->setContentsMargins(16, 8, 16, 8);
    buttons->addStretch(1);
    btnOK = new QPushButton("OK", this);
    btnOK->setObjectName("btnOK");
    btnCancel = new QPushButton("&Cancel", this);
    btnCancel->setObjectName("btnCancel");
    for (QPushButton *b : { btnOK, btnCancel }) {
        // Keeps the dialog from pressing a button on Enter; eventFilter decides what Enter does in
        // each password field.
        b->setAutoDefault(false);
        b->setMinimumWidth(90);
        buttons->addWidget(b);
    }
    column->addLayout(buttons);

    StatusBar1 = new StatusPanelBar(this);
    StatusBar1->setObjectName("StatusBar1");
    StatusBar1->addPanel(70, "CMN999A");
    StatusBar1->addPanel(310, "SALVERN : Change System Password");
    column->addWidget(StatusBar1);

    connect(btnOK, &QPushButton::clicked, this, &TfrmCMN999A::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, &TfrmCMN999A::btnCancelClick);
    connect(btnShowPswd, &QPushButton::clicked, this, &TfrmCMN999A::btnShowPswdClick);
    edPswd1->installEventFilter(this);
    edPswd2->installEventFilter(this);
    setFixedSize(460, 249);
}

void TfrmCMN999A::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Preparation and placing happen once, even if the window is hidden and shown again.
    if (m_shown)
        return;
    m_shown = true;
    move(sfg_SetFormLeft(this, 0), sfg_SetFormTop(this, 0));
    if (!change.FormShow()) {
        // Closed once the modal loop runs; closing inside the show would leave it waiting.
        QMetaObject::invokeMethod(this, [this] { done(QDialog::Rejected); }, Qt::QueuedConnection);
        return;
    }
    // Read only after FormShow has succeeded, as that call prepares the user's data.
    edUser->setText(change.userText());
    edPswd1->setFocus();
}

void TfrmCMN999A::btnOKClick()
{
    // Clears the message of the last attempt, so that it is not taken for the result of this one.
    sfg_ResetStatusBar(StatusBar1, 1);
    if (change.btnOKClick(edPswd1->text(), edPswd2->text())) {
        done(QDialog::Accepted);
        return;
    }
    // A refusal without a message leaves the window open and the focus where it is.
    if (!change.statusMessage.isEmpty()) {
        sfg_DisplayBar("Error", change.statusMessage, StatusBar1, 1);
        edPswd1->setFocus();
    }
}

// Also reached by Esc and the window's close button, through reject(). It must end with done() and
// not reject(), which would call this method again without end.
void TfrmCMN999A::btnCancelClick()
{
    change.btnCancelClick();
    done(QDialog::Rejected);
}

// The new mode is worked out from the first field and given to both, so the two cannot drift
// apart. If the first is hidden, both become readable, and the next click hides both.
void TfrmCMN999A::btnShowPswdClick()
{
    const QLineEdit::EchoMode mode =
        edPswd1->echoMode() == QLineEdit::Password ? QLineEdit::Normal : QLineEdit::Password;
    edPswd1->setEchoMode(mode);
    edPswd2->setEchoMode(mode);
    // The click has already toggled the checkable button; setting it from the mode keeps its
    // pressed look tied to what the fields show.
    btnShowPswd->setChecked(mode == QLineEdit::Normal);
}

bool TfrmCMN999A::eventFilter(QObject *watched, QEvent *event)
{
    // Enter moves from the first password to the second, and there acts as OK. Returning true
    // stops the key from reaching the field or the dialog as well.
    if (event->type() == QEvent::KeyPress && isEnterKey(static_cast<QKeyEvent *>(event)->key())) {
        if (watched == edPswd1) {
            edPswd2->setFocus();
            return true;
        }
        if (watched == edPswd2) {
            btnOKClick();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
