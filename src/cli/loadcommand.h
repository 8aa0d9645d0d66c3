#pragma once
// iqconvert load FORM FILE [--clear none|truncate]: a staging loader window
// without widgets. After the program's start-up and login the loader's
// table is checked as its window checks it when it opens; then the file is
// loaded as F5 loads it once the question is answered yes: the same checks,
// statements, SQL error file and reject report. Progress and messages go to
// standard error; the last line on standard output is the summary (rows read:
// the file's lines; rows written: the lines loaded; failures: the lines
// rejected or failed).
#include "programoptions.h"

// The exit status (CommandExit): 0 every line loaded, 1 otherwise.
int cmd_Load(const ProgramOptions &options);
