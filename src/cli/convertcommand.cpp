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
#include "platform/textencoding.h"
#include "run/runcore.h"
#include "run/runjournal.h"
#include "run/runmember.h"
#include "session/batchtarget.h"
#include "session/commonfunctions.h"
#include <QElapsedTimer>
#include <QFileInfo>
#include <atomic>
#include <chrono>
#include <future>

namespace {
// The file read into the grid while the program starts and logs in: the two
// wait on different things (the file; the databases), and the command shows
// nothing of the file before it has logged in. Its progress is shown once
// the login is through, while what is left of it is read.
class BackgroundLoad : public LoadProgress
{
public:
    explicit BackgroundLoad(const QString &file) : m_file(file)
    {
        // The workstation's code page is looked up here, not by the reader's
        // thread, which then shares nothing with the start-up.
        ExportReader reader;
        reader.setCodePage(ansiCodePage());
        m_result = std::async(std::launch::async, [this, reader] { return reader.read(m_file, m_grid, this); });
    }
    // A command that ends before it waited for the file stops the reading.
    ~BackgroundLoad() override
    {
        m_stop = true;
        if (m_result.valid())
            m_result.wait();
    }

    void loadProgress(qint64 done, qint64 total) override
    {
        m_total = total;
        m_done = done;
    }
    bool loadCancelled() override { return m_stop; }

    // The file loaded (or why not), its progress shown until it is.
    ExportReadResult wait(CommandProgress &progress)
    {
        bool begun = false;
        const auto show = [&] {
            const qint64 total = m_total;
            if (total < 0)
                return;
            if (!begun) {
                begun = true;
                progress.begin("Loading " + QFileInfo(m_file).fileName(), total, CommandProgress::Unit::Bytes);
            }
            progress.advance(m_done);
        };
        while (m_result.wait_for(std::chrono::milliseconds(100)) != std::future_status::ready)
            show();
        show();
        progress.finish();
        return m_result.get();
    }
    ExportTable &grid() { return m_grid; }

private:
    QString m_file;
    ExportTable m_grid;
    std::atomic<qint64> m_total{ -1 };
    std::atomic<qint64> m_done{ 0 };
    std::atomic<bool> m_stop{ false };
    std::future<ExportReadResult> m_result;   // last: waited for before the grid goes
};
}

int cmd_Convert(const ProgramOptions &options)
{
    FormArguments given;
    if (!formArguments(QStringLiteral("convert"), options, &given))
        return ExitUsage;   // refused by the dispatcher before (runCommand)
    const FormSpec *form = given.form;
    const QString file = given.file;

    // Loading, as the window's "Load CSV File" does, while the program
    // starts and logs in.
    BackgroundLoad load(file);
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
    ExportTable &grid = load.grid();
    {
        const ExportReadResult read = load.wait(progress);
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
    RunSummary summary = processFileRun(*member, rows, company, display, options, given);
    if (!summary.failedRows.isEmpty())
        summary.notes << "error: record " + QString::number(summary.failedRows.first()) + " of " + file
                + " was not written: " + summary.stopReason;
    return endCommandRun(progress, summary, company, clock);
}
