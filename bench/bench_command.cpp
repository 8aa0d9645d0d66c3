// The convert command end to end, as a support person scripts it: the
// program in its own process on a demo workstation, start-up and login, the
// file of N departments loaded and converted (IQC101, truncate first),
// progress on standard error and the summary on standard output; once
// plain and once writing the SQL log. Seconds are the process's, from start
// to exit; peak memory is the process's own. The yardstick: the sqlite3
// shell's .import of the rows the command wrote. The demo workstation is
// logged in to once before (upgrade-till), as a workstation that has run the
// program before is: its first login creates its till tables.
//
//   bench_command [departments=100000] [folder]
#include "benchsupport.h"
#include "iqfilegen.h"
#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const qint64 departments = argc > 1 ? QString(argv[1]).toLongLong() : 100000;
    QTemporaryDir tmp;
    const QString folder = argc > 2 ? QString(argv[2]) : tmp.path();
    const QString program = QStringLiteral(IQC_PROGRAM);
    const QString demo = Bench::makeDemo(program, folder);
    if (demo.isEmpty())
        return 1;
    // The workstation as every command but its first finds it: the first
    // login of a new workstation creates the tables of its till database
    // (once per workstation and program version), which is no cost of a
    // command. Shown, not counted.
    const Bench::ChildRun first =
        Bench::runChild(program,
                        { "upgrade-till", "--settings", demo + "/workstation.cnf", "--home", folder + "/home", "--user",
                          "DEMO" },
                        { "IQCONVERT_PASSWORD=DEMO" }, folder + "/till.out", folder + "/till.err");
    if (first.exit != 0) {
        std::fprintf(stderr, "iqconvert upgrade-till failed:\n%s\n", Bench::readFile(folder + "/till.err").constData());
        return 1;
    }
    std::printf("%-36s %.2f s (the first login: the till database's tables created)\n", "first login, upgrade-till",
                first.seconds);
    const QString file = folder + "/DEPTMNTS.TXT";
    if (IqFileGen::writeDepartments(file, departments) < 0)
        return 1;

    struct Variant
    {
        const char *name;
        QStringList options;
    };
    const Variant variants[] = {
        { "command convert IQC101", {} },
        { "command convert IQC101 --sql-log", { "--sql-log", folder + "/run.sql" } },
    };
    QList<Bench::ChildRun> runs;
    QList<double> trips;   // per 1,000 rows, from the summary line
    for (const Variant &v : variants) {
        QFile::remove(folder + "/run.sql");
        const QStringList arguments = QStringList{ "convert", "IQC101", file, "--clear", "truncate", "--settings",
                                                   demo + "/workstation.cnf", "--home", folder + "/home", "--user",
                                                   "DEMO" }
            + v.options;
        const Bench::ChildRun run = Bench::runChild(program, arguments, { "IQCONVERT_PASSWORD=DEMO" },
                                                    folder + "/convert.out", folder + "/convert.err");
        const QByteArray summary = Bench::readFile(folder + "/convert.out").trimmed().split('\n').last();
        std::printf("%-36s %.2f s, exit %d: %s\n", v.name, run.seconds, run.exit, summary.constData());
        if (run.exit != 0) {
            std::fprintf(stderr, "%s\n", Bench::readFile(folder + "/convert.err").constData());
            return 1;
        }
        if (!v.options.isEmpty())
            std::printf("%-36s %.1f MiB of SQL log\n", "", QFileInfo(folder + "/run.sql").size() / (1024.0 * 1024.0));
        runs << run;
        const QRegularExpressionMatch m =
            QRegularExpression("rows written (\\d+),.*round trips (\\d+)").match(QString::fromUtf8(summary));
        trips << (m.hasMatch() ? Bench::tripsPerThousand(m.captured(2).toLongLong(), m.captured(1).toLongLong()) : -1.0);
    }

    qint64 written = 0, imported = 0;
    const QString rowsFile = folder + "/stkdept-rows.txt";
    const QString create = Bench::exportTable(demo + "/company.db", "STKDept", rowsFile, &written);
    const double shellSeconds = Bench::shellImport(folder + "/shell.db", create, "STKDept", rowsFile, &imported);
    std::printf("sqlite3 .import   %.2f s, %lld rows\n", shellSeconds, imported);
    for (qsizetype i = 0; i < runs.size(); ++i)
        Bench::report(variants[i].name, written, runs[i].seconds, shellSeconds, runs[i].peakKiB, trips[i]);
    return written == departments && imported == written ? 0 : 1;
}
