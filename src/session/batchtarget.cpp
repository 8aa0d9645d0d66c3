/*
 * Sends batches of SQL to one of three databases and turns a failure into a saved file, an error
 * window and an error text. A batch sent alone reports its own failure. The calls of a group only
 * keep the database's text in m_lastError, and the caller rolls back and hands over the batch to
 * be reported. That report reads m_lastError, so it must come before another failure replaces the
 * text. The session's global error texts are shared with the error window, which clears them.
 */
#include "batchtarget.h"
#include "commonfunctions.h"
#include "datamodules.h"
#include "platform/sqlsecrets.h"
#include "sessionstate.h"
#include <QDateTime>
#include <QDir>
#include <QFile>

namespace {
// Writes the failed batch, one statement a line, replacing any earlier file.
// Above it, as comment lines (so that the file still runs as a script): when
// it failed, on which database, for which run, and the database's error.
// Password values are masked.
void writeErrorBatch(const QString &path, const SqlStatements &statements, const QStringList &heading)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return;   // the window still reports the failure
    QStringList lines;
    // The heading is masked as well as the statements, since a database's error text can quote
    // values from the statement that failed.
    for (const QString &line : maskSecrets(heading))
        lines << "-- " + QString(line).replace('\r', ' ');
    lines << maskSecrets(statementTexts(statements));
    f.write(lines.join("\r\n").toUtf8());
    f.write("\r\n");
}

// What to do about a failed batch, by what the database said.
QString nextStep(const QString &error, const QString &runName)
{
    const QString again = runName.isEmpty() ? QStringLiteral("try again") : "run " + runName + " again";
    // Lower case first, so that "UNIQUE constraint failed" is found by "unique". The first match
    // wins: a text with both "locked" and "duplicate" gets the advice to wait.
    const QString e = error.toLower();
    if (e.contains("locked") || e.contains("busy") || e.contains("deadlock") || e.contains("lock request time"))
        return "Another program is using the database: wait until it has finished (or close it), then " + again + ".";
    if (e.contains("unique") || e.contains("duplicate") || e.contains("primary key"))
        return "A row of the same key is there already: clear the tables first (the window's clearing choice), or "
               "correct the input, then " + again + ".";
    if (e.contains("no such table") || e.contains("invalid object name") || e.contains("no such column")
        || e.contains("invalid column"))
        return "The database lacks a table or column the statement names: check that the database is the "
               "company's and is up to date, then " + again + ".";
    return "Correct what the database reports, then " + again + ".";
}
}

BatchTarget::BatchTarget(Database database, int bufferNo)
    : m_database(database)
    , m_bufferNo(bufferNo)
{
}

DbConnection &BatchTarget::connection() const
{
    // Staging leaves the switch and takes the return below it, so the function has a value on each
    // path.
    switch (m_database) {
    case Database::Company:
        return TgData::instance().Salvern;
    case Database::Till:
        return TtData::instance().SalvernTILL;
    case Database::Staging:
        break;
    }
    return TnData::instance().SalvernVPN;
}

QString BatchTarget::errorFile() const
{
    return m_errorFile.isEmpty() ? errorFileIn(m_database, gSQLPath, gTempPath) : m_errorFile;
}

QString BatchTarget::errorFileIn(Database database, const QString &sqlPath, const QString &tempPath)
{
    switch (database) {
    case Database::Company:
        return sqlPath + "SQLError-Salvern.TXT";
    case Database::Till:
        return sqlPath + "SQLError-TIL.TXT";
    case Database::Staging:
        break;
    }
    return tempPath + "SQLError.SQL";
}

bool BatchTarget::execute(const SqlStatements &statements)
{

    // Comes before the check for an empty batch, so that a company call with nothing to send also
    // leaves no old error in gErrorMsg.
    if (m_database == Database::Company)
        gErrorMsg.clear();
    if (statements.isEmpty())
        return true;
    // Counted before sending: three statements that fail still add 3.
    m_statements += statements.size();
    QString error;
    if (connection().executeBatch(statements, &error)) {
        if (m_database == Database::Company)
            gErrorLogMsg.clear();
        return true;
    }
    // reportFailure takes the database's text from m_lastError, so this is set first.
    m_lastError = error;
    reportFailure(statements);
    return false;
}

void BatchTarget::reportFailure(const SqlStatements &statements)
{
    // A batch that fails in a group is not counted until its caller reports it here.
    ++m_failed;
    const QString error = m_lastError;
    const QString database = connection().databaseName();
    const QString file = QDir::toNativeSeparators(errorFile());
    writeErrorBatch(errorFile(), statements,
                    { QDateTime::currentDateTime().toString("yyyy/MM/dd HH:mm:ss") + " failed on " + database
                          + (m_runName.isEmpty() ? QString() : ", run " + m_runName)
                          + "; the batch was rolled back",
                      error.trimmed() });
    // Under the routine's message: the run, the database; as suggestions
    // what to do next; as the log message where the batch is saved.
    const QString where = "\n\n" + (m_runName.isEmpty() ? QString() : "Run: " + m_runName + "\n") + "Database: " + database;
    const auto show = [&](const QString &message, const QString &program, const QString &routine) {
        if (m_quiet)
            return;
        // Set just before the call, because sfg_ErrorDlg takes both texts from these globals and
        // clears them. A quiet target has returned above and leaves them as they were.
        gErrorComment = "The batch was rolled back. " + nextStep(error, m_runName);
        gErrorLogMsg = "The failed batch is saved in " + file;
        sfg_ErrorDlg("900001", message + where, program, routine);
    };
    switch (m_database) {
    case Database::Company:
        show("SQL Error on Command[" + QString::number(m_bufferNo) + "] : \n" + error, "DataSLV", "slv_ExecSQL");
        // Must follow the window, since sfg_ErrorDlg clears gErrorMsg. Set for a quiet target too,
        // so that the caller can still read the error.
        gErrorMsg = error;
        break;
    case Database::Till:
        show("SQL Error on Command : \n" + error, "DataTIL", "til_ExecSQL");
        break;
    case Database::Staging:
        show("SQL Error on Command : \n" + error, "DataVPN", "vpn_ExecSQL");
        break;
    }
}

bool BatchTarget::inGroup() const { return connection().inGroup(); }

// A failure here only keeps the text: no file, no window and no addition to m_failed.
bool BatchTarget::beginGroup()
{
    QString error;
    if (connection().beginGroup(&error))
        return true;
    m_lastError = error;
    return false;
}

bool BatchTarget::sendInGroup(const SqlStatements &statements)
{
    if (statements.isEmpty())
        return true;
    // Counts each sending: 5 statements sent in a group and again after its rollback add 10.
    m_statements += statements.size();
    QString error;
    if (connection().executeBatch(statements, &error))
        return true;
    m_lastError = error;
    return false;
}

// The failure can belong to a batch sent earlier, so the caller must not assume that the last one
// sent is at fault.
bool BatchTarget::flushGroup()
{
    QString error;
    if (connection().flushGroup(&error))
        return true;
    m_lastError = error;
    return false;
}

bool BatchTarget::commitGroup()
{
    QString error;
    if (connection().commitGroup(&error))
        return true;
    m_lastError = error;
    return false;
}

// Leaves m_lastError alone, so reportFailure can still give the error after the rollback.
void BatchTarget::rollbackGroup() { connection().rollbackGroup(); }
