#pragma once
// What a conversion or loader adds to the run core: its texts, its clearing
// batches and the statements of each input row. The core does the rest:
// confirmation, clearing, the row loop, sending, progress, messages and the
// summary.
#include "clearing.h"
#include "runsummary.h"
#include "platform/sqltext/sqlstatement.h"
#include <QList>
#include <QString>
#include <QStringList>

class DbConnection;
class Row;
struct InputPrint;
struct RunContext;

// Statements sent together: one transaction.
struct RowBatch
{
    SqlStatements statements;
    // A failed batch ends the run (the default), or only itself: the row's
    // further batches and the next rows still go.
    bool stopRunOnFailure = true;
};

// What becomes of a row.
struct RowResult
{
    enum class Verdict {
        Write,    // its batches are sent
        Skip,     // left out on purpose; counted, not written
        Reject,   // refused (reason given): counted as failed; the run goes on
        Stop,     // the run ends before anything of this row is written (reason shown);
                  // the row counts as rejected (failed), the rows before stay
    };
    Verdict verdict = Verdict::Write;
    QString reason;

    static RowResult write() { return {}; }
    static RowResult skip(const QString &why = QString()) { return { Verdict::Skip, why }; }
    static RowResult reject(const QString &why) { return { Verdict::Reject, why }; }
    static RowResult stop(const QString &why = QString()) { return { Verdict::Stop, why }; }
};

// A message of the run's display: its kind ("Msg", "Info", "Error") and text.
struct RunMessage
{
    QString kind;
    QString text;
};

// The export file a member reads by position: its usual name, what it
// holds (as the refusal of another file names it) and the number of fields
// of each of its records. A file whose records do not have that number is
// not the member's: the run refuses it before anything is changed.
struct ExportLayout
{
    QString file;    // the export's usual name, "DEPTMNTS.TXT"
    QString title;   // what it holds, "Department Master"
    int width = 0;   // fields a record has; 0 for a member that reads no export by position
};

class RunMember
{
public:
    virtual ~RunMember() = default;

    virtual QString formCode() const = 0;
    // Asked before anything is done; no question when empty.
    virtual QString confirmTitle() const { return QStringLiteral("Import CSV File"); }
    virtual QString confirmQuestion() const = 0;
    virtual QString startMessage() const { return QStringLiteral("Importing CSV Data....."); }
    virtual QString completionMessage() const = 0;
    // Shown once every row has been taken: completionMessage() of kind "Msg",
    // unless the member words the end of a run otherwise (rows that failed
    // without stopping it, say).
    virtual RunMessage finalMessage(const RunSummary &summary) const
    {
        Q_UNUSED(summary)
        return { QStringLiteral("Msg"), completionMessage() };
    }
    // Shown (kind "Error") when the input holds nothing to convert.
    virtual QString noDataMessage() const { return QStringLiteral("No data loaded"); }
    // The row counter's text for row `row` (from 1) of total; empty for
    // windows without one.
    virtual QString rowCounter(qint64 row, qint64 total) const
    {
        Q_UNUSED(row) Q_UNUSED(total)
        return QString();
    }
    // Rows whose statements go in one batch (one transaction); 1 for most.
    virtual int rowsPerBatch() const { return 1; }
    // False: a failed batch after the first is saved but shows no window.
    virtual bool showEveryFailure() const { return true; }
    // The position (from 0) of the last field a record must have for the
    // member to read it whole; -1 when it reads fields by name. Wholly empty
    // lines of the input of a member that reads by position are not
    // records: they are skipped and counted.
    virtual int lastFieldRead() const { return -1; }
    // The layout of the export file the member reads; its width 0 when it
    // reads none by position. Checked before the question: at least four
    // records in five have exactly its width, and none has more.
    virtual ExportLayout exportLayout() const { return {}; }
    // Whether a wholly empty line is a record all the same (a loader lists
    // it as a line of the wrong field count) rather than skipped.
    virtual bool emptyLinesAreRecords() const { return false; }
    // What the member's rows are called in the confirmation ("records").
    virtual QString recordsNoun() const { return QStringLiteral("records"); }

    // The database the member reads its rows from, besides the one it
    // writes (a conversion of the staging tables reads the staging
    // database): a run holds it shared, so that nothing writes it while the
    // rows are read. None for most.
    virtual DbConnection *readsFrom(const RunContext &context) const
    {
        Q_UNUSED(context)
        return nullptr;
    }
    // What the run is about to read, when the member reads it from a
    // database (the staging rows); false when the member reads a file (the
    // run core takes the file's print) or cannot tell.
    virtual bool inputPrint(const RunContext &context, InputPrint *print)
    {
        Q_UNUSED(context)
        Q_UNUSED(print)
        return false;
    }

    // The window has been shown (or, on the command line, would be).
    virtual void windowShown() {}
    // What the clearing choices clear, as data.
    virtual Clearing clearing() const = 0;
    // Its statements and words for the run's company and branch.
    ClearingBatches clearingBatches(const RunContext &context) const { return ClearingBatches(clearing(), context); }
    // Once confirmed, before the clearing: false ends the run (reason shown).
    virtual bool beforeRun(RunContext &context)
    {
        Q_UNUSED(context)
        return true;
    }
    // The batches of one row, in the order they are sent.
    virtual RowResult rowBatches(const Row &row, RunContext &context, QList<RowBatch> &batches) = 0;
    // Row `number` was rejected, or a batch holding it failed (the
    // database's text). The rows of a commit group travel together, so a
    // failed batch may be found only after later rows were built: the row is
    // not always the one last built.
    virtual void rowFailed(qint64 number, const QString &reason)
    {
        Q_UNUSED(number) Q_UNUSED(reason)
    }
    // Every row built so far is written or failed: what a member keeps of
    // its rows for rowFailed may go.
    virtual void rowsSettled() {}
    // Row `number` was built (`sent`: with batches to send), but the run
    // stopped at an earlier row whose failure was found only later: nothing
    // of it was sent, as if it had never been read. Called last row first.
    virtual void rowWithdrawn(qint64 number, bool sent)
    {
        Q_UNUSED(number) Q_UNUSED(sent)
    }
    // The run has ended; a member may add notes to its summary.
    virtual void afterRun(RunSummary &summary) { Q_UNUSED(summary) }
};
