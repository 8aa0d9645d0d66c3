#pragma once
// One named database connection: SQL Server through the ODBC driver, or the
// embedded SQLite engine (connector keyword "SQLITE"). The program's SQL is
// SQL Server text; on SQLite it is rewritten when it runs.
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

class DbConnection
{
public:
    explicit DbConnection(const QString &name);
    ~DbConnection();
    DbConnection(const DbConnection &) = delete;
    DbConnection &operator=(const DbConnection &) = delete;

    const QString &name() const { return m_name; }

    // Opens with the connection string the program built for `connector`
    // (mapped to the driver's own form). False with the driver's error text.
    bool open(const QString &connector, const QString &connectionString, QString *error);
    void close();
    bool isOpen() const;
    bool isSqlite() const { return m_sqlite; }
    QSqlDatabase database() const;

    // Runs the statements as one batch in one transaction: all or nothing.
    bool executeBatch(const QStringList &statements, QString *error);

private:
    QString m_name;
    bool m_sqlite = false;
};
