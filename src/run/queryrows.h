#pragma once
// The rows of a read query on one of the program's connections, taken in the
// order the query gives them. The count comes from a second query (a
// COUNT(*) over the same rows) when one is given; otherwise it is unknown.
#include "rowsource.h"
#include "platform/readquery.h"

class DbConnection;

class QueryRows : public RowSource
{
public:
    QueryRows(DbConnection &connection, const QString &sql, const QString &countSql = QString());

    bool open() override;
    qint64 count() const override { return m_count; }
    const Row *next() override;
    // The query's column names, once open.
    const QStringList &columnNames() const { return m_row.names; }

private:
    class QueryRow : public Row
    {
    public:
        QStringList names;
        QStringList values;
        int fieldCount() const override { return int(values.size()); }
        QString field(int i) const override { return values.value(i); }
        int indexOf(const QString &name) const override;
    };

    DbConnection &m_connection;
    QString m_sql;
    QString m_countSql;
    ReadQuery m_query;
    qint64 m_count = -1;
    qint64 m_number = 0;
    bool m_first = true;
    QueryRow m_row;
};
