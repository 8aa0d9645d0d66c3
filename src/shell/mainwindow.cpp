/*
 * Sets up the main window, runs the start-up steps once after the first show, opens forms as MDI
 * child windows and shuts the program's data down in a fixed order. Menu commands reach
 * ShowMDIChild, which brings an open form forward or makes a new one. Session code reaches back
 * through the host callbacks registered in the constructor. The Exit command, the close button, a
 * failed start-up and the end of a cancelled run all go through close(), so closeEvent is where a
 * close is held back.
 */
#include "mainwindow.h"
#include "login/frmcmn997.h"
#include "run/runguard.h"
#include "run/runwindow.h"
#include "childwindowregistry.h"
#include "mainmdiarea.h"
#include "mainmenu.h"
#include "mainstatustexts.h"
#include "migratewindow.h"
#include "maintoolpanel.h"
#include "session/blockingcall.h"
#include "session/mdichildform.h"
#include "programicon.h"
#include "session/commonfunctions.h"
#include "session/dialogseam.h"
#include "session/datamodules.h"
#include "session/sessionstate.h"
#include "session/statuspanelbar.h"
#include "session/windowfunctions.h"
#include "sysmdi.h"
#include <QApplication>
#include <QCloseEvent>
#include <QMenuBar>
#include <QPointer>
#include <QTimer>
#include <QShortcut>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
constexpr int kCascadeStep = 24;   // pixels down and right from one new child window to the next
TfrmMAIN000 *g_main = nullptr;
// Both hooks are set through static functions, so they can be installed before the window exists.
// An empty hook is skipped.
std::function<void()> g_branchSwitch;
std::function<bool()> g_startUpSteps;
}

TfrmMAIN000 *TfrmMAIN000::instance() { return g_main; }
void TfrmMAIN000::setBranchSwitchHook(std::function<void()> hook) { g_branchSwitch = std::move(hook); }
void TfrmMAIN000::installBranchSwitchWindow()
{
    setBranchSwitchHook([] {
        // The main window is looked up when the hook runs, not when it is installed, so the order
        // of the two does not matter.
        TfrmCMN997 window(TfrmMAIN000::instance());
        window.exec();
    });
}
void TfrmMAIN000::setStartUpSteps(std::function<bool()> steps) { g_startUpSteps = std::move(steps); }

TfrmMAIN000::TfrmMAIN000(QWidget *parent)
    : QMainWindow(parent)
{
    g_main = this;
    setObjectName("frmMAIN000");
    setWindowTitle("Salvern : IQ Conversion");
    // Every window of the program, child windows and dialogs included, carries
    // the program's icon rather than the toolkit's.
    QApplication::setWindowIcon(programIcon());
    // A run cancelled for Exit: the program exits once it has ended.
    connect(RunGuard::notifier(), &RunGuardNotifier::busyChanged, this, [this](bool busy) {
        // Only the end of a run counts, and only if a cancel for Exit has set the flag.
        if (busy || !m_exitAfterRun)
            return;
        m_exitAfterRun = false;
        // Posted rather than called directly, so that the code reporting the end of the run can
        // return before closeEvent closes the databases.
        QTimer::singleShot(0, this, [this] { close(); });
    });

    buildMainMenu(
        menuBar(), [this](const QString &code, const QString &title) { ShowMDIChild(code, title); },
        [this] { close(); });

    auto *central = new QWidget(this);
    auto *layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    m_toolPanel = new TMainToolPanel(central);
    layout->addWidget(m_toolPanel);
    m_mdi = new TMainMdiArea(central);
    layout->addWidget(m_mdi, 1);

    m_statusBar1 = new StatusPanelBar(central);
    m_statusBar1->setObjectName("StatusBar1");
    // The two clock panels take indexes 0 and 1, which is why the texts of mainStatusPanelTexts
    // start at 2. The last one, 6, goes to the panel of width 50.
    m_statusBar1->addClockPanel(80, StatusPanelBar::Style::Date, "yyyy/MM/dd");
    m_statusBar1->addClockPanel(80, StatusPanelBar::Style::Time, "hh:mm:ss");
    m_statusBar1->addPanel(160);
    m_statusBar1->addPanel(130);
    m_statusBar1->addPanel(130);
    m_statusBar1->addPanel(200);
    m_statusBar1->addPanel(50);
    layout->addWidget(m_statusBar1);
    setCentralWidget(central);

    connect(toolButton("btnMainClose"), &QToolButton::clicked, this, &QWidget::close);
    connect(CompanyStatusBar(), &StatusPanelBar::clicked, this, [this](int) { CompanyStatusBarClick(); });
    auto *switchKey = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_F12), this);
    connect(switchKey, &QShortcut::activated, this, &TfrmMAIN000::CompanyStatusBarClick);

    applyButtonSet(MainButtonSet{});
    // Registered once the tool panel and the MDI area exist, since the callbacks use both. They
    // hold this window's pointer, so the destructor has to take them out again.
    smdi_SetHost({ [this](const MainButtonSet &set) { applyButtonSet(set); }, [this] { return mdiArea(); } });

    // Restored: a 1194 x 622 client area in the middle of the screen.
    resize(1194, 622);
    move(sfg_SetFormLeft(this, 0), sfg_SetFormTop(this, 0));
}

TfrmMAIN000::~TfrmMAIN000()
{
    // If another main window has replaced this one, the pointer and the host callbacks belong to
    // it and stay.
    if (g_main == this) {
        g_main = nullptr;
        smdi_SetHost({});
    }
}

QMdiArea *TfrmMAIN000::mdiArea() const { return m_mdi; }
QToolButton *TfrmMAIN000::toolButton(const QString &name) const { return m_toolPanel->button(name); }
StatusPanelBar *TfrmMAIN000::CompanyStatusBar() const { return m_toolPanel->companyStatusBar(); }

void TfrmMAIN000::applyButtonSet(const MainButtonSet &set)
{
    toolButton("btnMainPrint")->setEnabled(set.print);
    toolButton("btnMainGridCustom")->setEnabled(set.gridCustom);
    toolButton("btnMainGridExcel")->setEnabled(set.gridExcel);
    toolButton("btnMainGridGroupBox")->setEnabled(set.gridGroupBox);
    toolButton("btnMainGridColSort")->setEnabled(set.gridColSort);
    toolButton("btnMainGridRestore")->setEnabled(set.gridRestore);
}

void TfrmMAIN000::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // Show events come again when the window is hidden or minimised and brought back; start-up is
    // queued for the first one only.
    if (m_firstShowSeen)
        return;
    m_firstShowSeen = true;
    // Runs once the window is on screen, before it handles user input.
    QMetaObject::invokeMethod(this, &TfrmMAIN000::FormShow, Qt::QueuedConnection);
}

void TfrmMAIN000::FormShow()
{
    if (m_startUpRun)
        return;
    m_startUpRun = true;

    sfg_SetCursor("BUSY");
    smdi_SetMainButtons("NNNNNNNNNN");
    gSuite = "SALVERN";
    gModCode = "SYS";
    sfg_InitGlobalVars();
    // The steps run after the globals are initialised and before the bars are filled, so the bars
    // show what the steps left in the session. A false result closes the window with m_startUpDone
    // still false; the cursor is reset on this path too.
    if (g_startUpSteps && !g_startUpSteps()) {
        sfg_SetCursor("RESET");
        close();
        return;
    }
    FillStatusBars();
    sfg_SetCursor("RESET");
    m_startUpDone = true;
}

void TfrmMAIN000::FillCompanyStatusBar()
{
    const QMap<int, QString> texts = companyStatusPanelTexts();
    for (auto it = texts.begin(); it != texts.end(); ++it)
        CompanyStatusBar()->setPanelText(it.key(), it.value());
}

void TfrmMAIN000::FillStatusBars()
{
    FillCompanyStatusBar();
    const QMap<int, QString> texts = mainStatusPanelTexts();
    for (auto it = texts.begin(); it != texts.end(); ++it)
        m_statusBar1->setPanelText(it.key(), it.value());
}

void TfrmMAIN000::CompanyStatusBarClick()
{
    if (!mainBranchSwitchAllowed())
        return;
    // A run reads the session's company and branch for every row: they do
    // not change under it.
    if (scv_RefuseWhileRunning())
        return;
    if (g_branchSwitch)
        g_branchSwitch();
    // The hook returns no result, so the bar is filled again whether or not the company or branch
    // has changed.
    FillCompanyStatusBar();
}

void TfrmMAIN000::placeChild(QWidget *child, int cascade) const
{
    // Outer widths; the division rounds toward zero. A new window steps down
    // and right of the ones open (kCascadeStep each), back to the top when
    // the step would take it below the area.
    int step = cascade;
    // With an area 600 high and a child 410 high, room is 600 - 410 - 10 = 180 and there are 180 /
    // 24 + 1 = 8 places. Step 7 puts the top at 10 + 168 = 178 and the bottom at 588, still
    // inside; a cascade of 8 starts again at step 0.
    const int room = m_mdi->viewport()->height() - child->frameGeometry().height() - 10;
    if (room > 0)
        step = cascade % std::max(1, room / kCascadeStep + 1);
    else
        step = 0;
    // Centred on the main window's width, not the area's: 1200 and 800 give x = 200, and at step 2
    // the child goes to (248, 58).
    child->move((frameGeometry().width() - child->frameGeometry().width()) / 2 + step * kCascadeStep,
                10 + step * kCascadeStep);
}

// Returns true only when the form was already open and has been brought forward. A newly opened
// form gives false, and so does a code without a factory, so false does not mean failure.
bool TfrmMAIN000::ShowMDIChild(const QString &xFormName, const QString &xTitle)
{
    const ChildWindowFactory factory = xFormName == QLatin1String(kMigrateWindowCode)
        ? ChildWindowFactory([] { return static_cast<TMDIChildForm *>(new TfrmMigrateShop); })
        : childWindowFactory(xFormName);
    if (!factory)
        return false;

    for (QMdiSubWindow *w : m_mdi->subWindowList()) {
        auto *child = qobject_cast<TMDIChildForm *>(w);
        // A child that is closing can still be in the list. It is passed over, so that a new
        // window opens instead of one about to go.
        if (!child || child->isClosing() || child->formCode() != xFormName)
            continue;
        placeChild(child);
        child->show();
        child->raise();
        m_mdi->setActiveSubWindow(child);
        return true;
    }

    // Count and title are set before the factory runs, so they already describe this form while it
    // is being constructed.
    ++gFormCount;
    gSTitle = xTitle;
    TMDIChildForm *child = factory();
    if (!child) {
        gSTitle.clear();
        return false;
    }
    child->setFormCode(xFormName);
    child->setHintText(QString::number(gFormCount));
    // Connected before the child is shown, so that a button request made during show is not lost.
    connect(child, &TMDIChildForm::mainButtonsRequested, this, [](const QString &set) { smdi_SetMainButtons(set); });
    connect(child, &TMDIChildForm::closing, this, [](const QString &hint) { smdi_Delete_FormGrid(hint); });
    int open = 0;   // the windows already open, cascaded over
    // Counted before the new child is added, so it does not count itself. Two visible forms give a
    // cascade of 2, which is 48 pixels down and right if the area has room.
    for (QMdiSubWindow *w : m_mdi->subWindowList()) {
        auto *other = qobject_cast<TMDIChildForm *>(w);
        open += other && !other->isClosing() && !other->isHidden();
    }
    m_mdi->addSubWindow(child);
    // WA_Resized marks a widget that was given a size explicitly; only a form without one is
    // fitted to its contents. This has to come before placeChild, which works from the child's
    // frame size.
    if (!child->testAttribute(Qt::WA_Resized))
        child->adjustSize();
    placeChild(child, open);
    child->show();
    smdi_Add_FormGrid(xFormName);
    return false;
}

void TfrmMAIN000::askToCancelRun()
{
    // The flag is handed to the call below by address; while it is set, a further close request
    // does not ask again.
    if (m_askingToCancel)
        return;
    // The running window's caption, or its form code.
    QString running = RunGuard::owner();
    for (QMdiSubWindow *w : m_mdi->subWindowList())
        if (auto *child = qobject_cast<TMDIChildForm *>(w); child && child->formCode() == running)
            running = child->windowTitle();
    // m_exitAfterRun is the flag that the busyChanged handler in the constructor reads to close
    // the window later. The last argument lets the helper test for itself whether the run is still
    // going.
    askToCancelRunAndClose(this, "Exit", running, "exit", &m_askingToCancel, &m_exitAfterRun,
                           [] { return scv_RunInProgress(); });
}

void TfrmMAIN000::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    // Sent both when the window gains and when it loses activation, so the buttons are reset in
    // either case.
    if (event->type() == QEvent::ActivationChange)
        smdi_SetMainButtons("NNNNNNNNNN");
}

void TfrmMAIN000::closeEvent(QCloseEvent *event)
{
    // Once the shutdown below is complete, a further close passes straight through and does not
    // repeat it.
    if (m_closeState == CloseState::Closed) {
        event->accept();
        return;
    }
    if (m_closeState == CloseState::Closing) {
        // Asked again while the children are closing: the sequence is running.
        event->ignore();
        return;
    }
    // Never close the connections under a login waiting for the
    // text-message gateway, nor under a running conversion or load.
    if (BlockingCall::running()) {
        event->ignore();
        return;
    }
    if (scv_RunInProgress()) {
        // The window stays open whatever the answer; a confirmed cancel closes it after the run
        // has ended.
        event->ignore();
        askToCancelRun();
        return;
    }
    // Set before the children are closed, so that a close request arriving meanwhile is ignored
    // above instead of starting the sequence a second time.
    m_closeState = CloseState::Closing;
    // Forms go first, then the queries, then the connections, so that a form closing down still
    // finds its data open.
    smdi_Close_ALL_MDIForms();
    TgData::instance().Close_Query_SLV();
    TcData::instance().CloseDB_Common();
    TcData::instance().SalvernCommon.close();
    TgData::instance().Salvern.close();
    m_closeState = CloseState::Closed;
    event->accept();
}
