#pragma once
// The one run core of every conversion, loader and staged conversion, in the
// windows and on the command line: rows from a source, statements from the
// member, batches into a target database, shown on a display, summed up in a
// summary.
//
// A run: the one-run guard, in this process and on the database written
// (across processes and workstations), and the shared claim of the database
// the member reads from; the source opened (and counted);
// nothing to do when it holds no rows, or they are not of the member's
// export file; a run that clears nothing on an input it has already imported into
// the database asked first (refused on the command line); the member's question, with what will be written and cleared; its
// preparation; the chosen
// clearing batch; then every row, in order: its batches built by the member
// and sent (a failure ends the run, or only that row, as the member says);
// progress as the rows go (the first row, then a few times a second, and the
// state the run ends in); the completion message when every row was taken.
// The display is asked before every row whether the run is cancelled: the
// rows before stay (whole groups committed), the run is Cancelled.
//
// The clearing batch is sent first, in a transaction of its own that stays
// open: it commits with the run's first rows that commit (their group, or
// their batch when there are no groups), never alone. A run that commits no
// row (its first row refused or failing, every row rejected, cancelled or
// killed before) leaves every table as it was. After a failed batch what
// stays is what one transaction per batch leaves, with the clearing in the
// first of them that committed. All or nothing: the whole run is that one
// transaction, committed at the end when every row was written.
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
    // The context is what the run needs besides its rows: what the
    // statements are stamped with, the databases, the folders a run writes
    // to (the target's error file and the run journal), the member's
    // settings and look-ups. Built once by whoever starts the run.
    RunCore(RunMember &member, RowSource &source, BatchTarget &target, RunDisplay &display, const RunContext &context);

    // How batches are committed, instead of the context's policy.
    void setCommitPolicy(const CommitPolicy &policy) { m_context.commit = policy; }
    // The input as the run journal names it (the file's path).
    void setInputName(const QString &name) { m_inputName = name; }
    // All or nothing, whatever the commit policy says.
    void setAllOrNothing(bool on) { m_allOrNothing = on; }

    // What becomes of a run that clears nothing on an input already
    // imported into its database: asked (the window), refused (the command
    // line), or let through (the command line's --again).
    enum class RepeatedInput { Ask, Refuse, Allow };
    void setRepeatedInput(RepeatedInput repeated) { m_repeated = repeated; }

    // How often the display is brought up to date while rows go
    // (milliseconds; 0: after every row).
    static constexpr int kDisplayEveryMs = 100;
    void setDisplayInterval(int millis) { m_displayEvery = millis; }
    // How often it was (the rows loop's updates, the last one included).
    qint64 displayUpdates() const { return m_displayUpdates; }

    RunSummary process(ClearOption clear);

private:
    // A batch sent in the open group, and the row it belongs to.
    struct GroupBatch
    {
        RowBatch batch;
        qint64 row;
        qint64 taken;   // the row's place among the rows taken
        // A row refused while batches before it wait: told (counted, the
        // member's rowFailed) in its place once they are settled.
        bool rejected = false;
        QString reason;
    };
    // A row taken since every row before was settled.
    struct TakenRow
    {
        qint64 number;
        qint64 taken;
        RowResult::Verdict verdict;
        bool counted = true;   // in the summary's counts already
    };

    RunSummary::Outcome run(ClearOption clear, RunSummary &summary);
    // Claims the database the run writes to, and shares the one its member
    // reads from; false (shown) when another run holds either.
    bool claimDatabase(RunSummary &summary);
    // Whether the input is new to the database, or may go in again: false
    // (asked and declined, or refused and shown) when a run that clears
    // nothing would import it a second time.
    bool inputIsNew(RunSummary &summary, ClearOption clear, const RunContext &context);
    // The company whose rows the import records are kept for (none for the
    // staging database, whose rows belong to no company).
    QString importCompany(const RunContext &context) const;
    // Whether the input is the member's export file: false (shown) when
    // fewer than four records in five have its layout's width, or one has
    // more. Counts the wholly empty lines.
    bool inputFits(RunSummary &summary, qint64 *records);
    // True for a wholly empty line of a file the member reads by position.
    bool emptyLine(const Row &row) const;
    RunSummary::Outcome importRows(RunContext &context, RunSummary &summary);
    // How a batch sent on its own went: committed (or sent in the run's one
    // transaction), failed (rolled back, saved, reported), or failed in a
    // way that ends the run whatever the batch says.
    enum class Sent { Ok, Failed, Stop };
    // Opens the transaction in which the clearing waits for the first rows
    // (all or nothing: the run's one transaction); false (saved, reported)
    // when it cannot be opened or the clearing fails in it.
    bool openTransaction(RunSummary &summary);
    // One batch, its own transaction: while the clearing waits, the
    // transaction that holds it.
    Sent sendOne(const SqlStatements &statements, RunSummary &summary);
    // All or nothing: commits the run's transaction when every row was
    // written; false when it was rolled back instead.
    bool commitWhole(RunSummary &summary);
    // The end of a run: the rows of the open group commit, a clearing that
    // waits alone and a run that is all or nothing are rolled back.
    void closeTransaction(RunSummary &summary);
    // Rows written so far, and rows sent in the open all-or-nothing transaction.
    qint64 shownRows(const RunSummary &summary) const { return summary.rowsWritten + m_uncommitted; }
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
    void settleRejected(qint64 row, const QString &reason, RunSummary &summary);
    // Before a read on the database written: the batches that wait go, and
    // a failure among them is dealt with now, so that the read sees what one
    // transaction per batch leaves.
    void flushBeforeRead();
    // A run stopped by a batch whose failure showed only after later rows
    // were taken: those rows are undone (counts, member) as if never taken.
    void withdrawAfterStop(RunSummary &summary, qint64 *taken);

    RunLock m_lock;
    RunLock m_readLock;
    RunJournal m_journal;
    QString m_inputName;
    RepeatedInput m_repeated = RepeatedInput::Ask;
    InputPrint m_print;
    QString m_company;
    ClearOption m_clear = ClearOption::None;

    RunMember &m_member;
    RowSource &m_source;
    BatchTarget &m_target;
    RunDisplay &m_display;
    RunContext m_context;
    CommitPolicy m_commit;
    std::optional<bool> m_allOrNothing;
    bool m_whole = false;          // this run is all or nothing
    QStringList m_clearing;        // the clearing batch while it has not committed
    bool m_clearingSent = false;
    qint64 m_uncommitted = 0;      // rows sent in the all-or-nothing transaction
    bool m_rowsBegun = false;      // the row loop began (progress was shown)
    bool m_skipEmptyLines = false; // wholly empty lines are not the member's records
    qint64 m_total = -1;
    int m_displayEvery = kDisplayEveryMs;
    qint64 m_displayUpdates = 0;

    // The open group: its batches, its whole rows, since when it is open.
    QList<GroupBatch> m_group;
    QList<qint64> m_groupRows;
    QElapsedTimer m_groupAge;
    qint64 m_resent = 0;   // statements sent again after a group failed
    QList<TakenRow> m_unsettled;            // rows taken whose outcome may still change
    qint64 m_takenNow = 0;                  // the row being taken
    std::optional<qint64> m_stoppedTaken;   // the row a failure that ends the run was found at
    bool m_stopFound = false;               // ... while a row was built (before a read)
    RunSummary *m_summary = nullptr;        // of the rows loop

    // Rows whose statements wait for their batch (members of several rows a batch).
    SqlStatements m_pending;
    QList<qint64> m_pendingRows;
    bool m_pendingStops = true;
};
