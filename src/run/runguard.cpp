/*
 * Keeps the one-run state in three file-level variables shared by the process: the guard that
 * finds g_busy false takes them and sets m_claimed, and its destructor gives them back.
 */
#include "runguard.h"
#include "session/commonfunctions.h"
#include "session/dialogseam.h"

namespace {
bool g_busy = false;
bool g_cancel = false;
QString g_owner;
}

RunGuardNotifier *RunGuard::notifier()
{
    static RunGuardNotifier instance;
    return &instance;
}

RunGuard::RunGuard(const QString &owner)
{
    if (g_busy)
        return;
    g_busy = true;
    g_cancel = false;
    g_owner = owner;
    m_claimed = true;
    emit notifier()->busyChanged(true);
}

RunGuard::~RunGuard()
{
    // A guard that was refused must leave the state of the run still going untouched.
    if (!m_claimed)
        return;
    g_busy = false;
    g_cancel = false;
    g_owner.clear();
    emit notifier()->busyChanged(false);
}

bool RunGuard::busy() { return g_busy; }

// With no run going this stores false, so no request is left waiting for a later run.
void RunGuard::requestCancel() { g_cancel = g_busy; }

bool RunGuard::cancelRequested() { return g_cancel; }

QString RunGuard::owner() { return g_owner; }

bool scv_RunInProgress() { return RunGuard::busy(); }

QString scv_RunInProgressMessage() { return QStringLiteral("An import is running. Please wait until it has finished."); }

bool scv_RefuseWhileRunning()
{
    if (!RunGuard::busy())
        return false;
    dialogs().showMessageLater(scv_RunInProgressMessage());
    return true;
}
