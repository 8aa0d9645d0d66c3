#pragma once
// iqconvert migrate FOLDER [--plan FILE] [--continue] [--again] [--report FILE]:
// every form whose export is in FOLDER, in dependency order, after a check of
// the target; the totals of each step reconciled; a report in LOGS/.
// iqconvert check [FORM...] [--folder DIR] [--plan FILE]: the check alone.
#include "programoptions.h"

// The exit statuses (CommandExit): 0 every step done (check: every form
// ready), 1 otherwise.
int cmd_Migrate(const ProgramOptions &options);
int cmd_Check(const ProgramOptions &options);

QString migrateUsage(const QString &loginOptions);
QString checkUsage(const QString &loginOptions);
