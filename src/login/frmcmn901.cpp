/*
 * Builds the dialog for two supervisors and passes the typed fields to TDoubleSuperCheck, which
 * holds the rules and the result. Showing the window resets the check and closes the window again
 * if no access number was set. Enter leads through the fields and checks each supervisor on the
 * way, while Proceed checks both again before the dialog is accepted.
 */
#include "frmcmn901.h"
#include "overridefields.h"
#include "session/statuspanelbar.h"
#include "session/windowfunctions.h"
#include <QApplication>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace {
// Adding the two fields to the layout of the box makes the box their parent, so they move and show
// with it.
QGroupBox *supervisorGroup(QWidget *parent, const QString &title, QLineEdit *code, QLineEdit *pswd)
{
    auto *box = new QGroupBox(title, parent);
    auto *form = new QFormLayout(box);
    form->addRow(new QLabel("User Code", box), code);
    form->addRow(new QLabel("Password", box), pswd);
    return box;
}

// The main window, when there is one, to centre on.
QWidget *mainWindow()
{
    // A hidden main window is passed over; with none visible the caller falls back to the primary
    // screen.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (qobject_cast<QMainWindow *>(w) && w->isVisible())
            return w;
    return nullptr;
}
}

TfrmCMN901::TfrmCMN901(QWidget *parent)
    : QDialog(parent)
{
    setObjectName("frmCMN901");
    setWindowTitle("Double Supervisor Over-Ride Required");
    setModal(true);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 8, 0, 0);
    edSuper1 = makeOverrideField(this, "edSuper1", false, 10);
    edPswd1 = makeOverrideField(this, "edPswd1", true, 10);
    edSuper2 = makeOverrideField(this, "edSuper2", false, 10);
    edPswd2 = makeOverrideField(this, "edPswd2", true, 10);
    auto *groups = new QVBoxLayout;
    groups->setContentsMargins(12, 0, 12, 0);
    groups->addWidget(supervisorGroup(this, "First Supervisor", edSuper1, edPswd1));
    groups->addWidget(supervisorGroup(this, "Second Supervisor", edSuper2, edPswd2));
    column->addLayout(groups);

    column->addLayout(makeOverrideButtons(this, 12, &btnProceed, &btnCancel));
    StatusBar1 = makeOverrideStatusBar(this, "CMN901");
    column->addWidget(StatusBar1);

    connect(btnProceed, &QPushButton::clicked, this, &TfrmCMN901::btnProceedClick);
    connect(btnCancel, &QPushButton::clicked, this, &TfrmCMN901::btnCancelClick);
    for (QLineEdit *e : { edSuper1, edPswd1, edSuper2, edPswd2 })
        e->installEventFilter(this);
    setFixedSize(380, 290);
}

void TfrmCMN901::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    QRect area;
    if (QWidget *main = mainWindow())
        area = main->frameGeometry();
    else if (QScreen *screen = QGuiApplication::primaryScreen())
        area = screen->availableGeometry();
    // With neither a main window nor a screen the area is invalid and the dialog stays where it
    // is. For a main window of 1000 by 800 at (100, 100) the centre is (599, 499), so this dialog
    // of 380 by 290 goes to (409, 354).
    if (area.isValid())
        move(area.center() - QPoint(width() / 2, height() / 2));

    const bool go = check.FormShow();
    showStatus();
    if (!go) {
        // Closed once the window's own loop runs (closing inside the show
        // would leave the modal loop waiting).
        QMetaObject::invokeMethod(this, &QDialog::reject, Qt::QueuedConnection);
        return;
    }
    edSuper1->setFocus();
}

TDoubleSuperCheck::Fields TfrmCMN901::fields() const
{
    // The order must follow the members of Fields; all four are strings, so a swap would still
    // compile.
    return { edSuper1->text(), edPswd1->text(), edSuper2->text(), edPswd2->text() };
}

void TfrmCMN901::btnProceedClick()
{
    const TDoubleSuperCheck::Outcome outcome = check.btnProceedClick(fields());
    if (outcome.close) {
        accept();
        return;
    }
    showStatus();
    (outcome.focus == TDoubleSuperCheck::Focus::Code2 ? edSuper2 : edSuper1)->setFocus();
}

void TfrmCMN901::btnCancelClick()
{
    check.btnCancelClick();
    reject();
}

void TfrmCMN901::showStatus() { showOverrideStatus(StatusBar1, check.statusMessage); }

void TfrmCMN901::keyPressEvent(QKeyEvent *event)
{
    // Handled here so that xReturn becomes "CANCEL"; the Esc handling of QDialog would only
    // reject.
    if (event->key() == Qt::Key_Escape) {
        btnCancelClick();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool TfrmCMN901::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress || !isEnterKey(static_cast<QKeyEvent *>(event)->key()))
        return QDialog::eventFilter(watched, event);
    // From here on Enter in a field is swallowed even when the focus stays, so it cannot reach a
    // default button of the dialog.
    auto *edit = qobject_cast<QLineEdit *>(watched);
    if (!edit)
        return QDialog::eventFilter(watched, event);
    // A code field moves on only when filled in.
    if (edit == edSuper1 || edit == edSuper2) {
        if (!edit->text().trimmed().isEmpty())
            (edit == edSuper1 ? edPswd1 : edPswd2)->setFocus();
        return true;
    }
    // A password field stays when blank; otherwise it checks that supervisor
    // and moves on only when the check passes.
    if (edit->text().trimmed().isEmpty())
        return true;
    // The filter is installed on four fields and the code fields have returned above, so this is
    // one of the two password fields.
    const int n = edit == edPswd1 ? 1 : 2;
    // The result only steers the focus and the message. Nothing is authorised until Proceed has
    // validated both.
    const bool ok = check.ValidateSuper(n, fields());
    showStatus();
    // The cast gives both branches of the conditional the common type QWidget.
    if (ok)
        (n == 1 ? static_cast<QWidget *>(edSuper2) : btnProceed)->setFocus();
    return true;
}
