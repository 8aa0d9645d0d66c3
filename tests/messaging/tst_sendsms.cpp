// The messages of a transaction type: which rows are read, who receives
// them, the one-time-password requests, the error windows, on a company
// database file and a real HTTP gateway on 127.0.0.1.
#include "gatewayserver.h"
#include "loginfixture.h"
#include "login/sysparams.h"
#include "login/systemcontext.h"
#include "messaging/syscomms.h"
#include "messaging/syssendsms.h"
#include "platform/sqllog.h"
#include "login/sessionview.h"
#include "session/commonfunctions.h"
#include "session/datamodules.h"
#include "session/sessionstate.h"
#include "session/settings.h"
#include "testsupport.h"
#include <QFile>
#include <QRegularExpression>
#include <QTest>

namespace {

// Builds the INSERT for one template row of company 01, branch 001. The values go through
// sfg_Quoted, so a template may hold characters such as "&" or "@" as they stand. The trailer is
// empty unless given, and most rows below leave it so.
QString message(const QString &txtp, const QString &kind, const QString &header, const QString &trailer = "")
{
    return "INSERT INTO SysTxanSMS (CO, Branch, TxTp, MsgType, TxtHeader, TxtTrailer) VALUES ('01', '001', "
        + sfg_Quoted(txtp) + ", " + sfg_Quoted(kind) + ", " + sfg_Quoted(header) + ", " + sfg_Quoted(trailer) + ")";
}

// Ties a user to a transaction type and kind. The row holds no cell number, only the user code, so
// what a user can receive depends on the CellNo that smsRows() sets in SysUser.
QString registered(const QString &txtp, const QString &kind, const QString &user)
{
    return "INSERT INTO SysUserSMS (CO, Branch, TxTp, MsgType, UserCode) VALUES ('01', '001', " + sfg_Quoted(txtp) + ", "
        + sfg_Quoted(kind) + ", " + sfg_Quoted(user) + ")";
}

// One debtor contact with two separate flags: forTx fills SMSTxans for ordinary messages, forOtp
// fills SMSOTP for one-time passwords. The sequence is stored as quoted text. Keep it to one
// digit, so that text order and number order agree.
QString contact(const QString &account, int seq, const QString &cell, const QString &forTx, const QString &forOtp,
                const QString &branch = "001")
{
    return "INSERT INTO DEBContacts (CO, Branch, Account, Name, CellPhone, Status, SMSTxans, SMSOTP, PrtySeq) "
           "VALUES ('01', "
        + sfg_Quoted(branch) + ", " + sfg_Quoted(account) + ", 'Contact', " + sfg_Quoted(cell) + ", 'A', " + sfg_Quoted(forTx) + ", " + sfg_Quoted(forOtp) + ", "
        + sfg_Quoted(QString::number(seq)) + ")";
}

// A loyalty member can be found by card or by cell number, and the same card may be given to
// several rows, as V100 is below.
QString member(const QString &card, const QString &cell)
{
    return "INSERT INTO POSVIPMembers (Name, CellNo, VIPCardNo) VALUES ('Member', " + sfg_Quoted(cell) + ", " + sfg_Quoted(card) + ")";
}

// The rows the tests share. Each usable recipient has a number of its own, so a list of received
// numbers tells exactly which rows were chosen. Adding a row to an existing account or type
// changes the expected lists in recipients_data().
QStringList smsRows()
{
    // These run in list order. Of the users, only DEMO and SYSTEM end up with a usable number; the
    // empty and the all-blank CellNo cover registered users who cannot be reached. The SysUserSMS
    // row for company 02 would add 0820000002 to the "USR" recipients if the company were not part
    // of the selection.
    return {
        "UPDATE SysUser SET CellNo = '0820000001' WHERE UserCode = 'DEMO'",
        "UPDATE SysUser SET CellNo = '0820000002' WHERE UserCode = 'SYSTEM'",
        "UPDATE SysUser SET CellNo = '' WHERE UserCode = 'NEWBIE'",
        "UPDATE SysUser SET CellNo = '   ' WHERE UserCode = 'SLEEPY'",
        // Users: kind "U" for everybody, kind "O" for the one-time passwords.
        message("USR", "U", "Hello @User#"),
        message("USR", "O", "Code @OTP#"),
        registered("USR", "U", "DEMO"),
        registered("USR", "U", "NEWBIE"),
        registered("USR", "U", "SLEEPY"),
        registered("USR", "O", "SYSTEM"),
        "INSERT INTO SysUserSMS (CO, Branch, TxTp, MsgType, UserCode) VALUES ('02', '001', 'USR', 'U', 'SYSTEM')",
        // Customers: transaction messages ("C") and one-time passwords ("N").
        message("CUS", "C", "Invoice @DocNo# & more", "Thank you"),
        message("PIN", "N", "Your PIN @OTP#"),
        contact("ACC1", 2, "0830000002", "Y", "N"),
        contact("ACC1", 1, "0830000001", "Y", "Y"),
        contact("ACC1", 3, "0830000003", "N", "N"),
        contact("ACC1", 4, "", "Y", "Y"),
        contact("ACC1", 5, "0830000005", "Y", "Y", "002"),   // the debtors of another branch
        contact("O'BRIEN", 1, "0830000009", "Y", "N"),
        // Loyalty members: the first whose card or cell number is the account.
        message("VIPPTS", "C", "Points @Balance#"),
        message("VIPOTP", "N", "VIP PIN @OTP#"),
        member("V100", "0840000001"),
        member("V100", "0840000002"),
        member("O'V", "0840000003"),
        // Kinds that send nothing: an unknown kind, a blank template.
        message("ODD", "X", "Never"),
        message("ODD", "U", "   ", " "),
        registered("ODD", "U", "DEMO"),
        // Two rows: contacts first, then users.
        message("TWO", "C", "First"),
        message("TWO", "U", "Second"),
        registered("TWO", "U", "DEMO"),
        contact("ACC2", 1, "0830000021", "Y", "N"),
        contact("ACC2", 2, "0830000022", "Y", "N"),
    };
}
}

// Runs syssms_SendSMS() from the database rows to the HTTP request. A test sets the syssms_
// variables, which are shared state outside the class, calls the send, then compares three things:
// what the gateway received, what syssms_Tally counted and what was written to the company
// database. Windows are caught by a ScopedRecorder instead of being shown. syssms_Init() has to
// come before the variables are set, as it puts them back to their starting values.
class TestSendSms : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestHome> home;
    // Made anew for each test, so its list of requests starts empty and a changed answer does not
    // carry over to the next one.
    std::unique_ptr<GatewayServer> server;
    // Path of the company file, used to read results and drop tables directly, beside the
    // connection that the code under test uses.
    QString companyDb;
    // Company 01, branch 001 (debtors too), user DEMO on TILL-7.
    SessionView session;


private slots:
    // Qt Test calls this before every test function and every data row. The full rebuild is needed
    // because some tests drop tables, shorten the timeout or change the gateway's answer.
    void init()
    {
        home = std::make_unique<TestHome>();
        // The rows must be in place before the connection is opened and the file path is asked
        // for.
        LoginFixture::setUp(home->path(), {}, smsRows());
        LoginFixture::connectCompany();
        companyDb = LoginFixture::companyFile();
        // Long enough for a local gateway that answers; timeOutStopsTheRest() replaces it with a
        // shorter one.
        useGatewayTimeout(home->path(), "5");
        session.co = "01";
        session.branch = "001";
        // The debtors' branch is set apart from the session's own branch. With "001" here, the
        // ACC1 contact of branch 002 stays out of the results.
        session.debBranch = "001";
        session.userCode = "DEMO";
        session.pcName = "TILL-7";
        server = std::make_unique<GatewayServer>();
        // Clear first, then merge, or the gateway's address would be lost again. The address
        // exists only once the server has been made, so the server comes before both.
        grdParams.clear();
        par_MergeParam("SYS", 104, "", server->address());
        par_MergeParam("SYS", 106, "", "secret");
    }
    // Also runs after a failed check, which leaves a test early, so the SQL log is closed here
    // even if the test did not get that far. The home folder goes last because the log and the
    // settings lie inside it.
    void cleanup()
    {
        server.reset();
        SqlLog::close();
        grdParams.clear();
        sfg_SetSettingsFile(QString());
        LoginFixture::tearDown();
        home.reset();
    }

    // The numbers are compared in order, not as a set. The last column is the count of rows in
    // SysTxanOTP afterwards, which can differ from the count of messages sent.
    void recipients_data()
    {
        QTest::addColumn<QString>("txtp");
        QTest::addColumn<QString>("msgType");
        QTest::addColumn<QString>("account");
        QTest::addColumn<bool>("result");
        QTest::addColumn<QStringList>("numbers");
        QTest::addColumn<int>("passwordRequests");

        // Three users are registered for kind "U" in company 01, but NEWBIE and SLEEPY have no
        // usable number, which leaves DEMO.
        QTest::newRow("registered users") << "USR" << "" << "" << true << QStringList{ "0820000001" } << 0;
        QTest::newRow("one-time-password users") << "USR" << "O" << "" << true << QStringList{ "0820000002" } << 1;
        // ACC1 in branch 001 has sequences 1 to 4. Number 3 is not flagged for transactions and
        // number 4 has no cell number, which leaves 1 and 2. They were inserted as 2, then 1, so
        // the expected order can only come from the sequence.
        QTest::newRow("contacts in priority order")
            << "CUS" << "" << "ACC1" << true << QStringList{ "0830000001", "0830000002" } << 0;
        // Every contact flagged gets a request, the blank number too (which
        // the check of the number then refuses).
        QTest::newRow("contacts for one-time passwords")
            << "PIN" << "O" << "ACC1" << true << QStringList{ "0830000001" } << 2;
        // Rows of kind "N" are read without "O" too, and send without requests.
        QTest::newRow("contacts for one-time passwords, no request")
            << "PIN" << "" << "ACC1" << true << QStringList{ "0830000001" } << 0;
        QTest::newRow("account with a quote") << "CUS" << "" << "O'BRIEN" << true << QStringList{ "0830000009" } << 0;
        // Expects a request row although the kind is "C" and "O" is not asked for. Contacts of
        // kind "C" expect none, so members and contacts differ here.
        QTest::newRow("VIP member by card") << "VIPPTS" << "" << "V100" << true << QStringList{ "0840000001" } << 1;
        QTest::newRow("VIP member by cell number")
            << "VIPPTS" << "" << "0840000002" << true << QStringList{ "0840000002" } << 1;
        // The number belongs to the second V100 row. Looking up the card instead finds the first,
        // 0840000001, as the row above shows.
        QTest::newRow("VIP one-time password") << "VIPOTP" << "O" << "V100" << true << QStringList{ "0840000001" }
                                               << 1;
        QTest::newRow("VIP one-time password, quoted account")
            << "VIPOTP" << "O" << "O'V" << true << QStringList{ "0840000003" } << 1;
        // The result is true once a message row was found, even if nobody receives anything. The
        // false rows at the end have no message row to work on.
        QTest::newRow("no VIP member") << "VIPPTS" << "" << "V999" << true << QStringList{} << 0;
        QTest::newRow("unknown kind, blank template") << "ODD" << "" << "" << true << QStringList{} << 0;
        // ACC2's two contacts come from the "C" row and DEMO from the "U" row after it, so this
        // checks the order of rows as well as that of contacts.
        QTest::newRow("rows in order") << "TWO" << "" << "ACC2" << true
                                       << QStringList{ "0830000021", "0830000022", "0820000001" } << 0;
        QTest::newRow("no message rows") << "NONE" << "" << "" << false << QStringList{} << 0;
        // "TWO" has only kinds "C" and "U". Asking for "O" reads neither of them, so the result is
        // the same as for an unknown type.
        QTest::newRow("no rows of the one-time kinds") << "TWO" << "O" << "ACC2" << false << QStringList{} << 0;
    }
    void recipients()
    {
        QFETCH(QString, txtp);
        QFETCH(QString, msgType);
        QFETCH(QString, account);
        QFETCH(bool, result);
        QFETCH(QStringList, numbers);
        QFETCH(int, passwordRequests);
        ScopedRecorder rec;
        // Without this, the account, kind and tally of the previous data row would still be set.
        syssms_Init(session);
        syssms_TxTp = txtp;
        syssms_MsgType = msgType;
        syssms_Account = account;
        QCOMPARE(syssms_SendSMS(session), result);
        QVERIFY2(rec.entries.isEmpty(), qPrintable(rec.last().text));
        QCOMPARE(server->recipients(), numbers);
        // The gateway's list and the module's own count are kept independently, so a message
        // counted but not delivered shows up here.
        QCOMPARE(syssms_Tally.sent, numbers.size());
        QCOMPARE(readColumn(companyDb, "SELECT count(*) FROM SysTxanOTP").value(0).toInt(), passwordRequests);
    }

    // A type of blanks only counts as none. The send stops with a message in syssms_ReturnMsg and
    // a false result.
    void noTransactionType()
    {
        syssms_Init(session);
        syssms_TxTp = "   ";
        QVERIFY(!syssms_SendSMS(session));
        QCOMPARE(syssms_ReturnMsg, QString("No Transaction Type"));
    }

    // The header and the trailer, each composed and trimmed, one blank between.
    void messageText()
    {
        syssms_Init(session);
        syssms_TxTp = "CUS";
        syssms_Account = "O'BRIEN";
        syssms_DocNo = " INV-7 ";
        QVERIFY(syssms_SendSMS(session));
        // Two blanks stand before INV-7: one from the template and one that is put around each
        // value. The blanks in the document number itself are trimmed away, and "&" becomes "n".
        QCOMPARE(server->requests.value(0).field("text"), QString("Invoice  INV-7  n more Thank you"));
    }

    // The request record of a one-time password.
    void passwordRequest()
    {
        syssms_Init(session);
        syssms_TxTp = "VIPOTP";
        syssms_TxTpKey = "DOC-42";
        syssms_MsgType = "O";
        syssms_Account = "V100";
        syssms_OTP = 4821;
        QVERIFY(syssms_SendSMS(session));
        // In SQLite, joining with NULL gives NULL, so this match also shows that none of the
        // columns is NULL. The update date, update time and document number are empty texts. The
        // message ends in a blank because the joining blank is added even when the trailer is
        // empty.
        QCOMPARE(readColumn(companyDb, "SELECT CO || '|' || Branch || '|' || TxTp || '|' || TxTpKey || '|' || Status "
                                       "|| '|' || OTP || '|' || CellNo || '|' || ReqDate || '|' || ReqUser || '|' || "
                                       "ReqMacID || '|' || UpdDate || '|' || UpdTime || '|' || DocNo || '|' || "
                                       "SMSMessage FROM SysTxanOTP"),
                 QStringList{ "01|001|VIPOTP|DOC-42|0|4821|0840000001|2024/03/05|DEMO|TILL-7||||VIP PIN  4821 " });
        // The date comes from the fixture and is fixed, but the time is not, so only its form is
        // checked.
        QVERIFY(QRegularExpression("^\\d\\d:\\d\\d:\\d\\d$")
                    .match(readColumn(companyDb, "SELECT ReqTime FROM SysTxanOTP").value(0))
                    .hasMatch());
        QCOMPARE(server->requests.value(0).field("text"), QString("VIP PIN  4821 "));
    }

    // Neither the password nor the message that carries it reach the error
    // file or the SQL log.
    void passwordRequestMaskedWhenItFails()
    {
        // Dropping the table makes the INSERT of the request fail, which sends the statement to
        // the error file as well as to the SQL log.
        runOnSqliteFile(companyDb, { "DROP TABLE SysTxanOTP" });
        const QString log = home->path() + "run.sql";
        QVERIFY(SqlLog::open(log));
        ScopedRecorder rec;
        syssms_Init(session);
        syssms_TxTp = "VIPOTP";
        syssms_MsgType = "O";
        syssms_Account = "V100";
        syssms_OTP = 4821;
        QVERIFY(syssms_SendSMS(session));   // the request goes out regardless
        QCOMPARE(server->requests.size(), 1);
        QCOMPARE(rec.ofKind("error").size(), 1);
        QCOMPARE(rec.ofKind("error")[0].routine, QString("slv_ExecSQL"));
        // Closed before reading, so that the file holds all that was logged. cleanup() closes it a
        // second time.
        SqlLog::close();
        for (const QString &path : { home->path() + "SQL/SQLError-Salvern.TXT", log }) {
            QFile f(path);
            QVERIFY2(f.open(QIODevice::ReadOnly), qPrintable(path));
            const QString text = QString::fromUtf8(f.readAll());
            // The statement must be present before the absence of the password means anything; an
            // empty file would pass the next check alone.
            QVERIFY2(text.contains("INSERT INTO SysTxanOTP"), qPrintable(text));
            QVERIFY2(!text.contains("4821") && !text.contains("VIP PIN"), qPrintable(text));
        }
    }

    // A database error shows its window and ends the send: later rows are
    // not processed.
    void databaseErrors_data()
    {
        QTest::addColumn<QString>("drop");
        QTest::addColumn<QString>("txtp");
        QTest::addColumn<QString>("msgType");
        QTest::addColumn<QString>("account");
        QTest::addColumn<QString>("routine");
        // With this table gone the send fails at its first step, before any recipient is looked
        // for.
        QTest::newRow("message rows") << "SysTxanSMS" << "USR" << "" << "" << "syssms_GetTxTp";
        QTest::newRow("registered users") << "SysUserSMS" << "USR" << "" << "" << "syssms_GetUsers";
        QTest::newRow("contacts") << "DEBContacts" << "TWO" << "" << "ACC2" << "sysc_SendSMS_By_TxTp";
        QTest::newRow("VIP member") << "POSVIPMembers" << "VIPPTS" << "" << "V100"
                                    << "syssms_Process_VIPMember_SMS";
        QTest::newRow("VIP one-time password") << "POSVIPMembers" << "VIPOTP" << "O" << "V100"
                                               << "syssms_Process_VIPMember_OTP";
    }
    void databaseErrors()
    {
        QFETCH(QString, drop);
        QFETCH(QString, txtp);
        QFETCH(QString, msgType);
        QFETCH(QString, account);
        QFETCH(QString, routine);
        runOnSqliteFile(companyDb, { "DROP TABLE " + drop });
        ScopedRecorder rec;
        syssms_Init(session);
        syssms_TxTp = txtp;
        syssms_MsgType = msgType;
        syssms_Account = account;
        // A failed read makes the result false, unlike a failed password request, after which the
        // send goes on and returns true.
        QVERIFY(!syssms_SendSMS(session));
        QCOMPARE(rec.entries.size(), 1);
        const RecordingDialogs::Entry e = rec.entries[0];
        QCOMPARE(e.kind, QString("error"));
        QCOMPARE(e.errorNo, QString("999999"));
        // The fixed part is 24 characters plus the table name, so the text must hold at least two
        // more: for SysTxanSMS, 34 characters of prefix and a length over 35. This makes sure that
        // some database message follows the heading.
        QVERIFY2(e.text.startsWith("SQL Error on Table: " + drop + " :-\n") && e.text.size() > drop.size() + 25,
                 qPrintable(e.text));
        QCOMPARE(e.programName, QString("DataSLV"));
        QCOMPARE(e.routine, routine);
        QVERIFY(server->requests.isEmpty());   // "TWO": the users' row after the contacts is not reached
    }

    // A gateway that does not answer holds the send once: the other
    // recipients are not attempted.
    void timeOutStopsTheRest()
    {
        // A shorter limit than the one from init(), to keep the test quick.
        useGatewayTimeout(home->path(), "0.3");
        server->answer = GatewayServer::Answer::NoAnswer;
        syssms_Init(session);
        syssms_TxTp = "TWO";
        syssms_Account = "ACC2";
        QVERIFY(syssms_SendSMS(session));
        QCOMPARE(server->requests.size(), 1);
        QCOMPARE(syssms_Tally.timedOut, 1);
        // Three recipients in all: the first contact times out, and the second contact and DEMO
        // are skipped. DEMO belongs to the next message row, so the stop reaches past the current
        // row.
        QCOMPARE(syssms_Tally.notAttempted, 2);
        QCOMPARE(syssms_Tally.sent, 0);
    }

    // The gateway's answer does not change the result; the tally tells.
    void refusalsAreCounted()
    {
        server->answer = GatewayServer::Answer::Refused;
        syssms_Init(session);
        syssms_TxTp = "CUS";
        syssms_Account = "ACC1";
        QVERIFY(syssms_SendSMS(session));
        // Both ACC1 contacts are tried. A refusal, unlike a timeout, does not hold back the
        // remaining recipients.
        QCOMPARE(server->requests.size(), 2);
        QCOMPARE(syssms_Tally.refused, 2);
        QCOMPARE(syssms_Tally.sent, 0);
        QVERIFY(syssms_ReturnMsg.startsWith("SMS Not Sent"));
    }
};

// Supplies main() with a core application and no GUI. The moc include after it is needed because a
// Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestSendSms)
#include "tst_sendsms.moc"
