#include "exporttable.h"
#include <algorithm>
#include <limits>

namespace {
quint64 editKey(int col, int row) { return (quint64(quint32(row)) << 32) | quint32(col); }
}

ExportTable::ExportTable()
{
    m_rowStart.append(0);
    m_rowField.append(0);
}

void ExportTable::clear()
{
    // Fresh containers, so that the memory of a big file goes back at once.
    m_text = QByteArray();
    m_used = 0;
    m_rowStart = QList<qint64>{ 0 };
    m_rowField = QList<qint64>{ 0 };
    m_fieldEnd = QList<quint32>();
    m_edits = QHash<quint64, QString>();
    m_columns = 0;
    m_openFields = 0;
    m_overflow = false;
    m_print = InputPrint();
}

void ExportTable::reserveFor(qint64 fileBytes)
{
    // An export field is rarely under four bytes with its separator, a
    // record rarely under sixty; a file that holds more grows as it loads.
    const qint64 bytes = std::clamp<qint64>(fileBytes, 0, qint64(1) << 40);
    if (m_text.size() < m_used + bytes + 16)
        m_text.resize(m_used + bytes + 16);   // room only: the memory is taken as it is written
    m_fieldEnd.reserve(bytes / 4 + 1);
    m_rowStart.reserve(bytes / 64 + 2);
    m_rowField.reserve(bytes / 64 + 2);
}

void ExportTable::endField()
{
    const qint64 length = m_used - m_rowStart.last();
    if (length > qint64(std::numeric_limits<quint32>::max())) {
        m_overflow = true;
        return;
    }
    m_fieldEnd.append(quint32(length));
    ++m_openFields;
}

void ExportTable::endRecord()
{
    if (m_openFields == 0)
        endField();
    if (m_overflow)
        return;
    if (rowCount() >= std::numeric_limits<int>::max() - 1) {
        m_overflow = true;
        return;
    }
    m_rowStart.append(m_used);
    m_rowField.append(m_fieldEnd.size());
    m_columns = std::max(m_columns, m_openFields);
    m_openFields = 0;
}

void ExportTable::squeeze()
{
    // The text shrinks where it lies. The position lists are left as they
    // are: squeezing a list copies it, and the room it keeps at its end was
    // never touched, so it costs no memory.
    m_text.resize(m_used);
    m_text.squeeze();
}

void ExportTable::makeRoom(qsizetype size)
{
    m_text.resize(std::max<qsizetype>(m_used + size, m_text.size() * 2 + 64));
}

int ExportTable::fieldCount(int row) const
{
    if (row < 0 || row >= rowCount())
        return 0;
    return int(m_rowField[row + 1] - m_rowField[row]);
}

qint64 ExportTable::fieldIndex(int col, int row) const
{
    if (col < 0 || row < 0 || row >= rowCount())
        return -1;
    const qint64 index = m_rowField[row] + col;
    return index < m_rowField[row + 1] ? index : -1;
}

QByteArrayView ExportTable::cellUtf8(int col, int row) const
{
    const qint64 index = fieldIndex(col, row);
    if (index < 0)
        return {};
    const qint64 start = index == m_rowField[row] ? 0 : m_fieldEnd[index - 1];
    const qint64 end = m_fieldEnd[index];
    return QByteArrayView(m_text.constData() + m_rowStart[row] + start, end - start);
}

QString ExportTable::cell(int col, int row) const
{
    if (!m_edits.isEmpty()) {
        const auto it = m_edits.constFind(editKey(col, row));
        if (it != m_edits.constEnd())
            return it.value();
    }
    const QByteArrayView utf8 = cellUtf8(col, row);
    return utf8.isEmpty() ? QString() : QString::fromUtf8(utf8);
}

void ExportTable::setCell(int col, int row, const QString &text)
{
    if (col < 0 || row < 0 || row >= rowCount())
        return;
    m_edits.insert(editKey(col, row), text);
    m_columns = std::max(m_columns, col + 1);
}

void ExportTable::setRowCount(int rows)
{
    rows = std::max(rows, 0);
    const int old = rowCount();
    if (rows < old) {
        m_used = m_rowStart[rows];
        m_text.truncate(m_used);
        m_fieldEnd.resize(m_rowField[rows]);
        m_rowStart.resize(rows + 1);
        m_rowField.resize(rows + 1);
        for (auto it = m_edits.begin(); it != m_edits.end();)
            it = int(it.key() >> 32) >= rows ? m_edits.erase(it) : std::next(it);
    } else {
        // Records without fields: every cell reads as empty.
        for (int r = old; r < rows; ++r) {
            m_rowStart.append(m_used);
            m_rowField.append(m_fieldEnd.size());
        }
    }
}

qint64 ExportTable::memoryBytes() const
{
    qint64 bytes = m_used + m_rowStart.size() * qint64(sizeof(qint64))
        + m_rowField.size() * qint64(sizeof(qint64)) + m_fieldEnd.size() * qint64(sizeof(quint32));
    for (auto it = m_edits.constBegin(); it != m_edits.constEnd(); ++it)
        bytes += qint64(sizeof(quint64)) + it.value().capacity() * 2 + 32;
    return bytes;
}
