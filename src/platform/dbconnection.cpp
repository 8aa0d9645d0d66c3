#include "dbconnection.h"
#include "platform/sqlite/sqlitedialect.h"
#include "sqllog.h"
#include "platform/sqlite/sqliteraw.h"
#include <QDir>
#include <algorithm>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>

namespace {
// A table's name as waiting inserts and reads compare it: without the
// schema, in lower case.
QString tableKey(const QString &table)
{
    const QString bare = table.startsWith(QLatin1String("dbo."), Qt::CaseInsensitive) ? table.mid(4) : table;
    return bare.toLower();
}

QString g_embeddedFolder;

// An ODBC attribute value in braces, so that ";" or "=" in it cannot change
// the string; a closing brace inside is doubled.
QString braced(const QString &value)
{
    QString v = value;
    v.replace('}', "}}");
    return '{' + v + '}';
}

bool isFreeTds(const QString &driver) { return driver.contains("tds", Qt::CaseInsensitive); }
}

OdbcSettings &odbcSettings()
{
    static OdbcSettings settings;
    return settings;
}

void setEmbeddedDatabaseFolder(const QString &folder) { g_embeddedFolder = folder; }

QString embeddedDatabasePath(const QString &database)
{
    const QString name = database.trimmed();
    if (name.isEmpty() || QDir::isAbsolutePath(name))
        return name;
    const QString base = g_embeddedFolder.isEmpty() ? QDir::currentPath() : g_embeddedFolder;
    return QDir(base).filePath(name);
}

QString databaseErrorText(const QSqlError &error)
{
    const QString db = error.databaseText().trimmed();
    return db.isEmpty() ? error.text().trimmed() : db;
}

QString odbcConnectionString(const ConnectionTarget &t, const OdbcSettings &s)
{
    const QString host = t.host.trimmed(), database = t.database.trimmed();
    const QString user = t.user.trimmed(), password = t.password.trimmed();
    QStringList parts;
    parts << "Driver=" + braced(s.driver);
    if (isFreeTds(s.driver)) {
        // FreeTDS takes the port apart from the server name.
        QString server = host;
        QString port;
        const qsizetype comma = server.indexOf(',');
        if (comma >= 0) {
            port = server.mid(comma + 1).trimmed();
            server = server.left(comma).trimmed();
        }
        parts << "Server=" + braced(server);
        if (!port.isEmpty())
            parts << "Port=" + port;
        parts << "TDS_Version=" + s.tdsVersion;
    } else {
        parts << "Server=" + braced(host) << "Encrypt=Optional";
    }
    parts << "Database=" + braced(database);
    // Only the SQLODBC form uses Windows authentication, when user and password are blank.
    if (t.connector == "SQLODBC" && user.isEmpty() && password.isEmpty())
        parts << "Trusted_Connection=Yes";
    else
        parts << "UID=" + braced(user) << "PWD=" + braced(password);
    return parts.join(';') + ';';
}

DbConnection::DbConnection(const QString &name) : m_name(name)
{
    // Touch Qt's list of named connections first, so that it is built before
    // (and destroyed after) the process-wide modules that own connections.
    QSqlDatabase::connectionNames();
}

DbConnection::~DbConnection()
{
    if (QSqlDatabase::contains(m_name)) {
        {
            QSqlDatabase db = QSqlDatabase::database(m_name, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(m_name);
    }
}

bool DbConnection::open(const ConnectionTarget &target, QString *error)
{
    close();
    if (QSqlDatabase::contains(m_name))
        QSqlDatabase::removeDatabase(m_name);

    m_sqlite = target.connector.trimmed().compare("SQLITE", Qt::CaseInsensitive) == 0;
    m_databaseName = target.database.trimmed();
    m_host = m_sqlite ? QString() : target.host.trimmed();
    QSqlDatabase db = QSqlDatabase::addDatabase(m_sqlite ? "QSQLITE" : "QODBC", m_name);
    if (!db.isValid()) {
        if (error)
            *error = QString("The %1 database driver is not installed").arg(m_sqlite ? "SQLite" : "ODBC");
        return false;
    }

    if (m_sqlite) {
        const QString path = embeddedDatabasePath(target.database);
        // A server refuses a database that does not exist; so does this engine,
        // instead of quietly creating an empty file.
        if (path.isEmpty() || !QFileInfo(path).isFile()) {
            if (error)
                *error = "Cannot open database \"" + target.database.trimmed() + "\": the file does not exist";
            return false;
        }
        db.setDatabaseName(path);
    } else {
        db.setDatabaseName(odbcConnectionString(target, odbcSettings()));
        db.setConnectOptions(QString("SQL_ATTR_LOGIN_TIMEOUT=%1").arg(odbcSettings().loginTimeoutSeconds));
    }

    if (!db.open()) {
        if (error)
            *error = databaseErrorText(db.lastError());
        return false;
    }
    if (m_sqlite) {
        QString prepError;
        if (!SqliteDialect::prepare(db, &prepError)) {
            db.close();
            if (error)
                *error = prepError;
            return false;
        }
    }
    return true;
}

void DbConnection::close()
{
    m_inGroup = false;
    clearWaiting();
    m_spoiled.clear();
    if (!QSqlDatabase::contains(m_name))
        return;
    QSqlDatabase db = QSqlDatabase::database(m_name, false);
    if (db.isOpen())
        db.close();
}

bool DbConnection::isOpen() const
{
    return QSqlDatabase::contains(m_name) && QSqlDatabase::database(m_name, false).isOpen();
}

QSqlDatabase DbConnection::database() const { return QSqlDatabase::database(m_name, false); }

// On the embedded engine the transaction is run on the connection's own
// handle: Qt's transaction calls build a query object each time, which costs
// as much as the batch of a small row. It takes the write lock at once
// (IMMEDIATE): a transaction that only upgrades to writing later fails with
// "database is locked" without waiting for the other writer.
bool DbConnection::beginTransaction(QString *error)
{
    QSqlDatabase db = database();
    if (!db.isOpen()) {
        if (error)
            *error = "The connection " + m_name + " is not open";
        return false;
    }
    if (sqlite3 *raw = m_sqlite ? SqliteRaw::handle(db) : nullptr)
        return SqliteRaw::run(raw, u"BEGIN IMMEDIATE", error);
    if (db.transaction())
        return true;
    if (error)
        *error = databaseErrorText(db.lastError());
    return false;
}

bool DbConnection::commitTransaction(QString *error)
{
    QSqlDatabase db = database();
    if (sqlite3 *raw = m_sqlite ? SqliteRaw::handle(db) : nullptr)
        return SqliteRaw::run(raw, u"COMMIT", error);
    if (db.commit())
        return true;
    if (error)
        *error = databaseErrorText(db.lastError());
    return false;
}

void DbConnection::rollbackTransaction()
{
    QSqlDatabase db = database();
    if (sqlite3 *raw = m_sqlite ? SqliteRaw::handle(db) : nullptr) {
        QString ignored;
        SqliteRaw::run(raw, u"ROLLBACK", &ignored);
    } else {
        db.rollback();
    }
}

bool DbConnection::runStatements(const SqlStatements &statements, QString *error)
{
    QSqlDatabase db = database();
    if (m_sqlite) {
        // The embedded engine runs one statement at a time; the transaction
        // makes the batch all or nothing.
        for (const SqlStatement &statement : statements)
            if (!(statement.isInsert() ? SqliteDialect::insert(db, *statement.shape(), statement.values(), error)
                                       : SqliteDialect::exec(db, statement.text(), error)))
                return false;
        return true;
    }
    // SQL Server takes the whole batch in one round trip; an error in a
    // later statement shows when its result is reached.
    QSqlQuery q(db);
    q.setForwardOnly(true);
    bool ok = q.exec(statementTexts(statements).join("\r\n"));
    while (ok && q.nextResult()) {
    }
    if (ok && q.lastError().isValid())
        ok = false;
    if (!ok && error)
        *error = databaseErrorText(q.lastError());
    return ok;
}

bool DbConnection::sendNow(const SqlStatements &statements, QString *error)
{
    SqlLog::batch(m_name, m_databaseName, statements);
    if (SqlLog::dryRun())
        return true;   // logged, not sent
    return runStatements(statements, error);
}

bool DbConnection::executeBatch(const SqlStatements &statements, QString *error)
{
    if (m_inGroup) {
        if (!m_spoiled.isEmpty()) {
            if (error)
                *error = m_spoiled;
            return false;
        }
        if (!m_buffered)
            return sendNow(statements, error);
        for (const SqlStatement &statement : statements) {
            m_waitingChars += statement.textSize() + 2;
            if (const InsertShape *shape = statement.shape()) {
                const QString table = tableKey(shape->table);
                if (!m_waitingInserts.contains(table))
                    m_waitingInserts << table;
            } else {
                m_waitingOther = true;
            }
        }
        m_waiting += statements;
        return m_waitingChars < m_roundTripChars || flushGroup(error);
    }
    SqlLog::batch(m_name, m_databaseName, statements);
    if (SqlLog::dryRun())
        return true;   // logged, not sent
    if (!beginTransaction(error))
        return false;
    QString failure;
    bool ok = runStatements(statements, &failure) && commitTransaction(&failure);
    if (!ok) {
        rollbackTransaction();
        if (error)
            *error = failure;
    }
    return ok;
}

bool DbConnection::flushGroup(QString *error)
{
    if (!m_spoiled.isEmpty()) {
        if (error)
            *error = m_spoiled;
        return false;
    }
    if (m_waiting.isEmpty())
        return true;
    const SqlStatements statements = std::move(m_waiting);
    clearWaiting();
    return sendNow(statements, error);
}

void DbConnection::clearWaiting()
{
    m_waiting.clear();
    m_waitingChars = 0;
    m_waitingInserts.clear();
    m_waitingOther = false;
}

void DbConnection::beforeRead(const QStringList &tables)
{
    if (m_waiting.isEmpty())
        return;
    if (!tables.isEmpty() && !m_waitingOther
        && std::none_of(tables.cbegin(), tables.cend(),
                        [this](const QString &t) { return m_waitingInserts.contains(tableKey(t)); }))
        return;   // what waits does not touch what is read
    if (m_beforeRead) {
        m_beforeRead();
        return;
    }
    QString error;
    if (!flushGroup(&error))
        m_spoiled = error.isEmpty() ? QStringLiteral("A batch of the group failed") : error;
}

bool DbConnection::beginGroup(QString *error)
{
    if (m_inGroup)
        return true;
    SqlLog::control(m_name, m_databaseName, QStringLiteral("BEGIN TRANSACTION"));
    if (!SqlLog::dryRun() && !beginTransaction(error))
        return false;
    m_inGroup = true;
    m_spoiled.clear();
    clearWaiting();
    return true;
}

bool DbConnection::commitGroup(QString *error)
{
    if (!m_inGroup)
        return true;
    if (!flushGroup(error)) {
        rollbackGroup();
        return false;
    }
    m_inGroup = false;
    SqlLog::control(m_name, m_databaseName, QStringLiteral("COMMIT TRANSACTION"));
    if (SqlLog::dryRun())
        return true;
    if (commitTransaction(error))
        return true;
    rollbackTransaction();
    return false;
}

void DbConnection::rollbackGroup()
{
    // What waits was never sent: nothing of it to undo.
    clearWaiting();
    m_spoiled.clear();
    if (!m_inGroup)
        return;
    m_inGroup = false;
    SqlLog::control(m_name, m_databaseName, QStringLiteral("ROLLBACK TRANSACTION"));
    if (!SqlLog::dryRun())
        rollbackTransaction();
}
