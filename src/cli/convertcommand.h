#pragma once
// iqconvert convert FORM FILE [--clear none|delete|truncate]: a conversion
// window without widgets. After the program's start-up and login the file is
// loaded as the window loads it and the window's run does the rest
// (confirmation answered yes, clearing, every record, the same statements,
// error files and stop on a failed batch). Progress and messages go to
// standard error; the last line on standard output is the summary.
#include "programoptions.h"

// The exit status (CommandExit).
int cmd_Convert(const ProgramOptions &options);
