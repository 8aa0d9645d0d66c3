/*
 * Keeps the window list as rows of three texts, where reads outside the grid give empty text and
 * writes outside it are dropped. Each row must hold three entries, since the column is checked
 * against the fixed colCount() and not against the row.
 */
#include "formsgrid.h"

FormsGrid::FormsGrid() { reset(); }

void FormsGrid::reset()
{
    // rowCount() is 2 here although no window is listed yet.
    m_rows = { QStringList{ "Form Title", "Form Name", "No. " }, QStringList{ "", "", "" } };
}

QString FormsGrid::cell(int col, int row) const
{
    if (row < 0 || row >= rowCount() || col < 0 || col >= colCount())
        return {};
    return m_rows[row][col];
}

void FormsGrid::setCell(int col, int row, const QString &text)
{
    if (row < 0 || row >= rowCount() || col < 0 || col >= colCount())
        return;
    m_rows[row][col] = text;
}

void FormsGrid::appendRow() { m_rows.append(QStringList{ "", "", "" }); }

void FormsGrid::removeRow(int row)
{
    // The header in row 0 cannot be removed, but the last data row can, which leaves rowCount() at
    // 1.
    if (row > 0 && row < rowCount())
        m_rows.removeAt(row);
}
