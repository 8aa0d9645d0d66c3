#pragma once
// What the benchmarks share: the yardstick (the sqlite3 shell's .import of
// the same rows), peak memory, child processes with their own peak memory,
// and the machine-readable result line bench/run.sh gathers into its table:
//
//   BENCH rows=<n> seconds=<s> yardstick=<s> peak_kib=<k> [trips_per_k=<t>] name=<name, to the line's end>
//
// trips_per_k: the run's round trips (its summary's, one GO each in the SQL
// log) per 1,000 rows it wrote (records, documents or lines).
#include <QByteArray>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <cstdio>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

extern char **environ;

namespace Bench {

// Peak resident memory of this process so far (VmHWM), KiB; -1 when unknown.
inline qint64 peakKiB()
{
    QFile status("/proc/self/status");
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    return -1;
}

// Round trips per 1,000 rows written; -1 when nothing was written.
inline double tripsPerThousand(qint64 trips, qint64 written) { return written > 0 ? trips * 1000.0 / written : -1; }

inline void report(const QString &name, qint64 rows, double seconds, double yardstick, qint64 peak,
                   double tripsPerK = -1)
{
    const QByteArray trips = tripsPerK >= 0 ? " trips_per_k=" + QByteArray::number(tripsPerK, 'f', 1) : QByteArray();
    std::printf("BENCH rows=%lld seconds=%.3f yardstick=%.3f peak_kib=%lld%s name=%s\n", rows, seconds, yardstick, peak,
                trips.constData(), qPrintable(name));
    std::fflush(stdout);
}

// One field as the shell's csv mode reads it back: quoted when it holds the
// separator, a quote or a line break.
inline void appendField(QByteArray &out, QByteArray value)
{
    if (value.contains('|') || value.contains('"') || value.contains('\n') || value.contains('\r'))
        value = '"' + value.replace("\"", "\"\"") + '"';
    out += value;
}

// The sqlite3 shell runs the script on `database` (a file, emptied first, or
// ":memory:"). Seconds, or -1; what it printed in *output.
inline double shellRun(const QString &database, const QByteArray &script, QByteArray *output = nullptr)
{
    if (database != ":memory:")
        QFile::remove(database);
    QProcess shell;
    QElapsedTimer t;
    t.start();
    shell.start("sqlite3", { database });
    if (!shell.waitForStarted()) {
        std::fprintf(stderr, "the sqlite3 shell is not installed\n");
        return -1;
    }
    shell.write(script);
    shell.closeWriteChannel();
    if (!shell.waitForFinished(-1) || shell.exitCode() != 0) {
        std::fprintf(stderr, "sqlite3: %s\n", shell.readAllStandardError().constData());
        return -1;
    }
    const double seconds = t.nsecsElapsed() / 1e9;
    if (output)
        *output = shell.readAllStandardOutput();
    return seconds;
}

// The yardstick: the sqlite3 shell creates the table with `create` in
// `database` (a file, emptied first, or ":memory:") and imports the
// "|"-separated rows of rowsFile into it. Seconds, or -1; the rows the table
// then holds in *rows.
inline double shellImport(const QString &database, const QString &create, const QString &table,
                          const QString &rowsFile, qint64 *rows)
{
    const QByteArray script = create.toUtf8() + ";\n"
        ".mode csv\n"
        ".separator \"|\" \"\\n\"\n"
        ".import '" + rowsFile.toUtf8() + "' " + table.toUtf8() + "\n"
        "SELECT count(*) FROM " + table.toUtf8() + ";\n";
    QByteArray output;
    const double seconds = shellRun(database, script, &output);
    if (seconds >= 0)
        *rows = output.trimmed().split('\n').last().toLongLong();
    return seconds;
}

// Writes every row of a table of a SQLite file as the shell imports them
// (every column, "|" between them) and returns the table's CREATE text for
// the shell (without the collation only the program's engine knows).
inline QString exportTable(const QString &database, const QString &table, const QString &rowsFile, qint64 *rows)
{
    QString create;
    *rows = 0;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "bench-export");
        db.setDatabaseName(database);
        db.open();
        QSqlQuery q(db);
        q.exec("SELECT sql FROM sqlite_master WHERE type = 'table' AND name = '" + table + "'");
        if (q.next())
            create = q.value(0).toString();
        q.exec("SELECT * FROM " + table + " ORDER BY rowid");
        QFile out(rowsFile);
        out.open(QIODevice::WriteOnly | QIODevice::Truncate);
        QByteArray buffer;
        while (q.next()) {
            for (int c = 0; c < q.record().count(); ++c) {
                if (c)
                    buffer += '|';
                appendField(buffer, q.value(c).toString().toUtf8());
            }
            buffer += '\n';
            ++*rows;
            if (buffer.size() > (1 << 20)) {
                out.write(buffer);
                buffer.clear();
            }
        }
        out.write(buffer);
    }
    QSqlDatabase::removeDatabase("bench-export");
    create.remove(QRegularExpression("\\s+COLLATE\\s+\"?\\w+\"?", QRegularExpression::CaseInsensitiveOption));
    return create;
}

// A program run to its end with stdout and stderr in files: its exit status
// (-1 when it did not start or end normally), its seconds and its own peak
// resident memory (KiB).
struct ChildRun
{
    int exit = -1;
    double seconds = 0;
    qint64 peakKiB = -1;
};

inline ChildRun runChild(const QString &program, const QStringList &arguments, const QStringList &extraEnv,
                         const QString &outFile, const QString &errFile)
{
    ChildRun result;
    QList<QByteArray> args{ program.toLocal8Bit() };
    for (const QString &a : arguments)
        args << a.toLocal8Bit();
    QList<char *> argv;
    for (QByteArray &a : args)
        argv << a.data();
    argv << nullptr;
    QList<QByteArray> envs;
    for (char **e = environ; *e; ++e)
        envs << QByteArray(*e);
    for (const QString &e : extraEnv)
        envs << e.toLocal8Bit();
    QList<char *> envp;
    for (QByteArray &e : envs)
        envp << e.data();
    envp << nullptr;

    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 1, outFile.toLocal8Bit().constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&files, 2, errFile.toLocal8Bit().constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    QElapsedTimer t;
    t.start();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, args.first().constData(), &files, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&files);
    if (spawned != 0)
        return result;
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid)
        return result;
    result.seconds = t.nsecsElapsed() / 1e9;
    result.peakKiB = usage.ru_maxrss;
    result.exit = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

// A file's bytes; empty when it cannot be read.
inline QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The program makes a demo workstation in folder/demo; that folder, or empty
// (the reason on stderr).
inline QString makeDemo(const QString &program, const QString &folder)
{
    const QString demo = folder + "/demo";
    const ChildRun made = runChild(program, { "demo", demo, "--force" }, {}, folder + "/demo.out", folder + "/demo.err");
    if (made.exit != 0) {
        std::fprintf(stderr, "iqconvert demo failed:\n%s\n", readFile(folder + "/demo.err").constData());
        return QString();
    }
    return demo;
}

}
