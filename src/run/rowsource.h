#pragma once
// Where a run's rows come from: the records of a loaded grid, the lines of a
// file read from disk, the rows of a query. A run asks for one row at a time
// and reads its fields by position (or, for query rows, by column name).
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

struct InputPrint;

class Row
{
public:
    virtual ~Row() = default;
    virtual int fieldCount() const = 0;
    // Field i counted from 0; empty text beyond the last field.
    virtual QString field(int i) const = 0;
    // The position of a named field; -1 when the row has no names or none
    // of that name (compared without regard to case).
    virtual int indexOf(const QString &name) const
    {
        Q_UNUSED(name)
        return -1;
    }
    QString field(const QString &name) const { return field(indexOf(name)); }
    // The record as its source holds it (a file's line, as read); empty
    // where the source keeps no such text.
    virtual QString text() const { return QString(); }
    // The record's number in its source, from 1: grid record, file line or
    // query row.
    qint64 number = 0;
};

// How many fields the rows of a source have, as a check of the input needs
// it: the records of each number of fields and the first of them.
struct RowShape
{
    struct Width
    {
        qint64 records = 0;
        qint64 first = 0;   // the number of the first record of that width
    };
    QMap<int, Width> widths;   // by number of fields; wholly empty lines left out
    qint64 emptyLines = 0;     // lines without a character

    void add(int fields, qint64 number)
    {
        Width &w = widths[fields];
        if (w.records++ == 0)
            w.first = number;
    }
};

class RowSource
{
public:
    virtual ~RowSource() = default;
    // Prepares the rows; false with the reason in error().
    virtual bool open() = 0;
    // The rows it will give once open; -1 when it cannot tell beforehand.
    virtual qint64 count() const = 0;
    // The next row, valid until the next call; nullptr at the end, or when
    // reading failed (then error() is not empty).
    virtual const Row *next() = 0;
    virtual QString error() const { return m_error; }
    // The field counts of its rows when the source learnt them while it
    // opened (without giving the rows); nullptr when it cannot tell.
    virtual const RowShape *shape() const { return nullptr; }
    // Asked before open(): take the print of the input (its name, size and
    // hash, for the run journal) while reading it anyway. A source that
    // reads no file, or has read it already, does nothing.
    virtual void takePrint() {}
    // The print of what the source read; nullptr when it has none.
    virtual const InputPrint *print() const { return nullptr; }

protected:
    QString m_error;
};

// A row of fields held as texts.
class ListRow : public Row
{
public:
    QStringList fields;
    QString line;   // the text the fields were split from, where there is one
    int fieldCount() const override { return int(fields.size()); }
    QString field(int i) const override { return fields.value(i); }
    QString text() const override { return line; }
};

// Rows given as lists of fields (a file read whole, a test's rows).
class ListRows : public RowSource
{
public:
    explicit ListRows(QList<QStringList> rows) : m_rows(std::move(rows)) {}
    bool open() override
    {
        m_next = 0;
        return true;
    }
    qint64 count() const override { return m_rows.size(); }
    const Row *next() override
    {
        if (m_next >= m_rows.size())
            return nullptr;
        m_row.fields = m_rows[m_next];
        m_row.number = ++m_next;
        return &m_row;
    }

private:
    QList<QStringList> m_rows;
    qsizetype m_next = 0;
    ListRow m_row;
};
