/*
 * Sends SQL text as it stands and walks its rows forward, on SQLite through SqliteDialect::select,
 * elsewhere through the driver. open() drops any earlier result, lets waiting batches go first,
 * logs the text, runs it and steps onto the first row; next() moves on until eof(). m_query exists
 * only while a result is open, and the value readers return empty values without it or past the
 * last row.
 */
#include "readquery.h"
#include "dbconnection.h"
#include "platform/sqlite/sqlitedialect.h"
#include "sqllog.h"
#include <QSqlError>
#include <QSqlRecord>

ReadQuery::ReadQuery(DbConnection *connection) : m_connection(connection) {}
ReadQuery::~ReadQuery() = default;

QString ReadQuery::text() const { return SQL.join("\r\n"); }

bool ReadQuery::open()
{
    close();
    m_error.clear();
    if (!m_connection->isOpen()) {
        m_error = "The connection " + m_connection->name() + " is not open";
        return false;
    }
    // Batches that wait for their round trip go first: the read sees them.
    m_connection->beforeRead(tables);
    SqlLog::read(m_connection->name(), m_connection->databaseName(), text());
    m_query = std::make_unique<QSqlQuery>(m_connection->database());
    m_query->setForwardOnly(true);
    bool ok;
    if (m_connection->isSqlite()) {
        ok = SqliteDialect::select(*m_query, text(), &m_error);
    } else {
        ok = m_query->exec(text());
        if (!ok)
            m_error = databaseErrorText(m_query->lastError());
    }
    if (!ok) {
        // m_eof is still true from close(), so a failed open() reads as an empty result.
        m_query.reset();
        return false;
    }
    // Already on the first row, so callers read before they call next(); an empty result is at its
    // end at once.
    m_eof = !m_query->next();
    return true;
}

void ReadQuery::close()
{
    if (m_query) {
        m_query->finish();
        m_query.reset();
    }
    m_eof = true;
}

bool ReadQuery::isActive() const { return m_query && m_query->isActive(); }
bool ReadQuery::eof() const { return m_eof; }

void ReadQuery::next()
{
    if (m_query && !m_eof)
        m_eof = !m_query->next();
}

QVariant ReadQuery::value(const QString &field) const
{
    if (!m_query || m_eof)
        return {};
    return m_query->value(field);
}

QString ReadQuery::text(const QString &field) const
{
    const QVariant v = value(field);
    return v.isNull() ? QString() : v.toString();
}

QVariant ReadQuery::valueAt(int column) const
{
    if (!m_query || m_eof)
        return {};
    return m_query->value(column);
}

QStringList ReadQuery::columnNames() const
{
    QStringList names;
    if (!m_query)
        return names;
    const QSqlRecord record = m_query->record();
    for (int i = 0; i < record.count(); ++i)
        names << record.fieldName(i);
    return names;
}
