/*
 * Empties a grid through the StringGrid interface, keeping its header row.
 */
#include "stringgrid.h"

void sfg_ClearGrid(StringGrid &grid, bool xTotalsRow, bool /*xFooter*/)
{
    const int k = xTotalsRow ? 2 : 1;
    for (int row = 1; row <= grid.rowCount() - k; ++row) {
        grid.resetRowColour(row);
        for (int col = 0; col < grid.colCount(); ++col)
            grid.setCell(col, row, QString());
    }
    grid.setRowCount(xTotalsRow ? 3 : 2);
    // With 3 rows the loop above stops at row 1, so the totals row is blanked here.
    if (xTotalsRow)
        for (int col = 0; col < grid.colCount(); ++col)
            grid.setCell(col, 2, QString());
}
