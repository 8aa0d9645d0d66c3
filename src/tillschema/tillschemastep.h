#pragma once
// The till schema check, the login's step right after the company and till
// databases are connected: when the version recorded for this computer is
// older than the program's (or the upgrade is forced), the upgrade runs and,
// when every step succeeded, the program's version is recorded; otherwise the
// next login tries again (a forced upgrade over a current version takes that
// version back first, for the same end). Its result never stops the login.
//
// One upgrade at a time: a second start inside the program returns at once,
// and a program that finds another one upgrading the same till database waits
// for it (then checks the version again), or gives up after a while.
#include "tillupgrade.h"
#include "tillversion.h"
#include <QString>

struct TillSchemaReport
{
    bool checked = false;         // the login reached the step
    bool due = false;             // an upgrade was due (older version, or forced)
    bool forced = false;
    bool dryRun = false;          // statements logged, not executed; no version recorded
    bool busyElsewhere = false;   // another program kept the upgrade; nothing done
    QString versionFound;         // recorded before ("0.0.0": nothing)
    QString versionExpected;      // the program's
    QString versionRecorded;      // empty: none recorded
    TillUpgradeTally tally;
    double seconds = 0;

    // Every step succeeded, or nothing was due.
    bool succeeded() const;
    // "tables created 157, keys repaired 0, columns added 36, columns widened 6,
    // columns dropped 0, indexes created 204, failures 0, version recorded 14.08.41"
    QString summary() const;
};

// What shows the upgrade while it runs. A display registers itself for its
// lifetime; the latest one alive shows.
class TillUpgradeDisplay
{
public:
    TillUpgradeDisplay();
    virtual ~TillUpgradeDisplay();
    TillUpgradeDisplay(const TillUpgradeDisplay &) = delete;
    TillUpgradeDisplay &operator=(const TillUpgradeDisplay &) = delete;

    virtual void upgradeStarted() {}
    virtual void upgradeProgress(const TillUpgradeProgress &) {}
    virtual void upgradeFinished(const TillSchemaReport &) {}
};

// Installs the check as the login's till schema step.
void tb_InstallTillSchemaStep();

// The step itself, for the session as it stands (tb_TillSession); true when
// it succeeded (see TillSchemaReport).
bool slic_TillSchemaCheck();
bool slic_TillSchemaCheckFor(const TillSession &session);
// The session's computer, the program's till version and till database.
TillSession tb_TillSession();
// Upgrades even when the recorded version is current.
void tb_SetForcedUpgrade(bool on);
// The report of the last check in this program.
const TillSchemaReport &tb_LastTillSchemaReport();
void tb_ResetTillSchemaReport();

// How long a program waits for another one's upgrade of the same till
// database before it gives up (default one minute), and the lock file that
// tells them apart.
void tb_SetUpgradeLockWait(int milliseconds);
QString tb_UpgradeLockPath(const TillSession &session = tb_TillSession());
