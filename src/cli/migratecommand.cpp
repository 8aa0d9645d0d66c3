/*
 * Migrates a folder of exports through the forms or only checks the target for them, and holds the
 * reconciled file run that other commands use. cmd_Migrate and cmd_Check both make a MigrationPlan
 * first, then start the session, then take a RunContext from it. CommandMigration turns the
 * callbacks of runMigration into progress and a result line per step. RunSummaryReconciliation
 * surrounds a single run: its member() goes into the RunCore, before() is called ahead of
 * process() and after() once it has returned, as processFileRun does.
 */
#include "migratecommand.h"
#include "run/runcore.h"
#include "commandprogress.h"
#include "commandrun.h"
#include "commandsession.h"
#include "conversion/migration.h"
#include "conversion/migrationreport.h"
#include "run/runcontext.h"
#include <QDir>
#include <QFileInfo>
#include <cmath>
#include <cstdio>
#include <memory>

namespace {
void out(const QString &text)
{
    // The text goes in as an argument, not as the format, so a percent sign in a message or path
    // is printed as it stands.
    std::fprintf(stdout, "%s\n", qPrintable(text));
    // Standard output is usually buffered in blocks when it is redirected; the flush lets a reader
    // see each line when it is written.
    std::fflush(stdout);
}

// One progress display across the steps: "step 3 of 17 IQC200" with the
// rows, the rate and the time left; a line when each step ends.
class CommandMigration : public MigrationObserver
{
public:
    // Only a reference is kept, so the CommandProgress must outlive the observer.
    explicit CommandMigration(CommandProgress &progress) : m_progress(progress) {}
    // The display returned belongs to this object and is valid until the next call, which replaces
    // it; the run of a step must not keep it longer.
    RunDisplay &stepDisplay(int k, int n, const MigrationStep &step) override
    {
        m_progress.finish();
        m_display = std::make_unique<CommandDisplay>(m_progress, QString("step %1 of %2 %3").arg(k).arg(n).arg(step.form->code));
        return *m_display;
    }
    // Writes the result line of step k to standard output; the reason of a stop and the totals
    // that differ go to the progress messages instead.
    void stepEnded(int k, int n, const StepOutcome &o) override
    {
        m_progress.finish();
        const QString head = QString("step %1 of %2 %3").arg(k).arg(n).arg(o.step.form->code);
        // A step completed by an earlier run has no summary of its own to show, so it gets this
        // one line and the rest is passed over.
        if (o.doneBefore) {
            out(head + ": done before, not run again");
            return;
        }
        out(head + ": " + o.summary.line());
        // A reason is shown only for a run that did not complete; a completed run that carries one
        // is not announced as stopped.
        if (!o.summary.stopReason.isEmpty() && !o.summary.completed())
            m_progress.message(head + " stopped: " + o.summary.stopReason);
        for (const QString &d : reconciliationDifferences(o.reconciliation))
            m_progress.message(head + " difference: " + d);
    }
    void note(const QString &text) override { m_progress.message(text); }

private:
    CommandProgress &m_progress;
    // Empty until the first stepDisplay(); holds the display of the latest step.
    std::unique_ptr<CommandDisplay> m_display;
};

// The folder cmd_Check looks in; cmd_Migrate takes its folder from its argument instead.
QString defaultFolder(const ProgramOptions &o) { return o.folder.isEmpty() ? QDir::currentPath() : o.folder; }

// The plan of the exports in `folder` (and --plan); false, said on standard
// error, when it cannot be made.
bool makePlan(const QString &folder, const ProgramOptions &o, MigrationPlan *plan)
{
    QString error;
    if (MigrationPlan::make(folder, o.planFile, plan, &error))
        return true;
    // Written directly because the plan is made before there is a CommandProgress to carry the
    // message.
    std::fprintf(stderr, "iqconvert: %s\n", qPrintable(error));
    return false;
}
}

// A plan that cannot be made ends the command before any login. After that the order is login,
// plan messages, the run, the report, and last the verdict, which scripts can read as the final
// line.
int cmd_Migrate(const ProgramOptions &options)
{
    if (options.arguments.size() != 1)
        return ExitUsage;   // refused by the dispatcher before
    MigrationPlan plan;
    if (!makePlan(options.arguments.first(), options, &plan))
        return ExitStopped;
    CommandProgress progress;
    CommandSession session(options, progress);
    // ExitCompleted is 0, so any other value is a failure and is itself the exit status to return.
    if (const int status = startCommandSession(session))
        return status;
    for (const QString &l : plan.leftOut)
        progress.message("left out: " + l);
    // The left-out lines are already printed here, so the user can see what was passed over before
    // reading that nothing remains.
    if (plan.steps.isEmpty()) {
        progress.message("error: no export file of any form was found in " + plan.folder);
        return ExitStopped;
    }

    // Taken from the session, so it has to follow the login.
    RunContext context = RunContext::fromSession();
    CommandMigration observer(progress);
    MigrationOptions mo;
    mo.continueAfterFailure = options.continueAfterFailure;
    mo.again = options.again;
    const MigrationResult result = runMigration(plan, mo, context, observer);
    // Ends the progress display before the messages and result lines that follow.
    progress.finish();
    for (const FormCheck &c : result.checks)
        for (const QString &r : c.reasons)
            progress.message(c.form + " not ready: " + r);
    const QString report = writeMigrationReport(plan, result, context.logPath, options.reportFile);
    // An empty path means there is no report to name, and the line is omitted.
    if (!report.isEmpty())
        out("report " + report);
    // The share is 100 * checkSeconds / seconds: 5 of 200 seconds gives 2.5. A run of 0 seconds
    // shows 0.0 instead of dividing by zero. The last percent sign has no digit after it, so arg()
    // leaves it as text.
    out(QString("seconds %1, check and reconciliation %2 (%3%)")
            .arg(result.seconds, 0, 'f', 2)
            .arg(result.checkSeconds, 0, 'f', 2)
            .arg(result.seconds > 0 ? 100 * result.checkSeconds / result.seconds : 0, 0, 'f', 1));
    out("migration " + result.verdict());
    return result.completed() ? ExitCompleted : ExitStopped;
}

// Learns for each step what its form would write and holds that against the target, without
// starting a run. With no form named every step of the plan is checked; otherwise only the named
// ones are, and a named form without a step counts as not ready.
int cmd_Check(const ProgramOptions &options)
{
    MigrationPlan plan;
    if (!makePlan(defaultFolder(options), options, &plan))
        return ExitStopped;
    CommandProgress progress;
    CommandSession session(options, progress);
    if (const int status = startCommandSession(session))
        return status;
    RunContext context = RunContext::fromSession();
    forgetTargetTables();

    // Names are trimmed and put in upper case because contains() compares exactly: "iqc101"
    // becomes "IQC101" and matches the form's code.
    QStringList wanted;
    for (const QString &a : options.arguments)
        wanted << a.trimmed().toUpper();
    bool allReady = true;
    QStringList seen;
    for (const MigrationStep &step : std::as_const(plan.steps)) {
        if (!wanted.isEmpty() && !wanted.contains(step.form->code))
            continue;
        // Noted before the check, so a form that is found but not ready is not reported again
        // below as having no export.
        seen << step.form->code;
        const FormCheck c = checkForm(step, learnWrites(step, context, 1, WrittenTally::Keep::Columns), context);
        if (c.ready()) {
            out(c.form + ": ready");
            continue;
        }
        allReady = false;
        for (const QString &r : c.reasons)
            out(c.form + ": not ready: " + r);
    }
    for (const QString &w : std::as_const(wanted))
        if (!seen.contains(w)) {
            allReady = false;
            out(w + ": not ready: its export was not found in " + plan.folder);
        }
    out(allReady ? QStringLiteral("check: every form is ready") : QStringLiteral("check: not ready"));
    return allReady ? ExitCompleted : ExitStopped;
}

// The sample verdict in this text follows the line cmd_Migrate prints last; change both together.
QString migrateUsage(const QString &loginOptions)
{
    return "usage: iqconvert migrate FOLDER [--plan FILE] [--continue] [--again] [--report FILE] [options]\n"
           "\n"
           "Migrates a shop: finds each form's IQ export in FOLDER by its usual name (STOCK.TXT,\n"
           "DEBTORS.TXT, ... as the demo's samples are named), checks the target tables against\n"
           "what the forms write (as `iqconvert check`), and when every form is ready runs the\n"
           "forms found in this order: the masters (IQC100, IQC101, IQC200, IQC300), the ledger\n"
           "transactions (IQC201, IQC301), the staging loads (IQC110 to IQC126), the conversions\n"
           "of the staging tables (IQC140, IQC150, IQC410), each with its default clearing. After\n"
           "each step the control totals of its input are reconciled with the target. A report is\n"
           "written to LOGS/Migration-<time>.html with the same as Markdown beside it.\n"
           "\n"
           "  --plan FILE     an INI file with a section per form ([IQC100]): File=NAME (another\n"
           "                  export name in FOLDER, or a path), Skip=1, Clear=none|delete|truncate,\n"
           "                  AllOrNothing=1\n"
           "  --continue      go on after a step that failed (default: stop there)\n"
           "  --again         run every step; without it a second run of the same folder and plan\n"
           "                  resumes at the first step not completed\n"
           "  --report FILE   the report's HTML file (the Markdown beside it, .md)\n"
           "\n"
        + loginOptions
        + "\n"
          "Standard output: a summary line per step, the report's path, and last the verdict:\n"
          "  migration COMPLETE: 17 of 17 steps done, every total reconciles\n"
          "Exit status here: 0 every step done and reconciled; 1 the target was not ready (nothing\n"
          "was changed), a step failed or a total differs.\n";
}

QString checkUsage(const QString &loginOptions)
{
    return "usage: iqconvert check [FORM...] [--folder DIR] [--plan FILE] [options]\n"
           "\n"
           "Checks the target tables of the forms whose exports are in DIR (default: the current\n"
           "folder), or of the forms named: each column the form writes is there, takes the kind\n"
           "of value written (number or text) and is wide enough for the widest value the form\n"
           "writes from the file; the user may insert into the tables and delete from or truncate\n"
           "those the form clears. On SQL Server through INFORMATION_SCHEMA.COLUMNS and\n"
           "HAS_PERMS_BY_NAME (the SQL log shows it), on SQLite through its catalogue.\n"
           "The conversions of the staging tables are checked on the staging rows present.\n"
           "\n"
           "  --folder DIR    where the exports are\n"
           "  --plan FILE     as for migrate\n"
           "\n"
        + loginOptions
        + "\n"
          "Standard output: a line per form (\"IQC101: ready\", or a line per reason it is not).\n"
          "Exit status here: 0 every form ready, 1 otherwise.\n";
}

struct RunSummaryReconciliation::Data
{
    // The --reconcile option; when false, member() hands back its argument and before() and
    // after() do nothing.
    bool on = false;
    MigrationStep step;
    // Not owned; the caller's context must live until after() has returned.
    RunContext *context = nullptr;
    // Declared ahead of the member that is built on it, so it is destroyed after that member.
    WrittenTally tally{ WrittenTally::Keep::Totals };
    std::unique_ptr<TallyingMember> member;
    // The tables learnt by before(); after() adds to a copy.
    QStringList tables;
    // The target's totals as they stood before the run, needed to tell what the run added from
    // what was already there.
    QMap<QString, ControlTotals> before;
};

// Copies the step but keeps only the address of the context. No statement is run here; the first
// reading of the target is in before().
RunSummaryReconciliation::RunSummaryReconciliation(const ProgramOptions &options, const MigrationStep &step,
                                                   RunContext &context)
    : d(new Data)
{
    d->on = options.reconcile;
    d->step = step;
    d->context = &context;
}

RunSummaryReconciliation::~RunSummaryReconciliation() { delete d; }

// Gives the caller's own member when reconciling is off, otherwise a wrapper owned by this object.
// The RunCore must therefore not outlive this object, and a second call would destroy the wrapper
// given out before.
RunMember &RunSummaryReconciliation::member(RunMember &member)
{
    if (!d->on)
        return member;
    d->member = std::make_unique<TallyingMember>(member, d->tally);
    return *d->member;
}

// Reconciliation is declared before the RunCore, so the member it may own is still there when the
// RunCore is destroyed. The caller keeps ownership of the member, rows, target and display.
RunSummary processFileRun(RunMember &member, RowSource &rows, BatchTarget &target, RunDisplay &display,
                          const ProgramOptions &options, const FormArguments &given)
{
    RunContext context = RunContext::fromSession();
    MigrationStep step;
    step.form = given.form;
    // Made absolute so that the input's name does not depend on the current folder: STOCK.TXT
    // given in /data becomes /data/STOCK.TXT.
    step.file = QFileInfo(given.file).absoluteFilePath();
    step.clear = given.clear;
    RunSummaryReconciliation reconciliation(options, step, context);
    RunCore run(reconciliation.member(member), rows, target, display, context);
    run.setRepeatedInput(options.again ? RunCore::RepeatedInput::Allow : RunCore::RepeatedInput::Refuse);
    run.setInputName(step.file);
    // Only ever switched on here; without the option the RunCore keeps the choice it already has.
    if (options.allOrNothing)
        run.setAllOrNothing(true);
    // Must come before process(), which is given the clearing: read later, the totals would miss
    // the rows that were there at the start.
    reconciliation.before();
    RunSummary summary = run.process(step.clear);
    reconciliation.after(summary);
    return summary;
}

void RunSummaryReconciliation::before()
{
    if (!d->on)
        return;
    forgetTargetTables();
    // The tables the form writes, to read their totals before the run.
    d->tables = learnWrites(d->step, *d->context, 1, WrittenTally::Keep::Columns).columns.keys();
    // Read for the learnt tables only, and kept until after() compares.
    d->before = targetTotals(d->step, d->tables, *d->context);
}

void RunSummaryReconciliation::after(const RunSummary &summary)
{
    if (!d->on)
        return;
    // Has to come before take(), since it works on the tally that take() hands over.
    tallyNotReached(d->tally, d->step, *d->context, summary);
    const WrittenInput writes = d->tally.take();
    QStringList tables = d->tables;
    // The run may have written to a table that was not learnt beforehand. It is added here so that
    // its total is read as well: learnt A and B, written B and C, gives A, B and C.
    for (const QString &t : writes.columns.keys())
        if (!tables.contains(t))
            tables << t;
    // The second reading of the target happens in this call, after the run; reconcile() gets it
    // with the earlier one and the tables the step clears.
    const Reconciliation r = reconcile(writes, d->before, targetTotals(d->step, tables, *d->context), summary,
                                       clearedTables(d->step, *d->context));
    // Sums of doubles can miss a whole number by a trace, so a value within 1e-9 of one is printed
    // without decimals: 1500.0000000001 gives 1500, while 12.5 gives 12.50.
    const auto number = [](double v) {
        return std::fabs(v - std::round(v)) < 1e-9 ? QString::number(qint64(std::llround(v))) : QString::number(v, 'f', 2);
    };
    for (const ControlLine &l : r.lines)
        out(QString("reconcile %1 %2: input %3, target %4%5")
                .arg(l.table, l.control, number(l.input), number(l.target))
                .arg(l.explained != 0 ? ", explained " + number(l.explained) + " by " + l.rows.join("; ") : QString()));
    // The strictest result is tested first: whole() means no difference to report, balanced() that
    // the differences are explained, and anything else is flagged in capitals.
    out(r.whole() ? QStringLiteral("reconcile: every total arrived")
                  : r.balanced() ? QStringLiteral("reconcile: totals differ, every difference explained")
                                 : QStringLiteral("reconcile: totals differ, NOT ALL EXPLAINED"));
}
