/*
 * Shows the session's company and branch and, below them, the shared branch for each of six
 * ledgers and modules, all read-only. The constructor lays out empty boxes; the first show fills
 * them from the session globals and one call to sli_LoadSharedBranchNames. If that load fails, the
 * window closes itself with Rejected, while the exit button and Esc close it with Accepted.
 */
#include "frmcmn997a.h"
#include "sharedbranchnames.h"
#include "session/sessionstate.h"
#include "session/statuspanelbar.h"
#include "session/windowfunctions.h"
#include <QFormLayout>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// Makes a box for display only: its text can't be edited and it takes no focus by click or Tab.
// The object name lets the box be found by name in the window.
QLineEdit *valueBox(QWidget *parent, const QString &name)
{
    auto *box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setReadOnly(true);
    box->setFocusPolicy(Qt::NoFocus);
    return box;
}
}

TfrmCMN997A::TfrmCMN997A(QWidget *parent)
    : QDialog(parent)
{
    setObjectName("frmCMN997A");
    setWindowTitle("Shard Branches ");
    setModal(true);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto *body = new QHBoxLayout;

    // The side bar with its one option.
    auto *sideBar = new QFrame(this);
    sideBar->setObjectName("NavBar");
    sideBar->setFrameShape(QFrame::StyledPanel);
    sideBar->setFixedWidth(140);
    auto *sideColumn = new QVBoxLayout(sideBar);
    auto *options = new QLabel("Options", sideBar);
    QFont bold = options->font();
    bold.setBold(true);
    options->setFont(bold);
    sideColumn->addWidget(options);
    btnExit = new QToolButton(sideBar);
    btnExit->setObjectName("btnExit");
    btnExit->setText("Exit");
    btnExit->setAutoRaise(true);
    // As a shortcut of the button, Esc is taken before the dialog sees the key, so it has the same
    // result as a click on Exit.
    btnExit->setShortcut(QKeySequence(Qt::Key_Escape));
    sideColumn->addWidget(btnExit);
    sideColumn->addStretch(1);
    body->addWidget(sideBar);

    auto *right = new QVBoxLayout;
    right->setContentsMargins(12, 12, 12, 12);
    edCompany = valueBox(this, "edCompany");
    edBranch = valueBox(this, "edBranch");
    auto *current = new QFormLayout;
    current->addRow(new QLabel("Company", this), edCompany);
    current->addRow(new QLabel("Branch", this), edBranch);
    right->addLayout(current);

    auto *shared = new QGroupBox("[ Shared Branches ]", this);
    auto *form = new QFormLayout(shared);
    edSHSTK = valueBox(shared, "edSHSTK");
    edSHCRD = valueBox(shared, "edSHCRD");
    edSHDEB = valueBox(shared, "edSHDEB");
    edSHGLG = valueBox(shared, "edSHGLG");
    edSHPUR = valueBox(shared, "edSHPUR");
    edSHVIP = valueBox(shared, "edSHVIP");
    form->addRow(new QLabel("Stock Branch", shared), edSHSTK);
    form->addRow(new QLabel("Creditors Branch", shared), edSHCRD);
    form->addRow(new QLabel("Debtors Branch", shared), edSHDEB);
    form->addRow(new QLabel("General Ledger Branch", shared), edSHGLG);
    form->addRow(new QLabel("Purchasing Branch", shared), edSHPUR);
    form->addRow(new QLabel("Loyalty Cards Branch", shared), edSHVIP);
    right->addWidget(shared);
    // The side bar has a fixed width of 140, so the stretch gives the remaining width to the right
    // column.
    body->addLayout(right, 1);
    column->addLayout(body, 1);

    StatusBar1 = new StatusPanelBar(this);
    StatusBar1->setObjectName("StatusBar1");
    StatusBar1->addPanel(80, "CMN997A");
    StatusBar1->addPanel(100, "Shared Branches");
    column->addWidget(StatusBar1);

    connect(btnExit, &QToolButton::clicked, this, &QDialog::accept);
    setFixedSize(713, 297);
}

void TfrmCMN997A::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // What was loaded stays for the life of this window. TfrmCMN997 creates a new one for each
    // opening, so the names are read again every time it is opened from there.
    if (m_shown)
        return;
    m_shown = true;
    move(sfg_SetFormLeft(this, 0), sfg_SetFormTop(this, 0));
    // Set before the read, as these two lines need only the session globals.
    edCompany->setText(gCO + " - " + gCOName);
    edBranch->setText(gBranch + " - " + gBRName);
    SharedBranchNames names;
    // The six boxes below are filled only after a successful load, so after a failure they stay
    // empty until the window closes.
    if (!sli_LoadSharedBranchNames(&names)) {
        // Closed once the modal loop runs; closing inside the show would leave it waiting.
        QMetaObject::invokeMethod(this, [this] { done(QDialog::Rejected); }, Qt::QueuedConnection);
        return;
    }
    edSHSTK->setText(names.stock);
    edSHCRD->setText(names.creditors);
    edSHDEB->setText(names.debtors);
    edSHGLG->setText(names.ledger);
    edSHPUR->setText(names.purchasing);
    edSHVIP->setText(names.loyalty);
}
