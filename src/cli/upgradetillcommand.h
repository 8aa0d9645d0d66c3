#pragma once
// iqconvert upgrade-till [--force]: the start-up and login, whose till step
// upgrades an older till database; what it did on standard output.
#include "cli/programoptions.h"

// The exit status (CommandExit): 0 every step succeeded or nothing was due,
// 1 a step failed, 2 wrong usage, 3 start-up or login failed.
int cmd_UpgradeTill(const ProgramOptions &options);
