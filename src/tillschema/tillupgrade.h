#pragma once
// The till schema upgrade: drops the transient tables, creates every missing
// table (the document family first), brings the columns up to date and adds
// every missing index. Every step is idempotent, so it runs on an empty, an
// older or a current database; a failing step is reported by the execute
// routine and the upgrade goes on with the next one.
#include "sysdbgen.h"
#include <QString>
#include <functional>

// Where the upgrade is: step (1..5) of steps, what it does, and a count.
struct TillUpgradeProgress
{
    int step = 0;
    int steps = 5;
    QString what;    // "creating tables"
    int done = 0;
    int total = 0;

    // "Till database upgrade, step 3 of 5: creating tables 34 of 137"
    QString text() const;
};

// What an upgrade did: the tally of the schema primitives.
using TillUpgradeTally = SchemaTally;

using TillProgressFn = std::function<void(const TillUpgradeProgress &)>;

// The whole upgrade, in order; progress (may be empty) after every item.
TillUpgradeTally tb_Upgrade(const TillProgressFn &progress = {});
// The last step alone: every index of the index set, in order.
TillUpgradeTally tb_Indexing(const TillProgressFn &progress = {});
