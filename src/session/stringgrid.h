#pragma once
// What the common routines need of a string grid: row 0 is the header, the
// data rows follow. The conversion windows' grid model implements it.
#include <QString>

class StringGrid
{
public:
    virtual ~StringGrid() = default;
    virtual int rowCount() const = 0;
    virtual void setRowCount(int rows) = 0;
    virtual int colCount() const = 0;
    virtual void setCell(int col, int row, const QString &text) = 0;
    // Back to the normal window colour.
    virtual void resetRowColour(int row) = 0;
};

// Empties the data rows and leaves 2 rows (header and one empty row), or 3
// with an empty totals row when xTotalsRow is set. xFooter changes nothing
// of the result.
void sfg_ClearGrid(StringGrid &grid, bool xTotalsRow, bool xFooter);
