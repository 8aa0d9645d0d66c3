/*
 * Runs one file conversion from the command line, in the order the window would: session and
 * login, member, load, process, summary. Thin adapters stand in for the window, passing the run's
 * messages and the reader's byte counts to one CommandProgress. ObservedMember reports each row as
 * its batches are requested, which lets the failure handler tie a failed batch to a record. The
 * summary is printed on every path once loading has begun, including a failed load.
 */
#include "convertcommand.h"
#include "commandprogress.h"
#include "commandsession.h"
#include "convertforms.h"
#include "conversion/conversionmember.h"
#include "conversion/conversionrun.h"
#include "conversion/exportreader.h"
#include "conversion/exporttable.h"
#include "platform/sqllog.h"
#include "session/commonfunctions.h"
#include "session/sessionstate.h"
#include <QElapsedTimer>
#include <QFileInfo>
#include <QSet>
#include <cstdio>

namespace {
// The window's member as the run sees it, telling which record's statements
// are being built (and so which record a failed batch belongs to). Every
// virtual of the member is passed on unchanged.
class ObservedMember : public ConversionMember
{
public:
    // Only a reference to the member is kept, so the member must outlive this wrapper.
    ObservedMember(ConversionMember &member, std::function<void(int)> onRow)
        : m_member(member)
        , m_onRow(std::move(onRow))
    {
    }
    QString formCode() const override { return m_member.formCode(); }
    QString confirmQuestion() const override { return m_member.confirmQuestion(); }
    QString startMessage() const override { return m_member.startMessage(); }
    QString completionMessage() const override { return m_member.completionMessage(); }
    bool hasRowCounter() const override { return m_member.hasRowCounter(); }
    ClearingBatches clearingBatches() const override { return m_member.clearingBatches(); }
    void beforeRun() override { m_member.beforeRun(); }
    bool rowBatches(const ExportTable &grid, int row, QList<RowBatch> &batches) override
    {
        // The row is announced before its batches are built, so a failure while they are built or
        // sent is charged to this row and not the one before.
        m_onRow(row);
        return m_member.rowBatches(grid, row, batches);
    }

private:
    ConversionMember &m_member;
    std::function<void(int)> m_onRow;
};

// The window's status bar and counter, on standard error: its messages as
// lines; the progress comes from the records themselves.
class RunLines : public RunDisplay
{
public:
    explicit RunLines(CommandProgress &progress) : m_progress(progress) {}
    void resetMessage() override {}
    void showMessage(const QString &kind, const QString &text) override
    {
        if (kind == "Msg")
            m_progress.complete();   // the completion message follows the last record
        // Plain information and completion texts are shown bare; other kinds become a lower-case
        // prefix, so kind "Error" with text "x" gives "error: x".
        m_progress.message(kind == "Info" || kind == "Msg" ? text : kind.toLower() + ": " + text);
    }
    void setProgress(int) override {}
    void setPercentShown(bool) override {}
    void setRowCounter(const QString &) override {}
    void processMessages() override {}

private:
    CommandProgress &m_progress;
};

class LoadLines : public LoadProgress
{
public:
    LoadLines(CommandProgress &progress, const QString &file) : m_progress(progress), m_file(file) {}
    void loadProgress(qint64 done, qint64 total) override
    {
        // The total size is first known in this callback, so the progress display is begun on the
        // first call and only advanced afterwards.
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

void printSummary(const ConvertSummary &summary)
{
    std::fprintf(stdout, "%s\n", qPrintable(summary.line()));
    // Standard output is usually buffered when redirected; flushing makes the summary available at
    // once.
    std::fflush(stdout);
}
}

QString ConvertSummary::line() const
{
    return "form " + form + ", rows read " + QString::number(rowsRead) + ", rows written "
        + QString::number(rowsWritten) + ", statements " + QString::number(statements) + ", failures "
        + QString::number(failures) + ", seconds " + QString::number(seconds, 'f', 2)
        + (dryRun ? ", dry run: nothing written" : "");
}

int cmd_Convert(const ProgramOptions &options)
{
    // value(0) yields an empty string when there are no arguments, so the lookup can run before
    // the count is checked. The count of two is what makes arguments[1] valid further down.
    const ConvertForm *form = cmd_FindConvertForm(options.arguments.value(0));
    if (!form || options.arguments.size() != 2)
        return reportUsage(options);   // the parser has said why
    const ClearOption clear = cmd_ClearingOf(*form, options.clear);
    const QString file = options.arguments[1];

    // Declared before the session so that it is destroyed after it, since the session is given
    // this object to report through.
    CommandProgress progress;
    CommandSession session(options, progress);
    if (const int status = session.prepare())
        return status;
    if (!session.start())
        return ExitLoginFailed;

    // The window opens.
    const std::unique_ptr<ConversionMember> member = form->makeMember();
    // This step belongs to the window's opening, so it must come before the file is loaded and the
    // run starts.
    if (form->windowShown)
        form->windowShown(*member);

    ConvertSummary summary;
    summary.form = form->formCode;
    summary.dryRun = options.dryRun;
    QElapsedTimer clock;
    // Started after login, so the seconds cover loading and converting only.
    clock.start();

    // Loading, as the window's "Load CSV File" does.
    ExportTable grid;
    {
        LoadLines lines(progress, file);
        const ExportReadResult read = ExportReader().read(file, grid, &lines);
        progress.finish();
        if (!read.ok()) {
            // The summary still goes out, with its counts at zero, because callers read the last
            // line of standard output.
            sfg_MessageDlg(read.message, 0);
            summary.seconds = clock.nsecsElapsed() / 1e9;
            printSummary(summary);
            return ExitStopped;
        }
    }
    summary.rowsRead = grid.rowCount();
    progress.message("Rows Imported : " + QString::number(grid.rowCount()));

    // Process: the window's run with its member.
    int currentRow = -1;
    // A set, so a record with several failed batches is subtracted only once.
    QSet<int> failedRows;
    session.setBatchFailureHandler([&] {
        ++summary.failures;
        if (currentRow >= 0)
            failedRows.insert(currentRow);
    });
    // The row display begins with row 0 and not before the run, so messages from clearing come
    // ahead of it and an empty file never begins one.
    ObservedMember observed(*member, [&](int row) {
        if (row == 0)
            progress.begin(form->formCode, grid.rowCount(), CommandProgress::Unit::Rows);
        currentRow = row;
        progress.advance(row);
    });
    RunLines display(progress);
    // The log's counter is already running, so the run's own statements are the difference between
    // two readings. Statements sent during start-up and login are left out.
    const qint64 statementsBefore = SqlLog::statementsSent();
    ConversionRun run(observed, grid, display);
    const ConversionRun::Outcome outcome = run.process(clear);
    // The observer reports a row when it starts, so the last finished row is only shown by this
    // call.
    progress.advance(run.rowsDone());
    progress.finish();

    summary.statements = SqlLog::statementsSent() - statementsBefore;
    // Records that went through: those done, less those of which a batch
    // failed without ending the run.
    qint64 written = run.rowsDone();
    // Only failed rows below rowsDone are taken off, since others were never in the count. With
    // rowsDone 10 and failed rows 3 and 10, only row 3 is subtracted and 9 are reported as
    // written.
    for (int row : std::as_const(failedRows))
        if (row < run.rowsDone())
            --written;
    summary.rowsWritten = written;
    summary.seconds = clock.nsecsElapsed() / 1e9;
    if (summary.failures > 0)
        progress.message("The last failed batch is saved in " + gSQLPath + "SQLError-Salvern.TXT");
    printSummary(summary);
    // The run's outcome alone decides the exit status; batch failures that did not end the run
    // show up in the summary instead.
    return outcome == ConversionRun::Outcome::Completed ? ExitCompleted : ExitStopped;
}
