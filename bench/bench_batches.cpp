// Batch execution speed on the embedded engine: N batches of three INSERTs
// (20 text columns each) sent through the company execute routine, one
// transaction per batch, next to the same rows sent as one transaction, and
// to the sqlite3 shell's .import of the rows written (the yardstick).
//
//   bench_batches [batches=20000] [folder]
#include "benchsupport.h"
#include "session/recordingdialogs.h"
#include "platform/sqlite/sqlitedialect.h"
#include "session/commonfunctions.h"
#include "session/datamodules.h"
#include "session/sessionstate.h"
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlDatabase>
#include <QTemporaryDir>
#include <cstdio>

namespace {
// The text is in SQL Server's form (dbo schema, bracketed names, IDENTITY), so makeDatabase runs
// it through SqliteDialect::exec, not a plain query. The database numbers RecID itself, which is
// why insertRow leaves it out.
QString createTable(const QString &table)
{
    QStringList cols{ "[RecID] int IDENTITY(1, 1) NOT NULL" };
    for (int c = 1; c <= 20; ++c)
        cols << QString("[Col%1] nvarchar(50) NULL").arg(c);
    return "CREATE TABLE [dbo].[" + table + "] (" + cols.join(", ") + ")";
}

// Names and values grow in the same loop, so the two lists stay in step. Row 7, part 2 yields "Row
// 7 part 2 column 1" up to "column 20", so no two rows of a table carry the same text.
QString insertRow(const QString &table, int row, int part)
{
    QStringList names, values;
    for (int c = 1; c <= 20; ++c) {
        names << QString("[Col%1]").arg(c);
        values << sfg_Quoted(QString("Row %1 part %2 column %3").arg(row).arg(part).arg(c));
    }
    return "INSERT INTO " + table + " (" + names.join(", ") + ") VALUES (" + values.join(", ") + ")";
}

bool makeDatabase(const QString &path)
{
    // A file left by an earlier run in the same folder would add its rows to the count that main
    // checks at the end.
    QFile::remove(path);
    {
        // The handle lives in this inner block because Qt wants no QSqlDatabase copy left when
        // removeDatabase drops the connection.
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "bench-setup");
        db.setDatabaseName(path);
        QString error;
        if (!db.open() || !SqliteDialect::prepare(db, &error))
            return false;
        for (const char *t : { "PerBatch", "OneTxn" })
            if (!SqliteDialect::exec(db, createTable(t), &error)) {
                std::fprintf(stderr, "%s\n", qPrintable(error));
                return false;
            }
        db.close();
    }
    QSqlDatabase::removeDatabase("bench-setup");
    return true;
}
}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int batches = argc > 1 ? QString(argv[1]).toInt() : 20000;
    QTemporaryDir tmp;
    // Without a folder argument the databases go into tmp and are deleted with it when main ends;
    // name a folder to keep them.
    const QString folder = argc > 2 ? QString(argv[2]) : tmp.path();

    RecordingDialogs quiet;
    installDialogSeam(&quiet);
    sfg_SetProgramFolder(folder);
    sfg_InitGlobalVars();
    const QString path = folder + "/bench-batches.db";
    if (!makeDatabase(path))
        return 1;
    TgData &g = TgData::instance();
    if (!g.ConnectDB_SLV("SQLITE", "", "", "", path))
        return 1;

    // The statements are built before either timing starts: this measures
    // the execute routine, not the text building.
    QList<QStringList> perBatch;
    QStringList all;
    perBatch.reserve(batches);
    all.reserve(batches * 3);
    for (int b = 0; b < batches; ++b) {
        QStringList three;
        for (int p = 1; p <= 3; ++p) {
            three << insertRow("PerBatch", b, p) + " ;";
            all << insertRow("OneTxn", b, p) + " ;";
        }
        perBatch << three;
    }

    QElapsedTimer t;
    t.start();
    for (int b = 0; b < batches; ++b) {
        // slv_ExecSQL takes no statement list as an argument: the batch is handed over in the
        // global gSQL, so it has to be set before each call.
        gSQL = perBatch[b];
        if (!g.slv_ExecSQL(1)) {
            std::fprintf(stderr, "batch %d failed\n", b);
            return 1;
        }
    }
    const double perBatchSeconds = t.nsecsElapsed() / 1e9;

    t.restart();
    QString error;
    // Bypasses gSQL and passes the whole list at once, 60,000 statements at the default size.
    if (!g.Salvern.executeBatch(all, &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    const double single = t.nsecsElapsed() / 1e9;

    // Both rates count batches of three rows: 20,000 batches in 4 s are 5,000 batches/s and 15,000
    // rows/s.
    const double rateBatch = batches / perBatchSeconds, rateSingle = batches / single;
    std::printf("%-34s %10s %10s %12s %12s\n", "way", "batches", "seconds", "batches/s", "rows/s");
    std::printf("%-34s %10d %10.2f %12.0f %12.0f\n", "one transaction per batch", batches, perBatchSeconds, rateBatch,
                rateBatch * 3);
    std::printf("%-34s %10d %10.2f %12.0f %12.0f\n", "all rows in one transaction", batches, single, rateSingle,
                rateSingle * 3);
    std::printf("per-batch / single-transaction rate: %.2f (target at least 0.50)\n", rateBatch / rateSingle);
    // Closed before the export opens the same file.
    g.Salvern.close();

    // Read before the export, so the peak covers the statement texts and both timed runs but not
    // the yardstick's work.
    const qint64 peak = Bench::peakKiB();
    qint64 written = 0, imported = 0;
    const QString rowsFile = folder + "/perbatch-rows.txt";
    const QString create = Bench::exportTable(path, "PerBatch", rowsFile, &written);
    const double shellSeconds = Bench::shellImport(folder + "/shell.db", create, "PerBatch", rowsFile, &imported);
    std::printf("sqlite3 .import of the %lld rows: %.2f s\n", imported, shellSeconds);
    Bench::report("batches (3 inserts a batch)", written, perBatchSeconds, shellSeconds, peak);
    installDialogSeam(nullptr);
    // The status depends on row counts alone; missing the 0.50 target does not change it. The cast
    // widens before multiplying, so a large batch count cannot overflow int.
    return written == qint64(batches) * 3 && imported == written ? 0 : 1;
}
