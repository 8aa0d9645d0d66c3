#pragma once
// The session as one value, read where its fields are kept: what the work
// after the login (a run, the messages, the till schema's check) takes from
// it, so that such work reads no session field itself and can be given a
// session of its own (a test's, another company's).
#include <QString>

struct SessionView
{
    QString co;          // the session company
    QString branch;      // the logged-in branch
    QString stkBranch;   // where the branch keeps its stock,
    QString debBranch;   // its debtors
    QString crdBranch;   // and its creditors
    int ap = 0;          // the accounting period
    QString apFrom;      // its first day ("yyyy/mm/dd")
    QString userCode;
    QString defAccount;    // the user's default account
    QString defSalesRep;   // and sales representative
    QString pcName;        // the workstation
    QString version;       // the program's
    QString suite;         // "SALVERN"

    // The program's folders, each ending in a separator.
    QString sqlPath;
    QString tempPath;
    QString logPath;

    // The till database and the till schema version the program expects.
    QString tillHost;
    QString tillDatabase;
    QString tillVersion;

    static SessionView current();
};
