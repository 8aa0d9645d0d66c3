#pragma once
// The right of a supervisor to grant an access point: the option of the
// supervisor's group, replaced by the supervisor's own option for the session
// company and branch.
#include "reportedquery.h"
#include <QString>

// How the two reads are written and reported.
struct SuperRightReads
{
    QString selectList;   // "*" or "[Options]"
    QueryErrorReport groupError;
    QueryErrorReport userError;
};

// The option ("N" when neither table has a row). False when a read failed
// (the error window was shown); the option is then "N".
bool superOption(const SuperRightReads &reads, const QString &userGroup, const QString &userCode,
                 const QString &modCode, int accessNo, QString *option);
