/*
 * Builds the window that run forms share and carries its state through a run. runBegins and
 * runEnds bracket the run, and rowsDone feeds the progress line between them. Cancelling only
 * leaves a request with RunGuard, which the run sees when it asks cancelled. A close during a run
 * is put off: a flag is set and runEnds closes the window. The message text is kept beside the
 * status bar so that it can be opened whole.
 */
#include "runwindow.h"
#include "commitpolicy.h"
#include "runjournal.h"
#include "runguard.h"
#include "session/commonfunctions.h"
#include "session/dialogseam.h"
#include "session/statuspanelbar.h"
#include "session/windowfunctions.h"
#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QPointer>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// Panel numbers follow the order of the addPanel calls in the constructor, where 0 is the form
// code; a panel added before these shifts both.
constexpr int kMessagePanel = 1;
constexpr int kProgressPanel = 2;
}

TRunWindow::TRunWindow(const QString &formCode, const QString &caption, const QString &statusTitle, QWidget *parent)
    : TMDIChildForm(parent)
    , m_formCode(formCode)
{
    setObjectName("frm" + formCode);
    setWindowTitle(caption);

    auto *body = new QWidget;
    auto *outer = new QVBoxLayout(body);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto *middle = new QHBoxLayout;
    middle->setContentsMargins(4, 4, 4, 4);
    outer->addLayout(middle, 1);

    auto *options = new QGroupBox("Options");
    options->setObjectName("dxNavBarGroup1");
    m_options = new QVBoxLayout(options);
    m_options->addStretch(1);
    // Under the options: the whole run one transaction, or not.
    m_allOrNothing = new QCheckBox("All or nothing");
    m_allOrNothing->setObjectName("chkAllOrNothing");
    m_allOrNothing->setToolTip("The whole run is one transaction: the new rows replace the old completely,\n"
                               "or (a failed batch, a refused row, a cancel) nothing changes.");
    // The settings give only the starting state; allOrNothingChosen reads the box itself.
    m_allOrNothing->setChecked(CommitPolicy::fromSettings().allOrNothing);
    m_options->addWidget(m_allOrNothing);
    options->setFixedWidth(150);
    middle->addWidget(options);
    m_work = new QVBoxLayout;
    middle->addLayout(m_work, 1);

    // The run's line: its progress and Cancel.
    auto *runLine = new QHBoxLayout;
    runLine->setContentsMargins(8, 0, 8, 4);
    m_runProgress = new QLabel;
    m_runProgress->setObjectName("lblRunProgress");
    m_runProgress->setTextInteractionFlags(Qt::TextSelectableByMouse);
    runLine->addWidget(m_runProgress, 1);
    m_btnCancel = new QPushButton("Cancel");
    m_btnCancel->setObjectName("btnCancel");
    m_btnCancel->setToolTip("Stops the run between two rows (Esc). The rows written stay;\n"
                            "a run that is all or nothing leaves everything as it was.");
    // Enabled only from runBegins to runEnds.
    m_btnCancel->setEnabled(false);
    runLine->addWidget(m_btnCancel);
    outer->addLayout(runLine);
    connect(m_btnCancel, &QPushButton::clicked, this, &TRunWindow::cancelRun);

    m_statusBar = new StatusPanelBar;
    m_statusBar->setObjectName("StatusBar1");
    m_statusBar->addPanel(80, formCode);
    m_statusBar->addPanel(400, statusTitle);
    m_statusBar->addPanel(200, QString(), StatusPanelBar::Style::Progress);
    // The range is 0 to 100, so setProgress takes a plain percentage.
    m_statusBar->setProgressRange(kProgressPanel, 0, 100);
    // A message longer than its panel is read whole: its tooltip, or a click
    // that opens it in a window (where a path in it can be selected).
    connect(m_statusBar, &StatusPanelBar::clicked, this, [this](int panel) {
        if (panel == kMessagePanel)
            showWholeMessage();
    });
    outer->addWidget(m_statusBar);
    setWidget(body);
}

QToolButton *TRunWindow::addOptionsItem(const QString &name, const QString &text, QStyle::StandardPixmap icon)
{
    auto *b = new QToolButton;
    b->setObjectName(name);
    b->setText(text);
    b->setIcon(style()->standardIcon(icon));
    b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    b->setAutoRaise(true);
    b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_options->insertWidget(m_options->count() - 1, b);   // above the stretch
    return b;
}

// Must be called before fileToLoad or fileChosen, which use the file box without testing that it
// exists.
void TRunWindow::addFileRow(QGridLayout *grid, int row, int boxWidth)
{
    auto *fileLabel = new QLabel("Import CSV File");
    grid->addWidget(fileLabel, row, 0);
    m_edCSVFile = new QLineEdit;
    m_edCSVFile->setObjectName("edCSVFile");
    m_edCSVFile->setMinimumWidth(boxWidth);
    fileLabel->setBuddy(m_edCSVFile);
    m_chooseFile = m_edCSVFile->addAction(style()->standardIcon(QStyle::SP_DirOpenIcon), QLineEdit::TrailingPosition);
    m_chooseFile->setObjectName("edCSVFileButton");
    m_chooseFile->setToolTip("Choose the IQ export file");
    // The box and its button apart, whatever spacing the grid has.
    auto *box = new QHBoxLayout;
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(10);
    box->addWidget(m_edCSVFile, 1);
    m_btnLoadCSV = new QPushButton("Load CSV File");
    m_btnLoadCSV->setObjectName("btnLoadCSV");
    m_btnLoadCSV->setToolTip("Load the chosen file into the window (F5)");
    box->addWidget(m_btnLoadCSV);
    grid->addLayout(box, row, 1, 1, 2);
    connect(m_chooseFile, &QAction::triggered, this, &TRunWindow::edCSVFileClickBtn);
    connect(m_btnLoadCSV, &QPushButton::clicked, this, &TRunWindow::btnLoadCSVClick);
}

// Returns the path as typed, spaces included. An empty result means there is nothing to load now,
// either because a run is going or because the box is blank; only the blank box gets a message.
QString TRunWindow::fileToLoad()
{
    // Tested before the message is reset, so that pressing Load during a run leaves the message on
    // display alone.
    if (RunGuard::busy())
        return QString();
    resetMessage();
    const QString path = m_edCSVFile->text();
    if (path.trimmed().isEmpty()) {
        // Nothing to load yet: what comes first.
        showMessage("Info", "Choose the IQ export file first: the folder button in the file box; then Load CSV "
                            "File (F5)");
        return QString();
    }
    return path;
}

// With thenWhat "import" and a file DEPTMNTS.TXT the message ends "loads DEPTMNTS.TXT; then
// import"; an empty thenWhat leaves the second step out.
void TRunWindow::fileChosen(const QString &path, const QString &thenWhat)
{
    m_edCSVFile->setText(path);
    resetMessage();
    showMessage("Info", "Next: Load CSV File (F5) loads " + QFileInfo(path).fileName()
                    + (thenWhat.isEmpty() ? QString() : "; then " + thenWhat));
}

void TRunWindow::showWholeMessage()
{
    if (m_message.trimmed().isEmpty())
        return;
    // The kind kept by showMessage picks the dialog: an error gets one titled with the form code
    // and caption.
    if (m_messageKind == "Error")
        sfg_RefusalDlg(m_formCode + ' ' + windowTitle(), m_message);
    else
        sfg_MessageDlg(m_message, 0);
}

void TRunWindow::addExit()
{
    QToolButton *dxExit = addOptionsItem("dxExit", "Exit", QStyle::SP_DialogCloseButton);
    connect(dxExit, &QToolButton::clicked, this, &TRunWindow::dxExitClick);
    connect(addKeyAction("acExit", Qt::Key_Escape), &QAction::triggered, this, &TRunWindow::escapePressed);
}

void TRunWindow::dxExitClick() { close(); }

// Esc has two meanings, so one press during a run cancels it and leaves the window open.
void TRunWindow::escapePressed()
{
    if (m_running)
        cancelRun();
    else
        close();
}

// Returns at once: the run is still going until it next asks cancelled. m_running is this window's
// own flag, so a window that is not running cannot cancel a run going elsewhere.
void TRunWindow::cancelRun()
{
    if (m_running)
        RunGuard::requestCancel();
}

QString TRunWindow::runProgressText() const { return m_runProgress->text(); }

void TRunWindow::runBegins()
{
    m_running = true;
    // A fresh RunRate has no valid clock, which is how rowsDone knows that the first report of a
    // new run has come.
    m_rate = RunRate();
    m_runProgress->clear();
    m_btnCancel->setEnabled(true);
}

void TRunWindow::runEnds()
{
    m_running = false;
    m_btnCancel->setEnabled(false);
    // The operator cancelled the run to close the window.
    if (m_closeAfterRun) {
        m_closeAfterRun = false;
        // Closes from the event loop rather than here, so the caller of runEnds can finish its
        // work with the window still open. The flag is cleared first, or the next run would close
        // the window too.
        QTimer::singleShot(0, this, [this] { close(); });
    }
}

void TRunWindow::rowsDone(qint64 done, qint64 total)
{
    // The clock starts at the first report, so time spent before it, on clearing for instance,
    // does not lower the rate. The total of that first call holds for the whole run; later totals
    // are ignored.
    if (!m_rate.started())
        m_rate.start(total);
    m_rate.setDone(done);
    m_runProgress->setText(m_rate.rowsText());
}

// Both tests are needed: the request is held by RunGuard for the whole program, and m_running ties
// it to this window.
bool TRunWindow::cancelled() { return m_running && RunGuard::cancelRequested(); }

bool TRunWindow::allOrNothingChosen() const { return m_allOrNothing->isChecked(); }

// Called for a run in any window, not just this one, since the state comes from RunGuard.
void TRunWindow::runStateChanged(bool busy)
{
    m_allOrNothing->setEnabled(!busy);
    // Windows without a file row have neither.
    if (m_chooseFile)
        m_chooseFile->setEnabled(!busy);
    if (m_btnLoadCSV)
        m_btnLoadCSV->setEnabled(!busy);
}

// The label has no parent yet; the layout it is put in gives it one.
QLabel *TRunWindow::boldLabel(const QString &name, const QString &text)
{
    auto *label = new QLabel(text);
    label->setObjectName(name);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    return label;
}

// The shortcut works only while the focus is in this window or its children, so several open
// windows can each have their own Esc. addAction is what makes it live; being the action's parent
// is not enough.
QAction *TRunWindow::addKeyAction(const QString &name, const QKeySequence &key)
{
    auto *a = new QAction(this);
    a->setObjectName(name);
    a->setShortcut(key);
    a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(a);
    return a;
}

void TRunWindow::watchRuns()
{
    connect(RunGuard::notifier(), &RunGuardNotifier::busyChanged, this, &TRunWindow::runStateChanged);
    // The signal tells only of changes, so a window opened while a run is going needs the present
    // state set by hand.
    runStateChanged(RunGuard::busy());
}

void TRunWindow::showEvent(QShowEvent *event)
{
    TMDIChildForm::showEvent(event);
    if (!m_shown) {
        // Show events come again, after a window was hidden for example, but the opening work is
        // done once. The flag is set before FormShow, so that a show event arriving during it does
        // not start that work again.
        m_shown = true;
        FormShow();
        // A run of this form that was killed says so when its window opens.
        scv_WarnUnfinishedRun(m_formCode);
    }
}

void TRunWindow::setLastSummary(const RunSummary &summary)
{
    m_lastSummary = summary;
    // The first three outcomes leave the message already on display. The default takes all the
    // other failures, including those that ended before any row, for which statusText says
    // "Nothing was imported".
    switch (summary.outcome) {
    case RunSummary::Outcome::Completed:
    case RunSummary::Outcome::Declined:
    case RunSummary::Outcome::NoData:
        break;
    case RunSummary::Outcome::Cancelled:
        resetMessage();
        showMessage("Warn", summary.statusText());
        break;
    default:
        resetMessage();
        showMessage("Error", summary.statusText());
        break;
    }
}

void TRunWindow::closeEvent(QCloseEvent *event)
{
    if (m_running) {
        // The run goes on while the operator answers; a cancelled run ends
        // at its next row, and the window closes then.
        event->ignore();
        // The run is over, its end is being shown: the window closes next.
        if (!RunGuard::busy()) {
            // No question here, as there is nothing left to cancel: m_running stays true until
            // runEnds, which finds the flag and closes the window.
            m_closeAfterRun = true;
            return;
        }
        askToCancelRunAndClose(this, windowTitle(), windowTitle(), "close the window", &m_askingToCancel,
                               &m_closeAfterRun, [this] { return m_running; });
        return;
    }
    TMDIChildForm::closeEvent(event);
}

bool TRunWindow::percentShown() const { return m_statusBar->panel(kProgressPanel).percentShown; }

// The kept text goes along with the panel's, so a click on the emptied panel opens nothing.
void TRunWindow::resetMessage()
{
    m_message.clear();
    m_messageKind.clear();
    sfg_ResetStatusBar(m_statusBar, kMessagePanel);
}

// Every message goes through here to keep the stored text and kind in step with the panel;
// showWholeMessage reads the stored ones.
void TRunWindow::showMessage(const QString &kind, const QString &text)
{
    m_message = text;
    m_messageKind = kind;
    sfg_DisplayBar(kind, text, m_statusBar, kMessagePanel);
}

void TRunWindow::setProgress(int percent) { m_statusBar->setProgressPosition(kProgressPanel, percent); }

void TRunWindow::setPercentShown(bool shown) { m_statusBar->setPercentShown(kProgressPanel, shown); }

void TRunWindow::setRowCounter(const QString &text)
{
    // The counter label is optional; without one the text is dropped.
    if (m_rowCounter)
        m_rowCounter->setText(text);
}

void TRunWindow::processMessages() { sfg_ProcessMessages(); }

// Returns before the question is answered; the work is done in the callback. asking and
// closeAfterRun are kept as pointers until then, so they must live as long as the window, as
// members of it do.
void askToCancelRunAndClose(QWidget *window, const QString &title, const QString &running, const QString &then,
                            bool *asking, bool *closeAfterRun, const std::function<bool()> &stillRunning)
{
    // A second attempt to close while the question is open adds no second question.
    if (*asking)
        return;
    *asking = true;
    const QPointer<QWidget> self(window);
    dialogs().askQuestionLater(title,
                               running + " is running. Cancel the run and " + then + "?\n"
                                   "The run stops between two rows; the rows written stay "
                                   "(all or nothing: nothing is written).",
                               [self, asking, closeAfterRun, stillRunning](bool yes) {
                                   // Comes before any use of the two flags: once the window is
                                   // destroyed, its members are gone and the pointers to them
                                   // dangle.
                                   if (!self)
                                       return;
                                   *asking = false;
                                   // The run goes on untouched; asking is already false, so the
                                   // next attempt to close asks again.
                                   if (!yes)
                                       return;
                                   if (!stillRunning()) {   // it ended while the question was open
                                       // runEnds has already passed without seeing closeAfterRun,
                                       // so setting it now would close the window only after some
                                       // later run. The window is closed directly instead.
                                       QTimer::singleShot(0, self, [self] { self->close(); });
                                       return;
                                   }
                                   *closeAfterRun = true;
                                   // Requested after the flag is set, so that runEnds finds it
                                   // however soon the run stops.
                                   RunGuard::requestCancel();
                               });
}
