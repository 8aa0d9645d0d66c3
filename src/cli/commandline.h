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
// --demo, on the desktop program and every command, uses the demo workstation.
// Options may stand before or after the command and its arguments; "--"
// ends the options. Every command answers --help.
#include "programoptions.h"
#include <QString>
#include <QStringList>

ProgramOptions parseProgramOptions(const QStringList &arguments);

// Applies --settings and --home before the session starts.
void applyProgramOptions(const ProgramOptions &options);

// Makes sure the demo workstation exists (creating it when missing) and
// points the settings at it; false with the reason on stderr.
bool useDemoWorkstation(const QString &folder);

// The desktop program's answer to a missing settings file: asks the operator
// (naming where the file was looked for) whether to start on the demo
// workstation; yes creates it when missing and points the settings at it.
// True when the start-up can read a settings file now.
bool offerDemoWorkstation(const QStringList &looked);

// Runs a command without the desktop; the exit status.
int runCommand(const ProgramOptions &options);

// For --help or a usage error: prints the error (if any) and the usage of
// the command (of the program when there is none) and returns the exit
// status (0 for --help, 2 otherwise).
int reportUsage(const ProgramOptions &options);

// The usage text of the program, or of one command.
QString programUsage();
QString commandUsage(const QString &command);
