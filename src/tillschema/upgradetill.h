#pragma once
// iqconvert upgrade-till [--force]: the program's start-up and login, whose
// till step upgrades a till database older than the program (or any, when
// forced), then what the upgrade did on standard output. The last line:
//   tables created N, keys repaired N, columns added N, columns widened N,
//   columns dropped N, indexes created N, failures N, version recorded V (or none)
#include "tillschemastep.h"
#include <functional>

struct TillUpgradeRun
{
    bool loggedIn = false;     // start-up and login succeeded
    TillSchemaReport report;   // report.checked: the login reached its till step
};

// startAndLogIn runs the start-up with the login (and says whether both
// succeeded); the step must be installed.
TillUpgradeRun tb_UpgradeTill(bool force, const std::function<bool()> &startAndLogIn);
