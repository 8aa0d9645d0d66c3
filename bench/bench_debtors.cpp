// The debtors master conversion (IQC200) of N generated debtors into a
// SQLite company database through the window's run: the account and its
// aged balance in one transaction, the take-on (two debtors in three have a
// balance) in another, the server date per debtor. Next to it, in the same
// run, the sqlite3 shell's .import of the rows it produced into the same
// three tables of fresh databases (the yardstick).
//
//   bench_debtors [debtors=50000] [folder]
#include "benchsupport.h"
#include "benchtables.h"
#include "benchworkstation.h"
#include "conversion/exportreader.h"
#include "conversion/frmiqc200.h"
#include "iqfilegen.h"
#include "login/systemcontext.h"
#include <QCoreApplication>
#include <QTemporaryDir>

namespace {
// An IQ debtor file of `debtors` records of 63 fields.
void writeDebtors(const QString &path, qint64 debtors)
{
    IqFileGen::writeRecords(path, debtors, 63, 29, [](qint64 d, QList<QByteArray> &fields, IqFileGen::Random &rnd) {
        fields[0] = "D" + QByteArray::number(d + 1).rightJustified(8, '0');
        fields[1] = QByteArray(IqFileGen::word(rnd.next())) + " " + IqFileGen::word(rnd.next()) + " trading";
        fields[8] = "PO Box " + QByteArray::number(rnd.below(9000));
        fields[9] = IqFileGen::word(rnd.next());
        fields[12] = QByteArray::number(1000 + rnd.below(9000));
        fields[14] = fields[1];
        fields[15] = QByteArray::number(rnd.below(200)) + " Main Road";
        fields[19] = fields[12];
        fields[24] = IqFileGen::word(rnd.next());
        fields[25] = QByteArray::number(rnd.below(2));
        fields[26] = QByteArray::number(rnd.below(9));
        fields[27] = QByteArray::number(1000 * rnd.below(50));
        fields[31] = "011 555 " + QByteArray::number(1000 + rnd.below(9000));
        fields[32] = fields[31];
        fields[34] = fields[0].toLower() + "@example.com";
        for (int c = 41; c <= 47; ++c)
            fields[c] = "0";
        // Two debtors in three have a balance, now and then with a credit.
        if (d % 3 != 0) {
            fields[41].clear();
            IqFileGen::appendNumber(fields[41], rnd.below(5000), rnd.below(100));
            fields[42].clear();
            IqFileGen::appendNumber(fields[42], rnd.below(2000), rnd.below(100));
            if (d % 7 == 0)
                fields[43] = "-" + QByteArray::number(rnd.below(100));
        }
        fields[62] = "0";
    });
}
}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const qint64 debtors = argc > 1 ? QString(argv[1]).toLongLong() : 50000;
    QTemporaryDir tmp;
    const QString folder = argc > 2 ? QString(argv[2]) : tmp.path();

    RecordingDialogs dialogs;
    if (!Bench::openCompany(folder, dialogs))
        return 1;
    gBranch = gDebBranch = "001";
    gAP = 3;
    gVersion = "14.08.41";

    const QString file = folder + "/DEBTORS.TXT";
    writeDebtors(file, debtors);
    ExportTable grid;
    if (!ExportReader().read(file, grid).ok())
        return 1;

    DEBMasterImport member;
    return Bench::conversionBench("debtors master IQC200", member, grid, folder,
                                  { "DEBMaster", "DEBBalance", "DEBTxan" }, [&](const Row &row, RunContext &context) {
                                      return member.masterInsert(row, context).textSize()
                                          + DEBMasterImport::balanceInsert(row, context).textSize()
                                          + DEBMasterImport::takeOnInsert(row, context).textSize();
                                  });
}
