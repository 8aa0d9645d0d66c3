/*
 * Presents an ExportTable to Qt views and lets the common grid routines change it through an
 * adapter that shares the same table. Loading fills a separate table, which is swapped in only on
 * success, while reads go straight to the current one. With no records, the view gets a
 * placeholder row that the table itself does not hold, so the adapter's row count can differ from
 * the model's.
 */
#include "exportgridmodel.h"

namespace {
// The grid's shape before a file is loaded.
constexpr int kEmptyRows = 1;
constexpr int kEmptyColumns = 6;
}

// Forwards the common grid routines to the table and tells the view.
class ExportGridModel::GridAccess : public StringGrid
{
public:
    explicit GridAccess(ExportGridModel &model) : m_model(model) {}
    int rowCount() const override { return m_model.m_table.rowCount(); }
    int colCount() const override { return m_model.m_table.colCount(); }
    void setRowCount(int rows) override
    {
        m_model.beginResetModel();
        m_model.m_table.setRowCount(rows);
        m_model.endResetModel();
    }
    void setCell(int col, int row, const QString &text) override
    {
        const int oldColumns = m_model.columnCount();
        m_model.m_table.setCell(col, row, text);
        // Writing past the last column widens the grid: with 6 columns, col 7 makes 8, and the
        // view needs a reset rather than a repaint.
        if (m_model.columnCount() != oldColumns) {
            m_model.beginResetModel();
            m_model.endResetModel();
        } else {
            const QModelIndex at = m_model.index(row, col);
            emit m_model.dataChanged(at, at, { Qt::DisplayRole });
        }
    }
    void resetRowColour(int row) override { m_model.m_table.resetRowColour(row); }

private:
    ExportGridModel &m_model;
};

ExportGridModel::ExportGridModel(QObject *parent)
    : QAbstractTableModel(parent)
    , m_access(new GridAccess(*this))
{
}

ExportGridModel::~ExportGridModel() { delete m_access; }

StringGrid &ExportGridModel::grid() { return *m_access; }

void ExportGridModel::clear()
{
    beginResetModel();
    m_table.clear();
    endResetModel();
}

ExportReadResult ExportGridModel::loadFile(const QString &path, LoadProgress *progress, const QByteArray &codePage)
{
    // The old records go first, so that a big file never sits in memory twice
    // and a failed load cannot leave the old file to be converted.
    clear();
    ExportTable loaded;
    ExportReader reader;
    reader.setCodePage(codePage);
    const ExportReadResult result = reader.read(path, loaded, progress);
    // A zero-byte file is ok() but not Loaded, so the grid stays as clear() left it.
    if (result.status == ExportReadResult::Status::Loaded) {
        beginResetModel();
        std::swap(m_table, loaded);
        endResetModel();
    }
    return result;
}

int ExportGridModel::rowCount(const QModelIndex &parent) const
{
    if (parent.isValid())
        return 0;
    return m_table.rowCount() > 0 ? m_table.rowCount() : kEmptyRows;
}

int ExportGridModel::columnCount(const QModelIndex &parent) const
{
    if (parent.isValid())
        return 0;
    // Rows added by setRowCount to an empty table have no fields; max(0, 1) still gives them one
    // column.
    return m_table.rowCount() > 0 ? std::max(m_table.colCount(), 1) : kEmptyColumns;
}

QVariant ExportGridModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::ToolTipRole))
        return QVariant();
    // The placeholder row lies outside the table, whose cell() returns empty text there.
    return m_table.cell(index.column(), index.row());
}
