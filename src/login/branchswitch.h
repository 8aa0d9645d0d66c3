#pragma once
// The switch to another company and branch of the connected company
// database: the company, branch, period, shared branches, parameters, access
// rights and programs are loaded again for the new pair, and the user must
// hold the module's entry right there. A refused or failed switch leaves the
// session on the company and branch it was on.
#include <QString>
#include <QStringList>

enum class BranchSwitchResult {
    Unchanged,   // the current company and branch were chosen; nothing loaded
    Switched,    // the session is on the new company and branch
    Refused,     // no entry right there; gErrorMsg "Access Denied"; session as before
    Failed,      // a step failed (reported); session as before
};

BranchSwitchResult sli_SwopBranch(const QString &xCO, const QString &xBranch);

// The trading branches of a company as list entries "branch - short name"
// (an empty entry for a branch without a short name), in branch order.
// False after a database error, which is shown.
bool sli_LoadBranchEntries(const QString &xCO, QStringList *entries);
