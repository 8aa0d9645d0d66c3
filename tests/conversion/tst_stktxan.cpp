// Stock transactions (IQC150) from the staging table on real SQLite files:
// the unit prices, the code map (an unknown code gives no type, never the
// type of the row before), periods and the run's date and time, batches of
// 1000 with a failing row in the second batch, an empty staging table that
// clears nothing, dates that are no calendar dates (the run stops there, its
// summary and last progress as the database holds it), a NUL inside a value
// (stored whole), a failed period look-up (the run stops there), and
// non-numbers written as 0 and named.
#include "conversiontests.h"
#include "companyworkstation.h"
#include "conversion/frmiqc150.h"
#include "conversion/stagednumbers.h"
#include "run/rowsource.h"
#include "run/runcore.h"
#include "run/rundisplay.h"
#include "session/batchtarget.h"
#include <QTest>

namespace {
QString txan(const QString &code, const QString &tcode, const QString &dc, const QString &date, const QString &qty,
             const QString &amount, const QString &ref = "REF1")
{
    return "INSERT INTO IQStocTran (CODE, TCODE, DC, TXDATE, QUANTITY, AMOUNT, VAT, ONHAND, REFERENCE, ORDERNUM) "
           "VALUES ("
        + QStringList{ q(code), q(tcode), q(dc), q(date), q(qty), q(amount), q("1.5"), q("7"), q(ref), q("ORD1") }.join(", ")
        + ")";
}
}

namespace {
// The last progress a run showed.
}

class TestSTKTxan : public QObject
{
    Q_OBJECT

    std::unique_ptr<CompanyWorkstation> ws;

    RunSummary process(STKTxanImport &member, RunDisplay &display, ClearOption clear = ClearOption::None)
    {
        member.windowShown();
        const RunContext context = ws->runContext();
        const std::unique_ptr<RowSource> rows = member.makeSource(context);
        BatchTarget company(BatchTarget::Database::Company);
        RunCore run(member, *rows, company, display, context);
        return run.process(clear);
    }
    RunSummary process(ClearOption clear = ClearOption::None)
    {
        STKTxanImport member;
        RunDisplay display;
        return process(member, display, clear);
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

    // A TXDATE that is no calendar date stops the run before its
    // transaction ("999999", naming it and the column): the one before is
    // written, the one after is not; the summary and the last progress say
    // what the database holds.
    void impossibleDates_data()
    {
        QTest::addColumn<QString>("date");
        QTest::newRow("month 20") << "2026/20/01";
        QTest::newRow("31 February") << "2024/02/31";
        QTest::newRow("day first") << "31/02/2024";
        QTest::newRow("day 0") << "2024/03/00";
        QTest::newRow("no separators") << "20240304";
        QTest::newRow("empty") << "";
        QTest::newRow("blank first") << " 2024/03/04";
        QTest::newRow("hour 25") << "2024/03/04 25:00:00";
        QTest::newRow("NUL after the day") << QString("2024/03/04") + QChar(0);
        QTest::newRow("NUL inside") << QString("2024/03") + QChar(0) + "04";
    }
    void impossibleDates()
    {
        QFETCH(QString, date);
        ws->execStaging({ txan("P1", "PU", "C", "2024/03/04", "1", "1"), txan("P2", "PU", "C", date, "1", "1"),
                          txan("P3", "PU", "C", "2024/03/04", "1", "1") });
        STKTxanImport member;
        LastProgress display;
        const RunSummary s = process(member, display);
        QCOMPARE(s.outcome, RunSummary::Outcome::Stopped);
        QCOMPARE(s.rowsWritten, qint64(1));
        QCOMPARE(s.failures(), qint64(1));
        QCOMPARE(s.failedRows, QList<qint64>{ 2 });
        QCOMPARE(rows("SELECT StockCode FROM STKTxan"), QStringList{ "P1" });
        QCOMPARE(display.done, qint64(1));
        QCOMPARE(display.total, qint64(3));
        const auto error = ws->dialogs().ofKind("error").value(0);
        QCOMPARE(error.errorNo, QString("999999"));
        QVERIFY2(error.text.startsWith("Transaction 2 (RecID 2, CODE \"P2\"): TXDATE"), qPrintable(error.text));
        QCOMPARE(s.stopReason, error.text);
    }

    // A date with its time of day, or with either separator, is a date.
    void datesWithTimesAreDates()
    {
        for (const QString &date : { "2024/03/04", "2024-03-04", "2024/03/04 23:59:59", "2024-03-04T08:00",
                                     "2024/03/04 10:00:00.123", "2024/03/04 08:00:00 PM", "2024/02/29  " })
            QVERIFY2(Staged::calendarDate(date), qPrintable(date));
        for (const QString &date : { "2023/02/29", "2024/03/04 10:60:00", "2024/03/04\n", "2024/03/04x", "2024.03.04" })
            QVERIFY2(!Staged::calendarDate(date), qPrintable(date));
    }

    // A NUL inside a staging value is stored whole, as the server stores it.
    void nulInAValueIsStoredWhole()
    {
        const QString reference = QString("A") + QChar(0) + "B";
        ws->execStaging({ txan("P1", "PU", "C", "2024/03/04", "1", "1", reference) });
        const RunSummary s = process();
        QCOMPARE(s.outcome, RunSummary::Outcome::Completed);
        QCOMPARE(s.rowsWritten, qint64(1));
        QCOMPARE(s.failures(), qint64(0));
        QCOMPARE(rows("SELECT hex(DocNo), hex(Details), AP FROM STKTxan"), QStringList{ "410042|410042|3" });
    }

    // A period look-up that fails (shown) leaves no row written with a
    // period that is no answer: the run stops at that row, which counts as
    // failed and is named.
    void failedPeriodLookUpStopsTheRun()
    {
        ws->exec({ "DROP TABLE SYSAP" });
        ws->execStaging({ txan("P1", "PU", "C", "2024/03/04", "1", "1"), txan("P2", "PU", "C", "2024/03/05", "1", "1") });
        const RunSummary s = process();
        QCOMPARE(s.outcome, RunSummary::Outcome::Stopped);
        QCOMPARE(s.rowsWritten, qint64(0));
        QCOMPARE(s.failures(), qint64(1));
        QCOMPARE(s.failedRows, QList<qint64>{ 1 });
        QCOMPARE(rows("SELECT count(*) FROM STKTxan"), QStringList{ "0" });
        const auto errors = ws->dialogs().ofKind("error");
        QCOMPARE(errors.size(), 2);
        QCOMPARE(errors[0].errorNo, QString("800009"));
        QCOMPARE(errors[1].errorNo, QString("999999"));
        QVERIFY2(errors[1].text.startsWith("Transaction 1 (RecID 1, CODE \"P1\"): TXDATE \"2024/03/04\": the period "
                                           "look-up failed"),
                 qPrintable(errors[1].text));
    }

    // Numbers that are none are written as 0, as the conversion reads them,
    // and are counted and named; a blank one is no value and is not told.
    void notNumbersAreNamed()
    {
        ws->execStaging({ txan("P1", "PU", "C", "2024/03/04", "x", "1 0"), txan("P2", "PU", "C", "2024/03/04", "2", "4"),
                          txan("P3", "PU", "C", "2024/03/04", "", "5") });
        STKTxanImport member;
        RunDisplay display;
        const RunSummary s = process(member, display);
        QCOMPARE(s.outcome, RunSummary::Outcome::Completed);
        QCOMPARE(s.rowsWritten, qint64(3));
        QCOMPARE(rows("SELECT Qty, Amount FROM STKTxan ORDER BY RecID"), (QStringList{ "0|0", "2|4", "0|5" }));
        QCOMPARE(member.notNumbers, qint64(2));
        QCOMPARE(member.notNumberList, (QStringList{ "Transaction 1 (RecID 1, CODE \"P1\"): QUANTITY \"x\"",
                                                     "Transaction 1 (RecID 1, CODE \"P1\"): AMOUNT \"1 0\"" }));
        QVERIFY2(s.notes.contains("values not a number, written as 0: 2"), qPrintable(s.notes.join('\n')));
        QVERIFY(s.notes.contains("  Transaction 1 (RecID 1, CODE \"P1\"): AMOUNT \"1 0\""));
        QVERIFY(member.finalMessage(s).text.startsWith("Document Import Complete : 2 value(s) not a number written as 0"));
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
