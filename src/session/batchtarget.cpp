#include "batchtarget.h"
#include "commonfunctions.h"
#include "datamodules.h"
#include "platform/sqlsecrets.h"
#include "sessionstate.h"
#include <QFile>

namespace {
// Writes the failed batch, one statement a line, replacing any earlier file.
// Password values are masked.
void writeErrorBatch(const QString &path, const SqlStatements &statements)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return;   // the window still reports the failure
    const QStringList lines = maskSecrets(statementTexts(statements));
    f.write(lines.join("\r\n").toUtf8());
    f.write("\r\n");
}
}

BatchTarget::BatchTarget(Database database, int bufferNo)
    : m_database(database)
    , m_bufferNo(bufferNo)
{
}

DbConnection &BatchTarget::connection() const
{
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

    if (m_database == Database::Company)
        gErrorMsg.clear();
    if (statements.isEmpty())
        return true;
    m_statements += statements.size();
    QString error;
    if (connection().executeBatch(statements, &error)) {
        if (m_database == Database::Company)
            gErrorLogMsg.clear();
        return true;
    }
    m_lastError = error;
    reportFailure(statements);
    return false;
}

void BatchTarget::reportFailure(const SqlStatements &statements)
{
    ++m_failed;
    const QString error = m_lastError;
    writeErrorBatch(errorFile(), statements);
    switch (m_database) {
    case Database::Company:
        if (!m_quiet)
            sfg_ErrorDlg("900001", "SQL Error on Command[" + QString::number(m_bufferNo) + "] : \n" + error,
                         "DataSLV", "slv_ExecSQL");
        gErrorMsg = error;
        break;
    case Database::Till:
        if (!m_quiet)
            sfg_ErrorDlg("900001", "SQL Error on Command : \n" + error, "DataTIL", "til_ExecSQL");
        break;
    case Database::Staging:
        if (!m_quiet)
            sfg_ErrorDlg("900001", "SQL Error on Command : \n" + error, "DataVPN", "vpn_ExecSQL");
        break;
    }
}

bool BatchTarget::inGroup() const { return connection().inGroup(); }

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
    m_statements += statements.size();
    QString error;
    if (connection().executeBatch(statements, &error))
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

void BatchTarget::rollbackGroup() { connection().rollbackGroup(); }
