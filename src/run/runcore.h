#pragma once
// The one run core of every conversion, loader and staged conversion, in the
// windows and on the command line: rows from a source, statements from the
// member, batches into a target database, shown on a display, summed up in a
// summary.
//
// A run: the one-run guard; the source opened (and counted); nothing to do
// when it holds no rows; the member's question; its preparation; the chosen
// clearing batch; then every row, in order: its batches built by the member
// and sent (a failure ends the run, or only that row, as the member says);
// progress after every row; the completion message when every row was taken.
#include "runcontext.h"
#include "runsummary.h"
#include <optional>

class BatchTarget;
class RowSource;
class RunDisplay;
class RunMember;

class RunCore
{
public:
    RunCore(RunMember &member, RowSource &source, BatchTarget &target, RunDisplay &display);

    // The context the statements are stamped with; the session's when not set.
    void setContext(const RunContext &context) { m_context = context; }

    RunSummary process(ClearOption clear);

private:
    RunSummary::Outcome run(ClearOption clear, RunSummary &summary);
    RunSummary::Outcome importRows(RunContext &context, RunSummary &summary);
    bool sendPending(RunSummary &summary);
    void afterFailure();

    RunMember &m_member;
    RowSource &m_source;
    BatchTarget &m_target;
    RunDisplay &m_display;
    std::optional<RunContext> m_context;

    // Rows whose statements wait for their batch (members of several rows a batch).
    QStringList m_pending;
    QList<qint64> m_pendingRows;
    bool m_pendingStops = true;
};
