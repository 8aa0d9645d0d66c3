#pragma once
// The one run core of every conversion, loader and staged conversion, in the
// windows and on the command line: rows from a source, statements from the
// member, batches into a target database, shown on a display, summed up in a
// summary.
//
// A run: the one-run guard, in this process and on the database written
// (across processes and workstations); the source opened (and counted);
// nothing to do when it holds no rows, or they are not of the member's
// export file; the member's question, with what will be written and cleared; its
// preparation; the chosen
// clearing batch; then every row, in order: its batches built by the member
// and sent (a failure ends the run, or only that row, as the member says);
// progress after every row; the completion message when every row was taken.
#include "commitpolicy.h"
#include "runcontext.h"
#include "runjournal.h"
#include "runmember.h"
#include "runsummary.h"
#include "platform/runlock.h"
#include <QElapsedTimer>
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
    // How batches are committed; the workstation's settings when not set.
    void setCommitPolicy(const CommitPolicy &policy) { m_policy = policy; }
    // The input as the run journal names it (the file's path).
    void setInputName(const QString &name) { m_inputName = name; }

    RunSummary process(ClearOption clear);

private:
    // A batch sent in the open group, and the row it belongs to.
    struct GroupBatch
    {
        RowBatch batch;
        qint64 row;
    };

    RunSummary::Outcome run(ClearOption clear, RunSummary &summary);
    // Claims the database the run writes to; false (shown) when another run holds it.
    bool claimDatabase(RunSummary &summary);
    // Whether the input is the member's export file: false (shown) when
    // fewer than four records in five have its layout's width, or one has
    // more. Counts the wholly empty lines.
    bool inputFits(RunSummary &summary, qint64 *records);
    // True for a wholly empty line of a file the member reads by position.
    bool emptyLine(const Row &row) const;
    RunSummary::Outcome importRows(RunContext &context, RunSummary &summary);
    bool sendPending(RunSummary &summary);
    void afterFailure();
    // The batches of one row: false when a failure ended the run.
    bool sendRow(qint64 row, const QList<RowBatch> &batches, RunSummary &summary);
    bool sendAlone(qint64 row, const QList<RowBatch> &batches, int from, bool failedBefore, RunSummary &summary);
    // Commits the open group (its rows are then written); false when a
    // failure ended the run.
    bool commitGroup(RunSummary &summary);
    // After a failure in the group: rolls it back and sends its batches
    // again, one transaction each; false when a failure ended the run.
    bool replayGroup(RunSummary &summary, qint64 *failedRow);
    void settleRow(qint64 row, bool failed, RunSummary &summary);

    RunLock m_lock;
    RunJournal m_journal;
    QString m_inputName;
    ClearOption m_clear = ClearOption::None;

    RunMember &m_member;
    RowSource &m_source;
    BatchTarget &m_target;
    RunDisplay &m_display;
    std::optional<RunContext> m_context;
    std::optional<CommitPolicy> m_policy;
    CommitPolicy m_commit;
    qint64 m_total = -1;

    // The open group: its batches, its whole rows, since when it is open.
    QList<GroupBatch> m_group;
    QList<qint64> m_groupRows;
    QElapsedTimer m_groupAge;
    qint64 m_resent = 0;   // statements sent again after a group failed

    // Rows whose statements wait for their batch (members of several rows a batch).
    QStringList m_pending;
    QList<qint64> m_pendingRows;
    bool m_pendingStops = true;
};
