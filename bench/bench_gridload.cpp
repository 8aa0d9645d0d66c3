// Loading an IQ export file into the conversion windows' grid model, next to
// the sqlite3 shell's .import of the same file into an in-memory table, in
// the same run. Prints seconds, and the peak memory of this process (VmHWM)
// against the file's size.
//
//   bench_gridload [lines=1000000] [fields=30] [folder]
#include "conversion/exportgridmodel.h"
#include "benchsupport.h"
#include "iqfilegen.h"
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const qint64 lines = argc > 1 ? QString(argv[1]).toLongLong() : 1000000;
    const int fields = argc > 2 ? QString(argv[2]).toInt() : 30;
    QTemporaryDir tmp;
    const QString folder = argc > 3 ? QString(argv[3]) : tmp.path();
    const QString path = folder + QString("/iq-%1x%2.txt").arg(lines).arg(fields);

    const qint64 size = IqFileGen::writeStockLike(path, lines, fields);
    if (size < 0)
        return 1;
    const qint64 before = Bench::peakKiB();

    ExportGridModel model;
    QElapsedTimer t;
    t.start();
    const ExportReadResult result = model.loadFile(path);
    const double loadSeconds = t.nsecsElapsed() / 1e9;
    const qint64 peak = Bench::peakKiB();
    if (!result.ok()) {
        std::fprintf(stderr, "%s\n", qPrintable(result.message));
        return 1;
    }

    // The yardstick: the same file into a table of as many text columns in
    // an in-memory database.
    QStringList columns;
    for (int c = 1; c <= fields; ++c)
        columns << QString("c%1 TEXT").arg(c);
    qint64 shellRows = 0;
    const double shellSeconds =
        Bench::shellImport(":memory:", "CREATE TABLE t(" + columns.join(", ") + ")", "t", path, &shellRows);

    const double mib = 1024.0 * 1024.0;
    std::printf("file              %lld lines x %d fields, %.1f MiB\n", lines, fields, size / mib);
    std::printf("grid model load   %.2f s, %d records, %d columns\n", loadSeconds, model.recordCount(),
                model.columnCount());
    std::printf("sqlite3 .import   %.2f s, %lld rows (in-memory table)\n", shellSeconds, shellRows);
    std::printf("load / .import    %.2f\n", shellSeconds > 0 ? loadSeconds / shellSeconds : 0.0);
    std::printf("cells held        %.1f MiB (%.2f x file)\n", model.table().memoryBytes() / mib,
                double(model.table().memoryBytes()) / size);
    std::printf("peak memory       %.1f MiB VmHWM (%.2f x file; %.1f MiB before loading)\n", peak / 1024.0,
                peak * 1024.0 / size, before / 1024.0);
    Bench::report("grid load", model.recordCount(), loadSeconds, shellSeconds, peak);
    return 0;
}
