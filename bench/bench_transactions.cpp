// The debtor transactions conversion (IQC201) of N generated lines into a
// SQLite company database through the window's run: one transaction per
// line, the period of each date, the description of each type and the VAT
// rate looked up (kept for the run), the run's date taken once. Next to it,
// in the same run, the sqlite3 shell's .import of the rows it produced.
//
// Where the time goes: the look-ups asked on every line (as each look-up
// routine does by itself) against the look-ups kept for the run, on the
// first lines; building the statements alone; the rest is executing.
//
//   bench_transactions [lines=200000] [folder]
#include "benchtables.h"
#include "conversion/exportreader.h"
#include "conversion/frmiqc201.h"
#include "iqfilegen.h"
#include "login/systemcontext.h"
#include "login/lookups.h"
#include "login/vatrates.h"
#include "run/runcontext.h"
#include "platform/schemas.h"
#include <QCoreApplication>
#include <QDate>
#include <QTemporaryDir>

namespace {
const char *const kCodes[] = { "IN", "IN", "IN", "CN", "PM", "PM", "JC", "JD", "OB" };

// An IQ debtor transaction file of `lines` records of 60 fields, dated over
// the two years before 2024/03/05.
void writeTransactions(const QString &path, qint64 lines)
{
    const QDate last(2024, 3, 5);
    IqFileGen::writeRecords(path, lines, 60, 37, [&](qint64 l, QList<QByteArray> &fields, IqFileGen::Random &rnd) {
        fields[0] = QByteArray::number(l + 1);
        fields[1] = "D" + QByteArray::number(rnd.below(50000) + 1).rightJustified(8, '0');
        fields[2] = last.addDays(-qint64(rnd.below(730))).toString("yyyy/MM/dd").toLatin1();
        fields[3] = "DOC" + QByteArray::number(l + 1);
        IqFileGen::appendNumber(fields[7], rnd.below(5000), rnd.below(100));
        IqFileGen::appendNumber(fields[15], rnd.below(500), rnd.below(100));
        fields[20] = rnd.below(2) ? "D" : "C";
        fields[28] = kCodes[rnd.below(9)];
        fields[34] = fields[2];
    });
}

// Monthly periods of company 01 over three years up to 2024, and the
// transaction types.
bool addLookups(const QString &folder)
{
    QStringList periods;
    int ap = 1;
    for (QDate d(2021, 4, 1); d <= QDate(2024, 12, 1); d = d.addMonths(1), ++ap)
        periods << "INSERT INTO SYSAP (CO, AP, FromDate, ToDate) VALUES ('01', " + QString::number(ap) + ", '"
                + d.toString("yyyy/MM/dd") + "', '" + d.addMonths(1).addDays(-1).toString("yyyy/MM/dd") + "')";
    QStringList types;
    for (const char *t : { "POSASL", "POSART", "DEBPMT", "DEBJCR", "DEBJDR" })
        types << QString("INSERT INTO vcSysTxTp (Suite, TxTp, TxTpDesc) VALUES ('SALVERN', '%1', 'Type %1')").arg(t);
    return Bench::build(folder + "/company.db", periods, false) && Bench::build(folder + "/common.db", types, false);
}
}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const qint64 lines = argc > 1 ? QString(argv[1]).toLongLong() : 200000;
    QTemporaryDir tmp;
    const QString folder = argc > 2 ? QString(argv[2]) : tmp.path();

    RecordingDialogs dialogs;
    if (!Bench::openCompany(folder, dialogs) || !addLookups(folder))
        return 1;
    gBranch = gDebBranch = "001";
    gSuite = "SALVERN";
    grdVATRate = { { "S", "Standard Rate", 15, "", "" }, { "Z", "Zero Rated", 0, "", "" } };

    const QString file = folder + "/DEBTTRAN.TXT";
    writeTransactions(file, lines);
    ExportTable grid;
    if (!ExportReader().read(file, grid).ok())
        return 1;

    // The look-ups of the first lines, asked every time and kept for the run.
    const qint64 sample = std::min<qint64>(lines, 20000);
    TxanLookups asked, kept;
    asked.caching = false;
    RunContext context = RunContext::fromSession();
    context.runDate = sfg_Date(0);
    asked.startRun(context);
    kept.startRun(context);
    double seconds[2] = {};
    for (TxanLookups *l : { &asked, &kept }) {
        QElapsedTimer t;
        t.start();
        qint64 n = 0;
        Bench::forEachRecord(grid, [&](const Row &row) {
            if (n++ >= sample)
                return;
            const QString txTp = DEBTxanImport::typesOf(row.field(28)).txTp;
            l->period(row.field(2));
            l->description(txTp);
            l->vatRate(QString());
        });
        seconds[l == &kept] = t.nsecsElapsed() / 1e9;
    }
    std::printf("look-ups of %lld lines: %.2f s asked on every line (%.0f lines/s), %.3f s kept for the run\n",
                sample, seconds[0], sample / std::max(seconds[0], 1e-9), seconds[1]);

    DEBTxanImport member;
    return Bench::conversionBench("debtor transactions IQC201", member, grid, folder, { "DEBTxan" },
                                  [&](const Row &row, RunContext &context) {
                                      return member.insertStatement(row, context).textSize();
                                  });
}
