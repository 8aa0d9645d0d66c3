/*
 * Runs start-up and login for the till upgrade and turns its report into an exit status.
 */
#include "upgradetillcommand.h"
#include "commandprogress.h"
#include "commandsession.h"
#include "tillschema/upgradetill.h"

int cmd_UpgradeTill(const ProgramOptions &options)
{
    CommandProgress progress;
    CommandSession session(options, progress);
    if (const int status = session.prepare())
        return status;
    // The login is passed as a callback, so tb_UpgradeTill decides when it runs.
    const TillUpgradeRun run = tb_UpgradeTill(options.force, [&session] { return session.start(); });
    if (!run.loggedIn)
        return ExitLoginFailed;
    return run.report.succeeded() ? ExitCompleted : ExitStopped;
}
