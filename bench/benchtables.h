#pragma once
// The yardstick of the conversions that write several wide tables: every
// row a run wrote, read back through SQLite's own calls (a wide table through
// a query object would take minutes), written as the shell imports it, and
// imported by the sqlite3 shell into the same table of a fresh database.
#include "benchsupport.h"
#include <QFile>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <cstdio>
#include <sqlite3.h>

namespace Bench {

// Writes every row of a table as the shell imports them (every column, "|"
// between them) and returns the table's CREATE text for the shell (without
// the collation only the program's engine knows).
inline QString exportRows(const QString &database, const QString &table, const QString &rowsFile, qint64 *rows)
{
    QString create;
    *rows = 0;
    sqlite3 *db = nullptr;
    sqlite3_stmt *st = nullptr;
    QFile out(rowsFile);
    if (sqlite3_open_v2(database.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK
        && out.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        const QByteArray ask = "SELECT sql FROM sqlite_master WHERE type = 'table' AND name = '" + table.toUtf8() + "'";
        if (sqlite3_prepare_v2(db, ask.constData(), -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
            create = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 0)));
        sqlite3_finalize(st);
        const QByteArray all = "SELECT * FROM " + table.toUtf8() + " ORDER BY rowid";
        if (sqlite3_prepare_v2(db, all.constData(), -1, &st, nullptr) == SQLITE_OK) {
            const int columns = sqlite3_column_count(st);
            QByteArray buffer;
            while (sqlite3_step(st) == SQLITE_ROW) {
                for (int c = 0; c < columns; ++c) {
                    if (c)
                        buffer += '|';
                    appendField(buffer, QByteArray(reinterpret_cast<const char *>(sqlite3_column_text(st, c)),
                                                   sqlite3_column_bytes(st, c)));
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
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    create.remove(QRegularExpression("\\s+COLLATE\\s+\"?\\w+\"?", QRegularExpression::CaseInsensitiveOption));
    return create;
}

// The rows of the tables of `database`, imported by the shell table by
// table (each into a fresh database in `folder`); the time of each is printed.
struct Yardstick
{
    bool ok = true;
    qint64 produced = 0;   // rows the run wrote
    qint64 imported = 0;   // rows the shell imported
    double seconds = 0;
};

inline Yardstick importTables(const QString &folder, const QString &database, const QStringList &tables)
{
    Yardstick y;
    for (const QString &table : tables) {
        qint64 rows = 0, shellRows = 0;
        const QString rowsFile = folder + "/" + table + "-rows.txt";
        const QString create = exportRows(database, table, rowsFile, &rows);
        const double s = shellImport(folder + "/shell-" + table + ".db", create, table, rowsFile, &shellRows);
        if (s < 0) {
            y.ok = false;
            return y;
        }
        std::printf("sqlite3 .import   %-14s %9lld rows in %.2f s\n", qPrintable(table), shellRows, s);
        y.seconds += s;
        y.produced += rows;
        y.imported += shellRows;
    }
    return y;
}

}

#include "benchworkstation.h"
#include "run/runcontext.h"
#include <QElapsedTimer>
#include <functional>

namespace Bench {

// A conversion benchmark of a loaded file: the member's run (truncating
// first), then where the time goes (the statements built alone by `build`,
// which gives their characters; the server's date is read once a minute, so
// it costs the run nothing worth showing), then the
// yardstick over `tables`, the result line under `name`. The exit status:
// 0 when the run completed with every record written and the shell
// imported every row the run wrote.
inline int conversionBench(const QString &name, RunMember &member, const ExportTable &grid, const QString &folder,
                           const QStringList &tables, const std::function<qint64(const Row &, RunContext &)> &build)
{
    QElapsedTimer t;
    t.start();
    const RunSummary summary = convert(member, grid, ClearOption::Truncate);
    const double seconds = t.nsecsElapsed() / 1e9;
    if (!summary.completed()) {
        std::fprintf(stderr, "the run did not complete (%d)\n", int(summary.outcome));
        return 1;
    }
    const qint64 peak = peakKiB();

    t.restart();
    RunContext context = RunContext::fromSession();
    context.takeRunStamp();
    context.stampRow();
    qint64 chars = 0;
    forEachRecord(grid, [&](const Row &row) { chars += build(row, context); });
    const double buildSeconds = t.nsecsElapsed() / 1e9;
    TgData::instance().Salvern.close();
    TcData::instance().CloseDB_Common();

    const Yardstick shell = importTables(folder, folder + "/company.db", tables);
    if (!shell.ok)
        return 1;
    std::printf("records           %lld (%lld written), %lld rows, %.1f MB of SQL\n", qlonglong(grid.rowCount()),
                summary.rowsWritten, shell.produced, chars * 2 / 1e6);
    std::printf("conversion        %.2f s, %.0f rows/s\n", seconds, shell.produced / seconds);
    std::printf("  of which         %.2f s building statements, %.2f s the rest (executing through the\n"
                "                   execute routine)\n",
                buildSeconds, seconds - buildSeconds);
    std::printf("sqlite3 .import   %.2f s (%lld rows)\n", shell.seconds, shell.imported);
    std::printf("conversion / .import time  %.2f\n", shell.seconds > 0 ? seconds / shell.seconds : 0.0);
    report(name, shell.produced, seconds, shell.seconds, peak, tripsPerThousand(summary.roundTrips, summary.rowsWritten));
    installDialogSeam(nullptr);
    return shell.imported == shell.produced && summary.rowsWritten == grid.rowCount() ? 0 : 1;
}

}
