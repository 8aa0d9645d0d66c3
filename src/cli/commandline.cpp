/*
 * Turns the command line into a ProgramOptions, judges it, and runs the command it names or prints
 * usage. Options go through one table that says whether an option takes a value and which commands
 * accept it; as options may stand before the command, they are collected first and judged once the
 * command is known. A problem travels as text in the error field, which reportUsage turns into
 * messages and an exit status. For --demo, the demo's settings file is created if missing and
 * selected before the options go to the command's own function.
 */
#include "commandline.h"
#include "convertcommand.h"
#include "commandrun.h"
#include "loadcommand.h"
#include "migratecommand.h"
#include "processcommand.h"
#include "conversion/formcatalogue.h"
#include "platform/demoworkstation.h"
#include "session/commonfunctions.h"
#include "session/settings.h"
#include "upgradetillcommand.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdio>

namespace {
// Errors and notices go to standard error, so that standard output keeps to results such as the
// summary line. The text is passed as an argument, not as the format, so a "%" in a path prints as
// it is.
void err(const QString &text) { std::fprintf(stderr, "%s\n", qPrintable(text)); }
void out(const QString &text) { std::fprintf(stdout, "%s\n", qPrintable(text)); }

// Qt compares a null and an empty string as equal, so this matches a command that was not given.
// An empty first word on the command line also leaves the command unset, and the next word is then
// taken as the command.
const QString kDesktop;   // no command
const QString kDemo = QStringLiteral("demo");
const QString kConvert = QStringLiteral("convert");
const QString kLoad = QStringLiteral("load");
const QString kProcess = QStringLiteral("process");
const QString kUpgradeTill = QStringLiteral("upgrade-till");
const QString kMigrate = QStringLiteral("migrate");
const QString kCheck = QStringLiteral("check");
// migrate and check share --plan, so they are grouped here for the option table and the checks of
// the command.
bool migrates(const QString &command) { return command == kMigrate || command == kCheck; }

// The commands that log in like the program and run on its databases.
bool logsIn(const QString &command)
{
    // That is every command except demo, which only makes files, and the desktop program, which
    // has its own login window. The login options in the table follow this list.
    return command == kConvert || command == kLoad || command == kProcess || command == kUpgradeTill
        || migrates(command);
}
// The commands that run a form of the catalogue.
bool runsForm(const QString &command) { return command == kConvert || command == kLoad || command == kProcess; }
// The option table holds plain function pointers, so a rule for a single command needs a small
// named function like this one.
bool processOnly(const QString &command) { return command == kProcess; }
// migrate takes --again besides the commands that run one form; check does not.
bool runsAgain(const QString &command) { return runsForm(command) || command == kMigrate; }
bool migrateOnly(const QString &command) { return command == kMigrate; }
bool checkOnly(const QString &command) { return command == kCheck; }

// One row of the option table. The parser asks for takesValue while it scans the words, but for
// allowedFor only after the scan, when the command is known.
struct OptionRule
{
    // Without the leading dashes, in the spelling the user must type, since the match is
    // case-sensitive.
    const char *name;
    // When true, the value follows "=" or is the next word; when false, an "=" after the name is
    // an error.
    bool takesValue;
    // Gets an empty string when no command was given, so a rule that answers true for it also
    // admits the option for the desktop program.
    bool (*allowedFor)(const QString &command);
};

bool everywhere(const QString &) { return true; }
// Here --force means remaking an existing demo or repeating an up-to-date upgrade; with migrate,
// for instance, it is refused as not an option of that command.
bool forced(const QString &c) { return c == kDemo || c == kUpgradeTill; }

// An option added here also needs a branch in setOption, or it is accepted and then has no effect.
// The help texts are typed by hand and do not follow this table.
const OptionRule kOptions[] = {
    { "settings", true, everywhere },
    { "home", true, everywhere },
    { "help", false, everywhere },
    { "demo", false, everywhere },
    { "force", false, forced },
    { "database", true, logsIn },
    { "user", true, logsIn },
    { "password-file", true, logsIn },
    { "sql-log", true, logsIn },
    { "dry-run", false, logsIn },
    { "clear", true, runsForm },
    { "again", false, runsAgain },
    { "all-or-nothing", false, runsForm },
    { "doc-type", true, processOnly },
    { "from", true, processOnly },
    { "plan", true, migrates },
    { "continue", false, migrateOnly },
    { "report", true, migrateOnly },
    { "folder", true, checkOnly },
    { "reconcile", false, runsForm },
};

// Returns a pointer into the table, or null when no name matches in full. Abbreviations are not
// accepted: "data" does not find "database".
const OptionRule *findOption(const QString &name)
{
    for (const OptionRule &o : kOptions)
        if (name == QLatin1String(o.name))
            return &o;
    return nullptr;
}

// Called during the scan, before it is known whether the command accepts the option. An option
// given twice keeps its last value, and for a flag the value is ignored. --clear and --doc-type
// are put in lower case here because the later comparison of --clear is exact, so "--clear NONE"
// works.
void setOption(ProgramOptions &o, const QString &name, const QString &value)
{
    if (name == "settings")
        o.settingsFile = value;
    else if (name == "home")
        o.homeFolder = value;
    else if (name == "help")
        o.help = true;
    else if (name == "demo")
        o.demo = true;
    else if (name == "force")
        o.force = true;
    else if (name == "database")
        o.database = value;
    else if (name == "user")
        o.user = value;
    else if (name == "password-file")
        o.passwordFile = value;
    else if (name == "sql-log")
        o.sqlLog = value;
    else if (name == "dry-run")
        o.dryRun = true;
    else if (name == "clear")
        o.clear = value.toLower();
    else if (name == "again")
        o.again = true;
    else if (name == "all-or-nothing")
        o.allOrNothing = true;
    else if (name == "doc-type")
        o.docType = value.toLower();
    else if (name == "plan")
        o.planFile = value;
    else if (name == "continue")
        o.continueAfterFailure = true;
    else if (name == "report")
        o.reportFile = value;
    else if (name == "folder")
        o.folder = value;
    else if (name == "reconcile")
        o.reconcile = true;
    else if (name == "from") {
        o.from = value;
        // Tells a given but empty value from an absent option: "--from=" leaves the text empty and
        // still sets this.
        o.fromGiven = true;
    }
}

// The command's arguments and option values that the parser can judge.
QString checkCommand(const ProgramOptions &o)
{
    // An empty result means that nothing is wrong; other text is the message for the user. The
    // desktop program has no arguments to judge, because the first plain word is taken as the
    // command.
    if (o.command == kDesktop)
        return QString();
    if (o.command == kDemo) {
        if (o.arguments.size() > 1)
            return "too many arguments";
        // "demo DIR --demo" would name two folders and is refused, while "demo --demo" names the
        // default folder twice and passes.
        return o.demo && !o.arguments.isEmpty() ? "--demo names the default folder: give DIR or --demo" : QString();
    }
    if (o.command == kUpgradeTill)
        return o.arguments.isEmpty() ? QString() : "too many arguments: " + o.arguments.join(' ');
    if (o.command == kMigrate) {
        if (o.arguments.isEmpty())
            return "migrate needs FOLDER";
        return o.arguments.size() > 1 ? "too many arguments: " + o.arguments.mid(1).join(' ') : QString();
    }
    if (o.command == kCheck) {
        // No form at all is valid here, and the loop then does nothing. Codes are trimmed and put
        // in upper case before the lookup, but the message shows the code as typed.
        for (const QString &code : o.arguments)
            if (!findForm(code.trimmed().toUpper()))
                return "unknown form " + code;
        return QString();
    }
    if (runsForm(o.command)) {
        // process works on the staging tables and so takes just a form; convert and load also need
        // the export file. With wanted at 1, "process A B" is refused, and the message lists only
        // the surplus word B.
        const int wanted = o.command == kProcess ? 1 : 2;
        if (o.arguments.size() < wanted)
            return o.command + (wanted == 1 ? " needs FORM" : " needs FORM and FILE");
        if (o.arguments.size() > wanted)
            return "too many arguments: " + o.arguments.mid(wanted).join(' ');
        // The lookup depends on the command, and so does the list in the message below, so the
        // user is offered only forms that this command can run.
        const FormSpec *form = commandForm(o.command, o.arguments[0]);
        if (!form) {
            QStringList codes;
            for (const FormSpec *f : commandForms(o.command))
                codes << f->code;
            return "unknown form " + o.arguments[0] + " (forms: " + codes.join(", ") + ")";
        }
        // An empty value means that no choice was made, so there is nothing to check. The parser
        // has already limited the word to none, delete or truncate; this narrows it to what the
        // form offers, so a valid word can still be refused here.
        if (!o.clear.isEmpty()) {
            const QStringList kinds = clearingNames(*form);
            if (!kinds.contains(o.clear))
                return "--clear " + o.clear + " is not offered by " + form->code + " (" + kinds.join(", ") + ")";
        }
        // These choices are judged against the form, so the check must come after the lookup has
        // found one.
        if (o.command == kProcess)
            return checkProcessChoices(*form, o);
        return QString();
    }
    // The parser refuses unknown commands before it calls this function, so this answer is for
    // options that were filled in some other way.
    return "unknown command " + o.command;
}

int demoCommand(const ProgramOptions &o)
{
    // Without DIR the default folder is used, the same one that --demo uses with the other
    // commands.
    const QString folder = o.arguments.isEmpty() ? DemoWorkstation::defaultFolder() : o.arguments.first();
    // Made absolute because it is printed as part of a command to copy, which must work from
    // another current folder too.
    const QString settings = QFileInfo(DemoWorkstation::settingsPath(folder)).absoluteFilePath();
    // A demo that is there already is used as it is: where it is and how to use it.
    if (!o.force && QFile::exists(settings)) {
        out("A demo workstation already exists in " + QDir(folder).absolutePath()
            + " (iqconvert demo --force makes it again)");
        out("Settings file: " + settings);
        out("Start it with: iqconvert --settings " + settings);
        return 0;
    }
    QString error;
    // Reached when there is no settings file in the folder or when --force was given. The flag is
    // passed on, so that create knows whether an existing demo may be replaced.
    if (!DemoWorkstation::create(folder, o.force, &error, catalogueSamples())) {
        err(error);
        return 1;
    }
    out("Demo workstation created in " + QDir(folder).absolutePath());
    out("Settings file: " + settings);
    out("Log in to \"Demo Company\" as " + DemoWorkstation::kUser + " with password " + DemoWorkstation::kPassword
        + " (" + DemoWorkstation::kNewUser + " still has the default password and must change it).");
    out("Start it with: iqconvert --settings " + settings);
    return 0;
}

// Shared by the help of all commands that log in, so a change here shows in each of them. The text
// is converted with fromLatin1, so keep it to ASCII: a character that takes two bytes in UTF-8
// would print as two wrong ones.
const char *const kLoginOptions =
    "Options of the commands that log in:\n"
    "  --settings FILE       the workstation settings file (else IQCONVERT_SETTINGS, then the\n"
    "                        standard location)\n"
    "  --home DIR            the program folder for TEMP, SQL, LOGS, PDF, Upgrades and Session\n"
    "                        (else IQCONVERT_HOME, then the program file's folder)\n"
    "  --database NAME       the company database by its display name (default: the one last\n"
    "                        logged into on this workstation, as the login window offers it)\n"
    "  --user CODE           the user code\n"
    "  --password-file FILE  the password is the first line of FILE; without this option it is\n"
    "                        taken from the environment variable IQCONVERT_PASSWORD. It is never\n"
    "                        given on the command line. User code and password are taken as the\n"
    "                        login window takes them: upper case, at most 10 characters.\n"
    "  --sql-log FILE        append every statement sent to the databases, reads and writes, to\n"
    "                        FILE as a script (a comment naming the database, the statements\n"
    "                        ending in \" ;\", GO after each batch; passwords masked)\n"
    "  --dry-run             build and log every statement but execute nothing that writes\n"
    "                        (reads still run); the summary says \"would write N\"\n"
    "  --help                this text\n"
    "  --demo                use the demo workstation (created when missing): its settings file,\n"
    "                        and user DEMO with password DEMO unless others are given\n"
    "\n"
    "The command runs the program's start-up and login: the login refuses what the login window\n"
    "refuses (a user who must change the password too). Messages and progress go to standard\n"
    "error; questions are answered yes.\n"
    "\n";

// The one table of exit statuses, in every help text.
const char *const kExitStatuses =
    "Exit status:\n"
    "  0  done: the run completed (load: every line loaded), or the help or demo was shown\n"
    "  1  a run or a file failed: a failed batch, a line not loaded, a file that is not the\n"
    "     form's export or cannot be read, a run refused (another run, an input imported\n"
    "     before, nothing to convert); the summary line says what was written\n"
    "  2  wrong usage: an unknown command or option, a missing or wrong argument or option\n"
    "     value (--clear, --doc-type, --from, ...); the desktop program without a display\n"
    "  3  start-up or login failed: no settings file, no connection, the login refused (no\n"
    "     summary line); the desktop program closed before its start-up completed\n";
}

QString programUsage()
{
    // Shown for --help without a command. The usage lines of the commands are repeated in their
    // own help texts, so an option added to one of them has to be added in both places.
    return "usage: iqconvert [--settings FILE] [--home DIR] [--demo]\n"
           "       iqconvert demo [DIR] [--force]\n"
           "       iqconvert convert FORM FILE [--clear none|delete|truncate] [--again] [--all-or-nothing]\n"
           "                [options]\n"
           "       iqconvert load FORM FILE [--clear none|truncate] [--again] [--all-or-nothing] [options]\n"
           "       iqconvert process FORM [--doc-type TYPE] [--from yyyy/mm/dd] [--clear none|truncate]\n"
           "                [--again] [--all-or-nothing] [options]\n"
           "       iqconvert upgrade-till [--force] [options]\n"
           "       iqconvert migrate FOLDER [--plan FILE] [--continue] [--again] [--report FILE] [options]\n"
           "       iqconvert check [FORM...] [--folder DIR] [--plan FILE] [options]\n"
           "\n"
           "Without a command the desktop program starts.\n"
           "  --settings FILE  the workstation settings file (else IQCONVERT_SETTINGS, then the\n"
           "                   standard location)\n"
           "  --home DIR       the program folder for TEMP, SQL, LOGS, PDF, Upgrades and Session\n"
           "                   (else IQCONVERT_HOME, then the program file's folder)\n"
           "  --demo           start on the demo workstation, creating it when missing\n"
           "\n"
           "Commands:\n"
           "  demo      create a demo workstation on SQLite\n"
           "  convert   run a conversion window on an IQ export file, without windows\n"
           "  load      run a staging loader on an IQ export file, without windows\n"
           "  process   run a conversion of the staging tables, without windows\n"
           "  upgrade-till  log in and bring the till database's schema up to date\n"
           "  migrate   check the target, run every form whose export is in a folder, reconcile\n"
           "  check     check the target tables against what the forms write\n"
           "\n"
           "'iqconvert COMMAND --help' describes a command.\n"
           "\n"
        + QString::fromLatin1(kExitStatuses);
}

namespace {
// The help of a command, before the table of exit statuses.
QString commandHelp(const QString &command)
{
    // Each branch returns the text without the exit statuses, because commandUsage appends them;
    // adding them here would print the table twice.
    if (command == kDemo)
        return "usage: iqconvert demo [DIR] [--force]\n"
               "\n"
               "Creates a demo workstation on SQLite in DIR (default: a folder under the user's data\n"
               "directory): the settings file workstation.cnf, the common, company, staging and till\n"
               "databases, and sample IQ export files in DIR/samples. Users: DEMO / DEMO, and NEWUSER,\n"
               "who still has the default password.\n"
               "\n"
               "On an existing demo it changes nothing and prints where it is and the --settings to\n"
               "start it with. Every command takes --demo to use the demo in the default folder.\n"
               "\n"
               "  --force  replace an existing demo\n"
               "  --help   this text\n";
    if (command == kConvert) {
        // The list of forms is built at run time for this command, while the text around it is
        // fixed.
        const QString forms = commandFormsUsage(kConvert);
        return "usage: iqconvert convert FORM FILE [--clear none|delete|truncate] [--again] [--all-or-nothing]\n"
               "       [options]\n"
               "\n"
               "Runs the conversion window FORM on the IQ export FILE without windows, as the window\n"
               "does after Process: the file is loaded as the window loads it, the chosen clearing\n"
               "batch runs, then every record is converted; a failed batch is rolled back, saved to\n"
               "the SQL error file and ends the run, the rows before it stay. The clearing commits with\n"
               "the first rows: a run that writes no row changes nothing. A file that is not the form's\n"
               "export (fewer than 4 records in 5 with its number of fields, or a record with more) is\n"
               "refused before anything is cleared.\n"
               "\n"
               "Forms:\n"
            + forms
            + "\n"
              "  --clear none|delete|truncate\n"
              "                        before importing: clear nothing, delete this company's rows, or\n"
              "                        empty the tables (default: the window's choice when it opens)\n"
              "  --again               import the file even when it was imported into the database\n"
              "                        before (without clearing, a run on such a file is refused)\n"
              "  --all-or-nothing      the whole run is one transaction: the new rows replace the old\n"
              "                        completely, or (a failed batch, a refused record) nothing changes\n"
              "                        (default: the setting AllOrNothing)\n"
              "  --reconcile           compare the control totals of the file, as the form maps them,\n"
              "                        with those the run added to the target (lines \"reconcile ...\"\n"
              "                        before the summary; see iqconvert migrate --help)\n"
              "\n"
            + QString::fromLatin1(kLoginOptions)
            + "\n"
              "The last line on standard output is the summary:\n"
              "  form FORM, rows read N, rows written N, statements N, failures N, seconds S, round trips N\n"
              "(rows read: records in the file; statements: those sent, or logged in a dry run;\n"
              "failures: failed batches; seconds: loading and converting, without the login; round\n"
              "trips: batches, transaction controls and reads sent, one GO each in the SQL log).\n";
    }
    if (command == kLoad) {
        const QString forms = commandFormsUsage(kLoad);
        return "usage: iqconvert load FORM FILE [--clear none|truncate] [--again] [--all-or-nothing] [options]\n"
               "\n"
               "Runs the staging loader FORM on the IQ export FILE without windows, as the window does\n"
               "on \"Load CSV File\": the staging table must hold the columns of the export format, the\n"
               "chosen clearing runs, then every line of the file becomes one row of the table. A line\n"
               "whose field count is not the format's is not written; a line whose INSERT fails is saved\n"
               "to TEMP/SQLError.SQL; the load goes on. Both are listed in TEMP/<table>-rejects.TXT.\n"
               "A file that is not the form's export (fewer than 4 lines in 5 with the format's field\n"
               "count, or a line with more) is refused before anything is cleared. A UTF-8 or UTF-16\n"
               "byte-order mark chooses the file's encoding, else the workstation's code page.\n"
               "\n"
               "Forms:\n"
            + forms
            + "\n"
              "  --clear none|truncate\n"
              "                        before loading: keep the table's rows, or empty the table\n"
              "                        (default: the window's choice when it opens)\n"
              "  --again               import the file even when it was imported into the database\n"
              "                        before (without clearing, a run on such a file is refused)\n"
              "  --all-or-nothing      the whole load is one transaction: every line, or (a line\n"
              "                        rejected or failed) nothing (default: the setting AllOrNothing)\n"
              "  --reconcile           compare the control totals of the file with those the load\n"
              "                        added to the table (lines \"reconcile ...\" before the summary)\n"
              "\n"
            + QString::fromLatin1(kLoginOptions)
            + "\n"
              "The last line on standard output is the summary:\n"
              "  form FORM, rows read N, rows written N, statements N, failures N, seconds S, round trips N\n"
              "(rows read: the file's lines; rows written: the lines loaded; failures: the lines\n"
              "rejected or failed). Here 0 means every line was loaded; 1 that a line was not loaded,\n"
              "the file could not be read or the table does not fit (the report's path on standard\n"
              "error).\n";
    }
    if (command == kMigrate)
        return migrateUsage(QString::fromLatin1(kLoginOptions));
    if (command == kCheck)
        return checkUsage(QString::fromLatin1(kLoginOptions));
    if (command == kProcess)
        return processUsage(commandFormsUsage(kProcess), QString::fromLatin1(kLoginOptions));
    if (command == kUpgradeTill)
        return "usage: iqconvert upgrade-till [--force] [options]\n"
               "\n"
               "Runs the program's start-up and login, whose till database step upgrades the\n"
               "workstation's till database when the schema version recorded for this computer is\n"
               "older than the program's: missing tables, keys, columns and indexes are created,\n"
               "some columns widened. The version is recorded only when every step succeeded.\n"
               "\n"
               "  --force               upgrade even when the recorded version is current\n"
               "\n"
            + QString::fromLatin1(kLoginOptions)
            + "\n"
              "With --dry-run the change statements are logged (--sql-log), not executed, and no\n"
              "version is recorded. The last line on standard output is the summary:\n"
              "  tables created N, keys repaired N, columns added N, columns widened N,\n"
              "  columns dropped N, indexes created N, failures N, version recorded V (or none)\n"
              "Here 0 means every step succeeded or nothing was due, 1 that a step failed.\n";
    // Reached when there is no command or an unknown one. The empty text is the sign for
    // commandUsage to show the program's usage instead.
    return QString();
}
}

QString commandUsage(const QString &command)
{
    const QString help = commandHelp(command);
    // programUsage already ends with the exit statuses, so it is returned as it is, with nothing
    // appended.
    if (help.isEmpty())
        return programUsage();
    return help + "\n" + QString::fromLatin1(kExitStatuses);
}

int reportUsage(const ProgramOptions &o)
{
    // An error wins over a request for help: it goes to standard error with the usage status, and
    // only a hint at the help is printed. Help that was asked for goes to standard output and
    // counts as success.
    if (!o.error.isEmpty()) {
        err("iqconvert: " + o.error);
        err(o.command.isEmpty() ? QStringLiteral("see iqconvert --help") : "see iqconvert " + o.command + " --help");
        return ExitUsage;
    }
    // Written directly rather than through out, because the text already ends with a line end and
    // out would add another.
    std::fprintf(stdout, "%s", qPrintable(commandUsage(o.command)));
    return ExitCompleted;
}

// Works in stages: scan the words, check that the command is known, check that it accepts the
// given options, check combinations and values, then check its arguments. The first problem found
// is the one reported, and the later stages are skipped.
ProgramOptions parseProgramOptions(const QStringList &arguments)
{
    ProgramOptions o;
    // Set before the scan so that --home, handled during it, replaces the value from the
    // environment. When the variable is not set, this is empty.
    o.homeFolder = qEnvironmentVariable("IQCONVERT_HOME");
    QStringList given;   // option names, judged once the command is known
    bool optionsEnded = false;
    for (int i = 0; i < arguments.size() && o.error.isEmpty(); ++i) {
        const QString a = arguments[i];
        // After "--" a word that starts with a dash is plain text, so "convert FORM -- -x.txt"
        // reads the file "-x.txt". A lone "-" is a plain word at any place. The first plain word
        // becomes the command, even when it follows "--".
        if (optionsEnded || !a.startsWith('-') || a == "-") {
            if (o.command.isEmpty() && o.arguments.isEmpty())
                o.command = a;
            else
                o.arguments << a;
            continue;
        }
        if (a == "--") {
            optionsEnded = true;
            continue;
        }
        // The one short option. It is not in the table, so it is not added to the given names and
        // needs no check against the command.
        if (a == "-h") {
            o.help = true;
            continue;
        }
        // A single dash is removed as well, so that "-password" gets the answer about passwords
        // below and not the one for an unknown option.
        QString name = a.startsWith("--") ? a.mid(2) : a.mid(1);
        QString value;
        // Split at the first "=", so a value may hold more of them: "--settings=a=b.cnf" gives the
        // name "settings" and the value "a=b.cnf".
        const qsizetype eq = name.indexOf('=');
        const bool inlineValue = eq >= 0;
        if (inlineValue) {
            value = name.mid(eq + 1);
            name = name.left(eq);
        }
        // Must come before the table lookup, whose message repeats the whole argument:
        // "--password=..." would then be printed with its value.
        if (name == "password") {
            o.error = "the password is never given on the command line: set IQCONVERT_PASSWORD or use "
                      "--password-file FILE";
            break;
        }
        const OptionRule *rule = findOption(name);
        // The second condition refuses a long name behind a single dash: "-force" is unknown
        // although "force" is in the table.
        if (!rule || !a.startsWith("--")) {
            o.error = "unknown option " + a;
            break;
        }
        // The next word is taken as the value whatever it looks like, even with leading dashes,
        // and the loop then skips it. At the end of the line "--user" is an error, while "--user="
        // passes with an empty value.
        if (rule->takesValue && !inlineValue) {
            if (i + 1 >= arguments.size()) {
                o.error = a + " needs a value";
                break;
            }
            value = arguments[++i];
        } else if (!rule->takesValue && inlineValue) {
            o.error = "--" + name + " takes no value";
            break;
        }
        given << name;
        setOption(o, name, value);
    }
    if (!o.error.isEmpty())
        return o;
    // A new command has to be admitted here, directly or through one of the group functions, and
    // also needs its place in checkCommand, commandHelp and runCommand.
    if (o.command != kDesktop && o.command != kDemo && !runsForm(o.command) && o.command != kUpgradeTill
        && !migrates(o.command)) {
        o.error = "unknown command " + o.command;
        o.command.clear();   // the program's usage follows
        return o;
    }
    // The lookup cannot return null here, because a name is added to the list only after it was
    // found in the table. For example, "--dry-run" alone gives "--dry-run needs a command", and
    // with demo it "is not an option of demo".
    for (const QString &name : given)
        if (!findOption(name)->allowedFor(o.command)) {
            o.error = "--" + name + (o.command.isEmpty() ? " needs a command" : " is not an option of " + o.command);
            return o;
        }
    if (o.demo && !o.settingsFile.isEmpty()) {
        o.error = "--demo and --settings name two workstations: give one of them";
        return o;
    }
    // Checks just the spelling, which needs no form; an empty value passes as not given. Which of
    // the three words a form offers is settled in checkCommand.
    if (o.clear.size() && !QStringList{ "none", "delete", "truncate" }.contains(o.clear)) {
        o.error = "--clear takes none, delete or truncate";
        return o;
    }
    // Help skips the check of the arguments, so "convert --help" works without FORM and FILE. An
    // unknown or misplaced option is still an error, because the stages above have already run.
    if (!o.help)
        o.error = checkCommand(o);
    return o;
}

void applyProgramOptions(const ProgramOptions &o)
{
    // The folder is created before it is made the program folder. When neither --home nor the
    // environment names one, the program keeps its own choice.
    if (!o.homeFolder.isEmpty()) {
        QDir().mkpath(o.homeFolder);
        sfg_SetProgramFolder(o.homeFolder);
    }
    if (!o.settingsFile.isEmpty())
        sfg_SetSettingsFile(o.settingsFile);
}

bool useDemoWorkstation(const QString &folder)
{
    const QString settings = DemoWorkstation::settingsPath(folder);
    // An existing demo is used as it is, with whatever data it holds; create is called without
    // force, so it is not asked to replace anything.
    if (!QFile::exists(settings)) {
        QString error;
        if (!DemoWorkstation::create(folder, false, &error, catalogueSamples())) {
            err(error);
            return false;
        }
        // Sent to standard error because a command may follow whose summary has to be the last
        // line on standard output.
        err("Demo workstation created in " + QDir(folder).absolutePath() + ": log in as "
            + DemoWorkstation::kUser + " / " + DemoWorkstation::kPassword);
    }
    // Selected only once the demo exists, so a failed creation leaves the program's settings file
    // as it was.
    sfg_SetSettingsFile(settings);
    return true;
}

// Returns true when the demo's settings file has been selected and the start can go on, and false
// when the user answered No or the demo could not be created. The paths in looked serve only to
// show where the settings file was searched for.
bool offerDemoWorkstation(const QStringList &looked)
{
    const QString folder = DemoWorkstation::defaultFolder();
    QString where;
    for (const QString &path : looked)
        where += "\n    " + QDir::toNativeSeparators(path);
    const QString question = "The workstation settings file was not found. Looked for:" + where
        + "\n\nYes: start on the demo workstation in " + QDir::toNativeSeparators(folder)
        + (QFile::exists(DemoWorkstation::settingsPath(folder)) ? QString() : QStringLiteral(" (made now)"))
        + ", user " + DemoWorkstation::kUser + ", password " + DemoWorkstation::kPassword
        + ".\nNo: end the program; start it with --settings FILE (or IQCONVERT_SETTINGS) naming this "
          "workstation's settings file.";
    if (!sfg_QuestionDlg(QStringLiteral("Workstation Settings Not Found"), question))
        return false;
    const QString settings = DemoWorkstation::settingsPath(folder);
    if (!QFile::exists(settings)) {
        QString error;
        if (!DemoWorkstation::create(folder, false, &error, catalogueSamples())) {
            // Shown in a dialog, unlike in useDemoWorkstation, because this function talks to the
            // user through windows.
            sfg_ErrorDlg("MAIN-00", "The demo workstation could not be created in "
                             + QDir::toNativeSeparators(folder) + ":\n" + error, "MAIN000", "FormShow");
            return false;
        }
    }
    sfg_SetSettingsFile(settings);
    return true;
}

int runCommand(const ProgramOptions &o)
{
    // A command is run only on arguments it can take: the usage otherwise.
    if (o.help || !o.error.isEmpty() || !checkCommand(o).isEmpty())
        return reportUsage(o);
    // Comes before the --demo branch below, so "demo --demo" is handled by demoCommand alone, with
    // its own messages.
    if (o.command == kDemo)
        return demoCommand(o);
    // The caller's options are constant, so the demo's user and password are filled in on a copy,
    // and the commands below must be given that copy.
    ProgramOptions options = o;
    if (o.demo) {
        // The demo's settings file, and its user unless another is named.
        if (!useDemoWorkstation(DemoWorkstation::defaultFolder()))
            return ExitLoginFailed;
        // Only a missing user is replaced. The password goes into a field of its own, so a
        // --password-file given by the user is not overwritten.
        if (options.user.isEmpty())
            options.user = DemoWorkstation::kUser;
        options.demoPassword = DemoWorkstation::kPassword;
    }
    if (o.command == kConvert)
        return cmd_Convert(options);
    if (o.command == kLoad)
        return cmd_Load(options);
    if (o.command == kProcess)
        return cmd_Process(options);
    if (o.command == kUpgradeTill)
        return cmd_UpgradeTill(options);
    if (o.command == kMigrate)
        return cmd_Migrate(options);
    if (o.command == kCheck)
        return cmd_Check(options);
    // Reached when no command was given: starting the desktop program is not done here, so the
    // caller has to handle that case before.
    err(programUsage());
    return ExitUsage;
}
