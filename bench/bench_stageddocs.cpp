// The conversions of the staging tables into a SQLite company database,
// each on generated staging rows, through the run as the window's Process
// does it: stock receipts and returns (IQC140, documents of 5 lines joined
// to the staging stock master), stock transactions (IQC150, batches of 1000,
// a period per date) and invoices with till sales (IQC410, invoices of 5
// lines, sales of 3 items and 2 tenders, a company stock look-up per line).
// Next to each, in the same run, the sqlite3 shell's .import of the rows it
// produced. Documents/s and rows/s are printed.
//
//   bench_stageddocs [grvs=20000] [stock-txns=200000] [invoices=20000] [sales=20000] [folder] [items=2000]
//
// items: the stock master's size (in the company and the staging database);
// the lines use every item in turn. The names of the results say the size
// when it is not 2000, so that the cost per document can be compared.
#include "benchtables.h"
#include "conversion/frmiqc140.h"
#include "conversion/frmiqc150.h"
#include "conversion/frmiqc410.h"
#include "login/systemcontext.h"
#include "login/vatrates.h"
#include "run/rowsource.h"
#include <QCoreApplication>
#include <QDate>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <algorithm>

namespace {
int kItems = 2000;

QString code(qint64 i) { return "ITEM" + QString::number(i % kItems).rightJustified(5, '0'); }
QString day(qint64 i) { return QDate(2024, 3, 5).addDays(-(i % 700)).toString("yyyy/MM/dd"); }

// Rows into a table of a SQLite file through one prepared statement, in one
// transaction (the setting up, not measured).
bool fill(const QString &path, const QString &table, const QStringList &columns, qint64 rows,
          const std::function<QVariantList(qint64)> &values)
{
    bool ok = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "bench-fill");
        db.setDatabaseName(path);
        if (db.open()) {
            db.transaction();
            QSqlQuery q(db);
            QStringList marks;
            for (int i = 0; i < columns.size(); ++i)
                marks << "?";
            ok = q.prepare("INSERT INTO " + table + " ([" + columns.join("], [") + "]) VALUES (" + marks.join(",") + ")");
            for (qint64 r = 0; ok && r < rows; ++r) {
                const QVariantList v = values(r);
                for (int i = 0; i < v.size(); ++i)
                    q.bindValue(i, v[i]);
                ok = q.exec();
            }
            if (!ok)
                std::fprintf(stderr, "%s: %s\n", qPrintable(table), qPrintable(q.lastError().text()));
            db.commit();
            db.close();
        }
    }
    QSqlDatabase::removeDatabase("bench-fill");
    return ok;
}

bool writePeriods(const QString &folder)
{
    QStringList rows;
    int ap = 1;
    for (QDate d(2021, 4, 1); d <= QDate(2024, 12, 1); d = d.addMonths(1), ++ap)
        rows << "INSERT INTO SYSAP (CO, AP, FromDate, ToDate) VALUES ('01', " + QString::number(ap) + ", '"
                + d.toString("yyyy/MM/dd") + "', '" + d.addMonths(1).addDays(-1).toString("yyyy/MM/dd") + "')";
    for (int i = 0; i < kItems; ++i)
        rows << "INSERT INTO STKMaster (CO, Branch, StockCode, Description1, DeptCode, BarCode) VALUES ('01', '001', '"
                + code(i) + "', 'Item " + QString::number(i) + "', 'D1', '600" + QString::number(i) + "')";
    return Bench::build(folder + "/company.db", rows, false);
}

RunSummary runStaged(StagedMember &member)
{
    member.windowShown();
    member.setFromDate(QString());
    const RunContext context = RunContext::fromSession();
    const std::unique_ptr<RowSource> rows = member.makeSource(context);
    BatchTarget company(BatchTarget::Database::Company);
    RunDisplay nothingShown;
    RunCore run(member, *rows, company, nothingShown, context);
    return run.process(ClearOption::Truncate);
}

// One conversion and its yardstick; 0 when every document was written and
// the shell imported every row.
int measure(const QString &name, StagedMember &member, const QString &folder, const QStringList &tables,
            const QString &unit)
{
    QElapsedTimer t;
    t.start();
    const RunSummary s = runStaged(member);
    const double seconds = t.nsecsElapsed() / 1e9;
    const qint64 peak = Bench::peakKiB();
    if (!s.completed()) {
        std::fprintf(stderr, "%s did not complete (%d): %s\n", qPrintable(name), int(s.outcome), qPrintable(s.stopReason));
        return 1;
    }
    // The company file as the shell finds it: the program's connection closed.
    TgData::instance().Salvern.close();
    const Bench::Yardstick shell = Bench::importTables(folder, folder + "/company.db", tables);
    if (!shell.ok || !TgData::instance().ConnectDB_SLV("SQLITE", "", "", "", "company.db"))
        return 1;
    std::printf("%s: %lld %s read, %lld written, %lld rows in %.2f s: %.0f %s/s, %.0f rows/s\n", qPrintable(name),
                s.rowsRead, qPrintable(unit), s.rowsWritten, shell.produced, seconds, s.rowsWritten / seconds,
                qPrintable(unit), shell.produced / seconds);
    std::printf("sqlite3 .import   %.2f s (%lld rows); conversion / .import time  %.2f\n", shell.seconds,
                shell.imported, shell.seconds > 0 ? seconds / shell.seconds : 0.0);
    Bench::report(name, shell.produced, seconds, shell.seconds, peak, Bench::tripsPerThousand(s.roundTrips, s.rowsWritten));
    return shell.imported == shell.produced ? 0 : 1;
}
}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const qint64 grvs = argc > 1 ? QString(argv[1]).toLongLong() : 20000;
    const qint64 txns = argc > 2 ? QString(argv[2]).toLongLong() : 200000;
    const qint64 invoices = argc > 3 ? QString(argv[3]).toLongLong() : 20000;
    const qint64 sales = argc > 4 ? QString(argv[4]).toLongLong() : 20000;
    QTemporaryDir tmp;
    const QString folder = argc > 5 && argv[5][0] ? QString(argv[5]) : tmp.path();
    if (argc > 6)
        kItems = std::max(1, QString(argv[6]).toInt());
    const QString items = kItems == 2000 ? QString() : " (" + QString::number(kItems) + " stock items)";

    RecordingDialogs dialogs;
    if (!Bench::openCompany(folder, dialogs) || !writePeriods(folder))
        return 1;
    gBranch = gStkBranch = gDebBranch = "001";
    gDefAccount = "CASH";
    grdVATRate = { { "S", "Standard Rate", 15, "", "" }, { "Z", "Zero Rated", 0, "", "" } };
    const QString staging = folder + "/staging.db";
    if (!Bench::build(staging, Schemas::staging()))
        return 1;

    // Receipts and invoices share the headers and lines tables: G and R
    // documents first, then I and C.
    const qint64 documents = grvs + invoices;
    const bool filled =
        fill(staging, "STKMaster", { "CO", "Branch", "StockCode", "Description1", "SuppCode", "BarCode" }, kItems,
             [](qint64 i) { return QVariantList{ "01", "001", code(i), "Item " + QString::number(i), "S" + code(i), "600" }; })
        && fill(staging, "IQInvoices",
                { "NUMBER", "ACCNUM", "DOCUMENT", "DOCTYPE", "INVDATE", "TOTAL", "TOTALVAT", "INclusive", "DELNOTENUM",
                  "Created", "AMOUNTTENDERED", "Change", "TILL", "PMNTMETHOD", "NAME", "DISCOUNTAM" },
                documents,
                [&](qint64 i) {
                    const bool grv = i < grvs;
                    const QString type = grv ? (i % 10 == 9 ? "R" : "G") : (i % 10 == 9 ? "C" : "I");
                    return QVariantList{ QString::number(i + 1), "ACC" + QString::number(i % 500), "DOC" + QString::number(i + 1),
                                         type, day(i), "575", "75", i % 3 ? "True" : "False", "DN" + QString::number(i),
                                         QString(day(i)).replace('/', '-') + " 10:11:12", "600", "25", "2", "CT",
                                         "Customer", "0" };
                })
        && fill(staging, "IQInvItems",
                { "ACCNUM", "DOCUMENT", "PARTNO", "PARTDES", "QTY", "PRICEEXC", "PRICEINC", "LINETOTALEXCL",
                  "LINETOTALINCL", "LINECOST", "VATPERC", "VATRate" },
                documents * 5,
                [&](qint64 l) {
                    const qint64 i = l / 5;
                    return QVariantList{ "ACC" + QString::number(i % 500), "DOC" + QString::number(i + 1), code(l),
                                         "Item", "2", "50", "57.5", "100", "115", "40", "15", l % 4 ? "1" : "2" };
                })
        && fill(staging, "IQStocTran",
                { "CODE", "TCODE", "DC", "TXDATE", "QUANTITY", "AMOUNT", "VAT", "ONHAND", "REFERENCE", "ORDERNUM" },
                txns,
                [](qint64 i) {
                    return QVariantList{ code(i), i % 3 ? "AJ" : "PU", i % 2 ? "D" : "C", day(i), "5", "10", "1.5",
                                         "7", "REF" + QString::number(i), "ORD" };
                })
        && fill(staging, "IQSales", { "SALENUM", "TILLNUM", "DATE", "SALETYPE", "Created" }, sales,
                [](qint64 i) {
                    return QVariantList{ QString::number(i + 1), "2", day(i), i % 10 == 9 ? "CSR" : "CS",
                                         QString(day(i)).replace('/', '-') + " 09:00:00" };
                })
        && fill(staging, "IQTillHist",
                { "SALENUM", "TILL", "MAINTYPE", "TRADINGDATE", "SUBTYPE", "TNDRTYPE", "PLUCODE", "PLUDES",
                  "QUANTITY", "SINGLEPR", "AMOUNT", "COST", "VATRATE", "CHANGE" },
                sales * 5, [](qint64 l) {
                    const qint64 i = l / 5, k = l % 5;
                    const QString type = i % 10 == 9 ? "CSR" : "CS";
                    if (k < 3)
                        return QVariantList{ QString::number(i + 1), "2", type, day(i), "NLI", "", code(l), "Item",
                                             "1", "11.5", "11.5", "8", "1", "0" };
                    return QVariantList{ QString::number(i + 1), "2", type, day(i), "CASH", k == 3 ? "CT" : "CC", "", "",
                                         "", "", k == 3 ? "20" : "14.5", "", "", k == 3 ? "0" : "0" };
                });
    if (!filled || !TnData::instance().ConnectDB_VPN("SQLITE", "", "", "", "staging.db"))
        return 1;

    int status = 0;
    if (grvs > 0) {
        GRVImport member;
        status |= measure("stock receipts IQC140" + items, member, folder, { "STKGRVHead", "STKGRVDetl" }, "documents");
    }
    if (txns > 0) {
        STKTxanImport member;
        status |= measure("stock transactions IQC150" + items, member, folder, { "STKTxan" }, "transactions");
        // Where the time goes: reading the staging rows alone, then reading
        // and building the statements; the rest is executing them.
        QElapsedTimer t;
        t.start();
        RunContext context = RunContext::fromSession();
        std::unique_ptr<RowSource> rows = member.makeSource(context);
        qint64 n = 0;
        if (rows->open())
            while (rows->next())
                ++n;
        const double read = t.nsecsElapsed() / 1e9;
        t.restart();
        context.takeRunStamp();
        rows = member.makeSource(context);
        qint64 chars = 0;
        if (rows->open())
            while (const Row *row = rows->next())
                chars += STKTxanImport::insertStatement(*row, context, member.lookups.period(row->field("TXDATE"))).textSize();
        std::printf("  of which         %.2f s reading %lld staging rows, %.2f s building %.1f MB of statements\n", read,
                    n, t.nsecsElapsed() / 1e9 - read, chars * 2 / 1e6);
    }
    if (invoices + sales > 0) {
        InvoiceImport member;
        status |= measure("invoices and sales IQC410" + items, member, folder, { "DOCHeader", "DOCDetails" }, "documents");
    }
    installDialogSeam(nullptr);
    return status;
}
