/*
 * Runs a query and hands out its rows one at a time through a single reused row object. open()
 * runs the count query first, if there is one, then the row query, whose column names fix how many
 * values next() copies. A failure of either ends open() with its error kept.
 */
#include "queryrows.h"
#include "platform/dbconnection.h"
#include <QSqlRecord>

QueryRows::QueryRows(DbConnection &connection, const QString &sql, const QString &countSql)
    : m_connection(connection)
    , m_sql(sql)
    , m_countSql(countSql)
    , m_query(&connection)
{
}

int QueryRows::QueryRow::indexOf(const QString &name) const
{
    for (int i = 0; i < names.size(); ++i)
        if (names[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

bool QueryRows::open()
{
    m_error.clear();
    m_count = -1;
    m_number = 0;
    // open() leaves the cursor on the first row, so the first next() must not step or that row
    // would be lost.
    m_first = true;
    if (!m_countSql.isEmpty()) {
        ReadQuery count(&m_connection);
        count.add(m_countSql);
        if (!count.open()) {
            m_error = count.lastError();
            return false;
        }
        m_count = count.eof() ? 0 : count.valueAt(0).toLongLong();
        count.close();
    }
    m_query.clear();
    m_query.add(m_sql);
    if (!m_query.open()) {
        m_error = m_query.lastError();
        return false;
    }
    m_row.names = m_query.columnNames();
    return true;
}

const Row *QueryRows::next()
{
    if (!m_first)
        m_query.next();
    m_first = false;
    if (!m_query.isActive() || m_query.eof()) {
        m_query.close();
        return nullptr;
    }
    m_row.values.resize(m_row.names.size());
    for (int i = 0; i < m_row.names.size(); ++i)
        m_row.values[i] = m_query.valueAt(i).toString();
    m_row.number = ++m_number;
    return &m_row;
}
