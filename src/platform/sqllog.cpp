#include "sqllog.h"
#include "sqlsecrets.h"
#include <QDateTime>
#include <QFile>
#include <memory>

namespace {
std::unique_ptr<QFile> g_file;
bool g_dryRun = false;
qint64 g_statements = 0;

// The statement as built, ending in " ;" as in the batch buffer (where it
// already does, unchanged).
QString terminated(const QString &statement)
{
    qsizetype end = statement.size();
    while (end > 0 && statement[end - 1].isSpace())
        --end;
    if (end >= 2 && statement[end - 1] == ';' && statement[end - 2] == ' ')
        return statement.left(end);
    return statement.left(end) + " ;";
}

// The local time of the comment lines, worked out once a second.
QString timestamp()
{
    static qint64 second = -1;
    static QString text;
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    if (now != second) {
        second = now;
        text = QDateTime::fromSecsSinceEpoch(now).toString("yyyy/MM/dd HH:mm:ss");
    }
    return text;
}

// A comment line naming the connection and its database, the statements one
// after the other, and GO: each block runs as the one batch it was.
void write(const char *kind, const QString &connection, const QString &database, const QStringList &statements)
{
    if (!g_file)
        return;
    QString text = QStringLiteral("-- ") + QLatin1String(kind) + " on " + connection
        + (database.isEmpty() ? QString() : " (" + database + ")") + ", "
        + timestamp() + (g_dryRun ? ", dry run" : "") + "\r\n";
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
    write("batch", connection, database, statements);
}

void control(const QString &connection, const QString &database, const QString &statement)
{
    write("batch", connection, database, { statement });
}

void read(const QString &connection, const QString &database, const QString &statement)
{
    write("read", connection, database, { statement });
}

qint64 statementsSent() { return g_statements; }
void resetCounters() { g_statements = 0; }

}
