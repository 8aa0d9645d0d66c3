#pragma once
// The program's command line: options common to every command, and the
// commands that run without the desktop.
//
//   iqconvert [--settings FILE] [--home DIR] [--demo]     the desktop program
//   iqconvert demo [DIR] [--force]                         creates a demo workstation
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
    QString error;          // wrong usage
};

ProgramOptions parseProgramOptions(const QStringList &arguments);

// Applies --settings and --home before the session starts.
void applyProgramOptions(const ProgramOptions &options);

// Makes sure the demo workstation exists (creating it when missing) and
// points the settings at it; false with the reason on stderr.
bool useDemoWorkstation(const QString &folder);

// Runs a command without the desktop; the exit status.
int runCommand(const ProgramOptions &options);

QString programUsage();
