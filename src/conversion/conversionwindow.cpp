#include "conversionwindow.h"
#include "exportgridmodel.h"
#include "gridrows.h"
#include "run/runcore.h"
#include "run/runguard.h"
#include "run/runjournal.h"
#include "session/batchtarget.h"
#include "session/commonfunctions.h"
#include "session/dialogseam.h"
#include "session/sessionstate.h"
#include "session/settings.h"
#include "session/statuspanelbar.h"
#include "session/windowfunctions.h"
#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionProgressBar>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
constexpr int kMessagePanel = 1;
constexpr int kProgressPanel = 2;
// While a file loads, window messages run at most this often (milliseconds).
constexpr int kLoadMessagesEvery = 40;

// Clears a flag when it goes out of scope.
struct Holding
{
    bool &flag;
    explicit Holding(bool &f) : flag(f) { flag = true; }
    ~Holding() { flag = false; }
};
}

QString scv_ImportingCounter(qint64 row, qint64 total)
{
    return "Importing : " + QString::number(row) + "/" + QString::number(total);
}

TConversionWindow::TConversionWindow(const ConversionForm &form, std::unique_ptr<RunMember> member, QWidget *parent)
    : TMDIChildForm(parent)
    , m_form(form)
    , m_member(std::move(member))
    , m_model(new ExportGridModel(this))
{
    setObjectName("frm" + form.formCode);
    setWindowTitle(form.caption);
    buildControls();
    connect(RunGuard::notifier(), &RunGuardNotifier::busyChanged, this, &TConversionWindow::runStateChanged);
    runStateChanged(RunGuard::busy());
    resize(960, 480);
}

TConversionWindow::~TConversionWindow() = default;

void TConversionWindow::buildControls()
{
    auto *body = new QWidget;
    auto *outer = new QVBoxLayout(body);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto *middle = new QHBoxLayout;
    middle->setContentsMargins(4, 4, 4, 4);
    outer->addLayout(middle, 1);

    // The navigation group "Options".
    auto *options = new QGroupBox("Options");
    options->setObjectName("dxNavBarGroup1");
    auto *optionsLayout = new QVBoxLayout(options);
    const auto navItem = [&](const QString &name, const QString &text, QStyle::StandardPixmap icon) {
        auto *b = new QToolButton;
        b->setObjectName(name);
        b->setText(text);
        b->setIcon(style()->standardIcon(icon));
        b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        b->setAutoRaise(true);
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        optionsLayout->addWidget(b);
        return b;
    };
    m_dxProcess = navItem("dxProcess", m_form.processCaption, QStyle::SP_MediaPlay);
    m_dxExit = navItem("dxExit", "Exit", QStyle::SP_DialogCloseButton);
    optionsLayout->addStretch(1);
    options->setFixedWidth(150);
    middle->addWidget(options);

    auto *work = new QVBoxLayout;
    middle->addLayout(work, 1);

    auto *top = new QGridLayout;
    top->setHorizontalSpacing(12);
    work->addLayout(top);
    auto *fileLabel = new QLabel("Import CSV File");
    top->addWidget(fileLabel, 0, 0);
    m_edCSVFile = new QLineEdit;
    m_edCSVFile->setObjectName("edCSVFile");
    m_edCSVFile->setMinimumWidth(420);
    fileLabel->setBuddy(m_edCSVFile);
    m_chooseFile = m_edCSVFile->addAction(style()->standardIcon(QStyle::SP_DirOpenIcon), QLineEdit::TrailingPosition);
    m_chooseFile->setObjectName("edCSVFileButton");
    top->addWidget(m_edCSVFile, 0, 1);
    m_btnLoadCSV = new QPushButton("Load CSV File");
    m_btnLoadCSV->setObjectName("btnLoadCSV");
    top->addWidget(m_btnLoadCSV, 0, 2);

    auto *cxLabel1 = new QLabel(m_form.tableLabel);
    cxLabel1->setObjectName("cxLabel1");
    QFont bold = cxLabel1->font();
    bold.setBold(true);
    cxLabel1->setFont(bold);
    top->addWidget(cxLabel1, 1, 0);
    if (m_form.delimiterNote) {
        auto *cxLabel2 = new QLabel("Please Note: CSV Delimiter must be a pipe {|}  ");
        cxLabel2->setObjectName("cxLabel2");
        top->addWidget(cxLabel2, 1, 1, 1, m_form.rowCounter ? 1 : 2);
    }
    if (m_form.rowCounter) {
        // On a row of its own, under the load button, so that a long count
        // never runs into the clearing captions.
        m_lblCnt = new QLabel("Importing : 0");
        m_lblCnt->setObjectName("lblCnt");
        m_lblCnt->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        m_lblCnt->setMinimumWidth(m_lblCnt->fontMetrics().horizontalAdvance("Importing : 8888888/8888888") + 8);
        top->addWidget(m_lblCnt, 1, 2);
    }

    auto *clearing = new QHBoxLayout;
    if (m_form.clearing == ConversionForm::Clearing::Options) {
        m_rbDelete = new QRadioButton(m_form.deleteCaption);
        m_rbDelete->setObjectName("rbDelete");
        m_rbTruncate = new QRadioButton(m_form.truncateCaption);
        m_rbTruncate->setObjectName("rbTruncate");
        m_rbDelete->setChecked(true);
        clearing->addWidget(m_rbDelete);
        clearing->addWidget(m_rbTruncate);
    } else {
        m_chkTruncate = new QCheckBox(m_form.truncateCaption);
        m_chkTruncate->setObjectName("chkTruncate");
        clearing->addWidget(m_chkTruncate);
    }
    clearing->addStretch(1);
    top->addLayout(clearing, 2, 0, 1, 3);
    top->setColumnStretch(1, 1);

    m_grdImport = new QTableView;
    m_grdImport->setObjectName("grdImport");
    m_grdImport->setModel(m_model);
    m_grdImport->horizontalHeader()->hide();
    m_grdImport->verticalHeader()->hide();
    // Fixed row heights: the view never measures a row, however many there are.
    m_grdImport->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_grdImport->verticalHeader()->setDefaultSectionSize(m_grdImport->fontMetrics().height() + 6);
    m_grdImport->horizontalHeader()->setDefaultSectionSize(64);
    m_grdImport->setWordWrap(false);
    m_grdImport->setEditTriggers(QAbstractItemView::NoEditTriggers);
    work->addWidget(m_grdImport, 1);

    m_statusBar = new StatusPanelBar;
    m_statusBar->setObjectName("StatusBar1");
    m_statusBar->addPanel(80, m_form.formCode);
    m_statusBar->addPanel(400, m_form.statusTitle);
    m_statusBar->addPanel(200, QString(), StatusPanelBar::Style::OwnerDraw);
    m_statusBar->setProgressRange(kProgressPanel, 0, 100);
    m_statusBar->setDrawHandler(
        [this](StatusPanelBar *bar, int panel, QPainter &p, const QRect &r) { drawPanel(bar, panel, p, r); });
    outer->addWidget(m_statusBar);

    setWidget(body);

    // Actions and their keys.
    const auto action = [&](const QString &name, const QKeySequence &key) {
        auto *a = new QAction(this);
        a->setObjectName(name);
        a->setShortcut(key);
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        addAction(a);
        return a;
    };
    m_acImportCSV = action("acImportCSV", Qt::Key_F5);
    m_acProcess = action("acProcess", Qt::Key_F10);
    m_acExit = action("acExit", Qt::Key_Escape);

    connect(m_chooseFile, &QAction::triggered, this, &TConversionWindow::edCSVFileClickBtn);
    connect(m_btnLoadCSV, &QPushButton::clicked, this, &TConversionWindow::btnLoadCSVClick);
    connect(m_dxProcess, &QToolButton::clicked, this, &TConversionWindow::dxProcessClick);
    connect(m_dxExit, &QToolButton::clicked, this, &TConversionWindow::dxExitClick);
    connect(m_acImportCSV, &QAction::triggered, this, [this] {
        if (m_form.f5ChoosesFile)
            edCSVFileClickBtn();
        else
            btnLoadCSVClick();
    });
    connect(m_acProcess, &QAction::triggered, this, &TConversionWindow::dxProcessClick);
    connect(m_acExit, &QAction::triggered, this, &TConversionWindow::dxExitClick);
}

void TConversionWindow::drawPanel(StatusPanelBar *bar, int panel, QPainter &p, const QRect &r)
{
    if (panel != kProgressPanel) {
        sfg_StatusBarDisplay(bar, panel, p, r);
        return;
    }
    const StatusPanelBar::Panel &info = bar->panel(panel);
    QStyleOptionProgressBar opt;
    opt.initFrom(bar);
    opt.rect = r.adjusted(2, 1, -2, -1);
    opt.minimum = info.progressMin;
    opt.maximum = info.progressMax;
    opt.progress = std::clamp(info.progressPosition, info.progressMin, info.progressMax);
    opt.textVisible = m_percentShown;
    opt.text = QString::number(opt.progress) + "%";
    opt.textAlignment = Qt::AlignCenter;
    opt.state |= QStyle::State_Horizontal;
    bar->style()->drawControl(QStyle::CE_ProgressBar, &opt, &p, bar);
}

void TConversionWindow::runStateChanged(bool busy)
{
    // Nothing that starts a run, or changes how it clears, while one goes.
    const bool on = !busy;
    m_chooseFile->setEnabled(on);
    m_btnLoadCSV->setEnabled(on);
    m_dxProcess->setEnabled(on);
    m_acImportCSV->setEnabled(on);
    m_acProcess->setEnabled(on);
    for (QWidget *w : { static_cast<QWidget *>(m_rbDelete), static_cast<QWidget *>(m_rbTruncate),
                        static_cast<QWidget *>(m_chkTruncate) })
        if (w)
            w->setEnabled(on);
}

void TConversionWindow::showEvent(QShowEvent *event)
{
    TMDIChildForm::showEvent(event);
    if (!m_shown) {
        m_shown = true;
        FormShow();
    }
}

void TConversionWindow::FormShow()
{
    m_edCSVFile->setFocus();
    m_member->windowShown();
    scv_WarnUnfinishedRun(m_form.formCode);
}

void TConversionWindow::closeEvent(QCloseEvent *event)
{
    if (m_running) {
        event->ignore();
        sfg_MessageDlg(scv_RunInProgressMessage(), 0);
        return;
    }
    TMDIChildForm::closeEvent(event);
}

void TConversionWindow::dxExitClick() { close(); }

void TConversionWindow::edCSVFileClickBtn()
{
    if (RunGuard::busy())
        return;
    const QString remembered = sfg_ReadSession_INIFile("IQCFolder");
    const QString folder = remembered.trimmed().isEmpty() ? gEXEPath : remembered;
    const QString file = dialogs().chooseOpenFile(m_form.dialogTitle, folder, QString());
    if (file.isEmpty())
        return;
    m_edCSVFile->setText(file);
    const qsizetype cut = std::max(file.lastIndexOf('/'), file.lastIndexOf('\\'));
    sfg_WriteSession_INIFile("IQCFolder", file.left(cut + 1));
}

void TConversionWindow::btnLoadCSVClick()
{
    if (RunGuard::busy())
        return;
    sfg_ResetStatusBar(m_statusBar, kMessagePanel);
    const QString path = m_edCSVFile->text();
    if (path.trimmed().isEmpty())
        return;

    ExportReadResult result;
    {
        RunGuard guard(m_form.formCode);
        Holding running(m_running);
        setProgress(0);
        setPercentShown(true);
        m_sinceMessages.invalidate();
        result = m_model->loadFile(path, this);
        setProgress(0);
        setPercentShown(false);
    }
    switch (result.status) {
    case ExportReadResult::Status::Loaded:
        m_loadedFile = path;
        [[fallthrough]];
    case ExportReadResult::Status::ZeroBytes:
        sfg_DisplayBar("Info", "Rows Imported : " + QString::number(m_model->recordCount()), m_statusBar,
                       kMessagePanel);
        break;
    case ExportReadResult::Status::Cancelled:
        break;
    default:
        sfg_MessageDlg(result.message, 0);
        break;
    }
}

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
    if (RunGuard::busy())
        return;
    GridRows rows(m_model->table());
    BatchTarget company(BatchTarget::Database::Company);
    RunCore run(*m_member, rows, company, *this);
    run.setInputName(m_loadedFile);
    Holding running(m_running);
    m_lastSummary = run.process(chosenClearing());
    // A run that did not complete says what it imported, instead of the
    // loaded file's row count still standing there.
    switch (m_lastSummary.outcome) {
    case RunSummary::Outcome::Completed:
    case RunSummary::Outcome::Declined:
    case RunSummary::Outcome::NoData:
        break;
    default:
        sfg_ResetStatusBar(m_statusBar, kMessagePanel);
        sfg_DisplayBar("Error", m_lastSummary.statusText(), m_statusBar, kMessagePanel);
        break;
    }
}

void TConversionWindow::resetMessage() { sfg_ResetStatusBar(m_statusBar, kMessagePanel); }

void TConversionWindow::showMessage(const QString &kind, const QString &text)
{
    sfg_DisplayBar(kind, text, m_statusBar, kMessagePanel);
}

void TConversionWindow::setProgress(int percent) { m_statusBar->setProgressPosition(kProgressPanel, percent); }

void TConversionWindow::setPercentShown(bool shown)
{
    m_percentShown = shown;
    m_statusBar->update(m_statusBar->panelRect(kProgressPanel));
}

void TConversionWindow::setRowCounter(const QString &text)
{
    if (m_lblCnt)
        m_lblCnt->setText(text);
}

void TConversionWindow::processMessages() { sfg_ProcessMessages(); }

void TConversionWindow::loadProgress(qint64 done, qint64 total)
{
    setProgress(total > 0 ? int(done * 100 / total) : 0);
    // After the first piece, then every few hundredths of a second.
    if (!m_sinceMessages.isValid() || m_sinceMessages.elapsed() >= kLoadMessagesEvery) {
        sfg_ProcessMessages();
        m_sinceMessages.start();
    }
}
