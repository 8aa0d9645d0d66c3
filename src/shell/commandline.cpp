/*
 * Turns the argument list into ProgramOptions and carries out what needs no desktop. Parsing only
 * records choices and the first error; nothing is created or set until applyProgramOptions,
 * useDemoWorkstation or runCommand is called with the result. Both applyProgramOptions and
 * useDemoWorkstation pass a path to sfg_SetSettingsFile. Commands return 0 for success, 1 for a
 * failure and 2 for wrong usage.
 */
#include "commandline.h"
#include "platform/demoworkstation.h"
#include "session/commonfunctions.h"
#include "session/settings.h"
#include <QDir>
#include <QFile>
#include <cstdio>

namespace {
// Errors go to standard error and results to standard output, so a script can capture the results
// alone.
void err(const QString &text) { std::fprintf(stderr, "%s\n", qPrintable(text)); }
void out(const QString &text) { std::fprintf(stdout, "%s\n", qPrintable(text)); }

int demoCommand(const ProgramOptions &o)
{
    // The command word itself is not in arguments, so "demo a b" has two entries here and is
    // refused.
    if (o.arguments.size() > 1) {
        err("usage: iqconvert demo [DIR] [--force]");
        return 2;
    }
    const QString folder = o.arguments.isEmpty() ? DemoWorkstation::defaultFolder() : o.arguments.first();
    QString error;
    if (!DemoWorkstation::create(folder, o.force, &error)) {
        err(error);
        return 1;
    }
    out("Demo workstation created in " + QDir(folder).absolutePath());
    out("Settings file: " + QFileInfo(DemoWorkstation::settingsPath(folder)).absoluteFilePath());
    out("Log in to \"Demo Company\" as " + DemoWorkstation::kUser + " with password " + DemoWorkstation::kPassword
        + " (" + DemoWorkstation::kNewUser + " still has the default password and must change it).");
    out("Start it with: iqconvert --settings " + QFileInfo(DemoWorkstation::settingsPath(folder)).absoluteFilePath());
    return 0;
}
}

QString programUsage()
{
    return "usage: iqconvert [--settings FILE] [--home DIR] [--demo]\n"
           "       iqconvert demo [DIR] [--force]\n"
           "\n"
           "  --settings FILE  the workstation settings file (else IQCONVERT_SETTINGS, then the\n"
           "                   standard location)\n"
           "  --home DIR       the program folder for TEMP, SQL, LOGS, PDF, Upgrades and Session\n"
           "                   (else IQCONVERT_HOME, then the program file's folder)\n"
           "  --demo           start on the demo workstation, creating it when missing\n"
           "  demo [DIR]       create a demo workstation on SQLite (default: the user's data folder);\n"
           "                   --force replaces an existing one\n";
}

ProgramOptions parseProgramOptions(const QStringList &arguments)
{
    ProgramOptions o;
    // The environment gives the starting value; a later --home overwrites it.
    o.homeFolder = qEnvironmentVariable("IQCONVERT_HOME");
    for (int i = 0; i < arguments.size(); ++i) {
        const QString a = arguments[i];
        // Takes the following argument as the option's value and moves i past it, so the loop does
        // not read it again as an option or command. It accepts that argument as it stands, even
        // one that begins with a dash.
        auto value = [&](QString *target) {
            if (i + 1 >= arguments.size()) {
                o.error = a + " needs a value";
                return;
            }
            *target = arguments[++i];
        };
        // Each option with a value has two spellings. "--settings=" is 11 characters long, so
        // mid(11) of "--settings=a.ini" leaves "a.ini"; "--home=" is 7. A lone "-" is not an
        // option, and the first plain word becomes the command.
        if (a == "--settings")
            value(&o.settingsFile);
        else if (a.startsWith("--settings="))
            o.settingsFile = a.mid(11);
        else if (a == "--home")
            value(&o.homeFolder);
        else if (a.startsWith("--home="))
            o.homeFolder = a.mid(7);
        else if (a == "--demo")
            o.demo = true;
        else if (a == "--force")
            o.force = true;
        else if (a == "--help" || a == "-h")
            o.help = true;
        else if (a.startsWith("-") && a.size() > 1)
            o.error = "unknown option " + a;
        else if (o.command.isEmpty())
            o.command = a;
        else
            o.arguments << a;
        // Stopping here keeps the first error from being overwritten by a later one.
        if (!o.error.isEmpty())
            break;
    }
    // Checked after the loop, so a bad option is reported ahead of an unknown command.
    if (o.error.isEmpty() && !o.command.isEmpty() && o.command != "demo")
        o.error = "unknown command " + o.command;
    return o;
}

void applyProgramOptions(const ProgramOptions &o)
{
    // The folder is created before the session code is told to use it.
    if (!o.homeFolder.isEmpty()) {
        QDir().mkpath(o.homeFolder);
        sfg_SetProgramFolder(o.homeFolder);
    }
    if (!o.settingsFile.isEmpty())
        sfg_SetSettingsFile(o.settingsFile);
}

bool useDemoWorkstation(const QString &folder)
{
    // The settings file alone decides whether the workstation exists. When it is missing, create
    // is called without force.
    const QString settings = DemoWorkstation::settingsPath(folder);
    if (!QFile::exists(settings)) {
        QString error;
        if (!DemoWorkstation::create(folder, false, &error)) {
            err(error);
            return false;
        }
        err("Demo workstation created in " + QDir(folder).absolutePath() + ": log in as "
            + DemoWorkstation::kUser + " / " + DemoWorkstation::kPassword);
    }
    // Reached only with a settings file that was found or has just been created; after a failure
    // the settings stay as they were.
    sfg_SetSettingsFile(settings);
    return true;
}

int runCommand(const ProgramOptions &o)
{
    if (o.command == "demo")
        return demoCommand(o);
    err(programUsage());
    return 2;
}
