// The run of a migration: the check before the first step, then each step
// with its run, its reconciliation and its line in the journal.
#include "migrationparts.h"
#include "migrationresume.h"
#include "run/runcore.h"
#include "run/rundisplay.h"
#include "run/rowsource.h"
#include "session/batchtarget.h"
#include "staging/stagingload.h"
#include <QElapsedTimer>
#include <algorithm>

using namespace MigrationParts;

namespace {

// The rows of a source from record `from` on (their numbers kept): a step
// that stopped resumes where it stopped, its rows before being in the target.
class RowsFrom : public RowSource
{
public:
    RowsFrom(RowSource &rows, qint64 from) : m_rows(rows), m_from(from) {}
    bool open() override { return m_rows.open(); }
    qint64 count() const override
    {
        const qint64 all = m_rows.count();
        return all < 0 ? all : std::max<qint64>(0, all - (m_from - 1));
    }
    const Row *next() override
    {
        const Row *row = m_rows.next();
        while (row && row->number < m_from)
            row = m_rows.next();
        return row;
    }
    QString error() const override { return m_rows.error(); }

private:
    RowSource &m_rows;
    qint64 m_from;
};

}

// ---- The run.

bool MigrationResult::completed() const
{
    if (!ready)
        return false;
    return std::all_of(steps.cbegin(), steps.cend(), [](const StepOutcome &s) {
        return s.doneBefore
            || (s.ran && ((s.summary.completed() && s.summary.failures() == 0) || s.summary.outcome == RunSummary::Outcome::NoData)
                && s.reconciliation.whole());
    });
}

QString MigrationResult::verdict() const
{
    if (!ready) {
        QStringList forms;
        for (const FormCheck &c : checks)
            if (!c.ready())
                forms << c.form;
        return "NOT STARTED: the target is not ready for " + forms.join(", ") + "; nothing was changed";
    }
    int done = 0, failed = 0, notRun = 0, unbalanced = 0;
    QString firstFailed;
    for (const StepOutcome &s : steps) {
        if (s.doneBefore || (s.ran && s.summary.completed() && s.summary.failures() == 0)
            || s.summary.outcome == RunSummary::Outcome::NoData) {
            ++done;
            if (s.ran && !s.reconciliation.whole())
                ++unbalanced;
        } else if (s.ran) {
            ++failed;
            if (firstFailed.isEmpty())
                firstFailed = s.step.form->code;
        } else {
            ++notRun;
        }
    }
    if (completed())
        return QString("COMPLETE: %1 of %1 steps done, every total reconciles").arg(steps.size());
    QString text = QString("INCOMPLETE: %1 of %2 steps done").arg(done).arg(steps.size());
    if (failed)
        text += QString(", %1 failed (first %2)").arg(failed).arg(firstFailed);
    if (notRun)
        text += QString(", %1 not run").arg(notRun);
    if (unbalanced)
        text += QString(", %1 with totals that differ").arg(unbalanced);
    return text;
}

MigrationResult runMigration(const MigrationPlan &plan, const MigrationOptions &options, RunContext &context,
                             MigrationObserver &observer)
{
    QElapsedTimer clock;
    clock.start();
    forgetTargetTables();
    MigrationResult result;
    result.started = now();
    const int n = int(plan.steps.size());
    const QString key = plan.key();

    // The check: what every file form would write, against its target. The
    // conversions of the staging tables are checked when their rows are
    // there, before their own step.
    QHash<int, WrittenInput> learnt;
    for (int k = 0; k < n; ++k) {
        const MigrationStep &step = plan.steps[k];
        if (step.file.isEmpty())
            continue;
        // The widths and kinds of what the form writes: the totals are
        // tallied by the run itself.
        learnt.insert(k, learnWrites(step, context, 1, WrittenTally::Keep::Columns));
        const FormCheck check = checkForm(step, learnt[k], context);
        result.checks << check;
        if (!check.ready())
            result.ready = false;
    }
    result.checkSeconds = clock.nsecsElapsed() / 1e9;
    for (const MigrationStep &step : plan.steps) {
        StepOutcome o;
        o.step = step;
        result.steps << o;
    }
    if (!result.ready) {
        result.seconds = clock.nsecsElapsed() / 1e9;
        return result;
    }

    if (options.again)
        journalWrite(context, key, "again", QString(), QString());
    QMap<QString, StoppedStep> stoppedSteps;
    QMap<QString, QString> begunSteps;
    const QMap<QString, QString> done = journalDone(context, key, &stoppedSteps, &begunSteps);
    journalWrite(context, key, "start", QString(), plan.folder);

    bool stopped = false;
    for (int k = 0; k < n && !stopped; ++k) {
        StepOutcome &o = result.steps[k];
        const MigrationStep &step = plan.steps[k];
        QElapsedTimer stepClock;
        stepClock.start();
        if (!step.file.isEmpty())
            o.print = InputPrint::ofFile(step.file);
        const QString hash = step.file.isEmpty() ? QStringLiteral("staging") : o.print.hash;
        if (done.contains(step.form->code) && done.value(step.form->code) == hash) {
            o.doneBefore = true;
            observer.stepEnded(k + 1, n, o);
            continue;
        }
        QElapsedTimer checkClock;
        checkClock.start();
        // A step that clears nothing and stopped after writing its first
        // records goes on at the record it stopped at, when those before
        // it are still the same; when they are not, it does not run again
        // (they would be written twice).
        qint64 from = 1;
        // A step that would write its records twice does not run.
        const auto notRunAgain = [&](const QString &why) {
            o.ran = true;
            o.summary.form = step.form->code;
            o.summary.outcome = RunSummary::Outcome::NotStarted;
            o.summary.stopReason = why;
            observer.stepEnded(k + 1, n, o);
            stopped = !options.continueAfterFailure;
        };
        if (stoppedSteps.contains(step.form->code) && step.clear == ClearOption::None) {
            const StoppedStep was = stoppedSteps.value(step.form->code);
            if (recordsHash(step, context, was.at) == was.hash) {
                from = was.at;
                observer.note(QString("%1 resumes at record %2: the records before it were written by the last run")
                                  .arg(step.form->code)
                                  .arg(from));
            } else {
                notRunAgain(QString("the last run stopped at record %1 after writing the records before it, and "
                                    "those have changed since; clear them (Clear= in the plan) or run with --again")
                                .arg(was.at));
                continue;
            }
        } else if (begunSteps.contains(step.form->code) && step.clear == ClearOption::None && !step.file.isEmpty()) {
            // Killed while it ran: it goes on at the first record whose rows
            // are not in the target, when its file is the same.
            const std::optional<BegunStep> was = parseBegun(begunSteps.value(step.form->code));
            qint64 reached = 0;
            if (was && was->hash == hash) {
                QMap<QString, qint64> added = tableRows(targetOf(step, context), was->rows.keys());
                for (auto a = added.begin(); a != added.end(); ++a)
                    a.value() -= was->rows.value(a.key());
                reached = recordReached(step, context, was->from, added);
            }
            if (reached > 0) {
                from = reached;
                observer.note(QString("%1 resumes at record %2: the last run was stopped there, the records before it "
                                      "are in the target")
                                  .arg(step.form->code)
                                  .arg(from));
            } else {
                notRunAgain(was && was->hash != hash
                                ? QString("the last run was stopped while it ran, and the file has changed since; "
                                          "clear what it wrote (Clear= in the plan) or run with --again")
                                : QString("the last run was stopped while it ran, and the rows it left in the target "
                                          "are not those of its first records; clear them (Clear= in the plan) or "
                                          "run with --again"));
                continue;
            }
        }
        // What the step writes (its tables, their columns): learnt with the
        // check before the first step, or, for a conversion of the staging
        // tables, now that its rows are there.
        const WrittenInput learntWrites = learnt.contains(k) ? learnt.take(k)
                                                            : learnWrites(step, context, 1, WrittenTally::Keep::Columns);
        const QStringList tables = learntWrites.columns.keys();
        if (step.file.isEmpty()) {
            o.check = checkForm(step, learntWrites, context);
            result.checks << o.check;
        } else {
            for (const FormCheck &c : std::as_const(result.checks))
                if (c.form == step.form->code)
                    o.check = c;
        }
        o.ran = true;
        if (!o.check.ready()) {
            o.summary.form = step.form->code;
            o.summary.outcome = RunSummary::Outcome::NotStarted;
            o.summary.stopReason = "not ready: " + o.check.reasons.join("; ");
            o.seconds = stepClock.nsecsElapsed() / 1e9;
            observer.stepEnded(k + 1, n, o);
            stopped = !options.continueAfterFailure;
            continue;
        }
        const QMap<QString, ControlTotals> before = targetTotals(step, tables, context);
        // Learning a file form's writes was timed with the check before the first step.
        o.checkSeconds = checkClock.nsecsElapsed() / 1e9;

        StepInput input;
        // The control totals of the input as the run's statements carry them.
        WrittenTally tally(WrittenTally::Keep::Totals);
        BatchTarget target(step.form->command == QLatin1String("load") ? BatchTarget::Database::Staging
                                                                       : BatchTarget::Database::Company);
        o.errorFile = target.errorFile();
        RunDisplay &display = observer.stepDisplay(k + 1, n, step);
        // A run of the form that was killed is told, as when its window opens.
        scv_WarnUnfinishedRun(step.form->code);
        if (!openStepInput(step, context, &input)) {
            o.summary.form = step.form->code;
            o.summary.outcome = RunSummary::Outcome::SourceFailed;
            o.summary.stopReason = input.error;
            display.showMessage("Error", input.error);
        } else {
            RowsFrom rows(*input.rows, from);
            tally.input().read = true;
            TallyingMember member(*input.member, tally);
            RunCore run(member, rows, target, display, context);
            run.setRepeatedInput(options.again ? RunCore::RepeatedInput::Allow : RunCore::RepeatedInput::Refuse);
            if (!step.file.isEmpty())
                run.setInputName(step.file);
            if (step.allOrNothing)
                run.setAllOrNothing(true);
            // A step that clears nothing tells where it starts and what its
            // tables hold, so that a run killed halfway can be resumed.
            const bool resumable = step.clear == ClearOption::None && !step.file.isEmpty();
            if (resumable)
                journalWrite(context, key, "begun", step.form->code,
                             begunText(from, hash, tableRows(targetOf(step, context), tables)));
            o.summary = run.process(step.clear);
            if (resumable)
                journalWrite(context, key, "ended", step.form->code, QString());
            if (auto *load = dynamic_cast<StagingLoad *>(input.member.get()))
                if (o.summary.rowsFailed > 0)
                    o.rejectFile = load->reportPath();
        }
        checkClock.restart();
        tallyNotReached(tally, step, context, o.summary, from);
        const WrittenInput writes = tally.take();
        QStringList readBack = tables;
        for (const QString &t : writes.columns.keys())
            if (!readBack.contains(t))
                readBack << t;
        const QMap<QString, ControlTotals> after = targetTotals(step, readBack, context);
        o.reconciliation = reconcile(writes, before, after, o.summary, clearedTables(step, context));
        o.checkSeconds += checkClock.nsecsElapsed() / 1e9;
        result.checkSeconds += o.checkSeconds;
        o.seconds = stepClock.nsecsElapsed() / 1e9;
        // Nothing to convert is nothing left to do.
        const bool ok = (o.summary.completed() && o.summary.failures() == 0)
            || o.summary.outcome == RunSummary::Outcome::NoData;
        if (ok)
            journalWrite(context, key, "done", step.form->code, hash);
        else if (step.clear == ClearOption::None && o.summary.rowsWritten > 0
                 && o.summary.outcome == RunSummary::Outcome::Stopped && !o.summary.failedRows.isEmpty()) {
            const qint64 at = o.summary.failedRows.last();
            journalWrite(context, key, "stopped", step.form->code,
                         QString::number(at) + ' ' + recordsHash(step, context, at));
        }
        observer.stepEnded(k + 1, n, o);
        if (!ok && !options.continueAfterFailure)
            stopped = true;
    }
    result.seconds = clock.nsecsElapsed() / 1e9;
    return result;
}
