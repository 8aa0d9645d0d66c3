// Lookup lists and period helpers against SQLite fixtures of the tables they read.
#include "login/lookups.h"
#include "login/lookupsql.h"
#include "platform/schemas.h"
#include "session/commonfunctions.h"
#include "session/datamodules.h"
#include "session/sessionstate.h"
#include "testsupport.h"
#include <QApplication>
#include <QComboBox>
#include <QTest>

// Builds two small SQLite databases, company and common, and compares what the lookup functions
// return, which session globals they fill and which messages they raise. Qt Test runs init() and
// cleanup() around each test function and each data row, so a test may close connections, add rows
// or change globals without disturbing the next. The functions take the company and branch from
// globals and hand back extra results through the gSParam and gIParam globals. Those are shared by
// the lookups, so a test must read them before it makes its next call.
class TestLookups : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestHome> home;

    // Returns the insert for one accounting period. APActive is fixed to 'Y'; the open flag
    // varies, so that a test can tell one period from another by it. The number goes through
    // sfg_Quoted like the texts.
    static QString period(const QString &co, int ap, const QString &from, const QString &to, const QString &open = "Y")
    {
        return "INSERT INTO SYSAP ([CO], [AP], [FromDate], [ToDate], [APActive], [APOpen]) VALUES (" + sfg_Quoted(co)
            + ", " + sfg_Quoted(QString::number(ap)) + ", " + sfg_Quoted(from) + ", " + sfg_Quoted(to) + ", 'Y', "
            + sfg_Quoted(open) + ")";
    }

private slots:
    // The order matters: both database files are filled before the connections open them, and the
    // common connector and name are set before ConnectDB_Common(), which takes no arguments.
    void init()
    {
        home = std::make_unique<TestHome>();
        // The connect calls below pass bare file names such as company.db, so the folder has to be
        // set before them.
        setEmbeddedDatabaseFolder(home->path());
        QStringList company = Schemas::company();
        // Company 02 goes in before 01, so a list that comes out as 01, 02 was sorted by the query
        // and not merely read in insertion order. The periods leave out number 11 and the whole of
        // May, and only March of company 01 is closed. Company 02 has the same March as an open
        // period 9, so a lookup that ignored the company could return the wrong flag.
        company << "INSERT INTO SysCompany ([CO], [COName]) VALUES ('02', 'Second Company')"
                << "INSERT INTO SysCompany ([CO], [COName]) VALUES ('01', 'First Company')"
                << period("01", 8, "2024/02/01", "2024/02/29") << period("01", 9, "2024/03/01", "2024/03/31", "N")
                << period("01", 10, "2024/04/01", "2024/04/30") << period("01", 12, "2024/06/01", "2024/06/30")
                << period("02", 9, "2024/03/01", "2024/03/31")
                << "INSERT INTO SysBranch ([CO], [Branch], [BRName], [ShortName], [BranchCategory], [Online], "
                   "[BRBusAddress1], [BRBusAddress4], [BRTel], [BRFax], [BREmail]) VALUES ('01', '001', 'Head Office', "
                   "'HO', 'H', 'Y', 'Street 1', 'Town', '011', '012', 'ho@example.com')";
        runOnSqliteFile(home->path() + "company.db", company);
        QStringList common = Schemas::common();
        common << "INSERT INTO vcSysTxTp ([Suite], [TxTp], [TxTpDesc], [DrCr], [ApplyTax], [AllowDiscount], "
                  "[AllowGL], [TxTpType]) VALUES ('SALVERN', 'INV', 'Invoice', 'D', 'Y', 'N', 'Y', 'S')";
        runOnSqliteFile(home->path() + "common.db", common);
        gSuite = "SALVERN";
        gCmnConnector = "SQLITE";
        gCmnDBName = "common.db";
        QVERIFY(TcData::instance().ConnectDB_Common());
        QVERIFY(TgData::instance().ConnectDB_SLV("SQLITE", "", "", "", "company.db"));
        gCO = "01";
        gBranch = "001";
        // Emptied so that loadCombo() can show the list loader filling both from gCO and gBranch.
        gCmbCO.clear();
        gCmbBranch.clear();
    }
    // The query and both connections are closed before the TestHome that holds their files is
    // released.
    void cleanup()
    {
        TgData::instance().Close_Query_SLV();
        TgData::instance().Salvern.close();
        TcData::instance().CloseDB_Common();
        home.reset();
    }

    // Names differ in how strictly they match. STKBRANDS is found in capitals, while
    // SYSMSTMETADATA is not, although SysMstMetaData is. Changing the lookup to one common case
    // rule would break one of these groups.
    void codeMatching_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("known");
        QTest::newRow("capitals in lower case") << "syscompany" << true;
        QTest::newRow("mixed-case name, any case") << "sysappsettings" << true;
        QTest::newRow("mixed-case name, capitals") << "STKBRANDS" << true;
        QTest::newRow("exact name") << "SysMstMetaData" << true;
        QTest::newRow("exact name in capitals") << "SYSMSTMETADATA" << false;
        QTest::newRow("Woo name in lower case") << "woocategories" << false;
        QTest::newRow("unknown") << "NOSUCHCODE" << false;
    }
    void codeMatching()
    {
        QFETCH(QString, code);
        QFETCH(bool, known);
        // An empty text is the sign for an unknown code, so the test needs no more than emptiness.
        // The wording itself is checked in tellingTexts().
        QCOMPARE(!sld_LoadComboSQL(code, "", "", "", "", "").isEmpty(), known);
    }

    // The expected texts are compared character by character, so doubled blanks such as the one
    // before WITH in the company list are part of the result. The parameters mean something
    // different for each code.
    void tellingTexts_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("p1");
        QTest::addColumn<QString>("p2");
        QTest::addColumn<QString>("p3");
        QTest::addColumn<QString>("expected");
        QTest::newRow("company list") << "SYSCOMPANY" << "" << "" << ""
                                      << "SELECT CO, COName FROM SysCompany  WITH (NOLOCK) ORDER BY CO";
        QTest::newRow("departments") << "STKDEPT" << "" << "" << ""
                                     << "SELECT [DeptCode], [Description] FROM STKDept WITH (NOLOCK) WHERE CO = 'O''1' "
                                        "ORDER BY [Description]";
        // Here p1 becomes the TradingBranch value, and the X in p2 adds the condition that leaves
        // out category H.
        QTest::newRow("branches not head office")
            << "SYSBRANCH" << "Y" << "X" << ""
            << "SELECT Branch, ShortName FROM SysBranch WITH (NOLOCK) WHERE CO = 'O''1' AND TradingBranch = 'Y' AND "
               "BranchCategory <> 'H' ORDER BY DisplaySeq, Branch";
        // The 3 in p2 selects the AllowGL condition; this text has no company filter.
        QTest::newRow("transaction types for GL")
            << "SYSTXTP" << "" << "3" << ""
            << "SELECT [TxTp], [TxTpDesc] FROM SysTxTp WITH (NOLOCK) WHERE  [AllowGL] = 'Y' ORDER BY TxTp";
        // p1 is the code type, p2 excludes a UserFld3 value and p3 replaces the default order,
        // which the next row shows to be ORDER BY Code.
        QTest::newRow("code master, caller's order")
            << "SYSCODEMASTER" << "AR" << "N" << "ORDER BY Description DESC"
            << "SELECT Code, Description FROM SYSCodeMaster WITH (NOLOCK) WHERE CO = 'O''1' AND CodeType = 'AR' AND "
               "UserFld3 <> 'N' ORDER BY Description DESC";
        // A tail that is not an ORDER BY of columns is not spliced into the text.
        QTest::newRow("code master, refused tail")
            << "SYSCODEMASTER" << "AR" << "" << "; DELETE FROM SysUser"
            << "SELECT Code, Description FROM SYSCodeMaster WITH (NOLOCK) WHERE CO = 'O''1' AND CodeType = 'AR' "
               "ORDER BY Code";
        // The name comes first in the column list, yet the rows are still ordered by code.
        QTest::newRow("bank, description first") << "SYSBANK" << "" << "" << ""
                                                 << "SELECT Name, Code FROM SYSBANK WITH (NOLOCK) WHERE CO = 'O''1' ORDER BY Code";
        QTest::newRow("pack sizes table") << "PACKSIZES" << "" << "" << ""
                                          << "SELECT [PackSize], [Description] FROM STKPACK WITH (NOLOCK) WHERE CO = 'O''1' "
                                             "ORDER BY [PackSize]";
        QTest::newRow("SMS kinds U and O")
            << "SYSTXANSMS" << "U" << "" << ""
            << "SELECT T0.TxTp, T1.TxTpDesc, T0.MsgType  FROM SysTxanSMS T0  WITH (NOLOCK) INNER JOIN SysTxTp T1  ON "
               "T0.TxTp = T1.TxTp  WHERE MsgType IN ('U','O') ORDER BY T0.TxTp";
    }
    void tellingTexts()
    {
        QFETCH(QString, code);
        QFETCH(QString, p1);
        QFETCH(QString, p2);
        QFETCH(QString, p3);
        QFETCH(QString, expected);
        // The apostrophe shows that the company is quoted: O'1 has to arrive in the text as
        // 'O''1'. A plain code would pass even if the quoting were lost.
        gCmbCO = "O'1";
        QCOMPARE(sld_LoadComboSQL(code, p1, p2, p3, "", ""), expected);
    }

    // The third argument of the loader chooses the leading entries. N adds none, *BLANK* adds a
    // single blank, *NEW* adds a blank and <Add New>, and other text is appended to "*ALL* - "
    // with its trailing blank kept.
    void loadCombo_data()
    {
        QTest::addColumn<QString>("all");
        QTest::addColumn<QStringList>("entries");
        QTest::newRow("no first entry") << "N" << QStringList{ "01 - First Company", "02 - Second Company" };
        QTest::newRow("blank") << "*BLANK*" << QStringList{ " ", "01 - First Company", "02 - Second Company" };
        QTest::newRow("new") << "*NEW*" << QStringList{ " ", "<Add New>", "01 - First Company", "02 - Second Company" };
        QTest::newRow("all") << "Companies " << QStringList{ "*ALL* - Companies ", "01 - First Company", "02 - Second Company" };
    }
    void loadCombo()
    {
        QFETCH(QString, all);
        QFETCH(QStringList, entries);
        QComboBox box;
        // This entry must be gone afterwards, which shows that a successful load replaces the list
        // and does not append to it.
        box.addItem("stale");
        sld_LoadCombo("SYSCOMPANY", &box, all, "", "", "");
        QStringList got;
        for (int i = 0; i < box.count(); ++i)
            got << box.itemText(i);
        QCOMPARE(got, entries);
        // The drop-down grows with the list, leading entries included: two, three or four lines
        // here instead of Qt's default of ten.
        QCOMPARE(box.maxVisibleItems(), entries.size());
        QCOMPARE(gCmbCO, QString("01"));
        QCOMPARE(gCmbBranch, QString("001"));
    }

    void loadComboShowsAtMostTwenty()
    {
        QStringList rows;
        // The codes 10 to 44 make 35 rows and do not collide with 01 and 02 from init(), so the
        // box must hold 35 + 2 = 37 entries while showing 20.
        for (int i = 10; i < 45; ++i)
            rows << "INSERT INTO SysCompany ([CO], [COName]) VALUES ('" + QString::number(i) + "', 'C')";
        // The connection is closed while the helper writes to the same file, and opened again for
        // the loader.
        TgData::instance().Salvern.close();
        runOnSqliteFile(home->path() + "company.db", rows);
        QVERIFY(TgData::instance().ConnectDB_SLV("SQLITE", "", "", "", "company.db"));
        QComboBox box;
        sld_LoadCombo("SYSCOMPANY", &box, "N", "", "", "");
        QCOMPARE(box.count(), 37);
        QCOMPARE(box.maxVisibleItems(), 20);
    }

    // An unknown code has no SQL text, so the loader leaves before clearing the box and raises no
    // message. Compare the next test, where the code is known but its query fails.
    void loadComboUnknownCodeLeavesList()
    {
        ScopedRecorder rec;
        QComboBox box;
        box.addItem("kept");
        sld_LoadCombo("NOSUCHCODE", &box, "N", "", "", "");
        QCOMPARE(box.count(), 1);
        QVERIFY(rec.entries.isEmpty());
    }

    void loadComboFailureKeepsFirstEntry()
    {
        ScopedRecorder rec;
        QComboBox box;
        // The blank is already in the box when the query fails, and it stays as the single entry.
        sld_LoadCombo("SYSTENDER", &box, "*BLANK*", "", "", "");   // no such table here
        QCOMPARE(box.count(), 1);
        QCOMPARE(rec.last().errorNo, QString("800001"));
        QVERIFY(rec.last().text.startsWith("SQL Error: SYSTENDER\n"));
        QCOMPARE(rec.last().programName, QString("SysLoadData"));
        // The message carries this routine name, which differs from the name of the function
        // called, so the literal has to be kept in step with the message.
        QCOMPARE(rec.last().routine, QString("sld_LoadComboBox"));
    }

    // Both ends of a period belong to it: 2024/04/01 and 2024/02/29 are found. May lies in no
    // period and gives 0 with empty globals.
    void getPeriod_data()
    {
        QTest::addColumn<QString>("date");
        QTest::addColumn<int>("ap");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("open");
        QTest::newRow("inside") << "2024/03/05" << 9 << "2024/03/01" << "N";
        QTest::newRow("first day") << "2024/04/01" << 10 << "2024/04/01" << "Y";
        QTest::newRow("last day") << "2024/02/29" << 8 << "2024/02/01" << "Y";
        QTest::newRow("gap") << "2024/05/15" << 0 << "" << "";
    }
    void getPeriod()
    {
        QFETCH(QString, date);
        QFETCH(int, ap);
        QFETCH(QString, from);
        QFETCH(QString, open);
        // Stale values prove that the gap row really clears the globals and does not just leave
        // them untouched.
        gSParam1 = gSParam4 = "stale";
        QCOMPARE(sld_GetPeriod(date), ap);
        QCOMPARE(gSParam1, from);
        QCOMPARE(gSParam4, open);
    }

    // The second argument counts existing periods backwards; it is not subtracted from the number.
    void getPrevAP_data()
    {
        QTest::addColumn<int>("ap");
        QTest::addColumn<int>("back");
        QTest::addColumn<int>("expected");
        QTest::newRow("itself") << 10 << 0 << 10;
        // From 10 the steps are 9 and then 8. As text, 9 and 8 would sort after 10 and not be
        // found below it, and counting company 02's period 9 as well would end on 9.
        QTest::newRow("two back") << 10 << 2 << 8;
        // One step from 9 reaches 8 and there is nothing before it, so the result is 0.
        QTest::newRow("not enough periods") << 9 << 2 << 0;
        // Number 11 does not exist in the fixture, so one step back from 12 lands on 10.
        QTest::newRow("numeric order") << 12 << 1 << 10;   // 12 > 10 as numbers, not text
    }
    void getPrevAP()
    {
        QFETCH(int, ap);
        QFETCH(int, back);
        QFETCH(int, expected);
        gIParam1 = -1;
        QCOMPARE(sld_GetPrevAP(ap, back), expected);
        // The globals are checked just for a period that was found; this test sets no rule for
        // what they hold after a 0.
        if (expected) {
            QCOMPARE(gIParam1, expected);
            QCOMPARE(gSParam3, gSParam1 + " - " + gSParam2);
        }
    }

    void txDescAndBranchName()
    {
        QCOMPARE(sld_GetTxDesc("INV"), QString("Invoice"));
        QCOMPARE(gSParam1, QString("D"));
        QCOMPARE(gSParam5, QString("S"));
        // Lower case and a trailing blank still match INV.
        QCOMPARE(sld_GetTxDesc("inv "), QString("Invoice"));   // as the server compares text
        QVERIFY(sld_GetTxDesc("NONE").isEmpty());
        // A code that is not found empties the globals left by the successful call before it.
        QVERIFY(gSParam1.isEmpty());

        QCOMPARE(sld_GetBranchName("01", "001"), QString("Head Office"));
        QCOMPARE(gSParam1, QString("001 - Head Office"));
        QCOMPARE(gSParam2, QString("001 - HO"));
        QCOMPARE(gSParam4, QString("H"));
        QCOMPARE(gSParam6, QString("Street 1"));
        QCOMPARE(gSParam9, QString("Town"));
        QCOMPARE(gSParam12, QString("ho@example.com"));
        QVERIFY(sld_GetBranchName("01", "999").isEmpty());
        QVERIFY(gSParam1.isEmpty());
    }

    // With both connections closed, each lookup returns its empty value, 0 or an empty text, which
    // is also what it returns for no match. The recorded error number is what tells a failure from
    // a plain miss, so it is checked after each call, before the next one adds its own entry.
    void failuresShowTheirWindow()
    {
        ScopedRecorder rec;
        TgData::instance().Salvern.close();
        TcData::instance().CloseDB_Common();
        QCOMPARE(sld_GetPeriod("2024/03/05"), 0);
        QCOMPARE(rec.last().errorNo, QString("800009"));
        QVERIFY(rec.last().text.startsWith("SQL Error on Table: SYSAP :-\n"));
        QCOMPARE(sld_GetPrevAP(10, 0), 0);
        QCOMPARE(rec.last().errorNo, QString("800011"));
        QVERIFY(sld_GetTxDesc("INV").isEmpty());
        QCOMPARE(rec.last().errorNo, QString("800016"));
        QVERIFY(sld_GetBranchName("01", "001").isEmpty());
        QCOMPARE(rec.last().errorNo, QString("800017"));
        QCOMPARE(rec.last().routine, QString("sld_GetBranchName"));
    }
};

// The combo boxes are widgets and need the application object that this macro creates. The moc
// include has to follow because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestLookups)
#include "tst_lookups.moc"
