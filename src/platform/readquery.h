#pragma once
// A read query object: the caller fills its SQL text, opens it, reads the rows
// and closes it. The text is taken literally (no parameter markers).
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>
#include <memory>

class DbConnection;

class ReadQuery
{
public:
    explicit ReadQuery(DbConnection *connection);
    ~ReadQuery();

    QStringList SQL;   // the statement's lines
    // The tables it reads, when told: rows waiting to be inserted into
    // others need not be sent before it (DbConnection::beforeRead).
    QStringList tables;
    void clear() { SQL.clear(); }
    void add(const QString &line) { SQL.append(line); }
    QString text() const;   // the lines as sent

    // Runs the text; false with the error in lastError().
    bool open();
    void close();
    bool isActive() const;
    bool eof() const;
    void next();
    QVariant value(const QString &field) const;
    QString text(const QString &field) const;   // the field as text; NULL gives ""
    QVariant valueAt(int column) const;         // by position
    QStringList columnNames() const;            // of the open query, in order
    QString lastError() const { return m_error; }

private:
    DbConnection *m_connection;
    std::unique_ptr<QSqlQuery> m_query;
    bool m_eof = true;
    QString m_error;
};
