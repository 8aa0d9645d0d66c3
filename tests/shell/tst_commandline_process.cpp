// The conversions of the staging tables run as the program itself on a fresh
// demo workstation: after the stock sample's conversion and the staging
// samples' loads, the stock receipts and returns and the stock transactions
// convert whole; a letter in one document's total stops the run at that
// document with status 1, the documents before it kept, its summary and last
// progress line as the database holds it; a NUL in a staging value is stored
// whole, one in a date stops the run; nothing to convert exits 1; wrong
// choices are usage errors.
#include "testsupport.h"
#include <QTest>

class TestCommandLineProcess : public QObject
{
    Q_OBJECT

    DemoCopy demoCopy{ IQC_PROGRAM };
    QString demo, home;

    ProgramRun run(QStringList arguments)
    {
        arguments << "--settings" << demo + "/workstation.cnf" << "--home" << home << "--user" << "DEMO";
        return runProgram(IQC_PROGRAM, arguments, "DEMO");
    }
    QStringList company(const QString &sql) const { return readColumn(demo + "/company.db", sql); }
    QStringList staging(const QString &sql) const { return readColumn(demo + "/staging.db", sql); }
    // The last progress line of a form on standard error: "done/total".
    static QString lastProgress(const ProgramRun &r, const QString &form)
    {
        static const QRegularExpression progress("^(\\w+): (\\d+)/(\\d+) rows");
        QString last;
        for (const QString &line : r.err.split('\n')) {
            const QRegularExpressionMatch m = progress.match(line);
            if (m.hasMatch() && m.captured(1) == form)
                last = m.captured(2) + "/" + m.captured(3);
        }
        return last;
    }

private slots:
    // The demo after the stock sample's conversion and the staging samples'
    // loads, made once and copied back for each test.
    void init()
    {
        demo = demoCopy.demo();
        home = demoCopy.home();
        QString error;
        const bool ready = demoCopy.restore(&error, [this](const QString &, const QString &, QString *failed) {
            const ProgramRun stock = run({ "convert", "IQC100", demo + "/samples/STOCK.TXT" });
            if (stock.exit != 0) {
                *failed = stock.err;
                return false;
            }
            for (const auto &[form, file] : QList<QPair<QString, QString>>{ { "IQC110", "IQINVOICES.TXT" },
                                                                             { "IQC120", "IQINVITEMS.TXT" },
                                                                             { "IQC122", "IQSTOCTRAN.TXT" },
                                                                             { "IQC121", "IQSALES.TXT" },
                                                                             { "IQC125", "IQTENDERDETAIL.TXT" },
                                                                             { "IQC126", "IQTILLHIST.TXT" } }) {
                const ProgramRun load = run({ "load", form, demo + "/samples/" + file, "--clear", "truncate" });
                if (load.exit != 0) {
                    *failed = form + ": " + load.err;
                    return false;
                }
            }
            return true;
        });
        QVERIFY2(ready, qPrintable(error));
    }

    void receiptsAndReturns()
    {
        const ProgramRun r = run({ "process", "IQC140" });
        QVERIFY2(r.exit == 0, qPrintable(r.err + r.out));
        QVERIFY2(r.err.contains("every company"), qPrintable(r.err));
        const QRegularExpressionMatch m = r.runSummary();
        QVERIFY2(m.hasMatch(), qPrintable(r.out));
        const QString documents = staging("SELECT count(*) FROM IQInvoices WHERE DOCTYPE IN ('G', 'R') AND EXISTS "
                                          "(SELECT 1 FROM IQInvItems L WHERE L.ACCNUM = IQInvoices.ACCNUM AND "
                                          "L.DOCUMENT = IQInvoices.DOCUMENT)").value(0);
        const QString lines = staging("SELECT count(*) FROM IQInvItems L JOIN IQInvoices H ON L.ACCNUM = H.ACCNUM "
                                      "AND L.DOCUMENT = H.DOCUMENT WHERE H.DOCTYPE IN ('G', 'R')").value(0);
        QVERIFY(documents.toInt() > 0);
        QCOMPARE(m.captured(3), documents);
        QCOMPARE(company("SELECT count(*) FROM STKGRVHead"), QStringList{ documents });
        QCOMPARE(company("SELECT count(*) FROM STKGRVDetl"), QStringList{ lines });
        // The items of the staging stock master give the descriptions.
        QCOMPARE(company("SELECT count(*) FROM STKGRVDetl WHERE Description1 = ''"), QStringList{ "0" });

        // Returns only, without clearing: the returns are added.
        const ProgramRun returns = run({ "process", "IQC140", "--doc-type", "returns", "--clear", "none", "--from", "" });
        QVERIFY2(returns.exit == 0, qPrintable(returns.err));
        QCOMPARE(company("SELECT count(*) FROM STKGRVHead WHERE TxTp = 'STKRTD'"), QStringList{ "2" });
    }

    void letterInTotal()
    {
        runOnSqliteFile(demo + "/staging.db", { "UPDATE IQInvoices SET TOTAL = '72g.00' WHERE DOCUMENT = 'GRV5002'" });
        const ProgramRun r = run({ "process", "IQC140" });
        QCOMPARE(r.exit, 1);
        QVERIFY2(r.err.contains("GRV5002") && r.err.contains("TOTAL"), qPrintable(r.err));
        QCOMPARE(company("SELECT DocNo FROM STKGRVHead"), QStringList{ "GRV5001" });
        // The summary and the last progress line say what the database holds:
        // one document written, the one that stopped the run failed.
        const QRegularExpressionMatch m = r.runSummary();
        QVERIFY2(m.hasMatch(), qPrintable(r.out));
        QCOMPARE(m.captured(3), QString("1"));
        QCOMPARE(m.captured(5), QString("1"));
        QCOMPARE(lastProgress(r, "IQC140"), QString("1/") + m.captured(2));
    }

    // A NUL inside a staging value is stored whole; one inside a date stops
    // the run at that transaction, naming it and the column; the summary and
    // the last progress line say what the database holds.
    void nulInStagingValues()
    {
        const QString nul(QChar(0));
        runOnSqliteFile(demo + "/staging.db",
                        { "UPDATE IQStocTran SET REFERENCE = 'A" + nul + "B' WHERE RecID = 1",
                          "UPDATE IQStocTran SET TXDATE = TXDATE + '" + nul + "' WHERE RecID = 3" });
        const ProgramRun r = run({ "process", "IQC150", "--clear", "truncate" });
        QCOMPARE(r.exit, 1);
        QVERIFY2(r.err.contains("999999") && r.err.contains("Transaction 3 (RecID 3") && r.err.contains("TXDATE"),
                 qPrintable(r.err));
        QCOMPARE(company("SELECT count(*) FROM STKTxan"), QStringList{ "2" });
        QCOMPARE(company("SELECT hex(DocNo) FROM STKTxan WHERE RecID = 1"), QStringList{ "410042" });
        const QRegularExpressionMatch m = r.runSummary();
        QVERIFY2(m.hasMatch(), qPrintable(r.out));
        QCOMPARE(m.captured(3), QString("2"));
        QCOMPARE(m.captured(5), QString("1"));
        QCOMPARE(lastProgress(r, "IQC150"), QString("2/") + m.captured(2));
    }

    void stockTransactions()
    {
        const ProgramRun r = run({ "process", "IQC150", "--clear", "truncate" });
        QVERIFY2(r.exit == 0, qPrintable(r.err + r.out));
        const QString rows = staging("SELECT count(*) FROM IQStocTran").value(0);
        const QRegularExpressionMatch m = r.runSummary();
        QVERIFY2(m.hasMatch(), qPrintable(r.out));
        QCOMPARE(m.captured(2), rows);
        QCOMPARE(m.captured(3), rows);
        QCOMPARE(company("SELECT count(*) FROM STKTxan"), QStringList{ rows });
    }

    // The same staging rows converted again without clearing would be
    // written twice: refused with status 1 unless --again is given.
    void sameRowsTwice()
    {
        const ProgramRun first = run({ "process", "IQC150", "--clear", "none" });
        QVERIFY2(first.exit == 0, qPrintable(first.err));
        const int rows = staging("SELECT count(*) FROM IQStocTran").value(0).toInt();
        QCOMPARE(company("SELECT count(*) FROM STKTxan").value(0).toInt(), rows);

        const ProgramRun again = run({ "process", "IQC150", "--clear", "none" });
        QCOMPARE(again.exit, 1);
        QVERIFY2(again.err.contains(QRegularExpression(
                     "IQStocTran was imported into company\\.db on \\d{4}/\\d\\d/\\d\\d \\d\\d:\\d\\d:\\d\\d \\("
                     + QString::number(rows) + " rows written\\)\\. Run it again with --again to import it a second time\\.")),
                 qPrintable(again.err));
        QCOMPARE(company("SELECT count(*) FROM STKTxan").value(0).toInt(), rows);

        const ProgramRun forced = run({ "process", "IQC150", "--clear", "none", "--again" });
        QVERIFY2(forced.exit == 0, qPrintable(forced.err));
        QCOMPARE(company("SELECT count(*) FROM STKTxan").value(0).toInt(), 2 * rows);
    }

    // Invoices, credit notes and till sales: one header per document with
    // lines (or sale with till history); the summary tells both stages.
    void invoicesAndSales()
    {
        const ProgramRun r = run({ "process", "IQC410" });
        QVERIFY2(r.exit == 0, qPrintable(r.err + r.out));
        const QString documents = staging("SELECT count(*) FROM IQInvoices H WHERE DOCTYPE IN ('I', 'C') AND EXISTS "
                                          "(SELECT 1 FROM IQInvItems L WHERE L.ACCNUM = H.ACCNUM AND "
                                          "L.DOCUMENT = H.DOCUMENT)").value(0);
        const QString sales = staging("SELECT count(*) FROM IQSales S WHERE EXISTS (SELECT 1 FROM IQTillHist T WHERE "
                                      "T.SALENUM = S.SALENUM AND T.TILL = S.TILLNUM AND T.MAINTYPE = S.SALETYPE AND "
                                      "T.TRADINGDATE = S.DATE)").value(0);
        QVERIFY(documents.toInt() > 0 && sales.toInt() > 0);
        QCOMPARE(company("SELECT count(*) FROM DOCHeader").value(0).toInt(), documents.toInt() + sales.toInt());
        QCOMPARE(company("SELECT count(*) FROM DOCHeader H WHERE NOT EXISTS (SELECT 1 FROM DOCDetails D WHERE "
                         "D.DocNo = H.DocNo)"),
                 QStringList{ "0" });
        QVERIFY2(r.err.contains("till sales: documents read") && r.err.contains("lines skipped"), qPrintable(r.err));
    }

    // A failing invoice batch ends the run: no till sale is written.
    void failingInvoiceBatch()
    {
        const QString longNumber = "'INV7002" + QString(53, 'X') + "'";
        runOnSqliteFile(demo + "/staging.db", { "UPDATE IQInvoices SET DOCUMENT = " + longNumber + " WHERE DOCUMENT = 'INV7002'",
                                                "UPDATE IQInvItems SET DOCUMENT = " + longNumber + " WHERE DOCUMENT = 'INV7002'" });
        const ProgramRun r = run({ "process", "IQC410" });
        QCOMPARE(r.exit, 1);
        QCOMPARE(company("SELECT count(*) FROM DOCHeader WHERE Account = 'CASH' AND Name = 'CASH SALE' AND "
                         "DocNo NOT LIKE 'INV%' AND DocNo NOT LIKE 'CRN%'"),
                 QStringList{ "0" });
        QCOMPARE(company("SELECT DocNo FROM DOCHeader ORDER BY DocNo"), (QStringList{ "CRN7004", "CRN7005", "INV7001" }));
    }

    void nothingToConvert()
    {
        runOnSqliteFile(demo + "/staging.db", { "DELETE FROM IQStocTran" });
        const ProgramRun r = run({ "process", "IQC150" });
        QCOMPARE(r.exit, 1);
        QVERIFY2(r.err.contains("No stock transactions to import"), qPrintable(r.err));
    }

    void usage_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("no form") << QStringList{ "process" };
        QTest::newRow("unknown form") << QStringList{ "process", "IQC100" };
        QTest::newRow("doc type") << QStringList{ "process", "IQC140", "--doc-type", "invoices" };
        QTest::newRow("doc type of IQC150") << QStringList{ "process", "IQC150", "--doc-type", "all" };
        QTest::newRow("from of IQC150") << QStringList{ "process", "IQC150", "--from", "2024/01/01" };
        QTest::newRow("delete") << QStringList{ "process", "IQC150", "--clear", "delete" };
        QTest::newRow("file") << QStringList{ "process", "IQC150", "FILE" };
        QTest::newRow("again with a value") << QStringList{ "process", "IQC150", "--again=no" };
    }
    void usage()
    {
        QFETCH(QStringList, arguments);
        QCOMPARE(run(arguments).exit, 2);
    }

    void badDate()
    {
        // A wrong option value is wrong usage: nothing starts.
        const ProgramRun r = run({ "process", "IQC140", "--from", "2024/02/30" });
        QCOMPARE(r.exit, 2);
        QVERIFY2(r.err.startsWith("iqconvert: --from 2024/02/30 is not a date"), qPrintable(r.err));
        QCOMPARE(company("SELECT count(*) FROM STKGRVHead"), QStringList{ "0" });
    }
};

QTEST_MAIN(TestCommandLineProcess)
#include "tst_commandline_process.moc"
