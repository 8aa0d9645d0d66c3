#pragma once
// The index set of the till database: every index non-clustered, ascending and
// non-unique, named after its table with "_idx" and a two-digit number.
#include <QString>
#include <QStringList>
#include <vector>

struct TillIndex
{
    QString table;   // as written in the name (SQL Server matches table names without regard to case)
    QString name;    // table + "_idx" + number
    QString key;     // "[CO], [Branch], [Account]", exactly as it goes into the statement
};

namespace TillIndexes {

// Every index, in the order the upgrade adds them.
const std::vector<TillIndex> &all();

}
