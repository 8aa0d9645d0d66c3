// The debtors master conversion (IQC200) without its window, on a real
// SQLite company database: sale type and terms of each row, upper-cased
// names, the second telephone, the cut lengths, the aged balance and the
// take-on transaction with its side, the password defaults from the
// settings, the clearing options, a refused account and a refused take-on
// in the middle of a run, and the demo's sample.
#include "conversiontests.h"
#include "companyworkstation.h"
#include "conversion/formcatalogue.h"
#include "conversion/frmiqc200.h"
#include "run/insertbuilder.h"
#include "run/rowsource.h"
#include "run/runcontext.h"
#include "session/commonfunctions.h"
#include "login/systemcontext.h"
#include "session/sessionstate.h"
#include "session/settings.h"
#include <QFile>
#include <QTest>

class TestDEBMaster : public QObject
{
    Q_OBJECT

    std::unique_ptr<CompanyWorkstation> ws;

    QStringList rows(const QString &sql) { return ws->rows(sql); }
    RunSummary convert(const QString &file, ClearOption clear)
    {
        DEBMasterImport member;
        return ws->convertFile(member, file, clear);
    }

private slots:
    void init()
    {
        ws = std::make_unique<CompanyWorkstation>();
        QVERIFY(ws->ready());
        ws->session.branch = "002";
        ws->session.debBranch = "001";   // the branch keeps its debtors under another
        ws->session.version = "14.08.41";
        useWorkstationSettings(ws->home(), "");
    }
    void cleanup() { ws.reset(); }

    // The statements name as many columns as the tables have, each once.
    void columnCounts()
    {
        ListRow row;
        row.fields = QStringList(63, "1");
        RunContext context = RunContext::fixed("2024/03/05", "10:11:12");
        QVERIFY(context.stampRow());
        DEBMasterImport member;
        const auto names = [](const QString &sql) { return bracketedNames(sql.left(sql.indexOf(" VALUES "))); };
        QCOMPARE(names(member.masterInsert(row, context)).size(), 121);
        QCOMPARE(names(member.masterInsert(row, context)).removeDuplicates(), 0);
        QCOMPARE(names(DEBMasterImport::balanceInsert(row, context)).size(), 18);
        QCOMPARE(names(DEBMasterImport::takeOnInsert(row, context)).size(), 57);
    }

    // Each code by itself, compared exactly; nothing else has terms days.
    void termsCodes_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("days");
        const QStringList known{ "0", "0", "30", "60", "90", "120", "150", "180" };
        for (int c = 0; c < known.size(); ++c)
            QTest::addRow("code %d", c) << QString::number(c) << known[c];
        QTest::newRow("8") << "8" << "";
        QTest::newRow("empty") << "" << "";
        QTest::newRow("blank before") << " 4" << "";
        QTest::newRow("two digits") << "44" << "";
    }
    void termsCodes()
    {
        QFETCH(QString, code);
        QFETCH(QString, days);
        QCOMPARE(DEBMasterImport::termDays(code), days);
    }

    // Per row: sale type, terms days (an unknown code after "4" has none:
    // stored as 0 by the whole-number column), the names in capitals, the
    // second telephone without blanks, the cut account and business postal
    // code, the credit limit and term discount as read.
    void accountColumns_data()
    {
        QTest::addColumn<QString>("account");
        // SaleType|TermFromValue|Name|TradeName|Telephone|Telephone2|BusPostCode|CreditLimit|TermDiscount
        QTest::addColumn<QString>("expected");
        QTest::newRow("sale 0, terms 4") << "D1" << "B|90|MIXED CASE NAME|TRADE NAME|011 555 0101|0115550101|2196|5000|2.5";
        QTest::newRow("sale 1, unknown terms after 4") << "D2" << "C|0|SECOND|||||100.5|0";
        QTest::newRow("empty sale type, terms 7, account cut") << "D3ACCOUNT1" << "C|180|THIRD|||||0|0";
        QTest::newRow("blank sale type, postal code cut") << "D4" << "C|30|FOURTH||||123456|0|0";
        QTest::newRow("sale type and terms with a trailing blank") << "D5" << "C|0|O'BRIEN|||||0|0";
        QTest::newRow("short record") << "D6" << "B|0|SHORT|||||0|0";
    }
    void accountColumns()
    {
        QFETCH(QString, account);
        QFETCH(QString, expected);
        QCOMPARE(convert(fixture("debtors.txt"), ClearOption::Delete).outcome, RunSummary::Outcome::Completed);
        QCOMPARE(rows("SELECT SaleType, TermFromValue, Name, TradeName, Telephone, Telephone2, BusPostCode, "
                      "CreditLimit, TermDiscount FROM DEBMaster WHERE Account = '" + account + "'"),
                 QStringList{ expected });
        QCOMPARE(rows("SELECT CO, Branch, DefBranch, DTODate, DTOUser, DTOMacID, Version, Balance, StokvelPswd, "
                      "ECommPswd, PriceCat, COstPlusCode FROM DEBMaster WHERE Account = '" + account + "'"),
                 QStringList{ "01|001|002|2024/03/05|DEMO|WS-07|14.08.41|0|0|0|01|A" });
    }

    // The aged balance of every debtor in the session's period, and a
    // take-on for each whose total is not 0: signed, its side by the sign.
    void balancesAndTakeOns_data()
    {
        QTest::addColumn<QString>("account");
        QTest::addColumn<QString>("balance");   // AP and the seven ageing columns
        QTest::addColumn<QString>("takeOn");    // Amount|DrCr|Balance|DCurr..D180, empty for none
        QTest::newRow("150 debit") << "D1" << "3|100|50|0|0|0|0|0" << "150|D|150|100|50|0|0|0|0|0";
        QTest::newRow("-20 credit") << "D2" << "3|-30|0|10|0|0|0|0" << "-20|C|-20|-30|0|10|0|0|0|0";
        QTest::newRow("10 and -10: none") << "D3ACCOUNT1" << "3|10|0|0|0|0|0|-10" << "";
        QTest::newRow("all empty: none") << "D4" << "3|0|0|0|0|0|0|0" << "";
        QTest::newRow("blank after a number is 0") << "D5" << "3|0|12.5|0|0|0|0|0" << "12.5|D|12.5|0|12.5|0|0|0|0|0";
        QTest::newRow("120 days") << "D6" << "3|0|0|0|0|7|0|0" << "7|D|7|0|0|0|0|7|0|0";
    }
    void balancesAndTakeOns()
    {
        QFETCH(QString, account);
        QFETCH(QString, balance);
        QFETCH(QString, takeOn);
        QCOMPARE(convert(fixture("debtors.txt"), ClearOption::Delete).outcome, RunSummary::Outcome::Completed);
        const QString where = " WHERE Account = '" + account + "'";
        QCOMPARE(rows("SELECT AP, DCurr, D030, D060, D090, D120, D150, D180 FROM DEBBalance" + where),
                 QStringList{ balance });
        QCOMPARE(rows("SELECT Amount, DrCr, Balance, DCurr, D030, D060, D090, D120, D150, D180 FROM DEBTxan" + where),
                 takeOn.isEmpty() ? QStringList{} : QStringList{ takeOn });
        if (!takeOn.isEmpty())
            QCOMPARE(rows("SELECT CO, Branch, DebtorType, SourceBranch, TxNo, TranDate, AP, DocType, DocNo, "
                          "Reference, TxTp, Details, VATAmount, VATRate, VATCode, DTODate, DTOUser, DTOMacID "
                          "FROM DEBTxan" + where),
                     QStringList{ "01|001|D|001|0|2024/03/05|3|J|999999|Take-On|DEBTKO|Take-on Balance|0|0|Z|"
                                  "2024/03/05|DEMO|WS-07" });
    }

    // The one-character password defaults come from the workstation's
    // settings, "0" when not set.
    void passwordDefaults_data()
    {
        QTest::addColumn<QByteArray>("keys");
        QTest::addColumn<QString>("expected");
        QTest::newRow("not set") << QByteArray() << "0|0";
        QTest::newRow("set") << QByteArray("StokvelPswd=7\r\nECommPswd=K\r\n") << "7|K";
    }
    void passwordDefaults()
    {
        QFETCH(QByteArray, keys);
        QFETCH(QString, expected);
        useWorkstationSettings(ws->home(), keys);
        QCOMPARE(convert(fixture("debtors.txt"), ClearOption::Delete).outcome, RunSummary::Outcome::Completed);
        QCOMPARE(rows("SELECT DISTINCT StokvelPswd, ECommPswd FROM DEBMaster"), QStringList{ expected });
    }

    // Delete: this company's and debtor branch's rows of the three tables;
    // truncate: every row.
    void clearing_data()
    {
        QTest::addColumn<int>("clear");
        QTest::addColumn<QStringList>("left");
        QTest::newRow("delete") << int(ClearOption::Delete) << QStringList{ "01|002|KEEP", "02|001|KEEP" };
        QTest::newRow("truncate") << int(ClearOption::Truncate) << QStringList{};
    }
    void clearing()
    {
        QFETCH(int, clear);
        QFETCH(QStringList, left);
        for (const QString &table : { "DEBMaster", "DEBBalance", "DEBTxan" })
            ws->exec({ "INSERT INTO " + table + " (CO, Branch, Account) VALUES ('01', '001', 'OLD')",
                       "INSERT INTO " + table + " (CO, Branch, Account) VALUES ('01', '002', 'KEEP')",
                       "INSERT INTO " + table + " (CO, Branch, Account) VALUES ('02', '001', 'KEEP')" });
        QCOMPARE(convert(fixture("debtors.txt"), ClearOption(clear)).outcome, RunSummary::Outcome::Completed);
        for (const QString &table : { "DEBMaster", "DEBBalance", "DEBTxan" }) {
            QCOMPARE(rows("SELECT CO, Branch, Account FROM " + table + " WHERE Account IN ('OLD', 'KEEP') ORDER BY CO, Branch"),
                     left);
            QVERIFY(!rows("SELECT Account FROM " + table + " WHERE Account = 'D1'").isEmpty());
        }
    }

    // A letter in a credit limit: the server refuses the account, the run
    // stops at that record with its message, the debtors before it are
    // complete and the refused batch is in the error file.
    void refusedAccountStopsTheRun()
    {
        const RunSummary s = convert(fixture("debtors-badlimit.txt"), ClearOption::Delete);
        QCOMPARE(s.outcome, RunSummary::Outcome::Stopped);
        QCOMPARE(s.failedRows, QList<qint64>{ 3 });
        QCOMPARE(s.rowsWritten, qint64(2));
        QCOMPARE(rows("SELECT Account FROM DEBMaster ORDER BY RecID"), QStringList({ "D1", "D2" }));
        QCOMPARE(rows("SELECT Account FROM DEBBalance ORDER BY RecID"), QStringList({ "D1", "D2" }));
        QCOMPARE(rows("SELECT Account FROM DEBTxan ORDER BY RecID"), QStringList({ "D1", "D2" }));
        const auto errors = ws->dialogs().ofKind("error");
        QCOMPARE(errors.size(), 1);
        QVERIFY2(errors[0].text.contains("Error converting data type nvarchar to float."), qPrintable(errors[0].text));
        const QByteArray batch = errorBatch(gSQLPath + "SQLError-Salvern.TXT");
        QVERIFY(batch.startsWith("INSERT INTO DEBMaster ( [CO], [Branch], [Account]"));
        QVERIFY(batch.contains("'5O00'"));
        QVERIFY(batch.contains("INSERT INTO DEBBalance"));
    }

    // A take-on refused by the database: the debtor keeps its account and
    // balance, the run stops there.
    void refusedTakeOnKeepsTheAccount()
    {
        ws->exec({ "CREATE UNIQUE INDEX DEBTxanKey ON DEBTxan (CO, Branch, Account)",
                   "INSERT INTO DEBTxan (CO, Branch, Account) VALUES ('01', '001', 'D2')" });
        const RunSummary s = convert(fixture("debtors.txt"), ClearOption::None);
        QCOMPARE(s.outcome, RunSummary::Outcome::Stopped);
        QCOMPARE(s.failedRows, QList<qint64>{ 2 });
        QCOMPARE(rows("SELECT Account FROM DEBMaster ORDER BY RecID"), QStringList({ "D1", "D2" }));
        QCOMPARE(rows("SELECT Account FROM DEBBalance ORDER BY RecID"), QStringList({ "D1", "D2" }));
        QCOMPARE(rows("SELECT Account, Amount FROM DEBTxan ORDER BY RecID"), QStringList({ "D2|0", "D1|150" }));
    }

    void demoSampleConverts()
    {
        const QString path = ws->writeSample(*findForm("IQC200"), QDate(2024, 3, 5));
        const RunSummary s = convert(path, ClearOption::Delete);
        QCOMPARE(s.outcome, RunSummary::Outcome::Completed);
        QCOMPARE(s.rowsWritten, qint64(8));
        QCOMPARE(rows("SELECT count(*) FROM DEBBalance"), QStringList{ "8" });
        QCOMPARE(rows("SELECT Account, Amount, DrCr FROM DEBTxan ORDER BY RecID"),
                 QStringList({ "D0001|1250|D", "D0003|500|D", "D0004|-120|C", "D0005|175|D", "D0007ABCDE|880.25|D",
                               "D0008|-500|C" }));
        QCOMPARE(rows("SELECT Name, TermFromValue FROM DEBMaster WHERE Account = 'D0003'"),
                 QStringList{ "CAFÉ DELI|30" });
    }
};

QTEST_GUILESS_MAIN(TestDEBMaster)
#include "tst_debmaster.moc"
