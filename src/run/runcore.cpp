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
    // Whatever ended the run, the whole rows before the end stay.
    if (m_target.inGroup() && !commitGroup(summary) && summary.outcome == RunSummary::Outcome::Completed)
        summary.outcome = RunSummary::Outcome::Stopped;

    // A statement sent again after its group failed counts once.
    summary.statements = m_target.statementsSent() - statementsBefore - m_resent;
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

// A row whose batches have all been sent (and committed): written, or
// failed when one of them failed.
void RunCore::settleRow(qint64 row, bool failed, RunSummary &summary)
{
    if (failed) {
        summary.addFailedRow(row);
        m_member.rowFailed(row, m_target.lastError());
    } else {
        ++summary.rowsWritten;
    }
}

// Batches of a row from `from` on, each its own transaction, as the execute
// routine sends them: a failure is rolled back, saved and reported.
bool RunCore::sendAlone(qint64 row, const QList<RowBatch> &batches, int from, bool failedBefore, RunSummary &summary)
{
    bool failed = failedBefore;
    for (int b = from; b < batches.size(); ++b) {
        if (m_target.execute(batches[b].statements))
            continue;
        failed = true;
        afterFailure();
        if (batches[b].stopRunOnFailure) {
            settleRow(row, true, summary);
            summary.stopReason = m_target.lastError();
            return false;
        }
    }
    settleRow(row, failed, summary);
    return true;
}

bool RunCore::commitGroup(RunSummary &summary)
{
    if (!m_target.inGroup())
        return true;
    if (m_target.commitGroup()) {
        summary.rowsWritten += m_groupRows.size();
        m_group.clear();
        m_groupRows.clear();
        return true;
    }
    // Nothing of the group was kept: its batches go again one by one.
    qint64 failedRow = -1;
    return replayGroup(summary, &failedRow);
}

bool RunCore::replayGroup(RunSummary &summary, qint64 *failedRow)
{
    m_target.rollbackGroup();
    const QList<GroupBatch> group = std::move(m_group);
    const QList<qint64> rows = std::move(m_groupRows);
    m_group.clear();
    m_groupRows.clear();
    // Whole rows of the group are settled as their batches go; the row that
    // was being sent when the group failed is left to the caller.
    qint64 current = -1;
    bool currentFailed = false;
    for (const GroupBatch &g : group) {
        m_resent += g.batch.statements.size();
        if (g.row != current) {
            if (current >= 0 && rows.contains(current))
                settleRow(current, currentFailed, summary);
            current = g.row;
            currentFailed = false;
        }
        if (m_target.execute(g.batch.statements))
            continue;
        currentFailed = true;
        afterFailure();
        if (g.batch.stopRunOnFailure) {
            settleRow(g.row, true, summary);
            summary.stopReason = m_target.lastError();
            *failedRow = g.row;
            return false;
        }
    }
    if (current >= 0 && rows.contains(current))
        settleRow(current, currentFailed, summary);
    if (current >= 0 && !rows.contains(current) && currentFailed)
        *failedRow = current;   // an earlier batch of the row being sent failed alone
    return true;
}

bool RunCore::sendRow(qint64 row, const QList<RowBatch> &batches, RunSummary &summary)
{
    if (!m_commit.grouping())
        return sendAlone(row, batches, 0, false, summary);
    if (!m_target.inGroup()) {
        if (!m_target.beginGroup())
            return sendAlone(row, batches, 0, false, summary);   // as if there were no groups
        m_groupAge.start();
    }
    for (int b = 0; b < batches.size(); ++b) {
        if (m_target.sendInGroup(batches[b].statements)) {
            m_group << GroupBatch{ batches[b], row };
            continue;
        }
        // The group is spoiled: what it held goes again one transaction a
        // batch, then this row's failed batch alone, then the rest of the row.
        qint64 failedRow = -1;
        if (!replayGroup(summary, &failedRow))
            return false;
        m_resent += batches[b].statements.size();
        return sendAlone(row, batches, b, failedRow == row, summary);
    }
    m_groupRows << row;
    // A group closes between rows, after enough rows or time.
    if (m_groupRows.size() >= m_commit.rows || m_groupAge.elapsed() >= m_commit.millis)
        return commitGroup(summary);
    return true;
}

RunSummary::Outcome RunCore::importRows(RunContext &context, RunSummary &summary)
{
    const qint64 total = m_source.count();
    const int perBatch = std::max(1, m_member.rowsPerBatch());
    // Members that size their own batches keep them as their transactions.
    m_commit = perBatch > 1 ? CommitPolicy::perBatch() : m_policy.value_or(CommitPolicy::fromSettings());
    // Sends what waits: rows of a shared batch, the open group.
    const auto flush = [&] { return sendPending(summary) && commitGroup(summary); };
    // Rows whose fate is known and committed.
    const auto settled = [&] { return summary.rowsWritten + summary.rowsFailed + summary.rowsSkipped; };
    m_display.resetMessage();
    m_display.showMessage(QStringLiteral("Info"), m_member.startMessage());
    m_display.setProgress(0);
    m_display.setPercentShown(true);
    m_display.processMessages();

    qint64 taken = 0;
    while (true) {
        if (m_display.cancelled())
            return flush() ? RunSummary::Outcome::Cancelled : RunSummary::Outcome::Stopped;
        const Row *row = m_source.next();
        if (!row)
            break;
        ++taken;
        const QString counter = m_member.rowCounter(taken, total);
        if (!counter.isEmpty())
            m_display.setRowCounter(counter);
        if (total > 0)
            m_display.setProgress(int(std::min<qint64>(taken, total) * 100 / total));
        m_display.processMessages();

        QList<RowBatch> batches;
        const RowResult result = m_member.rowBatches(*row, context, batches);
        switch (result.verdict) {
        case RowResult::Verdict::Stop:
            if (!flush())
                return RunSummary::Outcome::Stopped;
            summary.stopReason = result.reason;
            return RunSummary::Outcome::Stopped;
        case RowResult::Verdict::Skip:
            ++summary.rowsSkipped;
            m_display.rowsDone(settled(), total);
            continue;
        case RowResult::Verdict::Reject:
            ++summary.rowsRejected;
            summary.addFailedRow(row->number);
            m_member.rowFailed(row->number, result.reason);
            m_display.rowsDone(settled(), total);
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
        } else if (!sendRow(row->number, batches, summary)) {
            return RunSummary::Outcome::Stopped;
        }
        m_display.rowsDone(settled(), total);
    }
    if (!flush())
        return RunSummary::Outcome::Stopped;
    if (!m_source.error().isEmpty()) {
        summary.stopReason = m_source.error();
        sfg_MessageDlg(summary.stopReason, 0);
        return RunSummary::Outcome::Stopped;
    }
    if (total < 0)
        summary.rowsRead = taken;
    m_display.rowsDone(settled(), total);

    m_display.resetMessage();
    const RunMessage done = m_member.finalMessage(summary);
    m_display.showMessage(done.kind, done.text);
    m_display.setProgress(0);
    m_display.setPercentShown(false);
    m_display.processMessages();
    return RunSummary::Outcome::Completed;
}
