#include "sqllog.h"
#include "sqlsecrets.h"
#include <QDateTime>
#include <QFile>
#include <memory>

namespace {
std::unique_ptr<QFile> g_file;
bool g_dryRun = false;
qint64 g_statements = 0;

QString terminated(const QString &statement)
{
    const QString s = statement.trimmed();
    return s.endsWith(";") ? s : s + " ;";
}

void write(const QString &connection, const QString &database, const QStringList &statements)
{
    if (!g_file)
        return;
    QString text = "-- " + connection + (database.isEmpty() ? QString() : " (" + database + ")") + ", "
        + QDateTime::currentDateTime().toString("yyyy/MM/dd HH:mm:ss") + "\r\n";
    for (const QString &s : maskSecrets(statements))
        text += terminated(s) + "\r\n";
    text += "GO\r\n";
    g_file->write(text.toUtf8());
    g_file->flush();
}
}

namespace SqlLog {

bool open(const QString &path, QString *error)
{
    close();
    if (path.isEmpty())
        return true;
    auto file = std::make_unique<QFile>(path);
    if (!file->open(QIODevice::WriteOnly | QIODevice::Append)) {
        if (error)
            *error = "Cannot open the SQL log " + path + ": " + file->errorString();
        return false;
    }
    g_file = std::move(file);
    return true;
}

void close() { g_file.reset(); }
bool isOpen() { return g_file != nullptr; }
void setDryRun(bool on) { g_dryRun = on; }
bool dryRun() { return g_dryRun; }

void batch(const QString &connection, const QString &database, const QStringList &statements)
{
    g_statements += statements.size();
    write(connection, database, statements);
}

void read(const QString &connection, const QString &database, const QString &statement)
{
    write(connection, database, { statement });
}

qint64 statementsSent() { return g_statements; }
void resetCounters() { g_statements = 0; }

}
