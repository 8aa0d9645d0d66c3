/*
 * Shows a shop's migration steps and runs the ticked ones. listSteps fills m_plan and adds one
 * tree row per step in the same order; runSteps relies on that order when it reads the ticks by
 * index. While runMigration works, it reports to a MigrateWindowObserver, which turns each report
 * into one line of text and a percentage and passes both to showProgress. Run stays disabled until
 * a listing has found steps, and each new listing clears the list and the texts of the run before.
 */
#include "migratewindow.h"
#include "conversion/migrationreport.h"
#include "run/runcontext.h"
#include "run/rundisplay.h"
#include "run/runguard.h"
#include "run/runrate.h"
#include "session/dialogseam.h"
#include <QCoreApplication>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <memory>

// The display of the step going: "step 2 of 5 IQC101: 120/400 rows, 850
// rows/s, 0:03 left", the command line's arithmetic.
class MigrateWindowObserver : public MigrationObserver, public RunDisplay
{
public:
    // Keeps a reference to the window, so it must not outlive it; runSteps makes it as a local for
    // a single run.
    explicit MigrateWindowObserver(TfrmMigrateShop &window) : m_window(window) {}

    // Hands itself back as the step's display, so the rowsDone calls that follow use the head and
    // the rate set here. The fresh RunRate makes started() false again, which lets the next step
    // begin with its own total.
    RunDisplay &stepDisplay(int k, int n, const MigrationStep &step) override
    {
        m_head = QString("step %1 of %2 %3").arg(k).arg(n).arg(step.form->code);
        m_rate = RunRate();
        m_window.showProgress(m_head, 0);
        return *this;
    }
    // The bar goes to 100 whatever the outcome was; only the text tells how the step ended.
    void stepEnded(int k, int n, const StepOutcome &o) override
    {
        Q_UNUSED(k) Q_UNUSED(n)
        m_window.showProgress(m_head + ": " + (o.doneBefore ? QStringLiteral("done before, not run again") : o.summary.line()),
                              100);
    }
    void rowsDone(qint64 done, qint64 total) override
    {
        // The total is first known here, not in stepDisplay, so the rate starts with the first
        // report of rows.
        if (!m_rate.started())
            m_rate.start(total);
        m_rate.setDone(done);
        // Multiplied before dividing, since the division drops fractions: 120 of 400 rows gives
        // 12000 / 400 = 30, while 120 / 400 alone would give 0. A total of 0 shows 0 and avoids
        // dividing by it.
        m_window.showProgress(m_head + ": " + m_rate.rowsText(), total > 0 ? int(100 * done / total) : 0);
    }
    // Lets the window repaint and timers fire during a run. Clicks and keys stay queued until a
    // later pass of the event loop, so the user cannot change the ticks or the folder under a
    // running step.
    void processMessages() override { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); }

private:
    TfrmMigrateShop &m_window;
    // Kept because rowsDone and stepEnded write the whole progress line anew and have to put the
    // step's name in front again.
    QString m_head;
    RunRate m_rate;
};

TfrmMigrateShop::TfrmMigrateShop(QWidget *parent) : TMDIChildForm(parent)
{
    setObjectName("frmMigrateShop");
    setWindowTitle("Migrate a Shop");
    auto *body = new QWidget(this);
    auto *layout = new QVBoxLayout(body);

    auto *folderRow = new QHBoxLayout;
    folderRow->addWidget(new QLabel("Folder:", body));
    m_folder = new QLineEdit(body);
    m_folder->setObjectName("edtFolder");
    folderRow->addWidget(m_folder, 1);
    auto *choose = new QPushButton("...", body);
    choose->setObjectName("btnFolder");
    choose->setToolTip("Choose an export file of the folder");
    folderRow->addWidget(choose);
    auto *list = new QPushButton("&List Steps", body);
    list->setObjectName("btnList");
    folderRow->addWidget(list);
    layout->addLayout(folderRow);

    m_steps = new QTreeWidget(body);
    m_steps->setObjectName("lstSteps");
    m_steps->setRootIsDecorated(false);
    m_steps->setHeaderLabels({ "Form", "Caption", "File" });
    m_steps->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    layout->addWidget(m_steps, 1);

    m_bar = new QProgressBar(body);
    m_bar->setObjectName("prgStep");
    m_bar->setRange(0, 100);
    m_bar->setValue(0);
    layout->addWidget(m_bar);
    m_progress = new QLabel(body);
    m_progress->setObjectName("lblProgress");
    layout->addWidget(m_progress);
    m_verdict = new QLabel(body);
    m_verdict->setObjectName("lblVerdict");
    m_verdict->setWordWrap(true);
    layout->addWidget(m_verdict);
    m_reportLabel = new QLabel(body);
    m_reportLabel->setObjectName("lblReport");
    m_reportLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(m_reportLabel);

    m_run = new QPushButton("&Run", body);
    m_run->setObjectName("btnRun");
    // Enabled by listSteps once it has found a step.
    m_run->setEnabled(false);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_run);
    layout->addLayout(buttons);

    setWidget(body);
    resize(640, 420);

    connect(choose, &QPushButton::clicked, this, [this] { chooseFolder(); });
    connect(list, &QPushButton::clicked, this, [this] { listSteps(m_folder->text().trimmed()); });
    connect(m_folder, &QLineEdit::returnPressed, this, [this] { listSteps(m_folder->text().trimmed()); });
    connect(m_run, &QPushButton::clicked, this, [this] { runSteps(); });
}

void TfrmMigrateShop::chooseFolder()
{
    // The chooser picks a file, and its folder is what gets listed: picking IQSALES.TXT in a
    // folder lists every step of that folder.
    const QString file = dialogs().chooseOpenFile("Choose an export file of the shop's folder", m_folder->text(),
                                                  "Text files (*.txt *.TXT);;All files (*)");
    // Nothing chosen: the present list and its ticks stay.
    if (file.isEmpty())
        return;
    listSteps(QFileInfo(file).absolutePath());
}

bool TfrmMigrateShop::listSteps(const QString &folder)
{
    // Everything of the former listing goes before the folder is read, so a failure below cannot
    // leave old steps or an old verdict beside the new folder name.
    m_folder->setText(folder);
    m_steps->clear();
    m_run->setEnabled(false);
    m_verdict->clear();
    m_reportLabel->clear();
    m_progress->clear();
    m_bar->setValue(0);
    MigrationPlan plan;
    QString error;
    if (!MigrationPlan::make(folder, QString(), &plan, &error)) {
        // Keeps the plan as empty as the list, so the two still match row for row.
        m_plan = MigrationPlan();
        dialogs().showMessage(error, 0);
        return false;
    }
    m_plan = plan;
    // Row i of the list has to be step i of m_plan; runSteps pairs them by index. Sorting the list
    // or adding other rows would run the wrong steps.
    for (const MigrationStep &step : std::as_const(m_plan.steps)) {
        auto *item = new QTreeWidgetItem(m_steps, { step.form->code, step.form->caption,
                                                    step.file.isEmpty() ? QStringLiteral("(the staging tables)")
                                                                        : QFileInfo(step.file).fileName() });
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(0, Qt::Checked);
        item->setToolTip(2, step.file);
    }
    // A readable folder without steps also returns false, and Run stays disabled.
    if (m_plan.steps.isEmpty()) {
        dialogs().showMessage("No export file of any form was found in " + m_plan.folder, 0);
        return false;
    }
    m_run->setEnabled(true);
    return true;
}

bool TfrmMigrateShop::runSteps()
{
    // Only one run at a time; a call during another run returns without a message.
    if (RunGuard::busy())
        return false;
    // A copy, so the folder and the entries already in leftOut go along while m_plan keeps all its
    // steps for the next run. With five steps and IQC121 unticked, chosen gets four steps and
    // leftOut gains "IQC121: unticked".
    MigrationPlan chosen = m_plan;
    chosen.steps.clear();
    for (int i = 0; i < m_plan.steps.size() && i < m_steps->topLevelItemCount(); ++i)
        if (m_steps->topLevelItem(i)->checkState(0) == Qt::Checked)
            chosen.steps << m_plan.steps[i];
        else
            chosen.leftOut << m_plan.steps[i].form->code + ": unticked";
    if (chosen.steps.isEmpty()) {
        dialogs().showMessage("No step is ticked.", 0);
        return false;
    }
    m_run->setEnabled(false);
    m_verdict->clear();
    m_reportLabel->clear();
    RunContext context = RunContext::fromSession();
    MigrateWindowObserver observer(*this);
    // As the command without --again: a second run of the same folder
    // resumes at its first step not completed, and a file already imported
    // is not imported twice.
    MigrationOptions options;
    m_result = runMigration(chosen, options, context, observer);
    // Written whatever the verdict; an empty path back means there is no report, and the label
    // below says so.
    m_report = writeMigrationReport(chosen, m_result, context.logPath);
    m_verdict->setText("Migration " + m_result.verdict());
    m_reportLabel->setText(m_report.isEmpty() ? QStringLiteral("The report could not be written.")
                                              : "Report: " + m_report);
    m_run->setEnabled(true);
    // True says that a run took place, not that it succeeded; the verdict is in m_result.
    return true;
}

// The bar ignores a value outside its range of 0 to 100; the text is set in any case.
void TfrmMigrateShop::showProgress(const QString &text, int percent)
{
    m_progress->setText(text);
    m_bar->setValue(percent);
}
