#pragma once
// What the command line asked for (parseProgramOptions reads it) and the
// exit statuses of the commands: what the dispatcher hands every command.
#include <QString>
#include <QStringList>

struct ProgramOptions
{
    QString command;        // empty: the desktop program
    QStringList arguments;  // the command's own arguments
    QString settingsFile;   // --settings
    QString homeFolder;     // --home (or IQCONVERT_HOME)
    bool demo = false;      // --demo: the demo workstation, created when missing
    bool force = false;     // --force
    bool help = false;      // --help

    // Commands that log in.
    QString database;       // --database: display name of the company database
    QString user;           // --user
    QString passwordFile;   // --password-file (else IQCONVERT_PASSWORD)
    QString demoPassword;   // with --demo: the demo user's, when neither of those gives one
    QString sqlLog;         // --sql-log
    bool dryRun = false;    // --dry-run
    QString clear;          // convert, load and process --clear: none, delete or truncate
    bool again = false;     // convert, load and process --again: an input imported before goes in again
    bool allOrNothing = false;  // convert, load and process --all-or-nothing
    QString docType;        // process --doc-type
    QString from;           // process --from
    bool fromGiven = false;
    QString planFile;       // migrate and check --plan
    bool continueAfterFailure = false;   // migrate --continue
    QString reportFile;     // migrate --report
    QString folder;         // check --folder
    bool reconcile = false; // convert, load and process --reconcile

    QString error;          // wrong usage
};

// Exit statuses of the program and its commands (the table in --help).
enum CommandExit {
    ExitCompleted = 0,      // done: the run completed
    ExitStopped = 1,        // a run or a file failed: a failed batch, a bad input file,
                            // a refused run, or (load) a line not loaded
    ExitUsage = 2,          // wrong usage, every wrong option value included; no display
    ExitLoginFailed = 3,    // start-up or login failed (no summary line)
};
