#pragma once
// The supervisor override: opens the single (TfrmCMN900) or double
// (TfrmCMN901) override window for an access point and reports whether the
// override succeeded. The windows are installed by the program with windows
// (supervisorwindows.h); without them nobody can authorise, so the access is
// refused.
#include <QString>

// True exactly when one supervisor with the right "Y" or "G" authorised.
bool sfslv_SupervisorCheck(const QString &xModCode, int xAccessNo);
// True exactly when two different users with the right "Y" or "V"
// authorised; their codes are left in gSParam1 and gSParam2.
bool sfslv_DoubleSuperCheck(const QString &xModCode, int xAccessNo);

using SupervisorWindow = bool (*)(const QString &xModCode, int xAccessNo);
// The windows the two checks open; nullptr refuses.
void installSupervisorWindows(SupervisorWindow single, SupervisorWindow twoSupervisors);
