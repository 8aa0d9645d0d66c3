#pragma once
// A look-up run many times with other values: the same query text around
// each value (a quoted literal), a few columns of the first row read.
//
//     LookupQuery q(&company, { "SELECT * FROM T WHERE A = ", " AND B = ", "" }, { "C", "D" });
//     q.open({ a, b }) -> q.found(), q.text(0), q.text(1)
//
// Each run sends (and the SQL log shows) the text with the values quoted in
// (sfg_Quoted), exactly as a read query built by hand would. On the embedded
// engine the query is translated and prepared once, on its first run; every
// later run binds its values to that statement, and only the wanted columns
// of the row are read. A text the engine cannot prepare so runs as a read
// query each time, as does a run with a value beyond plain ASCII (the text
// path compares those otherwise).
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

class DbConnection;
class ReadQuery;
struct sqlite3_stmt;

class LookupQuery
{
public:
    // around: the text before the first value, between the values and after
    // the last (one more than the values); columns: the columns read.
    LookupQuery(DbConnection *connection, QStringList around, QStringList columns);
    ~LookupQuery();
    LookupQuery(const LookupQuery &) = delete;
    LookupQuery &operator=(const LookupQuery &) = delete;

    // The tables it reads (rows waiting to be inserted into others need
    // not be sent before it).
    void setTables(QStringList tables) { m_tables = std::move(tables); }

    // The text sent for these values.
    QString text(const QStringList &values) const;

    // Runs the look-up; false with the error in lastError(). Its first row
    // (if any) is kept until the next open().
    bool open(const QStringList &values);
    bool found() const { return m_found; }
    // Column i of the columns read, as text (NULL gives "").
    QString text(int i) const { return i < m_row.size() ? m_row.at(i) : QString(); }
    QString lastError() const { return m_error; }

    // Whether the embedded engine's prepared statement answered the last
    // open() (for tests).
    bool wasPrepared() const { return m_usedPrepared; }

private:
    bool openPrepared(const QStringList &values, const QStringList &binds, bool *done);
    bool openAsText(const QStringList &values);

    DbConnection *m_connection;
    QStringList m_around;
    QStringList m_columns;
    QStringList m_tables;
    // The embedded engine's statement and where the columns read are in it.
    std::unique_ptr<QSqlQuery> m_prepared;
    std::vector<int> m_at;
    bool m_cannotPrepare = false;
    bool m_usedPrepared = false;
    bool m_found = false;
    QStringList m_row;
    QString m_error;
};
