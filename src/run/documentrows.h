#pragma once
// The rows of a query that gives each document's header joined to its lines,
// one row per line, taken as one row per document: the consecutive rows with
// the same key (the header's identity) make one document. The header's fields
// are those of its first row; each line keeps all its fields. A header
// without lines (a LEFT JOIN that found none) gives a document whose line
// has an empty `lineKey`: it holds no line.
//
// One query reads every document and line in order, instead of one query for
// the lines of each document. Only one document is held at a time.
#include "queryrows.h"
#include <memory>
#include <vector>

class DocumentRow : public Row
{
public:
    QStringList names;
    QStringList header;              // the fields of the document's first row
    QList<QStringList> lines;        // the fields of each line, in order
    // The stage of the run the document belongs to: its source's place among
    // the stages of a StageRows (0 for the first, or a source alone).
    int stage = 0;

    using Row::field;
    int fieldCount() const override { return int(header.size()); }
    QString field(int i) const override { return header.value(i); }
    int indexOf(const QString &name) const override;
    // A field of line `line` by name ("" when there is none).
    QString lineField(int line, int column) const { return lines.value(line).value(column); }
};

class DocumentRows : public RowSource
{
public:
    // key: the column naming the document (its header's identity); lineKey:
    // a column of the line that is never empty for a line that is there.
    DocumentRows(DbConnection &connection, const QString &sql, const QString &countSql, const QString &key,
                 const QString &lineKey);

    bool open() override;
    // The documents (the count query counts headers).
    qint64 count() const override { return m_rows.count(); }
    const Row *next() override;
    QString error() const override { return m_rows.error().isEmpty() ? m_error : m_rows.error(); }

    // The count alone, before the rows are read; -1 when it cannot be read
    // (the reason in error()).
    qint64 countAhead();

    // Documents are numbered from numberOffset + 1.
    qint64 numberOffset = 0;
    // The stage its documents carry.
    int stage = 0;

private:
    DbConnection &m_connection;
    QString m_countSql;
    QueryRows m_rows;
    QString m_keyName;
    QString m_lineKeyName;
    int m_key = -1;
    int m_lineKey = -1;
    const Row *m_pending = nullptr;   // the first row of the next document
    DocumentRow m_document;
    qint64 m_number = 0;
};

// Sources read one after the other, as one: a run of several stages. Each
// is opened when the one before has given its last row (a stage's query
// runs only once the stage before has ended well); the count is the sum of
// their counts, taken when the first is opened; rows are numbered on across
// the stages, and each carries the number of its stage (from 0).
class StageRows : public RowSource
{
public:
    explicit StageRows(std::vector<std::unique_ptr<DocumentRows>> stages);

    bool open() override;
    qint64 count() const override { return m_count; }
    const Row *next() override;
    QString error() const override { return m_error; }

    // The number of the stage of the last row given (0 for the first).
    int stage() const { return m_current; }

private:
    std::vector<std::unique_ptr<DocumentRows>> m_stages;
    std::vector<qint64> m_counts;
    int m_current = 0;
    qint64 m_count = 0;
    qint64 m_given = 0;
};
