/*
 * Builds the login window with fixed pixel positions and leaves the decisions to the logic object.
 * On the first show the logic prepares its database list and pictures, and the view copies them
 * into the widgets. OK hands the three inputs to the logic and acts on the outcome it gets back:
 * close, show a message, move the focus. One event filter serves both edit fields, for their
 * colour and for the Enter key.
 */
#include "frmcmn999.h"
#include "frmcmn999a.h"
#include "overridefields.h"
#include "session/blockingcall.h"
#include "session/sessionstate.h"
#include "session/statuspanelbar.h"
#include "session/windowfunctions.h"
#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>

namespace {
// The parent owns the label, so callers may drop the returned pointer.
QLabel *caption(const QString &text, QWidget *parent, const QRect &at)
{
    auto *label = new QLabel(text, parent);
    label->setGeometry(at);
    return label;
}
}

// With only the title hint set, the title bar has no close button. Together with the empty
// reject() this keeps Esc and the window frame from ending the login.
TfrmCMN999::TfrmCMN999(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName("frmCMN999");
    setModal(true);
    setFixedSize(512, 264);

    // Created before the other widgets on purpose: siblings stack in creation order, so a
    // background made later would cover the fields.
    imgBackground = new QLabel(this);
    imgBackground->setObjectName("imgBackground");
    imgBackground->setScaledContents(true);
    imgBackground->setGeometry(0, 0, 512, 264);
    ImgLogInLogo = new QLabel(this);
    ImgLogInLogo->setObjectName("ImgLogInLogo");
    ImgLogInLogo->setScaledContents(true);
    ImgLogInLogo->setGeometry(16, 16, 150, 150);

    caption("Select Company", this, QRect(190, 18, 300, 18));
    cmbDatabase = new QComboBox(this);
    cmbDatabase->setObjectName("cmbDatabase");
    cmbDatabase->setMaxVisibleItems(20);
    cmbDatabase->setGeometry(190, 38, 300, 26);
    caption("User Code", this, QRect(190, 74, 150, 18));
    edUserCode = makeOverrideField(this, "edUserCode", false, 10);
    edUserCode->setGeometry(190, 94, 150, 26);
    caption("Password", this, QRect(190, 128, 150, 18));
    edUserPswd = makeOverrideField(this, "edUserPswd", true, 10);
    edUserPswd->setGeometry(190, 148, 150, 26);

    btnOK = new QPushButton("OK", this);
    btnOK->setObjectName("btnOK");
    btnOK->setGeometry(300, 196, 90, 30);
    btnCancel = new QPushButton("&Cancel", this);
    btnCancel->setObjectName("btnCancel");
    btnCancel->setGeometry(400, 196, 90, 30);
    // QDialog makes its push buttons auto-default, so Enter in the company list could press one.
    // With both flags off, Enter in the edit fields works through eventFilter alone.
    for (QPushButton *b : { btnOK, btnCancel }) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }

    StatusBar1 = new StatusPanelBar(this);
    StatusBar1->setObjectName("StatusBar1");
    // The order of the panels matters, because texts are set by position: showEvent writes the
    // title to panel 2 and the version to panel 3, counted from 0.
    StatusBar1->addPanel(70, "CMN999");
    StatusBar1->addPanel(30);
    StatusBar1->setButtonPanel(true);
    StatusBar1->addPanel(290);
    StatusBar1->addPanel(125);
    StatusBar1->setGeometry(0, 264 - StatusBar1->height(), 512, StatusBar1->height());

    connect(btnOK, &QPushButton::clicked, this, &TfrmCMN999::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, &TfrmCMN999::btnCancelClick);
    edUserCode->installEventFilter(this);
    edUserPswd->installEventFilter(this);

    // The logic calls this when the password has to be changed. The user code must be set before
    // exec(), since the window looks the user up when it is first shown. Success is read from
    // xReturn, not from the result of exec().
    logic.changePassword = [this] {
        TfrmCMN999A change(this);
        change.change.xUserCode = gUserCode;
        change.exec();
        return change.change.xReturn == "OK";
    };
}

void TfrmCMN999::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A window gets a show event each time it reappears. Without this flag a later one would
    // refill the list and lose the user's choice.
    if (m_shown)
        return;
    m_shown = true;
    move(sfg_SetFormLeft(this, 0), sfg_SetFormTop(this, 0));
    setWindowTitle(gEXETitle);
    StatusBar1->setPanelText(2, gEXETitle);
    StatusBar1->setPanelText(3, "Version : " + gVersion);

    // Must run before the lines below, which read the list, the index and the pictures from the
    // logic. The index is set after addItems, because filling an empty combo box selects its first
    // entry.
    logic.FormShow();
    cmbDatabase->clear();
    cmbDatabase->addItems(logic.databases);
    cmbDatabase->setCurrentIndex(logic.selectedIndex);
    applyPictures();
    edUserCode->setFocus();
}

void TfrmCMN999::applyPictures()
{
    // One pixmap serves both labels: setPixmap keeps its own copy, so loading the logo does not
    // alter the background. Empty or unreadable picture data leaves a label as it was.
    QPixmap picture;
    if (!logic.backgroundPicture.isEmpty() && picture.loadFromData(logic.backgroundPicture))
        imgBackground->setPixmap(picture);
    if (!logic.logoPicture.isEmpty() && picture.loadFromData(logic.logoPicture))
        ImgLogInLogo->setPixmap(picture);
}

void TfrmCMN999::btnOKClick()
{
    if (BlockingCall::running())
        return;   // the login is waiting for the text-message gateway
    // The last attempt's message is stale once a new one starts: it must not
    // stay beside the password-change window or a slow login.
    sfg_ResetStatusBar(StatusBar1, 1);
    const TLoginWindowLogic::Outcome outcome =
        logic.btnOKClick(cmbDatabase->currentText(), edUserCode->text(), edUserPswd->text());
    if (outcome.close) {
        done(QDialog::Accepted);
        return;
    }
    // Message and focus are independent: an outcome may move the focus without showing anything.
    if (outcome.show)
        sfg_DisplayBar("Error", outcome.message, StatusBar1, 1);
    switch (outcome.focus) {
    case TLoginWindowLogic::Focus::UserCode:
        edUserCode->setFocus();
        break;
    case TLoginWindowLogic::Focus::Password:
        // Typed again from the start: the wrong password is selected.
        edUserPswd->setFocus();
        edUserPswd->selectAll();
        break;
    case TLoginWindowLogic::Focus::Database:
        cmbDatabase->setFocus();
        break;
    case TLoginWindowLogic::Focus::None:
        break;
    }
}

void TfrmCMN999::btnCancelClick()
{
    // During a blocking call btnOKClick may still be waiting further up the stack, so the window
    // has to stay open until it returns.
    if (BlockingCall::running())
        return;
    logic.btnCancelClick();
    done(QDialog::Rejected);
}

bool TfrmCMN999::eventFilter(QObject *watched, QEvent *event)
{
    auto *field = qobject_cast<QLineEdit *>(watched);
    // On leaving, the colour comes from the window's palette, because the field's own palette
    // still holds the yellow. The event is not consumed, so the field also does its normal focus
    // handling.
    if (field && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) {
        QPalette colours = field->palette();
        colours.setColor(QPalette::Base, event->type() == QEvent::FocusIn ? activeFieldColour()
                                                                          : palette().color(QPalette::Base));
        field->setPalette(colours);
    }
    if (event->type() == QEvent::KeyPress && isEnterKey(static_cast<QKeyEvent *>(event)->key())) {
        if (watched == edUserCode) {
            edUserPswd->setFocus();
            return true;
        }
        if (watched == edUserPswd) {
            // The key is consumed even when the logic declines to press OK for this password text,
            // so it goes no further.
            if (TLoginWindowLogic::EnterPressesOK(edUserPswd->text()))
                btnOKClick();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
