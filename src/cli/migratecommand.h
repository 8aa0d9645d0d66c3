#pragma once
// iqconvert migrate FOLDER [--plan FILE] [--continue] [--again] [--report FILE]:
// every form whose export is in FOLDER, in dependency order, after a check of
// the target; the totals of each step reconciled; a report in LOGS/.
// iqconvert check [FORM...] [--folder DIR] [--plan FILE]: the check alone.
#include "programoptions.h"
#include "run/runsummary.h"

class RunCore;

// The exit statuses (CommandExit): 0 every step done (check: every form
// ready), 1 otherwise.
int cmd_Migrate(const ProgramOptions &options);
int cmd_Check(const ProgramOptions &options);

QString migrateUsage(const QString &loginOptions);

// --reconcile of convert, load and process: the tables the form writes
// learnt and their totals read before the run, the control totals of the
// input tallied from the statements the run builds (through member()), the
// target's read again after it; the reconciliation's lines on standard
// output (before the summary). The context is the run's own.
struct MigrationStep;
struct RunContext;
class RunMember;
class RunSummaryReconciliation
{
public:
    RunSummaryReconciliation(const ProgramOptions &options, const MigrationStep &step, RunContext &context);
    ~RunSummaryReconciliation();
    RunSummaryReconciliation(const RunSummaryReconciliation &) = delete;
    RunSummaryReconciliation &operator=(const RunSummaryReconciliation &) = delete;
    // The member the run core takes: the form's own, or with --reconcile
    // one that tallies what its rows write on the way.
    RunMember &member(RunMember &member);
    void before();
    void after(const RunSummary &summary);

private:
    struct Data;
    Data *d;
};
// The run of convert and load: `member` takes the rows read from the form's
// file (`given`) into `target`; the run's context made once, --again,
// --all-or-nothing and the input's name applied, --reconcile's lines around it.
class BatchTarget;
class RowSource;
class RunDisplay;
struct FormArguments;
RunSummary processFileRun(RunMember &member, RowSource &rows, BatchTarget &target, RunDisplay &display,
                          const ProgramOptions &options, const FormArguments &given);
QString checkUsage(const QString &loginOptions);
