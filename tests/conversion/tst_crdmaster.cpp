// The creditors master conversion (IQC300) without its window, on a real
// SQLite company database: the cut lengths and the address layout, the aged
// balance, the take-on transaction with its side and date, the branch
// information from the creditor parameters, the audit values of each table,
// a creditor refused in the middle of a run, a second run after clearing,
// and the demo's sample.
#include "conversiontests.h"
#include "companyworkstation.h"
#include "conversion/crdtxan.h"
#include "conversion/formcatalogue.h"
#include "conversion/frmiqc300.h"
#include "login/sysparams.h"
#include "run/insertbuilder.h"
#include "run/rowsource.h"
#include "run/runcontext.h"
#include "login/systemcontext.h"
#include "session/sessionstate.h"
#include <QFile>
#include <QTest>

namespace {
const QString kLongEmail = QString(110, 'a') + "@example.com";
}

class TestCRDMaster : public QObject
{
    Q_OBJECT

    std::unique_ptr<CompanyWorkstation> ws;

    QStringList rows(const QString &sql) { return ws->rows(sql); }
    RunSummary convert(const QString &file, ClearOption clear)
    {
        CRDMasterImport member;
        return ws->convertFile(member, file, clear);
    }
    void addTxan(const QString &co, const QString &branch, const QString &account, const QString &txTp,
                 const QString &docNo)
    {
        ws->exec({ "INSERT INTO CRDTxans (CO, Branch, Account, TxTp, DocNo, Amount) VALUES ('" + co + "', '" + branch
                   + "', '" + account + "', '" + txTp + "', '" + docNo + "', 1)" });
    }

private slots:
    void init()
    {
        ws = std::make_unique<CompanyWorkstation>();
        QVERIFY(ws->ready());
        ws->session.branch = "002";
        ws->session.crdBranch = "001";   // the branch keeps its creditors under another
        ws->session.version = "14.08.41";
        // Every creditor parameter but 27; one of another module.
        grdParams.clear();
        for (const auto &p : QList<QPair<int, QString>>{ { 20, "30" }, { 21, "14" }, { 25, "3" }, { 26, "1.5" },
                                                         { 31, "7" }, { 32, "4" }, { 33, "1" }, { 34, "A" } })
            grdParams << ParamRow{ "CRD", p.first, QString(), p.second };
        grdParams << ParamRow{ "STK", 27, QString(), "9" };
    }
    void cleanup()
    {
        grdParams.clear();
        ws.reset();
    }

    // The take-on names "CRDTXANS" and its first 49 columns in capitals; the
    // transactions name the same 60 columns in their own order.
    void takeOnLayout()
    {
        const QStringList takeOn = crdTxanColumns(CrdTxanLayout::TakeOn);
        const QStringList lines = crdTxanColumns(CrdTxanLayout::Transaction);
        QCOMPARE(takeOn.size(), 60);
        QCOMPARE(lines.size(), 60);
        for (int i = 0; i < 49; ++i)
            QCOMPARE(takeOn[i], takeOn[i].toUpper());
        QCOMPARE(takeOn.mid(49, 2), QStringList({ "RebateCode", "RebatePerc" }));
        QStringList a = takeOn, b = lines;
        for (QString &s : a)
            s = s.toUpper();
        for (QString &s : b)
            s = s.toUpper();
        a.sort();
        b.sort();
        QCOMPARE(a, b);

        ListRow row;
        row.fields = QStringList(70, "1");
        RunContext context = RunContext::fixed("2024/03/05", "10:11:12");
        QVERIFY(context.stampRow());
        const QString sql = CRDMasterImport::takeOnInsert(row, context);
        QVERIFY(sql.startsWith("INSERT INTO CRDTXANS ( [CO], [BRANCH], [ACCOUNT], [SUBACCOUNT]"));
        QCOMPARE(bracketedNames(sql.left(sql.indexOf(" VALUES "))), takeOn);
        const auto names = [](const QString &s) { return bracketedNames(s.left(s.indexOf(" VALUES "))).size(); };
        QCOMPARE(names(CRDMasterImport::masterInsert(row, context)), 111);
        QCOMPARE(names(CRDMasterImport::balanceInsert(row, context)), 18);
        CRDMasterImport member;
        member.params = QStringList(9, "1");
        QCOMPARE(names(member.branchInfoInsert(row, context)), 26);
    }

    // The fields cut to their lengths, in the creditors' address layout
    // (business address from field 8, postal address from field 14).
    void masterColumns_data()
    {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("expected");
        QTest::newRow("business address") << "BusAddress1" << "1 Bus Road";
        QTest::newRow("postal address") << "PostAddress1" << "PO Box 1";
        QTest::newRow("business postal code of 6 cut to 4") << "BusPostCode" << "2196";
        QTest::newRow("postal code") << "PostCode" << "2000";
        QTest::newRow("e-mail of 122 cut to 100") << "EMail" << kLongEmail.left(100);
        QTest::newRow("contact") << "Contact" << "Contact One";
        QTest::newRow("credit limit") << "CRLimit" << "50000";
        QTest::newRow("telephone") << "Telephone" << "011 555 0201";
        QTest::newRow("telephone 2 keeps its blanks") << "Telephone2" << "011 555 0211";
        QTest::newRow("fax") << "Fax" << "011 555 0291";
        QTest::newRow("VAT number") << "VATNumber" << "4110203040";
        QTest::newRow("registration") << "CORegNo" << "2001/123456/07";
        QTest::newRow("bank") << "BankName" << "First Bank";
        QTest::newRow("bank branch") << "BankBranchCode" << "250655";
        QTest::newRow("bank account name") << "BankAccName" << "First Supplier Acc";
        QTest::newRow("pay method") << "PayMthd" << "BANK TRANSFER";
        QTest::newRow("currency") << "Currency" << "ZAR";
        QTest::newRow("balance") << "Balance" << "0";
    }
    void masterColumns()
    {
        QFETCH(QString, column);
        QFETCH(QString, expected);
        QCOMPARE(convert(fixture("creditors.txt"), ClearOption::Delete).outcome, RunSummary::Outcome::Completed);
        QCOMPARE(rows("SELECT [" + column + "] FROM CRDMaster WHERE Account = 'C1'"), QStringList{ expected });
    }

    void longAccountAndName()
    {
        QCOMPARE(convert(fixture("creditors.txt"), ClearOption::Delete).outcome, RunSummary::Outcome::Completed);
        for (const QString &table : { "CRDMaster", "CRDBalances", "CRDBranchInfo", "CRDTxans" })
            QCOMPARE(rows("SELECT Account FROM " + table + " WHERE Account LIKE 'C4%'"),
                     QStringList{ "C4LONGACCOUNTCODE123" });
        QCOMPARE(rows("SELECT Name FROM CRDMaster WHERE Account LIKE 'C4%'"), QStringList{ QString(50, 'S') });
    }

    // The aged balance in the session's period; a take-on for each creditor
    // whose total is not 0, dated on the period's first day, a credit when
    // positive, its total also as current ageing.
    void balancesAndTakeOns_data()
    {
        QTest::addColumn<QString>("account");
        QTest::addColumn<QString>("balance");   // AP, DCurr..D180
        QTest::addColumn<QString>("takeOn");    // Amount|DrCr|DCurr|Balance, empty for none
        QTest::newRow("700 credit") << "C1" << "3|500|200|0|0|0|0|0" << "700|C|700|0";
        QTest::newRow("-50 debit") << "C2" << "3|-50|0|0|0|0|0|0" << "-50|D|-50|0";
        QTest::newRow("10 and -10: none") << "C3" << "3|10|0|-10|0|0|0|0" << "";
        QTest::newRow("blank after a number is 0") << "C4LONGACCOUNTCODE123" << "3|0|0|0|0|5|0|0" << "5|C|5|0";
        QTest::newRow("short record") << "C5" << "3|1.25|0|0|0|0|0|1" << "2.25|C|2.25|0";
    }
    void balancesAndTakeOns()
    {
        QFETCH(QString, account);
        QFETCH(QString, balance);
        QFETCH(QString, takeOn);
        QCOMPARE(convert(fixture("creditors.txt"), ClearOption::Delete).outcome, RunSummary::Outcome::Completed);
        const QString where = " WHERE Account = '" + account + "'";
        QCOMPARE(rows("SELECT AP, DCurr, D030, D060, D090, D120, D150, D180 FROM CRDBalances" + where),
                 QStringList{ balance });
        QCOMPARE(rows("SELECT Amount, DrCr, DCurr, Balance FROM CRDTxans" + where),
                 takeOn.isEmpty() ? QStringList{} : QStringList{ takeOn });
        if (!takeOn.isEmpty())
            QCOMPARE(rows("SELECT CO, Branch, SourceBranch, TxNo, TranDate, TxTp, DocNo, AP, GRVNo, Reference, Details, "
                          "VATAmount, VATCode, VATRate, D030, D180, DTODate FROM CRDTxans" + where),
                     QStringList{ "01|001|001|0|2024/03/01|CRDTKO|999999|3|0|Take-On|Take-On Balance|0|Z|0|0|0|"
                                  "2024/03/05" });
        // Every creditor has its master and branch information.
        QCOMPARE(rows("SELECT count(*) FROM CRDMaster" + where), QStringList{ "1" });
        QCOMPARE(rows("SELECT count(*) FROM CRDBranchInfo" + where), QStringList{ "1" });
    }

    // The branch information takes the company's creditor parameters as
    // they are; a parameter the company lacks is empty (0 in its column).
    void branchInformation()
    {
        QCOMPARE(convert(fixture("creditors.txt"), ClearOption::Delete).outcome, RunSummary::Outcome::Completed);
        QCOMPARE(rows("SELECT DISTINCT AvgStkBulk, AvgStkReplenish, SalesMonths, MinimumFactor, MaximumFactor, "
                      "PeriodDays, Periods, PeriodOrder, PeriodAvgCalcInd, Buffer, LeadTime FROM CRDBranchInfo"),
                 QStringList{ "30|14|3|1.5|0|7|4|1|A|0|0" });
    }

    // Each table's audit values: the master "IQCONVERT" and the
    // workstation, balance and branch information the user and "CONVERT",
    // the take-on the user and the workstation.
    void auditValues_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("expected");
        QTest::newRow("CRDMaster") << "SELECT CreateDate, CreateUser, CreateMacID, DTODate, DTOUser, DTOMacID, Version "
                                      "FROM CRDMaster"
                                   << "2024/03/05|IQCONVERT|WS-07|2024/03/05|IQCONVERT|WS-07|14.08.41";
        QTest::newRow("CRDBalances") << "SELECT DTODate, DTOUser, DTOMacID FROM CRDBalances" << "2024/03/05|DEMO|CONVERT";
        QTest::newRow("CRDBranchInfo") << "SELECT DTODate, DTOUser, DTOMacID FROM CRDBranchInfo"
                                       << "2024/03/05|DEMO|CONVERT";
        QTest::newRow("take-on") << "SELECT DTODate, DTOUser, DTOMacID FROM CRDTxans" << "2024/03/05|DEMO|WS-07";
        QTest::newRow("branches") << "SELECT CO, Branch FROM CRDMaster UNION SELECT CO, Branch FROM CRDBalances "
                                     "UNION SELECT CO, Branch FROM CRDBranchInfo"
                                  << "01|001";
    }
    void auditValues()
    {
        QFETCH(QString, sql);
        QFETCH(QString, expected);
        QCOMPARE(convert(fixture("creditors.txt"), ClearOption::Delete).outcome, RunSummary::Outcome::Completed);
        QString distinct = sql;
        distinct.replace(0, 6, "SELECT DISTINCT");
        QCOMPARE(rows(sql.contains("UNION") ? sql : distinct), QStringList{ expected });
    }

    // A letter in a credit limit: the creditor's batch is refused whole,
    // the run stops at that record, the creditors before it are complete.
    void refusedCreditorStopsTheRun()
    {
        const RunSummary s = convert(fixture("creditors-badlimit.txt"), ClearOption::Delete);
        QCOMPARE(s.outcome, RunSummary::Outcome::Stopped);
        QCOMPARE(s.failedRows, QList<qint64>{ 3 });
        for (const QString &table : { "CRDMaster", "CRDBalances", "CRDBranchInfo" })
            QCOMPARE(rows("SELECT Account FROM " + table + " ORDER BY RecID"), QStringList({ "C1", "C2" }));
        QCOMPARE(rows("SELECT Account FROM CRDTxans ORDER BY RecID"), QStringList({ "C1", "C2" }));
        const auto errors = ws->dialogs().ofKind("error");
        QCOMPARE(errors.size(), 1);
        QVERIFY2(errors[0].text.contains("Error converting data type nvarchar to float."), qPrintable(errors[0].text));
        const QByteArray batch = errorBatch(gSQLPath + "SQLError-Salvern.TXT");
        QVERIFY(batch.startsWith("INSERT INTO CRDMaster ( [CO], [Branch], [Account]"));
        QVERIFY(batch.contains("'12A'"));
        QVERIFY(batch.contains("INSERT INTO CRDBranchInfo"));
    }

    // Run again after clearing: one take-on per creditor with a balance.
    // The take-ons of other branches and companies, and other transactions
    // of this branch, stay.
    void secondRunAfterClearing_data()
    {
        QTest::addColumn<int>("clear");
        QTest::newRow("delete") << int(ClearOption::Delete);
        QTest::newRow("truncate") << int(ClearOption::Truncate);
    }
    void secondRunAfterClearing()
    {
        QFETCH(int, clear);
        addTxan("01", "002", "C1", "CRDTKO", "999999");
        addTxan("02", "001", "C1", "CRDTKO", "999999");
        addTxan("01", "001", "C1", "CRDINV", "INV1");
        for (int run = 0; run < 2; ++run)
            QCOMPARE(convert(fixture("creditors.txt"), ClearOption(clear)).outcome, RunSummary::Outcome::Completed);
        QCOMPARE(rows("SELECT Account, count(*) FROM CRDTxans WHERE CO = '01' AND Branch = '001' AND TxTp = 'CRDTKO' "
                      "GROUP BY Account ORDER BY Account"),
                 QStringList({ "C1|1", "C2|1", "C4LONGACCOUNTCODE123|1", "C5|1" }));
        QCOMPARE(rows("SELECT CO, Branch, TxTp FROM CRDTxans WHERE NOT (CO = '01' AND Branch = '001' AND TxTp = "
                      "'CRDTKO') ORDER BY RecID"),
                 QStringList({ "01|002|CRDTKO", "02|001|CRDTKO", "01|001|CRDINV" }));
        QCOMPARE(rows("SELECT count(*) FROM CRDMaster"), QStringList{ "5" });
    }

    void demoSampleConverts()
    {
        const QString path = ws->writeSample(*findForm("IQC300"), QDate(2024, 3, 5));
        const RunSummary s = convert(path, ClearOption::Delete);
        QCOMPARE(s.outcome, RunSummary::Outcome::Completed);
        QCOMPARE(s.rowsWritten, qint64(5));
        QCOMPARE(rows("SELECT Account, Amount, DrCr FROM CRDTxans ORDER BY RecID"),
                 QStringList({ "C0001|700|C", "C0003|-50|D", "C0004|1500|C" }));
        QCOMPARE(rows("SELECT Name, BusPostCode FROM CRDMaster WHERE Account IN ('C0003', 'C0004') ORDER BY Account"),
                 QStringList({ "Durban Spice Traders|4001", "Highveld Dairy Co-operative Limited, Milk and Crea|2310" }));
    }
};

QTEST_GUILESS_MAIN(TestCRDMaster)
#include "tst_crdmaster.moc"
