#pragma once
// iqconvert process FORM [--doc-type TYPE] [--from yyyy/mm/dd] [--clear
// none|truncate]: a conversion of the staging tables without widgets. After
// the program's start-up and login the window's counts are taken as when it
// opens, the choices given replace the window's defaults, and Process runs
// (the question answered yes). Progress and messages go to standard error;
// the last line on standard output is the summary.
#include "programoptions.h"
#include "run/formentry.h"

// Why --doc-type or --from cannot be used with the form; empty when they can.
QString checkProcessChoices(const FormSpec &form, const ProgramOptions &options);
// The command's --help text.
QString processUsage(const QString &forms, const QString &loginOptions);
// The exit status (CommandExit).
int cmd_Process(const ProgramOptions &options);
