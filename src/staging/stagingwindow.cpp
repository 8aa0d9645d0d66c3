/*
 * Puts a window over StagingLoad, which does the reading and inserting. When shown, the window has
 * the loader check the table, fills the grid with the table's columns and recalls the last file
 * path. F5 wraps the chosen file and the staging database in a RunCore, which works through the
 * loader; the loader hands the fields of a line back through lineShown to the model behind the
 * grid. The loader must exist before the controls are built, because the form they are built from
 * is read through it.
 */
#include "stagingwindow.h"
#include <QFileInfo>
#include "run/runcore.h"
#include "run/runguard.h"
#include "session/batchtarget.h"
#include "session/settings.h"
#include "session/windowfunctions.h"
#include <QAbstractTableModel>
#include <QAction>
#include <QCheckBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

// The table's columns, and beside each the field of the line last loaded
// that goes into it.
class FieldValuesModel : public QAbstractTableModel
{
public:
    using QAbstractTableModel::QAbstractTableModel;

    // The table's column names, and the format's columns in field order.
    void setNames(const QStringList &names, const QStringList &format)
    {
        // Both lists change inside one reset, since the number of rows may change. For each name
        // the first format column that matches, whatever its case, gives the field index.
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
        // The old values were placed by the previous names, so they go too.
        m_values.clear();
        endResetModel();
    }
    void setValues(const QStringList &values)
    {
        m_values = values;
        // With no names there is no row to form an index from, so nothing is signalled. Column 0
        // never changes here.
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
        // A name without a field has -1, and a line may be shorter than the format; in both cases
        // value() yields an empty string instead of reading out of range.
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
    : TRunWindow(form.code, form.caption, form.statusTitle, parent)
    , m_member(std::make_unique<StagingLoad>(form))
    , m_model(new FieldValuesModel(this))
{
    buildControls();
    // The callback uses the model, which as a child of the window is deleted after m_member and so
    // outlives it.
    m_member->lineShown = [this](const QStringList &fields) { m_model->setValues(fields); };
    watchRuns();
    resize(820, 560);
}

TStagingWindow::~TStagingWindow() = default;

void TStagingWindow::buildControls()
{
    addExit();

    auto *top = new QGridLayout;
    top->setHorizontalSpacing(12);
    workArea()->addLayout(top);
    addFileRow(top, 0, 360);
    top->addWidget(boldLabel("lblTable", form().tableLabel()), 1, 0, 1, 2);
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
    auto *lblCnt = new QLabel("Importing : 0");
    lblCnt->setObjectName("lblCnt");
    lblCnt->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Sized for seven digits on both sides, so the label keeps its width while the count grows.
    lblCnt->setMinimumWidth(lblCnt->fontMetrics().horizontalAdvance("Importing : 8888888 / 8888888") + 8);
    top->addWidget(lblCnt, 3, 2);
    setRowCounterLabel(lblCnt);
    top->setColumnStretch(1, 1);

    m_grdFlds = new QTableView;
    m_grdFlds->setObjectName("grdFlds");
    m_grdFlds->setModel(m_model);
    m_grdFlds->verticalHeader()->hide();
    m_grdFlds->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_grdFlds->verticalHeader()->setDefaultSectionSize(m_grdFlds->fontMetrics().height() + 6);
    // Must follow setModel: a header without sections ignores resizeSection.
    m_grdFlds->horizontalHeader()->resizeSection(0, 220);
    m_grdFlds->horizontalHeader()->setStretchLastSection(true);
    m_grdFlds->setWordWrap(false);
    m_grdFlds->setEditTriggers(QAbstractItemView::NoEditTriggers);
    workArea()->addWidget(m_grdFlds, 1);

    m_acLoadCSV = addKeyAction("acLoadCSV", Qt::Key_F5);
    connect(m_acLoadCSV, &QAction::triggered, this, &TStagingWindow::btnLoadCSVClick);
}

void TStagingWindow::runStateChanged(bool busy)
{
    TRunWindow::runStateChanged(busy);
    m_acLoadCSV->setEnabled(!busy);
    m_truncate->setEnabled(!busy);
}

// A window that cannot serve closes once it has been shown.
void TStagingWindow::closeLater()
{
    // Zero delay lets FormShow return to the event loop first; with this as context, the call is
    // dropped if the window is destroyed before then.
    QTimer::singleShot(0, this, [this] { close(); });
}

void TStagingWindow::FormShow()
{
    m_member->windowShown();
    QStringList names;
    // The columns are read only when the table was found. On either failure the grid and file box
    // stay unfilled.
    if (!m_member->findTable() || !m_member->loadFields(&names)) {
        closeLater();
        return;
    }
    m_model->setNames(names, form().columns());
    edCSVFile()->setText(sfg_ReadSession_INIFile(form().fileKey));
    edCSVFile()->setFocus();
}

void TStagingWindow::edCSVFileClickBtn()
{
    if (RunGuard::busy())
        return;
    const QString file = sfg_ChooseImportFile(form().table + " Table - CSV Import");
    if (file.isEmpty())
        return;
    fileChosen(file, "each line becomes a row of " + form().table);
    // Saved under the key FormShow reads, so the path is offered next time. A cancelled chooser
    // leaves the stored path alone.
    sfg_WriteSession_INIFile(form().fileKey, file);
}

void TStagingWindow::btnLoadCSVClick()
{
    const QString path = fileToLoad();
    if (path.isEmpty())
        return;
    const std::unique_ptr<FileLineRows> lines = m_member->fileRows(path);
    BatchTarget staging(BatchTarget::Database::Staging);
    RunCore run(*m_member, *lines, staging, *this, RunContext::fromSession());
    run.setInputName(QFileInfo(path).absoluteFilePath());
    run.setAllOrNothing(allOrNothingChosen());
    // Declared last, so it is destroyed first: it spans process() and the storing of the summary,
    // while the rows, target and run still exist.
    Running running(*this);
    setLastSummary(run.process(m_truncate->isChecked() ? ClearOption::Truncate : ClearOption::None));
}

