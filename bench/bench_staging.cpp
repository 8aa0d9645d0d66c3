// The staging loaders. First IQC122: N generated IQStocTran lines of 64
// fields loaded into a SQLite staging database through the real run (the
// table checked, truncated, one INSERT per line through the staging target),
// in the default commit groups and then one transaction per line
// (CommitRows=0); next to them, in the same run, the sqlite3 shell's .import
// of the same file into a table of the same 64 columns.
// Then IQC110, which reads its whole file before it loads it: the program
// in its own process on a demo workstation loads N / 10 generated
// IQInvoices lines of 117 fields, and once a file of one line; the growth of
// its peak memory between the two, as a ratio of the file's size.
//
//   bench_staging [lines=200000] [folder]
#include "benchsupport.h"
#include "benchworkstation.h"
#include "iqfilegen.h"
#include "staging/stagingforms.h"
#include "staging/stagingload.h"
#include <QCoreApplication>
#include <QTemporaryDir>
#include <cstdio>

namespace {
StagingForm formOf(const QString &code)
{
    for (const FormSpec &f : sstg_Forms())
        if (f.code == code) {
            const std::unique_ptr<RunMember> member = f.makeMember();
            return static_cast<StagingLoad &>(*member).form();
        }
    return {};
}

// IQC122 in this process, committed as `policy` says: seconds, or -1.
double loadStockTransactions(const QString &folder, const QString &file, qint64 lines, const CommitPolicy &policy,
                             RunSummary *summary)
{
    RecordingDialogs dialogs;
    dialogs.defaultAnswer = true;
    dialogs.echo = [](const RecordingDialogs::Entry &e) {
        if (e.kind == "error" || e.kind == "message")
            std::fprintf(stderr, "%s %s: %s\n", qPrintable(e.kind), qPrintable(e.errorNo), qPrintable(e.text));
    };
    installDialogSeam(&dialogs);
    sfg_SetProgramFolder(folder);
    sfg_InitGlobalVars();
    setEmbeddedDatabaseFolder(folder);
    if (!Bench::build(folder + "/staging.db", Schemas::staging())
        || !TnData::instance().ConnectDB_VPN("SQLITE", "", "", "", "staging.db"))
        return -1;
    StagingLoad member(formOf("IQC122"));
    QElapsedTimer t;
    t.start();
    const std::unique_ptr<FileLineRows> rows = member.fileRows(file);
    BatchTarget staging(BatchTarget::Database::Staging);
    RunDisplay nothingShown;
    RunCore run(member, *rows, staging, nothingShown, RunContext::fromSession());
    run.setCommitPolicy(policy);
    *summary = run.process(ClearOption::Truncate);
    const double seconds = t.nsecsElapsed() / 1e9;
    TnData::instance().SalvernVPN.close();
    installDialogSeam(nullptr);
    return summary->completed() && summary->rowsWritten == lines ? seconds : -1;
}
}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const qint64 lines = argc > 1 ? QString(argv[1]).toLongLong() : 200000;
    QTemporaryDir tmp;
    const QString folder = argc > 2 ? QString(argv[2]) : tmp.path();

    // IQC122 and its yardstick.
    const QString file = folder + "/IQSTOCTRAN.TXT";
    const qint64 size = IqFileGen::writeStockLike(file, lines, 64, 13, false);
    RunSummary summary;
    const double seconds = loadStockTransactions(folder, file, lines, CommitPolicy(), &summary);
    const double tripsPerK = Bench::tripsPerThousand(summary.roundTrips, summary.rowsWritten);
    const double perLineSeconds =
        seconds < 0 ? -1 : loadStockTransactions(folder, file, lines, CommitPolicy::perBatch(), &summary);
    if (seconds < 0 || perLineSeconds < 0) {
        std::fprintf(stderr, "the IQC122 load did not complete: %s\n", qPrintable(summary.line()));
        return 1;
    }
    const qint64 peak = Bench::peakKiB();
    const QStringList columns = formOf("IQC122").columns();
    const QString create = "CREATE TABLE IQStocTran ([" + columns.join("] TEXT, [") + "] TEXT)";
    qint64 imported = 0;
    const double shellSeconds = Bench::shellImport(folder + "/shell.db", create, "IQStocTran", file, &imported);
    std::printf("IQStocTran lines  %lld of 64 fields, %.1f MiB\n", lines, size / 1048576.0);
    std::printf("IQC122 load       %.2f s, %.0f lines/s (commit groups of 500 lines or 1 s)\n", seconds,
                lines / seconds);
    std::printf("one per line      %.2f s, %.0f lines/s (CommitRows=0: one transaction per line)\n", perLineSeconds,
                lines / perLineSeconds);
    std::printf("sqlite3 .import   %.2f s, %.0f lines/s (%lld rows, one transaction)\n", shellSeconds,
                shellSeconds > 0 ? imported / shellSeconds : 0.0, imported);
    std::printf("load / .import time  %.2f (one per line %.2f)\n", shellSeconds > 0 ? seconds / shellSeconds : 0.0,
                shellSeconds > 0 ? perLineSeconds / shellSeconds : 0.0);
    Bench::report("staging IQC122 IQStocTran", lines, seconds, shellSeconds, peak, tripsPerK);
    Bench::report("staging IQC122 IQStocTran CommitRows=0", lines, perLineSeconds, shellSeconds, peak,
                  Bench::tripsPerThousand(summary.roundTrips, summary.rowsWritten));

    // IQC110's peak memory, the program in its own process.
    const QString program = QStringLiteral(IQC_PROGRAM);
    const QString demo = Bench::makeDemo(program, folder);
    if (demo.isEmpty())
        return 1;
    const qint64 invoices = std::max<qint64>(1, lines / 10);
    const QString big = folder + "/IQINVOICES.TXT";
    const QString small = folder + "/ONEINVOICE.TXT";
    const qint64 bigSize = IqFileGen::writeStockLike(big, invoices, 117, 17, false);
    IqFileGen::writeStockLike(small, 1, 117, 17, false);
    const auto loadInvoices = [&](const QString &path, const QString &name) {
        return Bench::runChild(program,
                               { "load", "IQC110", path, "--clear", "truncate", "--settings", demo + "/workstation.cnf",
                                 "--home", folder + "/home", "--user", "DEMO" },
                               { "IQCONVERT_PASSWORD=DEMO" }, folder + "/" + name + ".out", folder + "/" + name + ".err");
    };
    const Bench::ChildRun one = loadInvoices(small, "one");
    const Bench::ChildRun all = loadInvoices(big, "all");
    if (one.exit != 0 || all.exit != 0) {
        std::fprintf(stderr, "iqconvert load IQC110 failed:\n%s\n", Bench::readFile(folder + "/all.err").constData());
        return 1;
    }
    const double ratio = double(all.peakKiB - one.peakKiB) * 1024 / bigSize;
    std::printf("IQInvoices lines  %lld of 117 fields, %.1f MiB\n", invoices, bigSize / 1048576.0);
    std::printf("IQC110 load       %.2f s in its process; peak %.1f MiB, %.1f MiB with one line\n", all.seconds,
                all.peakKiB / 1024.0, one.peakKiB / 1024.0);
    std::printf("IQC110 peak memory growth / file size  %.2f\n", ratio);
    std::printf("%s", Bench::readFile(folder + "/all.out").constData());
    Bench::report(QString("staging IQC110 whole file, peak %1 x file").arg(ratio, 0, 'f', 2), invoices, all.seconds, 0,
                  all.peakKiB);
    return 0;
}
