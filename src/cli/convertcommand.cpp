#include "convertcommand.h"
#include "commandprogress.h"
#include "commandrun.h"
#include "commandsession.h"
#include "conversion/migration.h"
#include "migratecommand.h"
#include "conversion/conversionform.h"
#include "conversion/exportreader.h"
#include "conversion/exporttable.h"
#include "conversion/gridrows.h"
#include "platform/sqllog.h"
#include "run/runcore.h"
#include "run/runjournal.h"
#include "run/runmember.h"
#include "session/batchtarget.h"
#include "session/commonfunctions.h"
#include <QElapsedTimer>
#include <QFileInfo>

namespace {
class LoadLines : public LoadProgress
{
public:
    LoadLines(CommandProgress &progress, const QString &file) : m_progress(progress), m_file(file) {}
    void loadProgress(qint64 done, qint64 total) override
    {
        if (!m_begun) {
            m_begun = true;
            m_progress.begin("Loading " + QFileInfo(m_file).fileName(), total, CommandProgress::Unit::Bytes);
        }
        m_progress.advance(done);
    }

private:
    CommandProgress &m_progress;
    QString m_file;
    bool m_begun = false;
};
}

int cmd_Convert(const ProgramOptions &options)
{
    FormArguments given;
    if (!formArguments(QStringLiteral("convert"), options, &given))
        return ExitUsage;   // refused by the dispatcher before (runCommand)
    const FormSpec *form = given.form;
    const QString file = given.file;

    CommandProgress progress;
    CommandSession session(options, progress);
    if (const int status = startCommandSession(session))
        return status;

    // The window opens.
    const std::unique_ptr<RunMember> member = form->makeMember();
    member->windowShown();
    scv_WarnUnfinishedRun(form->code);

    QElapsedTimer clock;
    clock.start();
    // Loading, as the window's "Load CSV File" does.
    ExportTable grid;
    {
        LoadLines lines(progress, file);
        const ExportReadResult read = ExportReader().read(file, grid, &lines);
        progress.finish();
        if (!read.ok()) {
            sfg_MessageDlg(read.message, 0);
            printSummary(unstartedRun(form->code, RunSummary::Outcome::SourceFailed, clock));
            return ExitStopped;
        }
    }
    // The window's text after loading; a dry run imports nothing, so it says read.
    progress.message(scv_LoadedRowsText(grid, *member, SqlLog::dryRun() ? "Read" : "Imported"));

    // Process: the window's run with its member.
    GridRows rows(grid);
    BatchTarget company(BatchTarget::Database::Company);
    CommandDisplay display(progress, form->code);
    RunContext context = RunContext::fromSession();
    MigrationStep step;
    step.form = given.form;
    step.file = QFileInfo(given.file).absoluteFilePath();
    step.clear = given.clear;
    RunSummaryReconciliation reconciliation(options, step, context);
    RunCore run(reconciliation.member(*member), rows, company, display, context);
    RunSummary summary = processFileRun(run, options, step, reconciliation);
    if (!summary.failedRows.isEmpty())
        summary.notes << "error: record " + QString::number(summary.failedRows.first()) + " of " + file
                + " was not written: " + summary.stopReason;
    return endCommandRun(progress, summary, company, clock);
}
