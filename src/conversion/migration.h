#pragma once
// A migration: every form of the catalogue whose export is found in a folder
// run in one go, in the order the data depends on (the masters, then the
// ledger transactions, then the staging loads, then the conversions of the
// staging tables), each with its own clearing unless a plan says otherwise.
// Before any step, the target tables are checked against what the forms
// write (MigrationCheck); after each step the control totals of its input
// are compared with the same totals read back from the target
// (Reconciliation). A migration that stopped resumes at its first step not
// completed (LOGS/MigrationJournal.txt).
#include "run/formentry.h"
#include "run/runcontext.h"
#include "run/runjournal.h"
#include "run/runmember.h"
#include "run/runsummary.h"
#include <QHash>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class RunDisplay;
class RunMember;
class RowSource;
class DbConnection;

struct MigrationStep
{
    const FormSpec *form = nullptr;
    QString file;                     // the export (absolute); empty for a staged conversion
    ClearOption clear = ClearOption::None;
    bool allOrNothing = false;
    // A conversion of the staging tables: the choices of its window (as
    // `process` takes them); empty for its defaults.
    QString docType;
    QString fromDate;
    bool fromGiven = false;
};

// The steps of a folder: each form's export found by its usual name (or the
// name the plan gives), in dependency order; the forms left out and why.
//
// A plan is an INI file of a section per form code:
//     [IQC100]
//     File=STOCK-2026.TXT        ; the export's name in the folder (or a path)
//     Skip=1                     ; leave the form out
//     Clear=truncate             ; none, delete or truncate (what the form offers)
//     AllOrNothing=1
struct MigrationPlan
{
    QString folder;
    QString planFile;
    QList<MigrationStep> steps;
    QStringList leftOut;   // "IQC126: IQTILLHIST.TXT not found", "IQC110: skipped by the plan"

    // False with the reason when the folder or the plan cannot be read or
    // the plan names a form or a clearing that does not exist.
    static bool make(const QString &folder, const QString &planFile, MigrationPlan *plan, QString *error);
    // What tells this migration from another: the folder and the plan's bytes.
    QString key() const;
};

// The migration's rank of a form: 0 masters, 1 ledger transactions, 2
// staging loads, 3 conversions of the staging tables.
int migrationRank(const FormSpec &form);

// ---- What a form writes, learnt by building its statements for its input.

// One column as the statements write it.
struct WrittenColumn
{
    int widest = 0;              // characters of the widest value
    qint64 widestRow = 0;        // the row that wrote it
    QString text;                // a value that is no number ("" when every value is one)
    qint64 textRow = 0;
};

// The totals of a table: rows, and sums of its control columns, keyed by
// the name of the control ("rows", "rows TxTp=IN", "Amount+ TxTp=IN").
using ControlTotals = QMap<QString, double>;

struct WrittenInput
{
    bool read = false;           // the input could be read
    QString error;
    qint64 rows = 0;
    QMap<QString, QMap<QString, WrittenColumn>> columns;   // table -> column -> what is written
    QMap<QString, ControlTotals> totals;                   // table -> control totals
    // What each row that wrote anything added to the totals: row number ->
    // (index into controlKeys, value); a key is "table\tcontrol".
    QStringList controlKeys;
    QHash<qint64, QList<QPair<int, double>>> byRow;
    QMap<qint64, QString> rowsLeftOut;                    // rows the member skipped or rejected: why
    double seconds = 0;
};

// The rows of a step's input as its run reads them, with the member that
// reads them; false (error given) when the input cannot be opened.
struct StepInput
{
    std::unique_ptr<RunMember> member;
    std::unique_ptr<RowSource> rows;
    std::shared_ptr<void> keep;   // what the rows are read from (the loaded grid)
    QString error;
};
bool openStepInput(const MigrationStep &step, RunContext &context, StepInput *input);

// What a step's statements write, row by row as they are built: by the
// learning below (without sending them), or by the run itself through a
// TallyingMember (the statements it sends, so that nothing is built twice).
class WrittenTally
{
public:
    enum class Keep {
        Columns,   // the widest value and a text of each column (the check)
        Totals,    // the control totals and the rows behind them (the reconciliation)
        Both,
    };
    explicit WrittenTally(Keep keep);
    ~WrittenTally();
    WrittenTally(const WrittenTally &) = delete;
    WrittenTally &operator=(const WrittenTally &) = delete;

    // A row as the member made it: its verdict and batches.
    void add(const Row &row, const RowResult &result, const QList<RowBatch> &batches);
    // A row added, then withdrawn by the run (it stopped at an earlier row
    // whose failure was found later): as if it had never been added, so
    // that it counts among the rows not reached. Last row first.
    void withdraw(qint64 number);
    // The number of the last row added.
    qint64 lastRow() const;
    WrittenInput &input();
    // What was written, by table and column; the tally starts again.
    WrittenInput take();

private:
    struct Data;
    std::unique_ptr<Data> d;
};

// A member as the run core takes it, that hands every row it makes to a
// tally on the way.
class TallyingMember : public RunMember
{
public:
    TallyingMember(RunMember &member, WrittenTally &tally);
    RunMember &member() const { return m_member; }

    QString formCode() const override { return m_member.formCode(); }
    QString confirmTitle() const override { return m_member.confirmTitle(); }
    QString confirmQuestion() const override { return m_member.confirmQuestion(); }
    QString startMessage() const override { return m_member.startMessage(); }
    QString completionMessage() const override { return m_member.completionMessage(); }
    RunMessage finalMessage(const RunSummary &summary) const override { return m_member.finalMessage(summary); }
    QString noDataMessage() const override { return m_member.noDataMessage(); }
    QString rowCounter(qint64 row, qint64 total) const override { return m_member.rowCounter(row, total); }
    int rowsPerBatch() const override { return m_member.rowsPerBatch(); }
    bool showEveryFailure() const override { return m_member.showEveryFailure(); }
    int lastFieldRead() const override { return m_member.lastFieldRead(); }
    ExportLayout exportLayout() const override { return m_member.exportLayout(); }
    bool emptyLinesAreRecords() const override { return m_member.emptyLinesAreRecords(); }
    QString recordsNoun() const override { return m_member.recordsNoun(); }
    DbConnection *readsFrom(const RunContext &context) const override { return m_member.readsFrom(context); }
    bool inputPrint(const RunContext &context, InputPrint *print) override { return m_member.inputPrint(context, print); }
    void windowShown() override { m_member.windowShown(); }
    Clearing clearing() const override { return m_member.clearing(); }
    bool beforeRun(RunContext &context) override { return m_member.beforeRun(context); }
    RowResult rowBatches(const Row &row, RunContext &context, QList<RowBatch> &batches) override;
    void rowFailed(qint64 number, const QString &reason) override { m_member.rowFailed(number, reason); }
    void rowsSettled() override { m_member.rowsSettled(); }
    void rowWithdrawn(qint64 number, bool sent) override
    {
        m_tally.withdraw(number);
        m_member.rowWithdrawn(number, sent);
    }
    void afterRun(RunSummary &summary) override { m_member.afterRun(summary); }

private:
    RunMember &m_member;
    WrittenTally &m_tally;
};

// Builds every statement the step would send for its input (from record
// `from` on), without sending any, and keeps what they write.
WrittenInput learnWrites(const MigrationStep &step, RunContext &context, qint64 from = 1,
                         WrittenTally::Keep keep = WrittenTally::Keep::Both);
// The same into a tally; false (the tally's input says why) when the input
// cannot be read.
bool learnInto(WrittenTally &tally, const MigrationStep &step, RunContext &context, qint64 from = 1);
// After a run that ended early (or never began), the rows it did not reach
// (from `from`, the row after the last it took) learnt into its tally:
// what they would have added explains what is missing.
void tallyNotReached(WrittenTally &tally, const MigrationStep &step, RunContext &context, const RunSummary &summary,
                     qint64 from = 1);

// ---- The check of the target.

struct TargetColumn
{
    bool number = false;
    int width = 0;   // characters of a text column; 0 for no limit (max, ntext)
};
struct TargetTable
{
    bool exists = false;
    QMap<QString, TargetColumn> columns;   // by upper-case name
    QMap<QString, QString> names;          // upper-case name -> name as declared
    bool canInsert = true, canDelete = true, canTruncate = true;
};

// The T-SQL that reads a table's columns and the user's rights on it on SQL
// Server (the SQL log shows it).
QString checkColumnsSql(const QString &table);
QString checkRightsSql(const QString &table);
// The columns and rights of a table of a database, read once until
// forgetTargetTables().
TargetTable readTargetTable(DbConnection *db, const QString &table);
void forgetTargetTables();

struct FormCheck
{
    QString form;
    bool checked = false;      // false: not learnt yet (a staged conversion before its loads)
    QStringList reasons;       // empty: ready
    bool ready() const { return reasons.isEmpty(); }
};
// The check of a form against the database it writes, from what it writes.
FormCheck checkForm(const MigrationStep &step, const WrittenInput &writes, RunContext &context);

// ---- Reconciliation.

struct ControlLine
{
    QString table;
    QString control;
    double input = 0;     // as the form maps its input
    double target = 0;    // read back from the target (what the step added)
    double explained = 0; // by the rows that were rejected, skipped or not reached
    QStringList rows;     // those rows: "record 3 (failed: ...)"
    bool agrees() const;  // target + explained = input (to the cent)
};
struct Reconciliation
{
    // The line of the records read and written, before the tables' lines.
    static constexpr const char *kRecords = "(input)";
    QList<ControlLine> lines;
    bool balanced() const;   // every line agrees with nothing unexplained
    bool whole() const;      // every total arrived, nothing explained away
};
// The control totals of the target tables a step writes, for the run's company.
// The target tables of the step, as its learning named them.
QMap<QString, ControlTotals> targetTotals(const MigrationStep &step, const QStringList &tables, RunContext &context);
Reconciliation reconcile(const WrittenInput &writes, const QMap<QString, ControlTotals> &before,
                         const QMap<QString, ControlTotals> &after, const RunSummary &summary,
                         const QStringList &clearedTables);
// The tables the step's clearing empties or deletes the company's rows from.
QStringList clearedTables(const MigrationStep &step, const RunContext &context);

// ---- The run of a migration.

struct StepOutcome
{
    MigrationStep step;
    bool ran = false;
    bool doneBefore = false;   // completed by an earlier run of the migration
    RunSummary summary;
    InputPrint print;          // the file's name, size and hash
    FormCheck check;
    Reconciliation reconciliation;
    double seconds = 0;
    double checkSeconds = 0;   // learning, checking and reconciling
    QString errorFile;
    QString rejectFile;
};

struct MigrationOptions
{
    bool continueAfterFailure = false;   // --continue
    bool again = false;                  // --again: every step, done before or not
};

class MigrationObserver
{
public:
    virtual ~MigrationObserver() = default;
    // The display of step k (from 1) of n.
    virtual RunDisplay &stepDisplay(int k, int n, const MigrationStep &step) = 0;
    virtual void stepEnded(int k, int n, const StepOutcome &outcome) { Q_UNUSED(k) Q_UNUSED(n) Q_UNUSED(outcome) }
    virtual void note(const QString &text) { Q_UNUSED(text) }
};

struct MigrationResult
{
    QString started;            // "yyyy/MM/dd HH:mm:ss"
    QList<FormCheck> checks;    // the check before the first step
    bool ready = true;          // every form checked was ready
    QList<StepOutcome> steps;   // every step, run or not
    double seconds = 0;
    double checkSeconds = 0;
    bool completed() const;     // every step done and reconciled
    QString verdict() const;    // one line
};

MigrationResult runMigration(const MigrationPlan &plan, const MigrationOptions &options, RunContext &context,
                             MigrationObserver &observer);

// Checks the forms of the plan (all of them when forms is empty) without
// running them: the staged conversions against the staging rows present.
QList<FormCheck> checkPlan(const MigrationPlan &plan, RunContext &context);
