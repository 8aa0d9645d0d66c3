#pragma once
// One conversion or file load at a time in the whole program. A run lets the
// window messages through after every row, so that the screen repaints and
// the operator can move between windows; the guard keeps those messages from
// starting a second run, or from closing a window or the main window under
// the running one.
//
// A window holds a RunGuard for as long as its run or load lasts; every
// window that can start one asks first and refuses while another is going.
#include <QObject>
#include <QString>

// Tells the windows when a run starts and ends (to enable their controls).
class RunGuardNotifier : public QObject
{
    Q_OBJECT
signals:
    void busyChanged(bool busy);
};

class RunGuard
{
public:
    // Claims the run for owner (a form code) when none is going.
    explicit RunGuard(const QString &owner);
    ~RunGuard();
    RunGuard(const RunGuard &) = delete;
    RunGuard &operator=(const RunGuard &) = delete;

    // False when another run was going: nothing was claimed.
    bool claimed() const { return m_claimed; }

    static bool busy();
    // Asks the going run or load to stop between two rows (nothing when
    // none goes). Whoever runs asks cancelRequested(); the next claim clears it.
    static void requestCancel();
    static bool cancelRequested();
    // The form code of the window whose run is going; empty when none.
    static QString owner();
    static RunGuardNotifier *notifier();

private:
    bool m_claimed = false;
};

// For the main window's close: true while a conversion or load is running.
bool scv_RunInProgress();
// Shows "An import is running. Please wait until it has finished." and
// returns true while a run is going (the caller then refuses); false, and
// nothing shown, otherwise. The message does not hold the run up: the run
// goes on while it is open.
bool scv_RefuseWhileRunning();
// The text of that message.
QString scv_RunInProgressMessage();
