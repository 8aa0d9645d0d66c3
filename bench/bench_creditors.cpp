// The creditors master conversion (IQC300) of N generated creditors into a
// SQLite company database through the window's run: the master, the aged
// balance, the take-on (two creditors in three have a balance) and the
// branch information of a creditor in one transaction, the server date per
// creditor. Next to it, in the same run, the sqlite3 shell's .import of the
// rows it produced into the same four tables of fresh databases.
//
//   bench_creditors [creditors=50000] [folder]
#include "benchtables.h"
#include "conversion/exportreader.h"
#include "conversion/frmiqc300.h"
#include "iqfilegen.h"
#include "login/systemcontext.h"
#include "login/sysparams.h"
#include <QCoreApplication>
#include <QTemporaryDir>

namespace {
// An IQ creditor file of `creditors` records of 70 fields.
void writeCreditors(const QString &path, qint64 creditors)
{
    IqFileGen::writeRecords(path, creditors, 70, 31, [](qint64 c, QList<QByteArray> &fields, IqFileGen::Random &rnd) {
        fields[0] = "C" + QByteArray::number(c + 1).rightJustified(8, '0');
        fields[1] = QByteArray(IqFileGen::word(rnd.next())) + " " + IqFileGen::word(rnd.next()) + " suppliers";
        fields[8] = QByteArray::number(rnd.below(200)) + " Industrial Road";
        fields[9] = IqFileGen::word(rnd.next());
        fields[12] = QByteArray::number(1000 + rnd.below(900000));
        fields[14] = "PO Box " + QByteArray::number(rnd.below(9000));
        fields[18] = QByteArray::number(1000 + rnd.below(9000));
        fields[24] = IqFileGen::word(rnd.next());
        fields[27] = QByteArray::number(1000 * rnd.below(100));
        fields[31] = "011 555 " + QByteArray::number(1000 + rnd.below(9000));
        fields[34] = fields[0].toLower() + "@example.com";
        for (int a = 41; a <= 47; ++a)
            fields[a] = "0";
        // Two creditors in three have a balance.
        if (c % 3 != 0) {
            fields[41].clear();
            IqFileGen::appendNumber(fields[41], rnd.below(50000), rnd.below(100));
            fields[42].clear();
            IqFileGen::appendNumber(fields[42], rnd.below(9000), rnd.below(100));
        }
        fields[66] = "First Bank";
        fields[67] = QByteArray::number(250000 + rnd.below(999));
        fields[69] = fields[1];
    });
}
}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const qint64 creditors = argc > 1 ? QString(argv[1]).toLongLong() : 50000;
    QTemporaryDir tmp;
    const QString folder = argc > 2 ? QString(argv[2]) : tmp.path();

    RecordingDialogs dialogs;
    if (!Bench::openCompany(folder, dialogs))
        return 1;
    gBranch = gCrdBranch = "001";
    gAP = 3;
    gAPFrom = "2024/03/01";
    gVersion = "14.08.41";
    for (const auto &p : QList<QPair<int, QString>>{ { 20, "30" }, { 21, "14" }, { 25, "3" }, { 26, "1.5" },
                                                     { 27, "3" }, { 31, "7" }, { 32, "4" }, { 33, "1" }, { 34, "A" } })
        grdParams << ParamRow{ "CRD", p.first, QString(), p.second };

    const QString file = folder + "/CREDITRS.TXT";
    writeCreditors(file, creditors);
    ExportTable grid;
    if (!ExportReader().read(file, grid).ok())
        return 1;

    CRDMasterImport member;
    return Bench::conversionBench("creditors master IQC300", member, grid, folder,
                                  { "CRDMaster", "CRDBalances", "CRDBranchInfo", "CRDTxans" },
                                  [&](const Row &row, RunContext &context) {
                                      return CRDMasterImport::masterInsert(row, context).textSize()
                                          + CRDMasterImport::balanceInsert(row, context).textSize()
                                          + CRDMasterImport::takeOnInsert(row, context).textSize()
                                          + member.branchInfoInsert(row, context).textSize();
                                  });
}
