#pragma once
// One named database connection: SQL Server through the ODBC driver, or the
// embedded SQLite engine (connector keyword "SQLITE"). The program's SQL is
// SQL Server text; on SQLite it is rewritten when it runs.
#include "platform/sqltext/sqlstatement.h"
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <functional>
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
    //
    // Batches sent in a group wait, and go together as one round trip (one
    // batch text on SQL Server, one GO in the SQL log; on the embedded engine
    // the same grouping, run locally) when they reach kRoundTripChars, when
    // the group commits, before anything is read on the connection, and on
    // flushGroup(). Each statement's text is unchanged: they are only joined.
    // A batch that waits reports nothing: a failure shows when its round trip
    // goes, as a failure of the batch sent then (or of flushGroup(),
    // commitGroup()); the group's transaction is then spoiled and must be
    // rolled back. Which of the waiting batches failed is not known: the
    // caller sends them again, one transaction each, to find out.
    //
    // The bound is in characters of SQL Server text rather than in rows: a
    // row's statements run from about 150 characters (a department) to over
    // 10,000 (a stock item with its prices and balances, a document with its
    // lines), and a bound in rows would give the small rows many round trips
    // or the wide ones huge batches. 1 M characters (2 MB on the wire as
    // UTF-16, far below what the server takes in one batch) holds a whole
    // commit group of small rows and about 85 of the widest (under 20 round
    // trips per 1,000 rows with the group's BEGIN and COMMIT), while a batch
    // stays small for the server to parse and for the client to hold.
    static constexpr qsizetype kRoundTripChars = 1024 * 1024;
    bool beginGroup(QString *error);
    bool commitGroup(QString *error);   // false: nothing of the group was kept
    void rollbackGroup();
    bool inGroup() const { return m_inGroup; }
    // Sends the batches that wait, in the group's transaction; false with the
    // error when one of them failed (the group must then be rolled back).
    bool flushGroup(QString *error);
    bool hasWaiting() const { return !m_waiting.isEmpty(); }
    // The bound of this connection (kRoundTripChars unless set).
    void setRoundTripChars(qsizetype chars) { m_roundTripChars = chars; }
    // Batches in a group go at once, each its own round trip (off: they wait).
    void setGroupBuffered(bool on) { m_buffered = on; }

    // Called before a read on this connection while batches wait, instead
    // of sending them here: whoever runs the group sends them (and deals
    // with a failure) so that the read sees them. Without one they are sent
    // here, and a failure fails the group's next batch or its commit.
    void setBeforeRead(std::function<void()> hook) { m_beforeRead = std::move(hook); }
    // What a read calls first. A read that names the tables it reads lets
    // the waiting batches wait when they only insert rows into other tables
    // (a look-up of the stock master while documents are written); any
    // other statement waiting, or a read that names none, sends them first.
    void beforeRead(const QStringList &tables = {});

private:
    bool beginTransaction(QString *error);
    bool commitTransaction(QString *error);
    void rollbackTransaction();
    bool runStatements(const SqlStatements &statements, QString *error);
    // Logs and runs statements in the open group: one round trip.
    bool sendNow(const SqlStatements &statements, QString *error);

    QString m_name;
    QString m_databaseName;
    QString m_host;
    bool m_sqlite = false;
    bool m_inGroup = false;
    bool m_buffered = true;
    SqlStatements m_waiting;        // batches of the group waiting for their round trip
    qsizetype m_waitingChars = 0;
    QStringList m_waitingInserts;   // the tables the waiting INSERTs write ("docheader")
    bool m_waitingOther = false;    // a waiting statement that is no INSERT of a row
    void clearWaiting();
    qsizetype m_roundTripChars = kRoundTripChars;
    QString m_spoiled;              // a failure of a round trip sent before a read
    std::function<void()> m_beforeRead;
};

// The text of a database error as the server words it.
class QSqlError;
QString databaseErrorText(const QSqlError &error);
