#include "runcore.h"
#include "rowsource.h"
#include "rundisplay.h"
#include "runguard.h"
#include "runmember.h"
#include "platform/sqllog.h"
#include "session/batchtarget.h"
#include "session/commonfunctions.h"
#include <QElapsedTimer>

RunCore::RunCore(RunMember &member, RowSource &source, BatchTarget &target, RunDisplay &display)
    : m_member(member)
    , m_source(source)
    , m_target(target)
    , m_display(display)
{
}

RunSummary RunCore::process(ClearOption clear)
{
    RunSummary summary;
    summary.form = m_member.formCode();
    summary.dryRun = SqlLog::dryRun();
    QElapsedTimer clock;
    clock.start();
    const qint64 statementsBefore = m_target.statementsSent();
    const qint64 failedBefore = m_target.batchesFailed();

    summary.outcome = run(clear, summary);

    summary.statements = m_target.statementsSent() - statementsBefore;
    summary.failedBatches = m_target.batchesFailed() - failedBefore;
    m_member.afterRun(summary);
    summary.seconds = clock.nsecsElapsed() / 1e9;
    return summary;
}

RunSummary::Outcome RunCore::run(ClearOption clear, RunSummary &summary)
{
    RunGuard guard(m_member.formCode());
    if (!guard.claimed())
        return RunSummary::Outcome::Refused;

    if (!m_source.open()) {
        summary.stopReason = m_source.error();
        sfg_MessageDlg(summary.stopReason, 0);
        return RunSummary::Outcome::SourceFailed;
    }
    summary.rowsRead = std::max<qint64>(0, m_source.count());
    // Without rows there is nothing to convert, and nothing may be cleared.
    if (m_source.count() == 0) {
        m_display.resetMessage();
        m_display.showMessage(QStringLiteral("Error"), m_member.noDataMessage());
        summary.stopReason = m_member.noDataMessage();
        return RunSummary::Outcome::NoData;
    }
    const QString question = m_member.confirmQuestion();
    if (!question.isEmpty() && !sfg_QuestionDlg(m_member.confirmTitle(), question))
        return RunSummary::Outcome::Declined;

    RunContext context = m_context ? *m_context : RunContext::fromSession();
    if (!m_member.beforeRun(context))
        return RunSummary::Outcome::NotStarted;

    // A clearing batch that fails ends the run before any row is written.
    const ClearingBatches batches = m_member.clearingBatches(context);
    const QStringList clearing = clear == ClearOption::Truncate ? batches.truncate
        : clear == ClearOption::Delete                          ? batches.remove
                                                                : QStringList();
    if (!m_target.execute(clearing)) {
        summary.stopReason = m_target.lastError();
        return RunSummary::Outcome::ClearingFailed;
    }
    return importRows(context, summary);
}

// After the first failed batch of a member that shows one window only, the
// rest are saved without a window.
void RunCore::afterFailure()
{
    if (!m_member.showEveryFailure())
        m_target.setQuiet(true);
}

// Sends the statements of the rows that wait for their batch.
bool RunCore::sendPending(RunSummary &summary)
{
    if (m_pendingRows.isEmpty())
        return true;
    const QStringList statements = std::move(m_pending);
    const QList<qint64> rows = std::move(m_pendingRows);
    m_pending.clear();
    m_pendingRows.clear();
    const bool stops = m_pendingStops;
    m_pendingStops = true;
    if (m_target.execute(statements)) {
        summary.rowsWritten += rows.size();
        return true;
    }
    afterFailure();
    for (qint64 row : rows) {
        summary.addFailedRow(row);
        m_member.rowFailed(row, m_target.lastError());
    }
    if (stops)
        summary.stopReason = m_target.lastError();
    return !stops;
}

RunSummary::Outcome RunCore::importRows(RunContext &context, RunSummary &summary)
{
    const qint64 total = m_source.count();
    const int perBatch = std::max(1, m_member.rowsPerBatch());
    m_display.resetMessage();
    m_display.showMessage(QStringLiteral("Info"), m_member.startMessage());
    m_display.setProgress(0);
    m_display.setPercentShown(true);
    m_display.processMessages();

    qint64 taken = 0;
    while (true) {
        if (m_display.cancelled()) {
            if (!sendPending(summary))
                return RunSummary::Outcome::Stopped;
            return RunSummary::Outcome::Cancelled;
        }
        const Row *row = m_source.next();
        if (!row)
            break;
        ++taken;
        const QString counter = m_member.rowCounter(taken, total);
        if (!counter.isEmpty())
            m_display.setRowCounter(counter);
        if (total > 0)
            m_display.setProgress(int(std::min<qint64>(taken, total) * 100 / total));
        m_display.rowsDone(taken - 1, total);
        m_display.processMessages();

        QList<RowBatch> batches;
        const RowResult result = m_member.rowBatches(*row, context, batches);
        switch (result.verdict) {
        case RowResult::Verdict::Stop:
            if (!sendPending(summary))
                return RunSummary::Outcome::Stopped;
            summary.stopReason = result.reason;
            return RunSummary::Outcome::Stopped;
        case RowResult::Verdict::Skip:
            ++summary.rowsSkipped;
            continue;
        case RowResult::Verdict::Reject:
            ++summary.rowsRejected;
            summary.addFailedRow(row->number);
            m_member.rowFailed(row->number, result.reason);
            continue;
        case RowResult::Verdict::Write:
            break;
        }

        if (perBatch > 1) {
            // The row joins the batch of the rows before it.
            for (const RowBatch &batch : std::as_const(batches)) {
                m_pending += batch.statements;
                m_pendingStops = m_pendingStops && batch.stopRunOnFailure;
            }
            m_pendingRows << row->number;
            if (m_pendingRows.size() >= perBatch && !sendPending(summary))
                return RunSummary::Outcome::Stopped;
            continue;
        }

        bool rowFailed = false;
        for (const RowBatch &batch : std::as_const(batches)) {
            if (m_target.execute(batch.statements))
                continue;
            rowFailed = true;
            afterFailure();
            if (batch.stopRunOnFailure) {
                summary.addFailedRow(row->number);
                m_member.rowFailed(row->number, m_target.lastError());
                summary.stopReason = m_target.lastError();
                return RunSummary::Outcome::Stopped;
            }
        }
        if (rowFailed) {
            summary.addFailedRow(row->number);
            m_member.rowFailed(row->number, m_target.lastError());
        } else {
            ++summary.rowsWritten;
        }
    }
    if (!sendPending(summary))
        return RunSummary::Outcome::Stopped;
    if (!m_source.error().isEmpty()) {
        summary.stopReason = m_source.error();
        sfg_MessageDlg(summary.stopReason, 0);
        return RunSummary::Outcome::Stopped;
    }
    if (total < 0)
        summary.rowsRead = taken;
    m_display.rowsDone(taken, total);

    m_display.resetMessage();
    const RunMessage done = m_member.finalMessage(summary);
    m_display.showMessage(done.kind, done.text);
    m_display.setProgress(0);
    m_display.setPercentShown(false);
    m_display.processMessages();
    return RunSummary::Outcome::Completed;
}
