/*
 * Lets the user pick a company and one of its trading branches and asks sli_SwopBranch to move the
 * session there. The first show fills both lists and selects the pair the session is on; choosing
 * another company reloads the branch list. Select closes the window when the switch succeeds or
 * nothing changed, and otherwise leaves it open for another choice.
 */
#include "frmcmn997.h"
#include "branchswitch.h"
#include "frmcmn997a.h"
#include "login/lookups.h"
#include "session/commonfunctions.h"
#include "session/sessionstate.h"
#include "session/statuspanelbar.h"
#include "session/windowfunctions.h"
#include <QComboBox>
#include <QFont>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfrmCMN997::TfrmCMN997(QWidget *parent)
    : QDialog(parent)
{
    setObjectName("frmCMN997");
    setWindowTitle("Change Default Branch");
    setModal(true);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 10, 0, 0);
    auto *body = new QVBoxLayout;
    body->setContentsMargins(16, 0, 16, 0);
    auto *heading = new QLabel("Switch to another Company/Branch", this);
    QFont big = heading->font();
    big.setBold(true);
    big.setPointSize(big.pointSize() + 3);
    heading->setFont(big);
    body->addWidget(heading);

    auto *current = new QGroupBox("[ Current Company / Branch ]", this);
    auto *currentForm = new QFormLayout(current);
    edCompany = new QLineEdit(current);
    edBranch = new QLineEdit(current);
    edCompany->setObjectName("edCompany");
    edBranch->setObjectName("edBranch");
    // These two only display the current pair; without focus they stay out of the tab order, which
    // then runs through the lists and buttons.
    for (QLineEdit *e : { edCompany, edBranch }) {
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::NoFocus);
    }
    currentForm->addRow(new QLabel("Company", current), edCompany);
    currentForm->addRow(new QLabel("Branch", current), edBranch);
    body->addWidget(current);

    cmbCompany = new QComboBox(this);
    cmbCompany->setObjectName("cmbCompany");
    cmbBranch = new QComboBox(this);
    cmbBranch->setObjectName("cmbBranch");
    for (QComboBox *c : { cmbCompany, cmbBranch })
        c->setMaxVisibleItems(15);
    auto *choice = new QFormLayout;
    choice->addRow(new QLabel("Select Company", this), cmbCompany);
    choice->addRow(new QLabel("Select Branch", this), cmbBranch);
    body->addLayout(choice);
    body->addStretch(1);
    column->addLayout(body, 1);

    auto *buttons = new QHBoxLayout;
    buttons->setContentsMargins(16, 8, 16, 8);
    btnSHBranch = new QPushButton("View Shares Branches", this);
    btnSHBranch->setObjectName("btnSHBranch");
    btnCancel = new QPushButton("Cancel", this);
    btnCancel->setObjectName("btnCancel");
    btnSelect = new QPushButton("Select Branch", this);
    btnSelect->setObjectName("btnSelect");
    buttons->addWidget(btnSHBranch);
    buttons->addStretch(1);
    // An auto-default button would take Enter itself while focused. With this off the key passes
    // on to keyPressEvent, which treats it as Select.
    for (QPushButton *b : { btnSHBranch, btnCancel, btnSelect }) {
        b->setAutoDefault(false);
        b->setMinimumWidth(110);
    }
    buttons->addWidget(btnCancel);
    buttons->addWidget(btnSelect);
    column->addLayout(buttons);

    StatusBar1 = new StatusPanelBar(this);
    StatusBar1->setObjectName("StatusBar1");
    StatusBar1->addPanel(80, "CMN997");
    StatusBar1->addPanel(100, "Switch Between Company / Branch");
    column->addWidget(StatusBar1);

    // The activated signal is sent only for a choice made by the user, so setting the index in
    // showEvent does not reload the branches.
    connect(cmbCompany, &QComboBox::activated, this, &TfrmCMN997::cmbCompanyChange);
    connect(btnSelect, &QPushButton::clicked, this, &TfrmCMN997::btnSelectClick);
    connect(btnSHBranch, &QPushButton::clicked, this, &TfrmCMN997::btnSHBranchClick);
    connect(btnCancel, &QPushButton::clicked, this, &TfrmCMN997::btnCancelClick);
    setFixedSize(702, 332);
}

void TfrmCMN997::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A later show of the same window keeps its position, lists and choice.
    if (m_shown)
        return;
    m_shown = true;
    // Centred on the main window.
    if (QWidget *main = parentWidget() ? parentWidget()->window() : nullptr) {
        // Frame sizes are used so that the title bar and borders count. With a main window 1000
        // wide at left 100 and a dialog frame 702 wide, the left edge is 100 + 298 / 2 = 249.
        const QRect outer = main->frameGeometry();
        move(outer.left() + (outer.width() - frameGeometry().width()) / 2,
             outer.top() + (outer.height() - frameGeometry().height()) / 2);
    } else {
        move(sfg_SetFormLeft(this, 0), sfg_SetFormTop(this, 0));
    }
    edCompany->setText(gCO + " - " + gCOName);
    edBranch->setText(gBranch + " - " + gBRName);
    sCO = gCO;
    sBranch = gBranch;
    sld_LoadCombo("SYSCOMPANY", cmbCompany, "N", "", "", "");
    // Each list must be filled before its entry is looked up. The branches are loaded by a direct
    // call, as setting the company index does not run cmbCompanyChange.
    cmbCompany->setCurrentIndex(sfg_FindComboIndex(sCO, cmbCompany, true));
    LoadBranchCombo(sCO);
    cmbBranch->setCurrentIndex(sfg_FindComboIndex(sBranch, cmbBranch, true));
    cmbCompany->setFocus();
}

void TfrmCMN997::LoadBranchCombo(const QString &xCO)
{
    cmbBranch->setEnabled(true);
    // Emptied first, so a branch of the previous company cannot be paired with the new one. After
    // a read error, which has already been reported, entries is empty and the list stays empty.
    cmbBranch->clear();
    QStringList entries;
    sli_LoadBranchEntries(xCO, &entries);
    cmbBranch->addItems(entries);
}

void TfrmCMN997::cmbCompanyChange()
{
    sCO = sfg_StripCode(cmbCompany->currentText(), "-", "Y");
    LoadBranchCombo(sCO);
}

void TfrmCMN997::btnSelectClick()
{
    // Both values are read from the lists again, because no handler updates sBranch when the user
    // picks another branch.
    sCO = sfg_StripCode(cmbCompany->currentText(), "-", "Y");
    sBranch = sfg_StripCode(cmbBranch->currentText(), "-", "Y");
    switch (sli_SwopBranch(sCO, sBranch)) {
    case BranchSwitchResult::Unchanged:
    case BranchSwitchResult::Switched:
        done(QDialog::Accepted);
        break;
    // The session is back on its old pair, and gErrorMsg holds the reason set after that restore.
    case BranchSwitchResult::Refused:
        sfg_DisplayBar("Error", gErrorMsg, StatusBar1, 1);
        break;
    // The message has already been shown during the switch, so the window just stays open.
    case BranchSwitchResult::Failed:
        break;
    }
}

// The shared branches window takes its company and branch from the session, not from what is
// selected in the lists here.
void TfrmCMN997::btnSHBranchClick()
{
    TfrmCMN997A shared(this);
    shared.exec();
}

void TfrmCMN997::keyPressEvent(QKeyEvent *event)
{
    // Enter on the numeric keypad arrives with KeypadModifier, so that is accepted as well as no
    // modifier. Combinations such as Alt+F2 go on to QDialog.
    if (event->modifiers() == Qt::NoModifier || event->modifiers() == Qt::KeypadModifier) {
        switch (event->key()) {
        case Qt::Key_F2:
            btnSHBranchClick();
            return;
        case Qt::Key_Escape:
            btnCancelClick();
            return;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            btnSelectClick();
            return;
        default:
            break;
        }
    }
    QDialog::keyPressEvent(event);
}
