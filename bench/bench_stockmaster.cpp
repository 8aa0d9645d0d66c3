// The stock master conversion (IQC100) of N generated stock items, each with
// all ten price levels, into a SQLite company database through the real run:
// one transaction per write (the master, each price level, the balance), the
// server date per item, the statements through the company execute routine.
// Next to it, in the same run, the sqlite3 shell's .import of the rows it
// produced into the same three tables of fresh databases (the yardstick).
//
// Where the time goes: the server date alone, building the statements alone,
// and the rows written by SQLite alone (prepared inserts, bound values), one
// transaction per row and all in one: what is left is the engine's SQL
// Server layer (reading the statement text, the conversion and length rules).
//
//   bench_stockmaster [items=100000] [folder]
#include "benchsupport.h"
#include "benchtables.h"
#include "conversion/exportreader.h"
#include "conversion/frmiqc100.h"
#include "run/runcontext.h"
#include "benchworkstation.h"
#include "iqfilegen.h"
#include "login/systemcontext.h"
#include "login/vatrates.h"
#include "session/recordingdialogs.h"
#include "platform/schemas.h"
#include "platform/sqlite/sqlitedialect.h"
#include "platform/sqlite/sqliteraw.h"
#include "session/commonfunctions.h"
#include "session/datamodules.h"
#include "session/sessionstate.h"
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QTemporaryDir>
#include <cstdio>
#include <sqlite3.h>

namespace {
// An IQ stock file of `items` records of 146 fields: every item with ten
// selling prices above 0, now and then a zero-rated item, a quoted
// description with "|" and doubled quotes, or a quote in the description.
qint64 writeStock(const QString &path, qint64 items, quint64 seed = 13)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return -1;
    IqFileGen::Random rnd(seed);
    QByteArray buffer;
    buffer.reserve(1 << 20);
    QList<QByteArray> fields(146);
    for (qint64 item = 0; item < items; ++item) {
        for (QByteArray &field : fields)
            field = "0";
        for (int empty : { 2, 5, 10, 11, 12, 13, 14, 17, 18, 19, 20, 21, 22 })
            fields[empty].clear();
        fields[0] = "ST" + QByteArray::number(item + 1).rightJustified(7, '0');
        fields[1] = "600" + QByteArray::number(1000000000 + item);
        fields[3] = QByteArray(IqFileGen::word(rnd.next())) + ' ' + IqFileGen::word(rnd.next()) + ' '
            + QByteArray::number(rnd.below(1000)) + 'G';
        if (item % 50 == 0)
            fields[3] = "\"A|B \"\"X\"\" " + fields[3] + '"';
        else if (item % 37 == 0)
            fields[3] += " KID'S";
        fields[4] = IqFileGen::word(rnd.next());
        fields[6] = "S-" + fields[0];
        fields[7] = QByteArray::number(rnd.below(14) + 1).rightJustified(3, '0');
        fields[8] = QByteArray::number(rnd.below(5) + 1).rightJustified(2, '0');
        fields[9] = IqFileGen::word(rnd.next());
        fields[15] = "EACH";
        fields[16] = "A" + QByteArray::number(rnd.below(40)).rightJustified(2, '0') + "-01";
        const quint32 cost = 100 + rnd.below(50000);   // cents
        const bool zeroRated = item % 5 == 0;
        for (int level = 0; level < 10; ++level) {
            const quint32 excl = cost + cost * (40 - 2 * level) / 100 + rnd.below(100);
            const quint32 incl = zeroRated ? excl : excl * 115 / 100;
            fields[23 + level].clear();
            IqFileGen::appendNumber(fields[23 + level], excl / 100, excl % 100);
            fields[33 + level].clear();
            IqFileGen::appendNumber(fields[33 + level], incl / 100, incl % 100);
            fields[54 + level] = QByteArray::number((excl - cost) * 100.0 / cost, 'f', 2);
            fields[64 + level] = QByteArray::number((excl - cost) * 100.0 / excl, 'f', 2);
        }
        fields[43] = QByteArray::number(int(rnd.below(500)) - 20);
        for (int c : { 46, 47, 48, 49 }) {
            fields[c].clear();
            IqFileGen::appendNumber(fields[c], cost / 100, cost % 100);
        }
        fields[94] = "5";
        fields[95] = "100";
        fields[132] = zeroRated ? "0" : "1";
        fields[145] = "SUPP" + QByteArray::number(rnd.below(300));
        buffer += fields.join('|');
        buffer += "\r\n";
        if (buffer.size() > (1 << 20) - 8192) {
            f.write(buffer);
            buffer.clear();
        }
    }
    f.write(buffer);
    f.close();
    return f.size();
}

// The rows the run wrote, written again by SQLite itself into a fresh
// database of the same tables: each insert prepared once and its values
// bound, one transaction per row or all in one; the reading is not timed.
// What SQLite's writes and commits cost without the engine's SQL Server
// layer. Seconds, or -1.
double sqliteAlone(const QString &written, const QString &path, bool perRow)
{
    if (!Bench::build(path, Schemas::company()))
        return -1;
    double seconds = -1;
    sqlite3 *src = nullptr;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "bench-alone");
        db.setDatabaseName(path);
        QString error;
        if (db.open() && SqliteDialect::prepare(db, &error)
            && sqlite3_open_v2(written.toUtf8().constData(), &src, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
            sqlite3 *dst = SqliteRaw::handle(db);
            QElapsedTimer t;
            qint64 nsecs = 0;
            bool ok = true;
            const auto timed = [&](auto &&step) {
                t.start();
                ok = ok && step();
                nsecs += t.nsecsElapsed();
            };
            const auto run = [&](const char *sql) { return sqlite3_exec(dst, sql, nullptr, nullptr, nullptr) == SQLITE_OK; };
            if (!perRow)
                timed([&] { return run("BEGIN"); });
            for (const char *table : { "STKMaster", "STKPrice", "STKBalance" }) {
                sqlite3_stmt *read = nullptr;
                sqlite3_stmt *write = nullptr;
                ok = ok && sqlite3_prepare_v2(src, (QByteArray("SELECT * FROM ") + table + " ORDER BY rowid").constData(),
                                              -1, &read, nullptr) == SQLITE_OK;
                const int columns = ok ? sqlite3_column_count(read) : 0;
                QByteArrayList names, marks;
                for (int c = 1; c < columns; ++c) {   // all but RecID
                    names << QByteArray("[") + sqlite3_column_name(read, c) + "]";
                    marks << "?";
                }
                const QByteArray insert = QByteArray("INSERT INTO ") + table + " (" + names.join(", ") + ") VALUES ("
                    + marks.join(", ") + ")";
                ok = ok && sqlite3_prepare_v2(dst, insert.constData(), -1, &write, nullptr) == SQLITE_OK;
                while (ok && sqlite3_step(read) == SQLITE_ROW) {
                    timed([&] {
                        if (perRow && !run("BEGIN"))
                            return false;
                        for (int c = 1; c < columns; ++c)
                            sqlite3_bind_value(write, c, sqlite3_column_value(read, c));
                        const bool done = sqlite3_step(write) == SQLITE_DONE;
                        sqlite3_reset(write);
                        return done && (!perRow || run("COMMIT"));
                    });
                }
                sqlite3_finalize(read);
                sqlite3_finalize(write);
            }
            if (!perRow)
                timed([&] { return run("COMMIT"); });
            if (ok)
                seconds = nsecs / 1e9;
            else
                std::fprintf(stderr, "sqlite alone: %s\n", sqlite3_errmsg(dst));
        }
        sqlite3_close(src);
        db.close();
    }
    QSqlDatabase::removeDatabase("bench-alone");
    return seconds;
}
}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const qint64 items = argc > 1 ? QString(argv[1]).toLongLong() : 100000;
    QTemporaryDir tmp;
    const QString folder = argc > 2 ? QString(argv[2]) : tmp.path();

    RecordingDialogs dialogs;
    if (!Bench::openCompany(folder, dialogs))
        return 1;
    gStkBranch = "001";
    gVersion = "14.08.41";
    grdVATRate = { { "S", "Standard Rate", 15, "", "" }, { "Z", "Zero Rated", 0, "", "" } };

    const QString file = folder + "/STOCK.TXT";
    const qint64 bytes = writeStock(file, items);
    ExportTable grid;
    const ExportReadResult read = ExportReader().read(file, grid);
    if (!read.ok())
        return 1;

    // One run: seconds, or a negative number when it did not complete.
    double tripsPerK = -1, perBatchTripsPerK = -1;
    const auto timedRun = [&grid](const CommitPolicy &policy, qint64 *written, double *trips) {
        STKMasterImport member;
        member.windowShown();
        QElapsedTimer t;
        t.start();
        const RunSummary summary = Bench::convert(member, grid, ClearOption::Truncate, policy);
        *written = summary.rowsWritten;
        *trips = Bench::tripsPerThousand(summary.roundTrips, summary.rowsWritten);
        if (!summary.completed()) {
            std::fprintf(stderr, "the run did not complete (%d)\n", int(summary.outcome));
            return -1.0;
        }
        return t.nsecsElapsed() / 1e9;
    };
    qint64 perBatchWritten = 0, written = 0;
    const double perBatchSeconds = timedRun(CommitPolicy::perBatch(), &perBatchWritten, &perBatchTripsPerK);
    const double seconds = timedRun(CommitPolicy(), &written, &tripsPerK);
    if (seconds < 0 || perBatchSeconds < 0)
        return 1;
    const qint64 peak = Bench::peakKiB();

    // Where the time goes: the statements alone.
    STKMasterImport member;
    member.windowShown();
    QElapsedTimer t;
    t.start();
    qint64 chars = 0, writes = 0;
    RunContext context = RunContext::fixed("2024/03/05", "10:11:12");
    context.stampRow();
    Bench::forEachRecord(grid, [&](const Row &row) {
        chars += STKMasterImport::masterInsert(row, context).textSize();
        for (const SqlStatement &price : member.priceInserts(row, context)) {
            chars += price.textSize();
            ++writes;
        }
        chars += STKMasterImport::balanceInsert(row, context).textSize();
        writes += 2;
    });
    const double buildSeconds = t.nsecsElapsed() / 1e9;
    TgData::instance().Salvern.close();
    TcData::instance().CloseDB_Common();

    // The same rows written by SQLite alone.
    const double alonePerRow = sqliteAlone(folder + "/company.db", folder + "/alone.db", true);
    const double aloneOne = sqliteAlone(folder + "/company.db", folder + "/alone1.db", false);

    // The yardstick: the rows produced, imported by the shell into the same
    // three tables.
    const Bench::Yardstick shell =
        Bench::importTables(folder, folder + "/company.db", { "STKMaster", "STKPrice", "STKBalance" });
    if (!shell.ok)
        return 1;
    const qint64 produced = shell.produced, imported = shell.imported;
    const double shellSeconds = shell.seconds;

    std::printf("stock items       %lld (%lld written), file %.1f MB, %lld writes (transactions), %.1f MB of SQL\n",
                items, written, bytes / 1e6, writes, chars * 2 / 1e6);
    std::printf("conversion        %.2f s, %.0f rows/s, %.0f items/s (commit groups of 500 items or 1 s)\n", seconds,
                produced / seconds, written / seconds);
    std::printf("  of which         %.2f s building statements, %.2f s executing through the company target\n",
                buildSeconds, seconds - buildSeconds);
    std::printf("one per batch     %.2f s, %.0f rows/s (CommitRows=0: one transaction per write)\n", perBatchSeconds,
                produced / perBatchSeconds);
    std::printf("  the same rows by SQLite alone (prepared once, values bound): %.2f s one transaction per row,\n"
                "                   %.2f s all in one transaction\n",
                alonePerRow, aloneOne);
    std::printf("sqlite3 .import   %.2f s, %.0f rows/s (%lld rows, three tables)\n", shellSeconds,
                shellSeconds > 0 ? imported / shellSeconds : 0.0, imported);
    std::printf("conversion / .import time  %.2f (one per batch %.2f)\n", shellSeconds > 0 ? seconds / shellSeconds : 0.0,
                shellSeconds > 0 ? perBatchSeconds / shellSeconds : 0.0);
    Bench::report("stock master IQC100", produced, seconds, shellSeconds, peak, tripsPerK);
    Bench::report("stock master IQC100 CommitRows=0", produced, perBatchSeconds, shellSeconds, peak, perBatchTripsPerK);
    installDialogSeam(nullptr);
    return imported == produced && produced == written * 12LL && perBatchWritten == written ? 0 : 1;
}
