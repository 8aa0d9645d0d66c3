// Stock transactions (IQC150) from the staging table on real SQLite files:
// the unit prices, the code map (an unknown code gives no type, never the
// type of the row before), periods and the run's date and time, batches of
// 1000 with a failing row in the second batch, and an empty staging table
// that clears nothing.
#include "companyworkstation.h"
#include "conversion/frmiqc150.h"
#include "run/rowsource.h"
#include "run/runcore.h"
#include "run/rundisplay.h"
#include "session/batchtarget.h"
#include <QtTest>

namespace {
QString q(const QString &v) { return "'" + QString(v).replace("'", "''") + "'"; }
QString txan(const QString &code, const QString &tcode, const QString &dc, const QString &date, const QString &qty,
             const QString &amount, const QString &ref = "REF1")
{
    return "INSERT INTO IQStocTran (CODE, TCODE, DC, TXDATE, QUANTITY, AMOUNT, VAT, ONHAND, REFERENCE, ORDERNUM) "
           "VALUES ("
        + QStringList{ q(code), q(tcode), q(dc), q(date), q(qty), q(amount), q("1.5"), q("7"), q(ref), q("ORD1") }.join(", ")
        + ")";
}
}

class TestSTKTxan : public QObject
{
    Q_OBJECT

    std::unique_ptr<CompanyWorkstation> ws;

    RunSummary process(ClearOption clear = ClearOption::None)
    {
        STKTxanImport member;
        member.windowShown();
        const std::unique_ptr<RowSource> rows = member.makeSource();
        BatchTarget company(BatchTarget::Database::Company);
        RunDisplay display;
        RunCore run(member, *rows, company, display);
        return run.process(clear);
    }
    QStringList rows(const QString &sql) { return ws->rows(sql); }

private slots:
    void init()
    {
        ws = std::make_unique<CompanyWorkstation>();
        QVERIFY(ws->ready());
        ws->addTransactionLookups();
    }
    void cleanup() { ws.reset(); }

    void prices_data()
    {
        QTest::addColumn<QString>("qty");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("expected");   // Qty|Amount|Price|LastCostIncl|AvgCostExcl|AvgCostIncl
        QTest::newRow("5 for 10") << "5" << "10" << "5|10|2|2.3|2|2.3";
        QTest::newRow("negative") << "-5" << "-10" << "-5|-10|2|2.3|2|2.3";
        QTest::newRow("no quantity") << "0" << "10" << "0|10|0|0|0|0";
        QTest::newRow("no amount") << "3" << "0" << "3|0|0|0|0|0";
        QTest::newRow("not numbers") << "x" << "1 0" << "0|0|0|0|0|0";
        QTest::newRow("rounded") << "3" << "10" << "3|10|3.33|3.83|3.33|3.83";
    }
    void prices()
    {
        QFETCH(QString, qty);
        QFETCH(QString, amount);
        QFETCH(QString, expected);
        ws->execStaging({ txan("P1", "AJ", "D", "2024/03/04", qty, amount) });
        QCOMPARE(process().outcome, RunSummary::Outcome::Completed);
        QCOMPARE(rows("SELECT Qty, Amount, Price, LastCostIncl, AvgCostExcl, AvgCostIncl FROM STKTxan"),
                 QStringList{ expected });
    }

    // The code map; an unknown combination after a known one has no type.
    void codes()
    {
        ws->execStaging({ txan("P1", "PU", "C", "2024/03/04", "1", "1"), txan("P2", "AJ", "D", "2024/03/04", "1", "1"),
                          txan("P3", "AJ", "C", "2024/03/04", "1", "1"), txan("P4", "AJ", "d", "2024/03/04", "1", "1"),
                          txan("P5", " PU ", "", "2024/03/04", "1", "1"), txan("P6", "GR", "D", "2024/03/04", "1", "1") });
        QCOMPARE(process().rowsWritten, qint64(6));
        QCOMPARE(rows("SELECT StockCode, TxTp, DrCr FROM STKTxan ORDER BY RecID"),
                 (QStringList{ "P1|POSCSH|C", "P2|STKADD|D", "P3|STKADC|C", "P4||d", "P5|POSCSH|", "P6||D" }));
    }

    // Every row gets the session's company and stock branch, its period,
    // the run's date and time, the user and workstation.
    void stamps()
    {
        ws->execStaging({ txan("P1", "PU", "C", "2024/02/10", "1", "1", "A-REFERENCE-LONGER-THAN-TWENTY"),
                          txan("P2", "PU", "C", "2024/03/31", "1", "1"), txan("P3", "PU", "C", "2023/01/01", "1", "1") });
        QCOMPARE(process().rowsWritten, qint64(3));
        QCOMPARE(rows("SELECT CO, Branch, AP, TranDate, DTODate, DTOUser, DTOMacID, TaxRate, TaxIndicator, "
                      "DocNo, Details, RefNo, TaxAmount, Onhand FROM STKTxan ORDER BY RecID"),
                 (QStringList{ "01|001|2|2024/02/10|2024/03/05|DEMO|WS-07|15|E|A-REFERENCE-LONGER-T|"
                               "A-REFERENCE-LONGER-THAN-TWENTY|ORD1|1.5|7",
                               "01|001|3|2024/03/31|2024/03/05|DEMO|WS-07|15|E|REF1|REF1|ORD1|1.5|7",
                               "01|001|0|2023/01/01|2024/03/05|DEMO|WS-07|15|E|REF1|REF1|ORD1|1.5|7" }));
        // One time for the whole run, the workstation's.
        const QStringList times = rows("SELECT DISTINCT DTOTime FROM STKTxan");
        QCOMPARE(times.size(), 1);
        QVERIFY(QRegularExpression("^\\d\\d:\\d\\d:\\d\\d$").match(times.first()).hasMatch());
    }

    // 2500 rows, row 1500 refused by the company database: the first batch
    // stays, the second is rolled back whole, the third is never sent.
    void batches()
    {
        QStringList statements;
        for (int i = 1; i <= 2500; ++i)
            statements << txan("P" + QString::number(i), "PU", "C",
                               i == 1500 ? QStringLiteral("2024/03/04 10:00:00") : QStringLiteral("2024/03/04"), "1", "1");
        ws->execStaging(statements);
        const RunSummary s = process();
        QCOMPARE(s.outcome, RunSummary::Outcome::Stopped);
        QCOMPARE(s.rowsWritten, qint64(1000));
        QCOMPARE(s.rowsFailed, qint64(1000));
        QCOMPARE(s.failedBatches, qint64(1));
        QCOMPARE(rows("SELECT count(*), min(StockCode), max(RecID) FROM STKTxan"), QStringList{ "1000|P1|1000" });
    }

    // Exactly 1000 rows: one batch, the run completes.
    void oneFullBatch()
    {
        QStringList statements;
        for (int i = 1; i <= 1000; ++i)
            statements << txan("P" + QString::number(i), "PU", "C", "2024/03/04", "1", "1");
        ws->execStaging(statements);
        const RunSummary s = process(ClearOption::Truncate);
        QCOMPARE(s.outcome, RunSummary::Outcome::Completed);
        QCOMPARE(s.rowsWritten, qint64(1000));
        QCOMPARE(rows("SELECT count(*) FROM STKTxan"), QStringList{ "1000" });
    }

    // An empty staging table: nothing is truncated, nothing to import.
    void emptyStaging()
    {
        ws->exec({ "INSERT INTO STKTxan (CO, StockCode) VALUES ('02', 'KEEP')" });
        const RunSummary s = process(ClearOption::Truncate);
        QCOMPARE(s.outcome, RunSummary::Outcome::NoData);
        QCOMPARE(rows("SELECT StockCode FROM STKTxan"), QStringList{ "KEEP" });
    }
};

QTEST_MAIN(TestSTKTxan)
#include "tst_stktxan.moc"
