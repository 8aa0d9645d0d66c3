#pragma once
// What the statements of a run are stamped with, taken from the session when
// the run starts, so that building a row's statements reads no session field
// (and a test can build them from a context of its own): the company and the
// branches of the rows, the session's accounting period, the user and
// workstation of the audit columns, the program's version, and the dates and
// times of the run and of each row.
#include <QString>
#include <functional>

struct RunContext
{
    QString co;          // the session company
    QString branch;      // the logged-in branch
    QString stkBranch;   // where the branch keeps its stock,
    QString debBranch;   // its debtors
    QString crdBranch;   // and its creditors
    int ap = 0;          // the session's accounting period
    QString apFrom;      // its first day ("yyyy/mm/dd")
    QString userCode;
    QString pcName;
    QString version;

    // Taken once, when a member asks (takeRunStamp): the server's date and
    // the workstation's time.
    QString runDate;
    QString runTime;
    // Taken for a row (stampRow).
    QString rowDate;
    QString rowTime;

    // Today's date on the server ("yyyy/mm/dd"; empty when it cannot be read,
    // the reason having been shown) and the workstation's time ("hh:mm:ss").
    std::function<QString()> serverDate;
    std::function<QString()> clockTime;

    // The session as it stands, reading the server's date and the clock.
    static RunContext fromSession();
    // A context with fixed dates and times, for building statements by hand.
    static RunContext fixed(const QString &date, const QString &time);

    // False when the server's date could not be read.
    bool takeRunStamp();
    bool stampRow();
};
