#pragma once
// One named database connection: SQL Server through the ODBC driver, or the
// embedded SQLite engine (connector keyword "SQLITE"). The program's SQL is
// SQL Server text; on SQLite it is rewritten when it runs.
#include "platform/sqltext/sqlstatement.h"
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <type_traits>

// What a connection is opened with: the five texts of the settings.
struct ConnectionTarget
{
    QString connector;   // provider keyword ("SQLODBC", "SQLOLEDB", ..., "SQLITE")
    QString host;
    QString database;    // for SQLITE: the database file
    QString user;
    QString password;
};

// How SQL Server is reached through ODBC on this workstation.
struct OdbcSettings
{
    QString driver = QStringLiteral("ODBC Driver 18 for SQL Server");   // or "FreeTDS"
    QString tdsVersion = QStringLiteral("7.4");                         // FreeTDS only
    int loginTimeoutSeconds = 60;
};
OdbcSettings &odbcSettings();

// Relative SQLite database paths are taken from this folder (the folder of
// the workstation settings file).
void setEmbeddedDatabaseFolder(const QString &folder);
QString embeddedDatabasePath(const QString &database);

// The ODBC connection string for a target (password braced, never logged).
QString odbcConnectionString(const ConnectionTarget &target, const OdbcSettings &settings);

class DbConnection
{
public:
    explicit DbConnection(const QString &name);
    ~DbConnection();
    DbConnection(const DbConnection &) = delete;
    DbConnection &operator=(const DbConnection &) = delete;

    const QString &name() const { return m_name; }
    // The database name it was last opened with.
    const QString &databaseName() const { return m_databaseName; }
    // The server it was last opened on (empty for the embedded engine).
    const QString &host() const { return m_host; }

    // Closes, then opens the target. False with the driver's error text.
    bool open(const ConnectionTarget &target, QString *error);
    void close();
    bool isOpen() const;
    bool isSqlite() const { return m_sqlite; }
    QSqlDatabase database() const;

    // Runs the statements as one batch in one transaction: all or nothing.
    // Inside a group the batch joins the group's transaction instead.
    bool executeBatch(const SqlStatements &statements, QString *error);
    // Text statements (a braced list of texts takes the overload above).
    template <typename List, std::enable_if_t<std::is_same_v<List, QStringList>, int> = 0>
    bool executeBatch(const List &statements, QString *error)
    {
        return executeBatch(textStatements(statements), error);
    }

    // A group: several batches in one transaction, committed (or rolled
    // back) as a whole. The SQL log shows BEGIN TRANSACTION, COMMIT
    // TRANSACTION and ROLLBACK TRANSACTION around the group's batches.
    bool beginGroup(QString *error);
    bool commitGroup(QString *error);   // false: nothing of the group was kept
    void rollbackGroup();
    bool inGroup() const { return m_inGroup; }

private:
    bool beginTransaction(QString *error);
    bool commitTransaction(QString *error);
    void rollbackTransaction();
    bool runStatements(const SqlStatements &statements, QString *error);

    QString m_name;
    QString m_databaseName;
    QString m_host;
    bool m_sqlite = false;
    bool m_inGroup = false;
};

// The text of a database error as the server words it.
class QSqlError;
QString databaseErrorText(const QSqlError &error);
