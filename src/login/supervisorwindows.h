#pragma once
// The override windows behind sfslv_SupervisorCheck and sfslv_DoubleSuperCheck
// (supervisor.h).

// Installs TfrmCMN900 and TfrmCMN901 as the override windows.
void useSupervisorWindows();
