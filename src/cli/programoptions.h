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
    bool demo = false;      // --demo: the desktop program on the demo workstation
    bool force = false;     // --force
    bool help = false;      // --help

    // Commands that log in.
    QString database;       // --database: display name of the company database
    QString user;           // --user
    QString passwordFile;   // --password-file (else IQCONVERT_PASSWORD)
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

// Exit statuses of the commands.
enum CommandExit {
    ExitCompleted = 0,      // the run completed
    ExitStopped = 1,        // the run stopped on a failed batch or a bad input file, or
                            // (load) a line was not loaded
    ExitUsage = 2,          // wrong usage
    ExitLoginFailed = 3,    // start-up or login failed
};
