#pragma once
// The branches under which the session's branch keeps its stock, creditor,
// debtor, ledger, purchasing and loyalty records, each as "code - name".
#include <QString>

struct SharedBranchNames
{
    QString stock, creditors, debtors, ledger, purchasing, loyalty;
};

// Reads the sharing row of gCO and gBranch. False when there is none or the
// read fails; either is reported in its own window.
bool sli_LoadSharedBranchNames(SharedBranchNames *names);
