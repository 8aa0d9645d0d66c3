// The department conversion (IQC101) of N departments into a SQLite company
// database through the real run: the statements through the company target,
// first in the default commit groups, then one transaction per department
// (CommitRows=0). Next to them, in the same run, the sqlite3 shell's .import
// of the rows produced into the same table of a fresh database.
//
//   bench_departments [departments=100000] [folder]
#include "conversion/exportreader.h"
#include "conversion/frmiqc101.h"
#include "run/runcontext.h"
#include "benchsupport.h"
#include "benchworkstation.h"
#include "iqfilegen.h"
#include "session/recordingdialogs.h"
#include "platform/schemas.h"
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
}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const qint64 departments = argc > 1 ? QString(argv[1]).toLongLong() : 100000;
    QTemporaryDir tmp;
    const QString folder = argc > 2 ? QString(argv[2]) : tmp.path();

    RecordingDialogs dialogs;
    if (!Bench::openCompany(folder, dialogs))
        return 1;

    const QString file = folder + "/DEPTMNTS.TXT";
    IqFileGen::writeDepartments(file, departments);
    ExportTable grid;
    // The file is parsed once, outside the timings; both runs and the statement pass below work
    // from this grid.
    const ExportReadResult read = ExportReader().read(file, grid);
    if (!read.ok())
        return 1;

    // One run: seconds, or a negative number when it did not complete.
    double tripsPerK = -1, perBatchTripsPerK = -1;
    // Each run gets a new member and truncates first, so nothing carries over from the run before.
    // The counts are stored even when the run fails; the caller recognises failure by the negative
    // seconds.
    const auto timedRun = [&grid](const CommitPolicy &policy, qint64 *written, double *trips) {
        STKDeptImport member;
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
    // The order matters: each run replaces the table's rows, so the export further down finds
    // those of the second run, the one with default commit groups.
    const double perBatchSeconds = timedRun(CommitPolicy::perBatch(), &perBatchWritten, &perBatchTripsPerK);
    const double seconds = timedRun(CommitPolicy(), &written, &tripsPerK);
    if (seconds < 0 || perBatchSeconds < 0)
        return 1;
    // One peak for the process so far, covering both runs; the two report lines at the end share
    // it.
    const qint64 peak = Bench::peakKiB();

    // Where the time goes: the statements alone.
    QElapsedTimer t;
    t.start();
    qint64 chars = 0;
    // With a fixed date and time the pass needs no server clock, so it measures only walking the
    // grid and building the text.
    RunContext context = RunContext::fixed("2024/03/05", "10:11:12");
    context.stampRow();
    Bench::forEachRecord(grid, [&](const Row &row) { chars += STKDeptImport::insertStatement(row, context).textSize(); });
    const double buildSeconds = t.nsecsElapsed() / 1e9;
    // Both connections are closed before exportTable opens the company file.
    TgData::instance().Salvern.close();
    TcData::instance().CloseDB_Common();

    qint64 produced = 0, imported = 0;
    const QString rowsFile = folder + "/stkdept-rows.txt";
    const QString create = Bench::exportTable(folder + "/company.db", "STKDept", rowsFile, &produced);
    const double shellSeconds = Bench::shellImport(folder + "/shell.db", create, "STKDept", rowsFile, &imported);

    std::printf("departments       %lld (%lld written)\n", departments, written);
    std::printf("conversion        %.2f s, %.0f rows/s (commit groups of 500 rows or 1 s)\n", seconds,
                written / seconds);
    // Executing is what remains after subtraction: a 10 s run with 2 s of building shows 8 s,
    // truncating and committing included. The size counts two bytes a character, as in UTF-16, so
    // 10 million characters print as 20.0 MB.
    std::printf("  of which         %.2f s building statements (%.1f MB of SQL), %.2f s executing\n", buildSeconds,
                chars * 2 / 1e6, seconds - buildSeconds);
    std::printf("one per batch     %.2f s, %.0f rows/s (CommitRows=0: one transaction per department)\n",
                perBatchSeconds, perBatchWritten / perBatchSeconds);
    std::printf("sqlite3 .import   %.2f s, %.0f rows/s (%lld rows, one file database)\n", shellSeconds,
                shellSeconds > 0 ? imported / shellSeconds : 0.0, imported);
    // Above 1 the conversion is slower than the shell: 6 s against 2 s prints 3.00. A shell time
    // that is not positive prints 0.00 instead of being divided by.
    std::printf("conversion / .import time  %.2f (one per batch %.2f)\n", shellSeconds > 0 ? seconds / shellSeconds : 0.0,
                shellSeconds > 0 ? perBatchSeconds / shellSeconds : 0.0);
    Bench::report("departments IQC101", written, seconds, shellSeconds, peak, tripsPerK);
    // Both runs are held against the same shell import, which is fair only while they write
    // equally many rows; the exit status checks that.
    Bench::report("departments IQC101 CommitRows=0", perBatchWritten, perBatchSeconds, shellSeconds, peak, perBatchTripsPerK);
    installDialogSeam(nullptr);
    // Success means that four counts agree: rows written by each run, rows exported and rows
    // imported. Speed plays no part.
    return produced == written && imported == produced && perBatchWritten == written ? 0 : 1;
}
