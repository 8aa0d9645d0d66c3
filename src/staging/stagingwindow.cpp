#include "stagingwindow.h"
#include "run/runcore.h"
#include "run/runguard.h"
#include "session/batchtarget.h"
#include "session/commonfunctions.h"
#include "session/settings.h"
#include "session/statuspanelbar.h"
#include "session/windowfunctions.h"
#include <QAbstractTableModel>
#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
constexpr int kMessagePanel = 1;
constexpr int kProgressPanel = 2;

struct Holding
{
    bool &flag;
    explicit Holding(bool &f) : flag(f) { flag = true; }
    ~Holding() { flag = false; }
};
}

// The table's columns, and beside each the field of the line last loaded
// that goes into it.
class FieldValuesModel : public QAbstractTableModel
{
public:
    using QAbstractTableModel::QAbstractTableModel;

    // The table's column names, and the format's columns in field order.
    void setNames(const QStringList &names, const QStringList &format)
    {
        beginResetModel();
        m_names = names;
        m_fieldOf.clear();
        for (const QString &n : names) {
            int at = -1;
            for (int i = 0; i < format.size() && at < 0; ++i)
                if (format[i].compare(n, Qt::CaseInsensitive) == 0)
                    at = i;
            m_fieldOf << at;
        }
        m_values.clear();
        endResetModel();
    }
    void setValues(const QStringList &values)
    {
        m_values = values;
        if (!m_names.isEmpty())
            emit dataChanged(index(0, 1), index(int(m_names.size()) - 1, 1));
    }

    int rowCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : int(m_names.size()); }
    int columnCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : 2; }
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (role != Qt::DisplayRole || !index.isValid())
            return {};
        if (index.column() == 0)
            return m_names.value(index.row());
        return m_values.value(m_fieldOf.value(index.row(), -1));
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (role != Qt::DisplayRole || orientation != Qt::Horizontal)
            return {};
        return section == 0 ? QStringLiteral("Field") : QStringLiteral("Value");
    }

private:
    QStringList m_names;
    QList<int> m_fieldOf;   // the field of each name (-1: none)
    QStringList m_values;
};

TStagingWindow::TStagingWindow(const StagingForm &form, QWidget *parent)
    : TMDIChildForm(parent)
    , m_member(std::make_unique<StagingLoad>(form))
    , m_model(new FieldValuesModel(this))
{
    setObjectName("frm" + form.code);
    setWindowTitle(form.caption);
    buildControls();
    m_member->lineShown = [this](const QStringList &fields) { m_model->setValues(fields); };
    connect(RunGuard::notifier(), &RunGuardNotifier::busyChanged, this, &TStagingWindow::runStateChanged);
    runStateChanged(RunGuard::busy());
    resize(820, 560);
}

TStagingWindow::~TStagingWindow() = default;

void TStagingWindow::buildControls()
{
    auto *body = new QWidget;
    auto *outer = new QVBoxLayout(body);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto *middle = new QHBoxLayout;
    middle->setContentsMargins(4, 4, 4, 4);
    outer->addLayout(middle, 1);

    // The navigation group "Options" with its one item.
    auto *options = new QGroupBox("Options");
    options->setObjectName("dxNavBarGroup1");
    auto *optionsLayout = new QVBoxLayout(options);
    m_dxExit = new QToolButton;
    m_dxExit->setObjectName("dxExit");
    m_dxExit->setText("Exit");
    m_dxExit->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    m_dxExit->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_dxExit->setAutoRaise(true);
    m_dxExit->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    optionsLayout->addWidget(m_dxExit);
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
    m_edCSVFile->setMinimumWidth(360);
    fileLabel->setBuddy(m_edCSVFile);
    m_chooseFile = m_edCSVFile->addAction(style()->standardIcon(QStyle::SP_DirOpenIcon), QLineEdit::TrailingPosition);
    m_chooseFile->setObjectName("edCSVFileButton");
    top->addWidget(m_edCSVFile, 0, 1);
    m_btnLoadCSV = new QPushButton("Load CSV File");
    m_btnLoadCSV->setObjectName("btnLoadCSV");
    top->addWidget(m_btnLoadCSV, 0, 2);

    auto *lblTable = new QLabel(form().tableLabel());
    lblTable->setObjectName("lblTable");
    QFont bold = lblTable->font();
    bold.setBold(true);
    lblTable->setFont(bold);
    top->addWidget(lblTable, 1, 0, 1, 2);
    auto *note = new QLabel("Please Note: CSV Delimiter must be a pipe {|}  ");
    note->setObjectName("lblNote");
    top->addWidget(note, 2, 0, 1, 2);

    if (form().invoiceHeader) {
        // A single option button, not chosen when the window opens; a second
        // click takes the choice back.
        auto *rb = new QRadioButton("Truncate Table of ALL Records before Importing");
        rb->setObjectName("rbTruncate");
        rb->setAutoExclusive(false);
        m_truncate = rb;
    } else {
        auto *chk = new QCheckBox("Truncate Items Table before import");
        chk->setObjectName("chkTruncate");
        chk->setChecked(true);
        m_truncate = chk;
    }
    top->addWidget(m_truncate, 3, 0, 1, 2);
    m_lblCnt = new QLabel("Importing : 0");
    m_lblCnt->setObjectName("lblCnt");
    m_lblCnt->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_lblCnt->setMinimumWidth(m_lblCnt->fontMetrics().horizontalAdvance("Importing : 8888888 / 8888888") + 8);
    top->addWidget(m_lblCnt, 3, 2);
    top->setColumnStretch(1, 1);

    m_grdFlds = new QTableView;
    m_grdFlds->setObjectName("grdFlds");
    m_grdFlds->setModel(m_model);
    m_grdFlds->verticalHeader()->hide();
    m_grdFlds->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_grdFlds->verticalHeader()->setDefaultSectionSize(m_grdFlds->fontMetrics().height() + 6);
    m_grdFlds->horizontalHeader()->resizeSection(0, 220);
    m_grdFlds->horizontalHeader()->setStretchLastSection(true);
    m_grdFlds->setWordWrap(false);
    m_grdFlds->setEditTriggers(QAbstractItemView::NoEditTriggers);
    work->addWidget(m_grdFlds, 1);

    m_statusBar = new StatusPanelBar;
    m_statusBar->setObjectName("StatusBar1");
    m_statusBar->addPanel(80, form().code);
    m_statusBar->addPanel(400, form().statusTitle);
    m_statusBar->addPanel(200, QString(), StatusPanelBar::Style::Progress);
    m_statusBar->setProgressRange(kProgressPanel, 0, 100);
    outer->addWidget(m_statusBar);
    setWidget(body);

    const auto action = [&](const QString &name, const QKeySequence &key) {
        auto *a = new QAction(this);
        a->setObjectName(name);
        a->setShortcut(key);
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        addAction(a);
        return a;
    };
    m_acLoadCSV = action("acLoadCSV", Qt::Key_F5);
    m_acExit = action("acExit", Qt::Key_Escape);

    connect(m_chooseFile, &QAction::triggered, this, &TStagingWindow::edCSVFileClickBtn);
    connect(m_btnLoadCSV, &QPushButton::clicked, this, &TStagingWindow::btnLoadCSVClick);
    connect(m_dxExit, &QToolButton::clicked, this, &TStagingWindow::dxExitClick);
    connect(m_acLoadCSV, &QAction::triggered, this, &TStagingWindow::btnLoadCSVClick);
    connect(m_acExit, &QAction::triggered, this, &TStagingWindow::dxExitClick);
}

void TStagingWindow::runStateChanged(bool busy)
{
    const bool on = !busy;
    m_chooseFile->setEnabled(on);
    m_btnLoadCSV->setEnabled(on);
    m_acLoadCSV->setEnabled(on);
    m_truncate->setEnabled(on);
}

void TStagingWindow::showEvent(QShowEvent *event)
{
    TMDIChildForm::showEvent(event);
    if (!m_shown) {
        m_shown = true;
        FormShow();
    }
}

// A window that cannot serve closes once it has been shown.
void TStagingWindow::closeLater()
{
    QTimer::singleShot(0, this, [this] { close(); });
}

void TStagingWindow::FormShow()
{
    m_member->windowShown();
    QStringList names;
    if (!m_member->findTable() || !m_member->loadFields(&names)) {
        closeLater();
        return;
    }
    m_model->setNames(names, form().columns());
    m_edCSVFile->setText(sfg_ReadSession_INIFile(form().fileKey));
    m_edCSVFile->setFocus();
}

void TStagingWindow::closeEvent(QCloseEvent *event)
{
    if (m_running) {
        event->ignore();
        sfg_MessageDlg(scv_RunInProgressMessage(), 0);
        return;
    }
    TMDIChildForm::closeEvent(event);
}

void TStagingWindow::dxExitClick() { close(); }

void TStagingWindow::edCSVFileClickBtn()
{
    if (RunGuard::busy())
        return;
    const QString file = sfg_ChooseImportFile(form().table + " Table - CSV Import");
    if (file.isEmpty())
        return;
    m_edCSVFile->setText(file);
    sfg_WriteSession_INIFile(form().fileKey, file);
}

void TStagingWindow::btnLoadCSVClick()
{
    if (RunGuard::busy())
        return;
    sfg_ResetStatusBar(m_statusBar, kMessagePanel);
    const QString path = m_edCSVFile->text();
    if (path.trimmed().isEmpty())
        return;
    const std::unique_ptr<FileLineRows> lines = m_member->fileRows(path);
    BatchTarget staging(BatchTarget::Database::Staging);
    RunCore run(*m_member, *lines, staging, *this);
    Holding running(m_running);
    m_lastSummary = run.process(m_truncate->isChecked() ? ClearOption::Truncate : ClearOption::None);
}

void TStagingWindow::resetMessage() { sfg_ResetStatusBar(m_statusBar, kMessagePanel); }

void TStagingWindow::showMessage(const QString &kind, const QString &text)
{
    sfg_DisplayBar(kind, text, m_statusBar, kMessagePanel);
}

void TStagingWindow::setProgress(int percent) { m_statusBar->setProgressPosition(kProgressPanel, percent); }

void TStagingWindow::setPercentShown(bool shown) { m_statusBar->setPercentShown(kProgressPanel, shown); }

void TStagingWindow::setRowCounter(const QString &text) { m_lblCnt->setText(text); }

void TStagingWindow::processMessages() { sfg_ProcessMessages(); }

FormSpec stagingFormSpec(const StagingForm &form)
{
    FormSpec f;
    f.code = form.code;
    f.caption = form.caption;
    f.command = QStringLiteral("load");
    f.clearings = { ClearOption::None, ClearOption::Truncate };
    // The check box is checked when the window opens; the invoice headers'
    // option button is not chosen.
    f.defaultClearing = form.invoiceHeader ? ClearOption::None : ClearOption::Truncate;
    f.makeMember = [form] { return std::unique_ptr<RunMember>(new StagingLoad(form)); };
    f.makeWindow = [form] { return static_cast<TMDIChildForm *>(new TStagingWindow(form)); };
    f.samples << FormSample{ form.sample, QStringLiteral(":/samples/") + form.sample };
    return f;
}
