/*
 * Runs a look-up with fresh values and keeps the wanted columns of its first row as text. On
 * SQLite open() tries openPrepared(), which prepares the query once with marks in place of the
 * values and then binds each value and its bounds on every run; otherwise openAsText() sends the
 * text with quoted values through a ReadQuery. Both fill m_found, m_row and m_error, which open()
 * clears first, so a result lasts until the next open().
 */
#include "lookupquery.h"
#include "dbconnection.h"
#include "platform/sqlite/sqlitedialect.h"
#include "platform/sqltext/sqlliteral.h"
#include "readquery.h"
#include "sqllog.h"
#include <QVariant>
#include <sqlite3.h>

namespace {

// The value standing for value i while the statement is prepared: no data
// holds it.
QString mark(qsizetype i) { return QStringLiteral("\x01iqc-lookup-value-%1\x01").arg(i + 1); }

// A column of the current row as text, as the driver's value would give it
// (NULL gives "").
QString columnText(sqlite3_stmt *st, int c)
{
    switch (sqlite3_column_type(st, c)) {
    case SQLITE_NULL:
        return QString();
    case SQLITE_INTEGER:
        return QString::number(qint64(sqlite3_column_int64(st, c)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(st, c)).toString();
    case SQLITE_BLOB:
        return QVariant(QByteArray(static_cast<const char *>(sqlite3_column_blob(st, c)), sqlite3_column_bytes(st, c)))
            .toString();
    default: {
        // The text must be fetched before its length: sqlite3_column_text16 may convert the value
        // to UTF-16, and the byte count taken after it belongs to that form, so 10 bytes make 5
        // QChars.
        const void *text = sqlite3_column_text16(st, c);
        return QString(static_cast<const QChar *>(text), sqlite3_column_bytes16(st, c) / qsizetype(sizeof(QChar)));
    }
    }
}

}

LookupQuery::LookupQuery(DbConnection *connection, QStringList around, QStringList columns)
    : m_connection(connection), m_around(std::move(around)), m_columns(std::move(columns))
{
}

LookupQuery::~LookupQuery() = default;

QString LookupQuery::text(const QStringList &values) const
{
    QString sql = m_around.value(0);
    for (qsizetype i = 0; i < values.size(); ++i)
        sql += sfg_Quoted(values[i]) + m_around.value(i + 1);
    return sql;
}

bool LookupQuery::open(const QStringList &values)
{
    m_found = false;
    m_usedPrepared = false;
    m_row.clear();
    m_error.clear();
    // Two values need three pieces of text around them; any other count would put values in the
    // wrong places, so the program stops.
    if (values.size() + 1 != m_around.size())
        qFatal("LookupQuery: %lld values for %lld places", qlonglong(values.size()), qlonglong(m_around.size() - 1));
    if (m_connection->isOpen() && m_connection->isSqlite() && !m_cannotPrepare) {
        // Each value, then its bounds (SqliteDialect::prepareSelect).
        QStringList binds;
        binds.reserve(values.size() * 3);
        bool bindable = true;
        for (qsizetype i = 0; i < values.size() && bindable; ++i) {
            QString from, below;
            bindable = SqliteDialect::boundsOf(values[i], &from, &below);
            binds << values[i] << from << below;
        }
        // Tells a look-up that ran and failed, whose error is returned, from one that could not be
        // prepared and must still run as text.
        bool done = false;
        const bool ok = bindable && openPrepared(values, binds, &done);
        if (done)
            return ok;
    }
    return openAsText(values);
}

bool LookupQuery::openPrepared(const QStringList &values, const QStringList &binds, bool *done)
{
    const QSqlDatabase db = m_connection->database();
    sqlite3_stmt *st = m_prepared ? SqliteDialect::preparedStatement(*m_prepared, db) : nullptr;
    if (!st) {
        m_prepared.reset();
        QStringList marks;
        for (qsizetype i = 0; i < values.size(); ++i)
            marks << mark(i);
        auto q = std::make_unique<QSqlQuery>(db);
        q->setForwardOnly(true);
        QString ignored;
        // A text that cannot be prepared runs as text, which says why it fails.
        if (!SqliteDialect::prepareSelect(*q, text(marks), marks, &ignored)
            || !(st = SqliteDialect::preparedStatement(*q, db))) {
            // Stays set for the life of this object, so later runs skip the attempt to prepare.
            m_cannotPrepare = true;
            return false;
        }
        // The columns read, by name as the driver finds them (the first of
        // that name, in any case).
        m_at.clear();
        const int count = sqlite3_column_count(st);
        for (const QString &name : m_columns) {
            int at = -1;
            for (int c = 0; c < count && at < 0; ++c)
                if (name.compare(QString::fromUtf8(sqlite3_column_name(st, c)), Qt::CaseInsensitive) == 0)
                    at = c;
            // -1 marks a column the statement does not return; its text is then empty.
            m_at.push_back(at);
        }
        m_prepared = std::move(q);
    }
    *done = true;
    m_usedPrepared = true;
    // What waits for its round trip and writes what this reads goes first.
    m_connection->beforeRead(m_tables);
    SqlLog::read(m_connection->name(), m_connection->databaseName(), text(values));
    // An empty value needs a pointer that is not null: SQLite binds a null pointer as NULL, and a
    // comparison with = NULL matches no row.
    static const char16_t empty[] = u"";
    const int count = sqlite3_bind_parameter_count(st);
    // Parameters count from 1 and take three texts per value, so the second value and its bounds
    // are 4, 5 and 6.
    for (int n = 1; n <= count; ++n) {
        if (n > binds.size())
            break;
        const QString &v = binds[n - 1];
        sqlite3_bind_text16(st, n, v.isEmpty() ? static_cast<const void *>(empty) : v.utf16(), int(v.size() * 2),
                            SQLITE_STATIC);
    }
    const int rc = sqlite3_step(st);
    if (rc == SQLITE_ROW) {
        m_found = true;
        for (const int at : m_at)
            m_row << (at < 0 ? QString() : columnText(st, at));
    } else if (rc != SQLITE_DONE) {
        m_error = QString::fromUtf8(sqlite3_errmsg(sqlite3_db_handle(st)));
    }
    // Ends the read, so the statement holds no read lock between look-ups and can be bound again.
    sqlite3_reset(st);
    // SQLITE_STATIC made no copies, so the bindings are dropped while the caller's texts still
    // live.
    sqlite3_clear_bindings(st);
    return m_error.isEmpty();
}

bool LookupQuery::openAsText(const QStringList &values)
{
    ReadQuery q(m_connection);
    q.tables = m_tables;
    q.add(text(values));
    if (!q.open()) {
        m_error = q.lastError();
        return false;
    }
    if (!q.eof()) {
        m_found = true;
        for (const QString &name : m_columns)
            m_row << q.text(name);
    }
    q.close();
    return true;
}
