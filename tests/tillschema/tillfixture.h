#pragma once
// A workstation for the till schema tests: the login fixture's common and
// company databases and an empty till database, in a fresh program folder,
// with the company and till databases connected; the windows are recorded.
// Today is 2024/03/05. The reads below open the till file on a connection of
// their own.
#include "loginfixture.h"
#include "platform/sqlite/sqlitedialect.h"
#include "platform/sqllog.h"
#include "session/datamodules.h"
#include "session/sessionstate.h"
#include "testsupport.h"
#include "tsqlforms.h"
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>
#include <QUuid>
#include <memory>

class TillWorkstation
{
public:
    // The till database starts as a copy of copyFrom (else empty), then the
    // statements run on it.
    explicit TillWorkstation(const QString &copyFrom = QString(), const QStringList &tillSetup = {})
    {
        LoginFixture::setUp(m_home.path());
        LoginFixture::connectCompany();
        if (!copyFrom.isEmpty()) {
            QFile::remove(tillFile());
            QVERIFY(QFile::copy(copyFrom, tillFile()));
        }
        if (!tillSetup.isEmpty())
            runOnSqliteFile(tillFile(), tillSetup);
        gSQL.clear();
        QVERIFY(TtData::instance().ConnectDB_TIL());
    }
    ~TillWorkstation()
    {
        SqlLog::close();
        SqlLog::setDryRun(false);
        LoginFixture::tearDown();
    }

    QString folder() const { return m_home.path(); }
    QString tillFile() const { return m_home.path() + "till.db"; }
    RecordingDialogs &dialogs() { return m_dialogs; }

    // Starts logging every statement sent (SQL Server text) to a new file.
    void startLog()
    {
        m_log = m_home.path() + "sql-" + QString::number(++m_logs) + ".log";
        QVERIFY(SqlLog::open(m_log));
    }
    // The batches sent to the till database since startLog (reads left out
    // unless asked for); fails the test when the log is malformed.
    QList<TsqlForms::Batch> tillBatches(bool reads = false)
    {
        SqlLog::close();
        QFile f(m_log);
        if (!f.open(QIODevice::ReadOnly))
            return {};
        QString error;
        QList<TsqlForms::Batch> out;
        for (const TsqlForms::Batch &b : TsqlForms::batches(QString::fromUtf8(f.readAll()), &error))
            if (b.header.contains(" on SalvernTILL") && (reads || b.header.startsWith("-- batch")))
                out << b;
        if (!error.isEmpty())
            qWarning("%s", qPrintable(error));
        return error.isEmpty() ? out : QList<TsqlForms::Batch>{};
    }
    // The statements of those batches, one after the other.
    QStringList tillStatements()
    {
        QStringList out;
        for (const TsqlForms::Batch &b : tillBatches())
            out << b.statements;
        return out;
    }

private:
    TestHome m_home;
    ScopedRecorder m_dialogs;
    QString m_log;
    int m_logs = 0;
};

// Reads a SQLite file as SQLite sees it (plain SQLite text), with the
// catalogue views of the dialect available.
class TillFile
{
public:
    explicit TillFile(const QString &path) : m_name("till-reader-" + QUuid::createUuid().toString())
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", m_name);
        db.setDatabaseName(path);
        QString error;
        m_ok = db.open() && SqliteDialect::prepare(db, &error);
    }
    ~TillFile()
    {
        QSqlDatabase::database(m_name, false).close();
        QSqlDatabase::removeDatabase(m_name);
    }
    bool ok() const { return m_ok; }

    // Every row of a query, its columns joined by "|".
    QStringList rows(const QString &sql) const
    {
        QStringList out;
        QSqlQuery q(QSqlDatabase::database(m_name, false));
        if (!q.exec(sql))
            return { "error: " + q.lastError().text() };
        while (q.next()) {
            QStringList cols;
            for (int i = 0; i < q.record().count(); ++i)
                cols << (q.value(i).isNull() ? QStringLiteral("NULL") : q.value(i).toString());
            out << cols.join('|');
        }
        return out;
    }
    QString value(const QString &sql) const { return rows(sql).value(0); }

    QStringList tables() const
    {
        return rows("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite~_%' ESCAPE '~' "
                    "ORDER BY name COLLATE NOCASE");
    }
    QStringList indexes() const
    {
        return rows("SELECT name FROM sqlite_master WHERE type = 'index' AND name NOT LIKE 'sqlite~_%' ESCAPE '~' "
                    "ORDER BY name COLLATE NOCASE");
    }
    // "table.column type width" of every column, in order, table names
    // folded to lower case (the server matches them without regard to case).
    QStringList columns() const
    {
        return rows("SELECT lower(TABLE_NAME) || '.' || COLUMN_NAME || ' ' || DATA_TYPE || ' ' || "
                    "ifnull(CHARACTER_MAXIMUM_LENGTH, '-') FROM temp.INFORMATION_SCHEMA_COLUMNS "
                    "ORDER BY lower(TABLE_NAME), ORDINAL_POSITION");
    }
    // "type width nullable default" of one column.
    QString column(const QString &table, const QString &column) const
    {
        return value("SELECT DATA_TYPE || ' ' || ifnull(CHARACTER_MAXIMUM_LENGTH, '-') || ' ' || IS_NULLABLE || ' ' "
                     "|| ifnull(COLUMN_DEFAULT, '-') FROM temp.INFORMATION_SCHEMA_COLUMNS WHERE TABLE_NAME = '"
                     + table + "' AND COLUMN_NAME = '" + column + "'");
    }

private:
    QString m_name;
    bool m_ok = false;
};
