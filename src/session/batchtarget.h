#pragma once
// Where batches are written: the company, till or staging database, with its
// execute routine's rules. A batch is sent as one transaction: all or
// nothing. A failed batch is rolled back, saved to the database's SQL error
// file (replacing the last one) and reported with the routine's error window.
// slv_ExecSQL, til_ExecSQL and vpn_ExecSQL are this path with the batch
// buffer as their statements; runs pass their statements straight in.
#include "platform/sqltext/sqlstatement.h"
#include <QString>
#include <QStringList>
#include <type_traits>

class DbConnection;

class BatchTarget
{
public:
    enum class Database { Company, Till, Staging };

    // bufferNo only names the company buffer in the error window ("Command[1]").
    explicit BatchTarget(Database database, int bufferNo = 1);

    Database database() const { return m_database; }
    DbConnection &connection() const;
    // The SQL error file: the one set, else the one under the session's
    // program folder.
    QString errorFile() const;
    void setErrorFile(const QString &path) { m_errorFile = path; }
    // The error file of a database given the program's SQL and temp folders
    // (each ending in a separator): SQL/SQLError-Salvern.TXT (company),
    // SQL/SQLError-TIL.TXT (till), TEMP/SQLError.SQL (staging).
    static QString errorFileIn(Database database, const QString &sqlPath, const QString &tempPath);

    // Sends the statements as one transaction; true when committed (or when
    // there is nothing to send).
    bool execute(const SqlStatements &statements);
    template <typename List, std::enable_if_t<std::is_same_v<List, QStringList>, int> = 0>
    bool execute(const List &statements)
    {
        return execute(textStatements(statements));
    }

    // A group: the batches sent with sendInGroup between beginGroup and
    // commitGroup are one transaction. A batch that fails in a group is not
    // reported or saved: the caller rolls the group back and decides (the
    // run core sends the group's batches again one by one, so that the
    // failed one gets the treatment above alone).
    bool beginGroup();
    bool sendInGroup(const SqlStatements &statements);
    template <typename List, std::enable_if_t<std::is_same_v<List, QStringList>, int> = 0>
    bool sendInGroup(const List &statements)
    {
        return sendInGroup(textStatements(statements));
    }
    // Sends the group's batches that wait for their round trip; false (the
    // error in lastError(), nothing reported) when one of them failed: the
    // caller rolls the group back.
    bool flushGroup();
    bool commitGroup();      // false: nothing of the group was kept
    void rollbackGroup();
    bool inGroup() const;
    // A batch that failed in a group (lastError() its text), the group
    // rolled back: saved and reported as a failure of execute() is.
    void reportFailure(const SqlStatements &statements);
    template <typename List, std::enable_if_t<std::is_same_v<List, QStringList>, int> = 0>
    void reportFailure(const List &statements)
    {
        reportFailure(textStatements(statements));
    }

    // The run the batches belong to ("IQC101 Department Master"): named in
    // the error window and the error file of a failure.
    void setRunName(const QString &name) { m_runName = name; }
    QString runName() const { return m_runName; }

    // Failures are still rolled back and saved, but show no window.
    void setQuiet(bool quiet) { m_quiet = quiet; }
    bool quiet() const { return m_quiet; }

    // Since the target was made.
    qint64 statementsSent() const { return m_statements; }
    qint64 batchesFailed() const { return m_failed; }
    // The database's text of the last failure.
    QString lastError() const { return m_lastError; }

private:
    Database m_database;
    int m_bufferNo;
    bool m_quiet = false;
    qint64 m_statements = 0;
    qint64 m_failed = 0;
    QString m_lastError;
    QString m_errorFile;
    QString m_runName;
};
