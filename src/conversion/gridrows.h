#pragma once
// The records of a loaded export file as the rows of a run.
#include "exporttable.h"
#include "run/rowsource.h"

class GridRows : public RowSource
{
public:
    explicit GridRows(const ExportTable &grid) : m_grid(grid) {}

    bool open() override
    {
        m_next = 0;
        return true;
    }
    qint64 count() const override { return m_grid.rowCount(); }
    // The grid's file was hashed as it was loaded.
    const InputPrint *print() const override { return m_grid.print().known() ? &m_grid.print() : nullptr; }
    const Row *next() override
    {
        if (m_next >= m_grid.rowCount())
            return nullptr;
        m_row.index = m_next++;
        m_row.number = m_next;
        return &m_row;
    }

private:
    class GridRow : public Row
    {
    public:
        explicit GridRow(const ExportTable &grid) : grid(grid) {}
        int fieldCount() const override { return grid.fieldCount(index); }
        QString field(int i) const override { return grid.cell(i, index); }
        const ExportTable &grid;
        int index = 0;
    };

    const ExportTable &m_grid;
    int m_next = 0;
    GridRow m_row{ m_grid };
};
