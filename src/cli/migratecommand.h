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

// --reconcile of convert, load and process: the control totals of the
// input learnt before the run and the target's read before and after it;
// the reconciliation's lines on standard output (before the summary).
struct MigrationStep;
class RunSummaryReconciliation
{
public:
    RunSummaryReconciliation(const ProgramOptions &options, const MigrationStep &step);
    ~RunSummaryReconciliation();
    void before();
    void after(const RunSummary &summary);

private:
    struct Data;
    Data *d;
};
// The run of convert and load on the file of `step`: --again and
// --all-or-nothing applied, the input named, --reconcile's lines around it.
RunSummary processFileRun(RunCore &run, const ProgramOptions &options, const MigrationStep &step);
QString checkUsage(const QString &loginOptions);
