/*
 * Runs the login with the upgrade optionally forced, then prints what the till step reported.
 */
#include "upgradetill.h"
#include "upgradedisplays.h"
#include <QScopeGuard>
#include <cstdio>

namespace {
void out(const QString &text) { std::fprintf(stdout, "%s\n", qPrintable(text)); }
}

TillUpgradeRun tb_UpgradeTill(bool force, const std::function<bool()> &startAndLogIn)
{
    tb_SetForcedUpgrade(force);
    // Clears the force on every way out, an exception included, so a later login is not forced.
    const auto unforce = qScopeGuard([] { tb_SetForcedUpgrade(false); });
    // Without this, a login that stops early would leave an earlier report to be read as its own.
    tb_ResetTillSchemaReport();

    TillUpgradeRun run;
    run.loggedIn = startAndLogIn();
    run.report = tb_LastTillSchemaReport();
    if (!run.report.checked) {
        out("The login did not reach the till database check: nothing upgraded");
        return run;
    }
    const TillSchemaReport &r = run.report;
    out("Till database: version " + r.versionFound + " recorded, program version " + r.versionExpected
        + (r.forced && r.due ? " (upgrade forced)" : ""));
    out(tb_UpgradeOutcome(r) + (r.due ? QString(", %1 s").arg(r.seconds, 0, 'f', 2) : QString()));
    out(r.summary());
    std::fflush(stdout);
    return run;
}
