// The department conversion (IQC101) of N departments into a SQLite company
// database through the real run: one transaction per department, the server
// date per row, the statements through the company execute routine. Next to
// it, in the same run, the sqlite3 shell's .import of the rows it produced
// into the same table of a fresh database.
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
    const ExportReadResult read = ExportReader().read(file, grid);
    if (!read.ok())
        return 1;

    STKDeptImport member;
    QElapsedTimer t;
    t.start();
    const RunSummary summary = Bench::convert(member, grid, ClearOption::Truncate);
    const double seconds = t.nsecsElapsed() / 1e9;
    if (!summary.completed()) {
        std::fprintf(stderr, "the run did not complete (%d)\n", int(summary.outcome));
        return 1;
    }
    const qint64 written = summary.rowsWritten;
    // Where the time goes: the server date alone, and the statements alone.
    t.restart();
    for (qint64 r = 0; r < written; ++r)
        sfg_Date(0);
    const double dateSeconds = t.nsecsElapsed() / 1e9;
    t.restart();
    qint64 chars = 0;
    RunContext context = RunContext::fixed("2024/03/05", "10:11:12");
    context.stampRow();
    Bench::forEachRecord(grid, [&](const Row &row) { chars += STKDeptImport::insertStatement(row, context).size(); });
    const double buildSeconds = t.nsecsElapsed() / 1e9;
    TgData::instance().Salvern.close();
    TcData::instance().CloseDB_Common();

    qint64 produced = 0, imported = 0;
    const QString rowsFile = folder + "/stkdept-rows.txt";
    const qint64 peak = Bench::peakKiB();
    const QString create = Bench::exportTable(folder + "/company.db", "STKDept", rowsFile, &produced);
    const double shellSeconds = Bench::shellImport(folder + "/shell.db", create, "STKDept", rowsFile, &imported);

    std::printf("departments       %lld (%lld written)\n", departments, written);
    std::printf("conversion        %.2f s, %.0f rows/s (one transaction per row)\n", seconds,
                written / seconds);
    std::printf("  of which         %.2f s server date (sfg_Date per row), %.2f s building statements,\n"
                "                   %.2f s executing (one transaction per row through the execute routine)\n",
                dateSeconds, buildSeconds, seconds - dateSeconds - buildSeconds);
    std::printf("sqlite3 .import   %.2f s, %.0f rows/s (%lld rows, one file database)\n", shellSeconds,
                shellSeconds > 0 ? imported / shellSeconds : 0.0, imported);
    std::printf("conversion / .import time  %.2f\n", shellSeconds > 0 ? seconds / shellSeconds : 0.0);
    Bench::report("departments IQC101", written, seconds, shellSeconds, peak);
    installDialogSeam(nullptr);
    return produced == written && imported == produced ? 0 : 1;
}
