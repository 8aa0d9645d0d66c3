#pragma once
// iqconvert convert FORM FILE [--clear none|delete|truncate]: a conversion
// window without widgets. After the program's start-up and login the file is
// loaded as the window loads it and the window's run does the rest
// (confirmation answered yes, clearing, every record, the same statements,
// error files and stop on a failed batch). Progress and messages go to
// standard error; the last line on standard output is the summary.
#include "shell/commandline.h"

// The exit status (CommandExit).
int cmd_Convert(const ProgramOptions &options);

// What a run did, as the summary line shows it.
struct ConvertSummary
{
    QString form;
    qint64 rowsRead = 0;      // records in the file
    qint64 rowsWritten = 0;   // records whose batches all went through (logged, in a dry run)
    qint64 statements = 0;    // statements sent (logged, in a dry run): clearing and rows
    qint64 failures = 0;      // failed batches
    double seconds = 0;       // loading and converting
    bool dryRun = false;

    // "form IQC101, rows read 12, rows written 12, statements 13, failures 0, seconds 0.05"
    QString line() const;
};
