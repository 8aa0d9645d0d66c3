#pragma once
// The column maintenance of the till database: the columns that tables created
// by older program versions lack, a few widened text columns, and columns an
// earlier version put into the wrong tables. Run in order after the tables are
// created; on a new database most of it finds the columns present.
#include <QString>
#include <vector>

struct ColumnChange
{
    enum Kind { Add, Widen, Drop };
    Kind kind = Add;
    QString table;          // as the upgrade writes it (matched without regard to case)
    QString column;
    QString type;           // "nvarchar", "float", "int", "ntext"
    QString length;         // a number or "max"; empty for other types
    QString defaultValue;   // of a text column added
};

struct MaintenanceStep
{
    int number = 0;
    std::vector<ColumnChange> changes;   // in the order they run
};

namespace ColumnMaintenance {

// The steps in the order they run (49).
const std::vector<MaintenanceStep> &steps();

}
