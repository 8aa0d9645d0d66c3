// A whole shop migrated by the program itself: `iqconvert demo` in a folder,
// a generated shop of N items (N/4 debtors, N/10 creditors, 5N debtor and
// creditor transactions, N staged documents, N till sales, N/100
// departments) and `iqconvert migrate` on it: the whole time, and the time
// of the check and the reconciliation as a share of it. Yardstick: the
// sqlite3 shell's .import of every file of the shop into tables of its own.
//
//   bench_shop N FOLDER
#include "benchsupport.h"
#include "generatedshop.h"
#include <QCoreApplication>
#include <QRegularExpression>
#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const qint64 n = argc > 1 ? QString(argv[1]).toLongLong() : 20000;
    const QString folder = argc > 2 ? QString(argv[2]) : QDir::tempPath() + "/bench_shop";
    QDir().mkpath(folder);
    const QString demo = Bench::makeDemo(IQC_PROGRAM, folder);
    if (demo.isEmpty())
        return 1;
    const QString home = folder + "/home", shopFolder = folder + "/shop";
    QDir(home).removeRecursively();

    GeneratedShop::Sizes sizes;
    sizes.items = int(n);
    sizes.departments = int(std::max<qint64>(14, n / 100));
    sizes.debtors = int(std::max<qint64>(8, n / 4));
    sizes.creditors = int(std::max<qint64>(5, n / 10));
    sizes.transactions = int(5 * n);
    sizes.documents = int(n);
    sizes.sales = int(n);
    GeneratedShop::Shop shop;
    if (!GeneratedShop::write(shopFolder, sizes, &shop)) {
        std::fprintf(stderr, "the shop could not be written in %s\n", qPrintable(shopFolder));
        return 1;
    }
    qint64 records = 0;
    QByteArray script = ".separator |\n";
    int t = 0;
    for (auto it = shop.records.cbegin(); it != shop.records.cend(); ++it) {
        std::printf("%-8s %10lld records  %s\n", qPrintable(it.key()), it.value(), qPrintable(shop.files[it.key()]));
        records += it.value();
        script += ".import '" + shop.files[it.key()].toUtf8() + "' t" + QByteArray::number(t++) + "\n";
    }

    const Bench::ChildRun run =
        Bench::runChild(IQC_PROGRAM,
                        { "migrate", shopFolder, "--settings", demo + "/workstation.cnf", "--home", home, "--user", "DEMO" },
                        { "IQCONVERT_PASSWORD=DEMO" }, folder + "/migrate.out", folder + "/migrate.err");
    const QString out = QString::fromUtf8(Bench::readFile(folder + "/migrate.out"));
    std::printf("%s", qPrintable(out));
    const QRegularExpressionMatch m =
        QRegularExpression("seconds ([\\d.]+), check and reconciliation ([\\d.]+) \\(([\\d.]+)%\\)").match(out);
    std::printf("migrate: exit %d, %.2f s in all (process), peak %lld KiB; check and reconciliation %s s, %s%% of "
                "the migration\n",
                run.exit, run.seconds, run.peakKiB, qPrintable(m.captured(2)), qPrintable(m.captured(3)));
    if (run.exit != 0)
        std::fprintf(stderr, "%s\n", Bench::readFile(folder + "/migrate.err").right(4000).constData());

    const double yardstick = Bench::shellRun(folder + "/yardstick.db", script);
    Bench::report("migrate shop (check+reconcile " + m.captured(3) + "%)", records, run.seconds, yardstick, run.peakKiB);
    return run.exit == 0 ? 0 : 1;
}
