#pragma once
// The program's command line: options common to every command, and the
// commands that run without the desktop.
//
//   iqconvert [--settings FILE] [--home DIR] [--demo]     the desktop program
//   iqconvert demo [DIR] [--force]                         creates a demo workstation
//   iqconvert convert FORM FILE [--clear KIND] [options]   a conversion window, headless
//   iqconvert load FORM FILE [--clear KIND] [options]      a staging loader window, headless
//   iqconvert process FORM [--doc-type T] [--from DATE] [--clear KIND] [options]
//                                                          a conversion of the staging tables, headless
//   iqconvert upgrade-till [--force] [options]             the till database's schema
//
// Options may stand before or after the command and its arguments; "--"
// ends the options. Every command answers --help.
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

ProgramOptions parseProgramOptions(const QStringList &arguments);

// Applies --settings and --home before the session starts.
void applyProgramOptions(const ProgramOptions &options);

// Makes sure the demo workstation exists (creating it when missing) and
// points the settings at it; false with the reason on stderr.
bool useDemoWorkstation(const QString &folder);

// Runs a command without the desktop; the exit status.
int runCommand(const ProgramOptions &options);

// For --help or a usage error: prints the error (if any) and the usage of
// the command (of the program when there is none) and returns the exit
// status (0 for --help, 2 otherwise).
int reportUsage(const ProgramOptions &options);

// The usage text of the program, or of one command.
QString programUsage();
QString commandUsage(const QString &command);
