/*
 * Runs a staging loader's form on a file without its window. After the login the form's member
 * must find its table and fields; only then are the file's lines opened and handed to
 * processFileRun() with the staging database as target. Failing that check still prints a summary,
 * while a refused argument or login returns its status alone.
 */
#include "loadcommand.h"
#include "commandprogress.h"
#include "commandrun.h"
#include "commandsession.h"
#include "conversion/migration.h"
#include "migratecommand.h"
#include "run/runcore.h"
#include "session/batchtarget.h"
#include "staging/stagingload.h"
#include <QElapsedTimer>
#include <QFileInfo>

int cmd_Load(const ProgramOptions &options)
{
    FormArguments given;
    if (!formArguments(QStringLiteral("load"), options, &given))
        return ExitUsage;   // refused by the dispatcher before (runCommand)

    // Declared before the session, which keeps a reference to it and still writes through it in
    // its destructor.
    CommandProgress progress;
    CommandSession session(options, progress);
    if (const int status = startCommandSession(session))
        return status;
    // Started after the login, so the summary's seconds leave the login out.
    QElapsedTimer clock;
    clock.start();

    // The window opens: without its table (or its columns) it closes.
    const std::unique_ptr<RunMember> member = given.form->makeMember();
    auto *loader = dynamic_cast<StagingLoad *>(member.get());
    if (!loader)
        return ExitUsage;   // not a staging loader: the catalogue is wrong
    // Refers to the object owned by member, which must stay alive until the run has ended.
    StagingLoad &load = *loader;
    load.windowShown();
    scv_WarnUnfinishedRun(given.form->code);
    QStringList names;
    if (!load.findTable() || !load.loadFields(&names)) {
        progress.message("error: the staging table " + load.form().table + " cannot be read or is missing");
        printSummary(unstartedRun(given.form->code, RunSummary::Outcome::NotStarted, clock));
        return ExitStopped;
    }

    // F5, the question answered yes.
    const std::unique_ptr<FileLineRows> lines = load.fileRows(given.file);
    BatchTarget staging(BatchTarget::Database::Staging);
    CommandDisplay display(progress, given.form->code);
    RunSummary summary = processFileRun(load, *lines, staging, display, options, given);
    return endCommandRun(progress, summary, staging, clock);
}
