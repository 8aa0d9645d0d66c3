/*
 * Takes a file conversion from choosing the export file to importing its records. The widgets are
 * built from the description; a load reads the file into the grid model and remembers its path,
 * and Process later hands the model's table, the member and the chosen clearing to a run core. The
 * window itself is the display of the run and the progress receiver of the load. While a run or
 * load goes, the controls that could start or alter one are switched off, and the chooser and
 * Process also return at once.
 */
#include "conversionwindow.h"
#include "exportgridmodel.h"
#include "gridrows.h"
#include "run/runcore.h"
#include "run/runguard.h"
#include "session/batchtarget.h"
#include "session/commonfunctions.h"
#include "session/statuspanelbar.h"
#include "session/windowfunctions.h"
#include <QAction>
#include <QCheckBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// While a file loads, window messages run at most this often (milliseconds).
constexpr int kLoadMessagesEvery = 40;
}

TConversionWindow::TConversionWindow(const ConversionForm &form, std::unique_ptr<RunMember> member, QWidget *parent)
    : TRunWindow(form.formCode, form.caption, form.statusTitle, parent)
    , m_form(form)
    , m_member(std::move(member))
    , m_model(new ExportGridModel(this))
{
    buildControls();
    // Must follow buildControls(): runStateChanged() uses the Process button and both actions
    // without a null check.
    watchRuns();
    resize(960, 480);
}

TConversionWindow::~TConversionWindow() = default;

void TConversionWindow::buildControls()
{
    m_dxProcess = addOptionsItem("dxProcess", m_form.processCaption, QStyle::SP_MediaPlay);
    addExit();

    auto *top = new QGridLayout;
    top->setHorizontalSpacing(12);
    workArea()->addLayout(top);
    addFileRow(top, 0, 420);
    top->addWidget(boldLabel("cxLabel1", m_form.tableLabel), 1, 0);
    if (m_form.delimiterNote) {
        auto *cxLabel2 = new QLabel("Please Note: CSV Delimiter must be a pipe {|}  ");
        cxLabel2->setObjectName("cxLabel2");
        // Without a row counter the note spans columns 1 and 2; with one it keeps to column 1,
        // because the counter takes column 2 of the same row.
        top->addWidget(cxLabel2, 1, 1, 1, m_form.rowCounter ? 1 : 2);
    }
    if (m_form.rowCounter) {
        // On a row of its own, under the load button, so that a long count
        // never runs into the clearing captions.
        auto *lblCnt = new QLabel("Importing : 0");
        lblCnt->setObjectName("lblCnt");
        lblCnt->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // Room for seven digits on both sides plus 8 pixels, so the layout does not shift as the
        // count grows.
        lblCnt->setMinimumWidth(lblCnt->fontMetrics().horizontalAdvance("Importing : 8888888/8888888") + 8);
        top->addWidget(lblCnt, 1, 2);
        setRowCounterLabel(lblCnt);
    }

    auto *clearing = new QHBoxLayout;
    // Just one set of clearing controls is made. The pointers of the other set stay null, and both
    // runStateChanged() and chosenClearing() rely on that to tell which controls exist.
    if (m_form.controls == ConversionForm::Controls::Options) {
        m_rbDelete = new QRadioButton(m_form.deleteCaption);
        m_rbDelete->setObjectName("rbDelete");
        m_rbTruncate = new QRadioButton(m_form.truncateCaption);
        m_rbTruncate->setObjectName("rbTruncate");
        m_rbDelete->setChecked(m_form.defaultClearing() == ClearOption::Delete);
        m_rbTruncate->setChecked(m_form.defaultClearing() == ClearOption::Truncate);
        clearing->addWidget(m_rbDelete);
        clearing->addWidget(m_rbTruncate);
    } else {
        m_chkTruncate = new QCheckBox(m_form.truncateCaption);
        m_chkTruncate->setObjectName("chkTruncate");
        m_chkTruncate->setChecked(m_form.defaultClearing() == ClearOption::Truncate);
        clearing->addWidget(m_chkTruncate);
    }
    clearing->addStretch(1);
    top->addLayout(clearing, 2, 0, 1, 3);
    top->setColumnStretch(1, 1);

    m_grdImport = new QTableView;
    m_grdImport->setObjectName("grdImport");
    m_grdImport->setModel(m_model);
    // Field numbers above, record numbers beside: the file has no header line.
    m_grdImport->verticalHeader()->setDefaultAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Fixed row heights: the view never measures a row, however many there are.
    m_grdImport->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_grdImport->verticalHeader()->setDefaultSectionSize(m_grdImport->fontMetrics().height() + 6);
    m_grdImport->horizontalHeader()->setDefaultSectionSize(110);
    m_grdImport->setWordWrap(false);
    m_grdImport->setEditTriggers(QAbstractItemView::NoEditTriggers);
    workArea()->addWidget(m_grdImport, 1);

    // Actions and their keys.
    m_acImportCSV = addKeyAction("acImportCSV", Qt::Key_F5);
    m_acProcess = addKeyAction("acProcess", Qt::Key_F10);
    connect(m_dxProcess, &QToolButton::clicked, this, &TConversionWindow::dxProcessClick);
    // F5 is Load CSV File in every window; the chooser is the file box's button.
    connect(m_acImportCSV, &QAction::triggered, this, &TConversionWindow::btnLoadCSVClick);
    connect(m_acProcess, &QAction::triggered, this, &TConversionWindow::dxProcessClick);
}

void TConversionWindow::runStateChanged(bool busy)
{
    // Nothing that starts a run, or changes how it clears, while one goes.
    TRunWindow::runStateChanged(busy);
    const bool on = !busy;
    m_dxProcess->setEnabled(on);
    m_acImportCSV->setEnabled(on);
    m_acProcess->setEnabled(on);
    // The casts give the list one element type, since radio buttons and a check box would not
    // deduce to a common one. Controls this window does not have are null and are skipped.
    for (QWidget *w : { static_cast<QWidget *>(m_rbDelete), static_cast<QWidget *>(m_rbTruncate),
                        static_cast<QWidget *>(m_chkTruncate) })
        if (w)
            w->setEnabled(on);
}

void TConversionWindow::FormShow()
{
    edCSVFile()->setFocus();
    m_member->windowShown();
}

void TConversionWindow::edCSVFileClickBtn()
{
    if (RunGuard::busy())
        return;
    const QString file = sfg_ChooseImportFile(m_form.dialogTitle);
    // An empty name leaves the file box and its hint as they were. With the default caption the
    // hint reads "Process (F10) converts it".
    if (!file.isEmpty())
        fileChosen(file, m_form.processCaption + " (F10) converts it");
}

void TConversionWindow::btnLoadCSVClick()
{
    const QString path = fileToLoad();
    if (path.isEmpty())
        return;

    // Declared outside the braces because the outcome is judged after them. Leaving the braces
    // ends the running state first and then the guard, in reverse order of construction, so
    // neither is still held while a message or a refusal dialog is shown.
    ExportReadResult result;
    {
        RunGuard guard(m_form.formCode);
        Running running(*this);
        setProgress(0);
        setPercentShown(true);
        // An invalid timer makes the first progress call of this load run the window messages at
        // once, whatever an earlier load left in it.
        m_sinceMessages.invalidate();
        result = m_model->loadFile(path, this);
        setProgress(0);
        setPercentShown(false);
    }
    // A loaded file becomes the input name of later runs and then shares the row count message
    // with a file of zero bytes. A cancelled load says nothing, and any other status shows the
    // reader's own message under the form code and the export's title.
    switch (result.status) {
    case ExportReadResult::Status::Loaded:
        m_loadedFile = path;
        [[fallthrough]];
    case ExportReadResult::Status::ZeroBytes:
        showMessage("Info", scv_LoadedRowsText(m_model->table(), *m_member));
        break;
    case ExportReadResult::Status::Cancelled:
        break;
    default:
        sfg_RefusalDlg(m_form.formCode + ' ' + m_form.layout.title, result.message);
        break;
    }
}

// The null tests let one method serve both sets of controls. An unticked truncation box gives
// None, as does a window where neither option button is chosen.
ClearOption TConversionWindow::chosenClearing() const
{
    if (m_rbTruncate && m_rbTruncate->isChecked())
        return ClearOption::Truncate;
    if (m_rbDelete && m_rbDelete->isChecked())
        return ClearOption::Delete;
    if (m_chkTruncate && m_chkTruncate->isChecked())
        return ClearOption::Truncate;
    return ClearOption::None;
}

void TConversionWindow::dxProcessClick()
{
    // Running events can bring a second click or key press while a run is going, so this leaves
    // before anything is built.
    if (RunGuard::busy())
        return;
    // The rows, the target and the run live on the stack and refer to the model and member of this
    // window; process() has returned before they are destroyed.
    GridRows rows(m_model->table());
    BatchTarget company(BatchTarget::Database::Company);
    RunCore run(*m_member, rows, company, *this, RunContext::fromSession());
    run.setInputName(m_loadedFile);
    run.setAllOrNothing(allOrNothingChosen());
    Running running(*this);
    // The summary has to be stored first, because lastOutcome() and lastSummary() are read just
    // below to judge this same run.
    setLastSummary(run.process(chosenClearing()));
    // Nothing loaded: what to do first.
    if (lastOutcome() == RunSummary::Outcome::NoData && m_model->recordCount() == 0) {
        // Replaces the message on the panel with one that names the export file and the key that
        // loads it.
        resetMessage();
        showMessage("Error", lastSummary().stopReason + ": load " + m_form.layout.file + " first (Load CSV File, F5)");
    }
}

void TConversionWindow::loadProgress(qint64 done, qint64 total)
{
    // The product is taken in 64 bits before dividing, so large files do not overflow, and a total
    // of zero shows 0 instead of dividing by it. For example, 5 of 8 gives 500 / 8, shown as 62.
    setProgress(total > 0 ? int(done * 100 / total) : 0);
    // After the first piece, then every few hundredths of a second.
    if (!m_sinceMessages.isValid() || m_sinceMessages.elapsed() >= kLoadMessagesEvery) {
        sfg_ProcessMessages();
        // Restarted after the messages have run, so the time they take does not count towards the
        // 40 milliseconds.
        m_sinceMessages.start();
    }
}

