/*
 * Puts the upgrade's progress and outcome into words and passes them on as lines of text.
 */
#include "upgradedisplays.h"

QString tb_UpgradeOutcome(const TillSchemaReport &r)
{
    // The order of the tests matters: the first state that applies gives the sentence, and only
    // what is left counts as failed.
    if (r.busyElsewhere)
        return "Till database upgrade: another program is still upgrading the till database; "
               "the next login checks it again";
    if (!r.due)
        return "The till database is at version " + r.versionFound + ": nothing to upgrade";
    if (r.dryRun)
        return "Till database upgrade logged (dry run): nothing written, no version recorded";
    if (r.succeeded())
        return "Till database upgraded to " + r.versionRecorded;
    return "Till database upgrade: " + QString::number(r.tally.failures)
        + " failed; the recorded version stays " + r.versionFound + " and the next login tries again";
}

void TillUpgradeLines::upgradeProgress(const TillUpgradeProgress &p)
{
    // A step with nothing to do has 0 of 0 and so gets its line at once.
    if (p.step == 0 || p.done == p.total)
        m_line(p.text());
}

void TillUpgradeLines::upgradeFinished(const TillSchemaReport &r) { m_line(tb_UpgradeOutcome(r)); }
