#pragma once
#include <QList>
#include <QStringList>

// The hidden list of open child windows: row 0 is the header, each further
// row holds a window's title, form code and identifier. Never shown.
class FormsGrid
{
public:
    FormsGrid();

    int rowCount() const { return int(m_rows.size()); }
    int colCount() const { return 3; }
    QString cell(int col, int row) const;
    void setCell(int col, int row, const QString &text);
    void appendRow();
    void removeRow(int row);
    void reset();   // header plus one empty data row

private:
    QList<QStringList> m_rows;
};
