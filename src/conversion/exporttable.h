#pragma once
// The cells of a loaded export file, held compactly: the text of every field
// once, as UTF-8, one after the other, and for every field where it ends. A
// million records of thirty fields cost their text plus four bytes a field,
// not a string object per cell.
//
// Cell (col, row) is field col of record row, both counted from 0; a field
// beyond the end of a shorter record reads as empty text.
#include "run/runjournal.h"
#include "session/stringgrid.h"
#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QList>
#include <QString>
#include <cstring>

class ExportTable : public StringGrid
{
public:
    ExportTable();

    // StringGrid: records and the fields of the longest record.
    int rowCount() const override { return int(m_rowStart.size()) - 1; }
    int colCount() const override { return m_columns; }
    void setRowCount(int rows) override;
    void setCell(int col, int row, const QString &text) override;
    void resetRowColour(int) override {}

    int fieldCount(int row) const;
    QString cell(int col, int row) const;
    // The cell as stored (UTF-8); empty for a field that is not there. Not
    // for a cell changed with setCell.
    QByteArrayView cellUtf8(int col, int row) const;

    void clear();
    // Bytes in use for the cells (text, positions, changed cells).
    qint64 memoryBytes() const;

    // Room for what a file of that size will most likely hold, taken at once
    // (address space only: memory is used as the room fills).
    void reserveFor(qint64 fileBytes);
    // Building, record by record: the text of the current field comes in
    // pieces; endField closes the field, endRecord the record (a record
    // always has at least one field).
    void appendToField(const char *utf8, qsizetype size)
    {
        if (size > m_text.size() - m_used)
            makeRoom(size);
        std::memcpy(m_text.data() + m_used, utf8, size_t(size));
        m_used += size;
    }
    void appendToField(char c) { appendToField(&c, 1); }
    void endField();
    void endRecord();
    // A field of the record being built or more records than a grid can
    // count would not fit: the builder refuses the rest.
    bool overflowed() const { return m_overflow; }
    // Gives back the text's room for growth once loading is done.
    void squeeze();

    // The print of the file the cells were read from (taken as it was
    // read); not known for cells that came from elsewhere.
    const InputPrint &print() const { return m_print; }
    void setPrint(const InputPrint &print) { m_print = print; }

private:
    qint64 fieldIndex(int col, int row) const;
    // At least `size` bytes of room after the text.
    void makeRoom(qsizetype size);

    // The text of the cells is m_text's first m_used bytes; the rest is room
    // for more (not yet written), so that a field is appended by a copy.
    QByteArray m_text;
    qsizetype m_used = 0;
    QList<qint64> m_rowStart;    // where record r's text begins; one more than the records
    QList<qint64> m_rowField;    // index in m_fieldEnd of record r's first field; as many
    QList<quint32> m_fieldEnd;   // end of each field, counted from its record's start
    int m_columns = 0;
    int m_openFields = 0;        // fields of the record being built
    bool m_overflow = false;
    QHash<quint64, QString> m_edits;   // cells changed with setCell
    InputPrint m_print;
};
