// The debtor transactions conversion (IQC201) without its window, on a real
// SQLite company database: each IQ code and an unknown code after a known
// one, the period of each date (inside, on a boundary, in another company's
// period only, in none), descriptions, the VAT rate of the empty code,
// amounts that are no numbers, one run date and time for every row, the
// look-ups kept for the run giving what each look-up gives, a refused line,
// the truncation, and the demo's sample.
#include "conversiontests.h"
#include "companyworkstation.h"
#include "conversion/formcatalogue.h"
#include "conversion/frmiqc201.h"
#include "conversion/gridrows.h"
#include "login/vatrates.h"
#include "run/runcontext.h"
#include "run/runcore.h"
#include "run/rundisplay.h"
#include "session/batchtarget.h"
#include "login/systemcontext.h"
#include "platform/sqllog.h"
#include "session/sessionstate.h"
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A copy of a fixture file (in dir) with field `at` of line `line` (from 1) replaced.
const QString kDebtorTxColumns = "Account, TranDate, AP, DocType, DocNo, TxTp, Details, Amount, DrCr, VATAmount, VATRate, "
                         "VATCode, PaymentDue";
}

class TestDEBTxan : public QObject
{
    Q_OBJECT

    std::unique_ptr<CompanyWorkstation> ws;

    QStringList rows(const QString &sql) { return ws->rows(sql); }
    RunSummary convert(const QString &file, ClearOption clear, bool caching = true)
    {
        DEBTxanImport member;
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
        ws->session.debBranch = "001";
    }
    void cleanup() { ws.reset(); }

    void codes_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("types");
        QTest::newRow("IN") << "IN" << "POSASL|I";
        QTest::newRow("CN") << "CN" << "POSART|I";
        QTest::newRow("PM") << "PM" << "DEBPMT|R";
        QTest::newRow("JC") << "JC" << "DEBJCR|J";
        QTest::newRow("JD") << "JD" << "DEBJDR|J";
        QTest::newRow("blanks around") << "  PM " << "DEBPMT|R";
        QTest::newRow("lower case") << "in" << "|";
        QTest::newRow("empty") << "" << "|";
        QTest::newRow("other") << "OB" << "|";
    }
    void codes()
    {
        QFETCH(QString, code);
        QFETCH(QString, types);
        const DEBTxanImport::Types t = DEBTxanImport::typesOf(code);
        QCOMPARE(t.txTp + "|" + t.docType, types);
    }

    // Every line as written, in file order: an unknown code has no types
    // (not those of the line before), the period is the session company's
    // (0 outside all of them), amounts that are no numbers are 0.
    void lines_data()
    {
        QTest::addColumn<int>("line");
        QTest::addColumn<QString>("expected");
        QTest::newRow("unknown code first") << 1 << "D1|2024/03/05|3||DOC1|||10|D|0|0||";
        QTest::newRow("IN with blanks, last day of period 2")
            << 2 << "D2|2024/02/29|2|I|INV-2|POSASL|Account Sale|1150|D|150|0||2024/04/30";
        QTest::newRow("lower-case in after IN") << 3 << "D3|2024/03/05|3||DOC3|||5|D|0|0||";
        QTest::newRow("CN, first day of period 3") << 4 << "D4|2024/03/01|3|I|CRN-4|POSART|Account Sale Return|-115|C|-15|0||";
        QTest::newRow("PM -150, account and document cut, another company's period")
            << 5 << "D5ACCOUNT1|2024/01/15|0|R|" + QString(20, 'P') + "|DEBPMT|Debtor Payment|-150|C|0|0||";
        QTest::newRow("JC, amounts no numbers, date in no period") << 6 << "D6|2024/04/01|0|J|J6|DEBJCR|Debtor Journal Credit|0|C|0|0||";
        QTest::newRow("JD") << 7 << "D7|2024/03/31|3|J|J7|DEBJDR|Debtor Journal Debit|20|D|0|0||";
        QTest::newRow("unknown code after JD, short record") << 8 << "D8|2024/03/10|3||X8|||1|D|0|0||";
    }
    void lines()
    {
        QFETCH(int, line);
        QFETCH(QString, expected);
        QCOMPARE(convert(fixture("debtran.txt"), ClearOption::None).outcome, RunSummary::Outcome::Completed);
        QCOMPARE(rows("SELECT " + kDebtorTxColumns + " FROM DEBTxan WHERE RecID = " + QString::number(line)),
                 QStringList{ expected });
        QCOMPARE(rows("SELECT CO, Branch, DebtorType, SourceBranch, TxNo, Reference, Balance, DCurr, D180, DOver, "
                      "DTODate, DTOUser, DTOMacID FROM DEBTxan WHERE RecID = " + QString::number(line)),
                 QStringList{ "01|001|D|001|0||0|0|0|0|2024/03/05|DEMO|WS-07" });
    }

    // The rate is the one of the empty VAT code, on every line.
    void vatRateOfTheEmptyCode()
    {
        grdVATRate << VATRateRow{ "", "No code", 7, "", "" };
        QCOMPARE(convert(fixture("debtran.txt"), ClearOption::None).outcome, RunSummary::Outcome::Completed);
        QCOMPARE(rows("SELECT DISTINCT VATRate, VATCode FROM DEBTxan"), QStringList{ "7|" });
    }

    // The date and time are taken once, when the run starts: a clock that
    // moves between rows changes nothing.
    void oneRunDateAndTime()
    {
        ExportTable grid;
        QVERIFY(CompanyWorkstation::load(fixture("debtran.txt"), grid));
        GridRows source(grid);
        BatchTarget company(BatchTarget::Database::Company);
        RunDisplay quiet;
        DEBTxanImport member;
        RunContext context = ws->runContext();
        int ticks = 0;
        context.clockTime = [&ticks] { return QTime(10, 0).addSecs(ticks++).toString("hh:mm:ss"); };
        RunCore run(member, source, company, quiet, context);
        QCOMPARE(run.process(ClearOption::None).outcome, RunSummary::Outcome::Completed);
        QCOMPARE(rows("SELECT DISTINCT DTODate, DTOTime FROM DEBTxan"), QStringList{ "2024/03/05|10:00:00" });
        QCOMPARE(rows("SELECT count(*) FROM DEBTxan"), QStringList{ "8" });
    }

    // Kept for the run, the look-ups give every row what asking each time
    // gives (the VAT rate depends on the day).
    void cachedLookUpsGiveWhatEachLookUpGives()
    {
        grdVATRate = { { "", "None", 3, "", "2024/03/04" }, { "", "None", 4, "2024/03/05", "" } };
        const QString all = "SELECT " + kDebtorTxColumns + " FROM DEBTxan ORDER BY RecID";
        QCOMPARE(convert(fixture("debtran.txt"), ClearOption::None, false).outcome, RunSummary::Outcome::Completed);
        const QStringList asked = rows(all);
        QCOMPARE(asked.size(), 8);
        QCOMPARE(convert(fixture("debtran.txt"), ClearOption::Truncate, true).outcome, RunSummary::Outcome::Completed);
        QCOMPARE(rows(all), asked);
        QVERIFY(asked[1].contains("|Account Sale|"));
        QVERIFY(asked[1].contains("|4||"));
    }

    // A date is looked up once a run, whether it falls in a period or in
    // none: a second line on a date in no period reads no period again.
    void periodOfEachDateReadOnce()
    {
        const auto periodReads = [&](const QString &file) {
            const QString log = ws->home() + "/periods.sql";
            QFile::remove(log);
            if (!SqlLog::open(log))
                return -1;
            const bool completed = convert(file, ClearOption::Truncate).outcome == RunSummary::Outcome::Completed;
            SqlLog::close();
            QFile f(log);
            return completed && f.open(QIODevice::ReadOnly) ? int(f.readAll().count("FROM SYSAP")) : -1;
        };
        const int original = periodReads(fixture("debtran.txt"));
        QVERIFY(original > 0);
        // Line 8 moved to the date of line 6 (in no period).
        QTemporaryDir dir;
        const QString changed = withField(fixture("debtran.txt"), dir.path(), 8, 2, "2024/04/01");
        QCOMPARE(periodReads(changed), original - 1);
        QCOMPARE(rows("SELECT AP FROM DEBTxan WHERE TranDate = '2024/04/01'"), QStringList({ "0", "0" }));
    }

    // A text longer than its column: the server refuses the line, the run
    // stops there, the lines before stay.
    void refusedLineStopsTheRun()
    {
        const RunSummary s = convert(fixture("debtran-baddrcr.txt"), ClearOption::None);
        QCOMPARE(s.outcome, RunSummary::Outcome::Stopped);
        QCOMPARE(s.failedRows, QList<qint64>{ 3 });
        QCOMPARE(rows("SELECT Account FROM DEBTxan ORDER BY RecID"), QStringList({ "D1", "D2" }));
        QVERIFY(ws->dialogs().ofKind("error").value(0).text.contains("String or binary data would be truncated."));
        QVERIFY(errorBatch(gSQLPath + "SQLError-Salvern.TXT").startsWith("INSERT INTO DEBTxan ( [CO], [Branch], [DebtorType]"));
    }

    // Truncate empties the transactions of every company; nothing else is
    // cleared, and without it earlier transactions stay.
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
        ws->exec({ "INSERT INTO DEBTxan (CO, Branch, Account) VALUES ('01', '001', 'OLD')",
                   "INSERT INTO DEBTxan (CO, Branch, Account) VALUES ('02', '001', 'OTHER')",
                   "INSERT INTO DEBMaster (CO, Branch, Account) VALUES ('01', '001', 'KEEP')" });
        QCOMPARE(convert(fixture("debtran.txt"), ClearOption(clear)).outcome, RunSummary::Outcome::Completed);
        QCOMPARE(rows("SELECT CO, Account FROM DEBTxan WHERE Account IN ('OLD', 'OTHER') ORDER BY RecID"), left);
        QCOMPARE(rows("SELECT Account FROM DEBMaster"), QStringList{ "KEEP" });
        QCOMPARE(rows("SELECT count(*) FROM DEBTxan WHERE Account LIKE 'D%'"), QStringList{ "8" });
    }

    void demoSampleConverts()
    {
        // Inside the fixture's periods 2 and 3.
        const QString path = ws->writeSample(*findForm("IQC201"), QDate(2024, 3, 31));
        ws->exec({ "INSERT INTO SYSAP (CO, AP, FromDate, ToDate) VALUES ('01', 1, '2024/01/01', '2024/01/31')" });
        const RunSummary s = convert(path, ClearOption::Truncate);
        QCOMPARE(s.outcome, RunSummary::Outcome::Completed);
        QCOMPARE(s.rowsWritten, qint64(7));
        QCOMPARE(rows("SELECT count(*) FROM DEBTxan WHERE AP = 0"), QStringList{ "0" });
        QCOMPARE(rows("SELECT TxTp, DocType, Details FROM DEBTxan ORDER BY RecID"),
                 QStringList({ "POSASL|I|Account Sale", "POSART|I|Account Sale Return", "DEBPMT|R|Debtor Payment",
                               "DEBJCR|J|Debtor Journal Credit", "DEBJDR|J|Debtor Journal Debit", "||",
                               "POSASL|I|Account Sale" }));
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
        const RunSummary s = convert(withField(fixture("debtran.txt"), ws->home(), 2, field, date), ClearOption::None);
        QCOMPARE(s.outcome, RunSummary::Outcome::Stopped);
        QCOMPARE(s.rowsWritten, qint64(1));
        QCOMPARE(s.failures(), qint64(1));
        QCOMPARE(s.failedRows, QList<qint64>{ 2 });
        QCOMPARE(rows("SELECT Account FROM DEBTxan"), QStringList{ "D1" });
        const auto error = ws->dialogs().ofKind("error").value(0);
        QCOMPARE(error.errorNo, QString("999999"));
        const QString expected = "Line 2: field " + QString::number(field) + (field == 2 ? " (TranDate) \"" : " (PaymentDue) \"")
            + date + "\" is not a date (yyyy/mm/dd); the lines before it are kept";
        QCOMPARE(error.text, expected);
        QCOMPARE(error.routine, QString("Import_DEBTxan"));
    }

    // A period look-up that fails (shown) writes no line with a period that
    // is no answer: the run stops at that line, which counts as failed and
    // is named.
    void failedPeriodLookUpStopsTheRun()
    {
        ws->exec({ "DROP TABLE SYSAP" });
        const RunSummary s = convert(fixture("debtran.txt"), ClearOption::None);
        QCOMPARE(s.outcome, RunSummary::Outcome::Stopped);
        QCOMPARE(s.rowsWritten, qint64(0));
        QCOMPARE(s.failures(), qint64(1));
        QCOMPARE(s.failedRows, QList<qint64>{ 1 });
        QCOMPARE(rows("SELECT count(*) FROM DEBTxan"), QStringList{ "0" });
        const auto errors = ws->dialogs().ofKind("error");
        QCOMPARE(errors.size(), 2);
        QCOMPARE(errors[0].errorNo, QString("800009"));
        QVERIFY2(errors[1].text.startsWith("Line 1: field 2 (TranDate) \"2024/03/05\": the period look-up failed"),
                 qPrintable(errors[1].text));
    }
};

QTEST_GUILESS_MAIN(TestDEBTxan)
#include "tst_debtxan.moc"
