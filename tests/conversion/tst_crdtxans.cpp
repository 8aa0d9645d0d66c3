// The creditor transactions conversion (IQC301) without its window, on a
// real SQLite company database: invoices and the codes it does not know
// (also after an invoice), the VAT code and rate, the cuts of transaction
// number, date and document with the period looked up on the whole date,
// amounts that are no numbers, one run date and time, the look-ups kept for
// the run, a refused line, the truncation, and the demo's sample.
#include "conversiontests.h"
#include "companyworkstation.h"
#include "conversion/formcatalogue.h"
#include "conversion/frmiqc301.h"
#include "login/vatrates.h"
#include "login/systemcontext.h"
#include "session/sessionstate.h"
#include <QFile>
#include <QTest>

namespace {

// A copy of a fixture file (in dir) with field `at` of line `line` (from 1) replaced.
const QString kCreditorTxColumns = "TxNo, Account, TranDate, AP, TxTp, DocNo, Details, Amount, DrCr, VATAmount, VATCode, "
                         "VATRate, PaymentDue";
}

class TestCRDTxans : public QObject
{
    Q_OBJECT

    std::unique_ptr<CompanyWorkstation> ws;

    QStringList rows(const QString &sql) { return ws->rows(sql); }
    RunSummary convert(const QString &file, ClearOption clear, bool caching = true)
    {
        CRDTxansImport member;
        member.lookups.caching = caching;
        return ws->convertFile(member, file, clear);
    }

private slots:
    void init()
    {
        ws = std::make_unique<CompanyWorkstation>();
        QVERIFY(ws->ready());
        ws->addTransactionLookups();
        ws->session.branch = "002";
        ws->session.crdBranch = "001";
    }
    void cleanup() { ws.reset(); }

    void codes_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("types");
        QTest::newRow("IN") << "IN" << "CRDINV|S";
        QTest::newRow("blanks around") << " IN  " << "CRDINV|S";
        QTest::newRow("lower case") << "in" << "|";
        QTest::newRow("CN") << "CN" << "|";
        QTest::newRow("PM") << "PM" << "|";
        QTest::newRow("empty") << "" << "|";
    }
    void codes()
    {
        QFETCH(QString, code);
        QFETCH(QString, types);
        const CRDTxansImport::Types t = CRDTxansImport::typesOf(code);
        QCOMPARE(t.txTp + "|" + t.vatCode, types);
    }

    void lines_data()
    {
        QTest::addColumn<int>("line");
        QTest::addColumn<QString>("expected");
        QTest::newRow("unknown code first: no types, rate of the empty code")
            << 1 << "1|C1|2024/03/05|3||DOC1||10|C|0||0|";
        QTest::newRow("IN; number, date and document cut; period of the whole date")
            << 2 << "12345678|C2|2024/03/05|3|CRDINV|DOC-123456|Creditor Invoice|115|C|15|S|15|2024/04/30";
        QTest::newRow("PM after IN: no types") << 3 << "3|C3|2024/03/06|3||PMT3||-115|D|0||0|";
        QTest::newRow("IN on the last day with a time: in no period")
            << 4 << "4|C4|2024/03/31|0|CRDINV|INV4|Creditor Invoice|230|C|30|S|15|";
        QTest::newRow("first day of period 2, account cut, amounts no numbers")
            << 5 << "5|C5ACCOUNTCODE1234567|2024/02/01|2|CRDINV|INV5|Creditor Invoice|0|C|0|S|15|";
        QTest::newRow("CN after IN, short record, date in no period") << 6 << "6|C6|2024/04/01|0||CN6||-1|D|0||0|";
    }
    void lines()
    {
        QFETCH(int, line);
        QFETCH(QString, expected);
        QCOMPARE(convert(fixture("credtran.txt"), ClearOption::None).outcome, RunSummary::Outcome::Completed);
        QCOMPARE(rows("SELECT " + kCreditorTxColumns + " FROM CRDTxans WHERE RecID = " + QString::number(line)),
                 QStringList{ expected });
        QCOMPARE(rows("SELECT CO, Branch, SourceBranch, GRVNo, Reference, Balance, DCurr, D180, DOver, DTODate, "
                      "DTOUser, DTOMacID FROM CRDTxans WHERE RecID = " + QString::number(line)),
                 QStringList{ "01|001|001|0||0|0|0|0|2024/03/05|DEMO|WS-07" });
    }

    // Every line gets the same run date and time.
    void oneRunDateAndTime()
    {
        QCOMPARE(convert(fixture("credtran.txt"), ClearOption::None).outcome, RunSummary::Outcome::Completed);
        QCOMPARE(rows("SELECT count(DISTINCT DTODate || DTOTime), count(*) FROM CRDTxans"), QStringList{ "1|6" });
    }

    // Kept for the run, the look-ups give every row what asking each time
    // gives, the day's standard rate included.
    void cachedLookUpsGiveWhatEachLookUpGives()
    {
        grdVATRate = { { "S", "Standard", 14, "", "2024/03/04" }, { "S", "Standard", 15.5, "2024/03/05", "" },
                       { "", "None", 2, "", "" } };
        const QString all = "SELECT " + kCreditorTxColumns + " FROM CRDTxans ORDER BY RecID";
        QCOMPARE(convert(fixture("credtran.txt"), ClearOption::None, false).outcome, RunSummary::Outcome::Completed);
        const QStringList asked = rows(all);
        QCOMPARE(asked.size(), 6);
        QCOMPARE(convert(fixture("credtran.txt"), ClearOption::Truncate, true).outcome, RunSummary::Outcome::Completed);
        QCOMPARE(rows(all), asked);
        QVERIFY(asked[1].endsWith("|S|15.5|2024/04/30"));
        QVERIFY(asked[0].endsWith("||2|"));
    }

    // A transaction number that is no whole number: the server refuses the
    // line, the run stops there, the lines before stay.
    void refusedLineStopsTheRun()
    {
        const RunSummary s = convert(fixture("credtran-badtxno.txt"), ClearOption::None);
        QCOMPARE(s.outcome, RunSummary::Outcome::Stopped);
        QCOMPARE(s.failedRows, QList<qint64>{ 3 });
        QCOMPARE(rows("SELECT Account FROM CRDTxans ORDER BY RecID"), QStringList({ "C1", "C2" }));
        QVERIFY(ws->dialogs().ofKind("error").value(0).text.contains("Conversion failed when converting"));
        QVERIFY(errorBatch(gSQLPath + "SQLError-Salvern.TXT").startsWith("INSERT INTO CRDTxans ( [CO], [Branch], [Account], [SubAccount]"));
    }

    // Truncate empties the transactions of every company, take-ons
    // included; nothing else is cleared.
    void clearing_data()
    {
        QTest::addColumn<int>("clear");
        QTest::addColumn<QStringList>("left");
        QTest::newRow("none") << int(ClearOption::None) << QStringList({ "01|OLD", "02|OTHER" });
        QTest::newRow("truncate") << int(ClearOption::Truncate) << QStringList{};
    }
    void clearing()
    {
        QFETCH(int, clear);
        QFETCH(QStringList, left);
        ws->exec({ "INSERT INTO CRDTxans (CO, Branch, Account, TxTp) VALUES ('01', '001', 'OLD', 'CRDTKO')",
                   "INSERT INTO CRDTxans (CO, Branch, Account) VALUES ('02', '001', 'OTHER')",
                   "INSERT INTO CRDMaster (CO, Branch, Account) VALUES ('01', '001', 'KEEP')" });
        QCOMPARE(convert(fixture("credtran.txt"), ClearOption(clear)).outcome, RunSummary::Outcome::Completed);
        QCOMPARE(rows("SELECT CO, Account FROM CRDTxans WHERE Account IN ('OLD', 'OTHER') ORDER BY RecID"), left);
        QCOMPARE(rows("SELECT Account FROM CRDMaster"), QStringList{ "KEEP" });
    }

    void demoSampleConverts()
    {
        const QString path = ws->writeSample(*findForm("IQC301"), QDate(2024, 3, 31));
        const RunSummary s = convert(path, ClearOption::Truncate);
        QCOMPARE(s.outcome, RunSummary::Outcome::Completed);
        QCOMPARE(s.rowsWritten, qint64(5));
        QCOMPARE(rows("SELECT TranDate, AP, TxTp, VATCode, Details FROM CRDTxans ORDER BY RecID"),
                 QStringList({ "2024/02/15|2|CRDINV|S|Creditor Invoice", "2024/02/15|2|||", "2024/03/01|3|CRDINV|S|Creditor Invoice",
                               "2024/03/06|3|||", "2024/03/21|3|CRDINV|S|Creditor Invoice" }));
    }

    // A date that is no calendar date (or a due date that is none while
    // given) stops the run at its line ("999999", naming the line, the field
    // and its text); the line before stays, none after it is written.
    void impossibleDates_data()
    {
        QTest::addColumn<int>("field");
        QTest::addColumn<QString>("date");
        QTest::newRow("month 20") << 2 << "2026/20/01";
        QTest::newRow("31 February, day first") << 2 << "31/02/2026";
        QTest::newRow("31 February") << 2 << "2024/02/31";
        QTest::newRow("day 0") << 2 << "2024/03/00";
        QTest::newRow("no separators") << 2 << "20240305";
        QTest::newRow("empty") << 2 << "";
        QTest::newRow("due date month 13") << 34 << "2024/13/01";
    }
    void impossibleDates()
    {
        QFETCH(int, field);
        QFETCH(QString, date);
        const RunSummary s = convert(withField(fixture("credtran.txt"), ws->home(), 2, field, date), ClearOption::None);
        QCOMPARE(s.outcome, RunSummary::Outcome::Stopped);
        QCOMPARE(s.rowsWritten, qint64(1));
        QCOMPARE(s.failures(), qint64(1));
        QCOMPARE(s.failedRows, QList<qint64>{ 2 });
        QCOMPARE(rows("SELECT Account FROM CRDTxans"), QStringList{ "C1" });
        const auto error = ws->dialogs().ofKind("error").value(0);
        QCOMPARE(error.errorNo, QString("999999"));
        const QString expected = "Line 2: field " + QString::number(field) + (field == 2 ? " (TranDate) \"" : " (PaymentDue) \"")
            + date + "\" is not a date (yyyy/mm/dd); the lines before it are kept";
        QCOMPARE(error.text, expected);
        QCOMPARE(error.routine, QString("Import_CRDTxans"));
    }

    // A period look-up that fails (shown) writes no line with a period that
    // is no answer: the run stops at that line, which counts as failed and
    // is named.
    void failedPeriodLookUpStopsTheRun()
    {
        ws->exec({ "DROP TABLE SYSAP" });
        const RunSummary s = convert(fixture("credtran.txt"), ClearOption::None);
        QCOMPARE(s.outcome, RunSummary::Outcome::Stopped);
        QCOMPARE(s.rowsWritten, qint64(0));
        QCOMPARE(s.failures(), qint64(1));
        QCOMPARE(s.failedRows, QList<qint64>{ 1 });
        QCOMPARE(rows("SELECT count(*) FROM CRDTxans"), QStringList{ "0" });
        const auto errors = ws->dialogs().ofKind("error");
        QCOMPARE(errors.size(), 2);
        QCOMPARE(errors[0].errorNo, QString("800009"));
        QVERIFY2(errors[1].text.startsWith("Line 1: field 2 (TranDate) \"2024/03/05\": the period look-up failed"),
                 qPrintable(errors[1].text));
    }
};

QTEST_GUILESS_MAIN(TestCRDTxans)
#include "tst_crdtxans.moc"
