#pragma once
// The grid of a conversion window: the loaded export file as a table model
// for the view. The cells stay in one ExportTable; the view asks only for the
// cells it shows, so a file of a million lines loads and scrolls.
//
// Before anything is loaded, and after the grid has been emptied, it shows one
// empty row of six columns and holds no records.
#include "exportreader.h"
#include "exporttable.h"
#include <QAbstractTableModel>

class ExportGridModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit ExportGridModel(QObject *parent = nullptr);
    ~ExportGridModel() override;

    // The records loaded (what a conversion runs over).
    const ExportTable &table() const { return m_table; }
    int recordCount() const { return m_table.rowCount(); }

    // Back to the empty grid.
    void clear();
    // Empties the grid, then reads the file into it. A failed load leaves
    // the grid empty.
    ExportReadResult loadFile(const QString &path, LoadProgress *progress = nullptr,
                              const QByteArray &codePage = QByteArray());

    // The grid as the common grid routines see it; changes show in the view.
    StringGrid &grid();

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

private:
    class GridAccess;
    ExportTable m_table;
    GridAccess *m_access;
};
