#include "sqllog.h"
#include "sqlsecrets.h"
#include <QDateTime>
#include <QFile>
#include <QHash>
#include <algorithm>
#include <memory>

namespace {
std::unique_ptr<QFile> g_file;
bool g_dryRun = false;
qint64 g_statements = 0;
qint64 g_roundTrips = 0;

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

// Line breaks inside literals written outside the quotes: 'a' CR LF 'GO'
// becomes ('a'+CHAR(13)+CHAR(10)+'GO') (N'..' pieces stay N'..'). A tool that splits
// the log at lines reading GO then finds no such line inside a value, and
// the batch replays exactly what was sent.
QString breaksOutsideLiterals(const QString &statement)
{
    if (!statement.contains('\r') && !statement.contains('\n'))
        return statement;
    QString out;
    out.reserve(statement.size() + 32);
    const qsizetype n = statement.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = statement[i];
        if (c != '\'') {
            out += c;
            ++i;
            continue;
        }
        // A literal from i to its closing quote; N'..' when an N stands
        // right before it (and is not the end of a longer word).
        qsizetype j = i + 1;
        while (j < n) {
            if (statement[j] == '\'') {
                if (j + 1 < n && statement[j + 1] == '\'') {
                    j += 2;
                    continue;
                }
                break;
            }
            ++j;
        }
        const qsizetype end = std::min(j + 1, n);
        const QStringView literal = QStringView(statement).mid(i + 1, std::max<qsizetype>(0, std::min(j, n) - i - 1));
        if (!literal.contains(u'\r') && !literal.contains(u'\n')) {
            out += QStringView(statement).mid(i, end - i);
            i = end;
            continue;
        }
        const bool national = !out.isEmpty() && (out.back() == 'N' || out.back() == 'n')
            && (out.size() < 2 || !(out[out.size() - 2].isLetterOrNumber() || out[out.size() - 2] == '_'));
        if (national)
            out.chop(1);
        const QString open = national ? QStringLiteral("N'") : QStringLiteral("'");
        // CHAR(13) and CHAR(10) are the same characters in every code page;
        // joined to an N'..' piece the whole stays national text.
        const QString charFn = QStringLiteral("CHAR(");
        out += '(';
        QString piece;
        bool first = true;
        const auto flush = [&] {
            if (!piece.isEmpty() || first) {
                if (!first)
                    out += '+';
                out += open + piece + '\'';
                first = false;
            }
            piece.clear();
        };
        for (const QChar ch : literal) {
            if (ch == '\r' || ch == '\n') {
                flush();
                out += '+' + charFn + (ch == '\r' ? "13)" : "10)");
                continue;
            }
            piece += ch;
        }
        if (!piece.isEmpty())
            flush();
        out += ')';
        i = end;
    }
    return out;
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

// A statement's text as the log shows it, its secrets masked. A row's INSERT
// whose columns hold no secret is shown as it is rendered, without reading
// its text again (the answer is kept per column list).
QString masked(const SqlStatement &statement)
{
    if (const InsertShape *shape = statement.shape()) {
        static QHash<QString, bool> secretFree;   // by the shape's head, which names its columns
        auto known = secretFree.constFind(shape->head);
        if (known == secretFree.cend())
            known = secretFree.insert(shape->head, std::none_of(shape->columns.cbegin(), shape->columns.cend(),
                                                                 [](const QString &c) { return isSecretColumn(c); }));
        if (*known)
            return statement.text();
    }
    return maskSecrets(statement.text());
}

// A comment line naming the connection and its database, the statements one
// after the other (their secrets masked), and GO: each block runs as the one
// batch it was.
void write(const char *kind, const QString &connection, const QString &database, const QStringList &statements)
{
    if (!g_file)
        return;
    QString text = QStringLiteral("-- ") + QLatin1String(kind) + " on " + connection
        + (database.isEmpty() ? QString() : " (" + database + ")") + ", "
        + timestamp() + (g_dryRun ? ", dry run" : "") + "\r\n";
    for (const QString &s : statements)
        text += terminated(breaksOutsideLiterals(s)) + "\r\n";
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

void batch(const QString &connection, const QString &database, const SqlStatements &statements)
{
    g_statements += statements.size();
    ++g_roundTrips;
    if (g_file) {
        QStringList texts;
        texts.reserve(statements.size());
        for (const SqlStatement &s : statements)
            texts << masked(s);
        write("batch", connection, database, texts);
    }
}

void control(const QString &connection, const QString &database, const QString &statement)
{
    ++g_roundTrips;
    if (g_file)
        write("batch", connection, database, { maskSecrets(statement) });
}

void read(const QString &connection, const QString &database, const QString &statement)
{
    ++g_roundTrips;
    if (g_file)
        write("read", connection, database, { maskSecrets(statement) });
}

qint64 statementsSent() { return g_statements; }
qint64 roundTrips() { return g_roundTrips; }
void resetCounters()
{
    g_statements = 0;
    g_roundTrips = 0;
}

}
