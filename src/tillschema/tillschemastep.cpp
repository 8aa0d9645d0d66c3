#include "tillschemastep.h"
#include "login/loginsequence.h"
#include "platform/dbconnection.h"
#include "platform/sqllog.h"
#include "login/sessionview.h"
#include "session/datamodules.h"
#include "tillversion.h"
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QScopedValueRollback>
#include <algorithm>
#include <chrono>
#include <vector>

namespace {
std::vector<TillUpgradeDisplay *> g_displays;   // the last made shows
bool g_forced = false;
bool g_running = false;
int g_lockWaitMs = 60000;
constexpr qint64 kNamelessLockMs = 5000;
TillSchemaReport g_last;

void displayStarted()
{
    if (!g_displays.empty())
        g_displays.back()->upgradeStarted();
}
void displayProgress(const TillUpgradeProgress &p)
{
    if (!g_displays.empty())
        g_displays.back()->upgradeProgress(p);
}
void displayFinished(const TillSchemaReport &r)
{
    if (!g_displays.empty())
        g_displays.back()->upgradeFinished(r);
}

// Runs the check and, when due, the upgrade: the caller holds the lock.
void checkAndUpgrade(const TillSession &session, TillSchemaReport &report)
{
    QString found;
    slic_CheckDBVersions(session, &found);   // its failure shows its own window and still leads to the upgrade
    report.versionFound = found;
    report.due = g_forced || slic_VersionIsOlder(found, session.expectedVersion);
    if (!report.due)
        return;
    displayStarted();   // again after a wait: harmless
    // Forced over a version that is recorded as current (or newer), the
    // upgrade first takes that version back: a program that ends half-way
    // (or a step that fails) leaves the next login to finish the work,
    // instead of a current version over an incomplete schema.
    const bool takeBackFailed = !report.dryRun && !slic_VersionIsOlder(found, session.expectedVersion)
        && !slic_Update_TillDBVersion(session, QStringLiteral("0.0.0"));
    report.tally = tb_Upgrade(displayProgress);
    if (takeBackFailed)
        ++report.tally.failures;
    // A failed step records no version, so the next login tries again.
    if (report.tally.failures == 0 && !report.dryRun) {
        if (slic_Update_TillDBVersion(session, session.expectedVersion))
            report.versionRecorded = session.expectedVersion;
        else
            ++report.tally.failures;
    }
}
}

TillUpgradeDisplay::TillUpgradeDisplay() { g_displays.push_back(this); }
TillUpgradeDisplay::~TillUpgradeDisplay() { std::erase(g_displays, this); }

bool TillSchemaReport::succeeded() const
{
    if (busyElsewhere)
        return false;
    return !due || (tally.failures == 0 && (dryRun || !versionRecorded.isEmpty()));
}

QString TillSchemaReport::summary() const
{
    return "tables created " + QString::number(tally.tablesCreated) + ", keys repaired "
        + QString::number(tally.keysRepaired) + ", columns added "
        + QString::number(tally.columnsAdded) + ", columns widened " + QString::number(tally.columnsWidened)
        + ", columns dropped " + QString::number(tally.columnsDropped) + ", indexes created "
        + QString::number(tally.indexesCreated) + ", failures " + QString::number(tally.failures)
        + ", version recorded " + (versionRecorded.isEmpty() ? QStringLiteral("none") : versionRecorded)
        + (dryRun && due ? ", dry run: nothing written" : "");
}

void tb_InstallTillSchemaStep() { sli_SetTillSchemaStep(slic_TillSchemaCheck); }
void tb_SetForcedUpgrade(bool on) { g_forced = on; }
const TillSchemaReport &tb_LastTillSchemaReport() { return g_last; }
void tb_ResetTillSchemaReport() { g_last = TillSchemaReport(); }
void tb_SetUpgradeLockWait(int milliseconds) { g_lockWaitMs = milliseconds; }

TillSession tb_TillSession()
{
    const SessionView session = SessionView::current();
    return { session.pcName, session.tillVersion, session.tillHost, session.tillDatabase };
}

QString tb_UpgradeLockPath(const TillSession &session)
{
    // One lock per till database: the embedded engine's file, or the server's
    // host and database.
    const DbConnection &till = TtData::instance().SalvernTILL;
    const QString key = till.isSqlite() ? QFileInfo(embeddedDatabasePath(till.databaseName())).absoluteFilePath()
                                        : session.tillHost.trimmed() + "|" + session.tillDatabase.trimmed();
    const QByteArray hash = QCryptographicHash::hash(key.toLower().toUtf8(), QCryptographicHash::Sha1).toHex();
    return QDir(QDir::tempPath()).filePath("iqconvert-till-" + QString::fromLatin1(hash.left(16)) + ".lock");
}

bool slic_TillSchemaCheck() { return slic_TillSchemaCheckFor(tb_TillSession()); }

bool slic_TillSchemaCheckFor(const TillSession &session)
{
    if (g_running)
        return false;   // an upgrade is already under way in this program
    const QScopedValueRollback running(g_running, true);

    TillSchemaReport report;
    report.checked = true;
    report.forced = g_forced;
    report.dryRun = SqlLog::dryRun();
    report.versionExpected = session.expectedVersion;
    const auto began = std::chrono::steady_clock::now();

    const QString lockPath = tb_UpgradeLockPath(session);
    QLockFile lock(lockPath);
    lock.setStaleLockTime(0);   // only a lock whose program has ended is stale
    // A lock file that names no program (its program was killed between
    // making the file and writing its name in it) would never be stale: one
    // some seconds old has no program behind it.
    qint64 pid = 0;
    QString host, app;
    const QFileInfo lockFile(lockPath);
    if (lockFile.exists() && !lock.getLockInfo(&pid, &host, &app)
        && lockFile.lastModified().msecsTo(QDateTime::currentDateTime()) > kNamelessLockMs)
        lock.removeStaleLockFile();
    bool waited = false;
    if (lock.tryLock(0)) {
        checkAndUpgrade(session, report);
    } else {
        // Waits in short turns, the status shown again each turn (so the
        // window stays drawn), until the other program is done or time is up.
        waited = true;
        displayStarted();
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(g_lockWaitMs);
        bool locked = false;
        do {
            displayProgress({ 0, 5, "waiting for another program to finish upgrading the till database", 0, 0 });
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            locked = lock.tryLock(int(std::clamp<qint64>(left.count(), 0, 250)));
        } while (!locked && std::chrono::steady_clock::now() < deadline);
        if (locked)
            checkAndUpgrade(session, report);
        else
            report.busyElsewhere = true;
    }
    report.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    g_last = report;
    if (report.due || waited)
        displayFinished(report);
    return report.succeeded();
}
