// The birthday messages of the login: once a day per employee, recorded only
// when the gateway took a message, retried by the next login otherwise; the
// login window and the main window while the gateway is being called. A real
// HTTP gateway on 127.0.0.1 answers.
#include "gatewayserver.h"
#include "loginfixture.h"
#include "login/frmcmn999.h"
#include "login/loginsequence.h"
#include "login/sysparams.h"
#include "login/systemcontext.h"
#include "messaging/birthdaysms.h"
#include "messaging/syssendsms.h"
#include "login/sessionview.h"
#include "platform/sqlite/serverclock.h"
#include "session/blockingcall.h"
#include "session/commonfunctions.h"
#include "session/datamodules.h"
#include "session/sessionstate.h"
#include "session/settings.h"
#include "shell/mainwindow.h"
#include "testsupport.h"
#include <QElapsedTimer>
#include <QPushButton>
#include <QLineEdit>
#include <QComboBox>
#include <QTest>

namespace {

QString employee(const QString &no, const QString &name, const QString &born, const QString &cell,
                 const QString &branch = "001")
{
    return "INSERT INTO EMPMaster (CO, Branch, EmplNo, EmplName, BirthDate, IDNo, Telephone, CellPhone) VALUES ('01', "
        + sfg_Quoted(branch) + ", " + sfg_Quoted(no) + ", " + sfg_Quoted(name) + ", " + sfg_Quoted(born) + ", " + sfg_Quoted("ID-" + no) + ", '011', " + sfg_Quoted(cell)
        + ")";
}

QString contactOf(const QString &no, const QString &cell)
{
    return "INSERT INTO DEBContacts (CO, Branch, Account, Name, CellPhone, SMSTxans, PrtySeq) VALUES ('01', '001', "
        + sfg_Quoted(no) + ", 'Staff', " + sfg_Quoted(cell) + ", 'Y', '1')";
}

QString param(int no, const QString &value)
{
    return "INSERT INTO SYSParameter (CO, Branch, ModCode, UserCode, ParamNo, ParamValue) VALUES ('01', '001', "
           "'SYS', '', "
        + sfg_Quoted(QString::number(no)) + ", " + sfg_Quoted(value) + ")";
}

// Today is 2024/03/05. Anna, Bongani and Dee O'Neil have their birthday and
// a contact; Zed has his birthday but nobody to send to; Carl's is tomorrow;
// Leap was born on the 29th of February; Other works at another branch.
QStringList birthdayRows()
{
    return {
        "INSERT INTO SysTxanSMS (CO, Branch, TxTp, MsgType, TxtHeader, TxtTrailer) VALUES ('01', '001', 'POSEMP', "
        "'C', 'Happy Birthday @AccName#!', 'From the team')",
        employee("E2", "Bongani", "1985/03/05", "0825550002"),
        employee("E1", "Anna", "1990/03/05", "0825550001"),
        employee("E'7", "Dee O'Neil", "2001/03/05", "0825550007"),
        employee("E6", "Zed", "1970/03/05", "0825550006"),
        employee("E3", "Carl", "1990/03/06", "0825550003"),
        employee("E4", "Leap", "1992/02/29", "0825550004"),
        employee("E5", "Other", "1990/03/05", "0825550005", "002"),
        contactOf("E1", "0821110001"),
        contactOf("E2", "0821110002"),
        contactOf("E'7", "0821110007"),
        contactOf("E3", "0821110003"),
        contactOf("E4", "0821110004"),
        contactOf("E5", "0821110005"),
        param(99, "SALVERN"),
        param(104, ""),
        param(105, "iquser"),
        param(106, "gw-secret"),
    };
}
}

class TestBirthdays : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestHome> home;
    std::unique_ptr<GatewayServer> server;
    QString companyDb;

    QStringList recorded() const
    {
        return readColumn(companyDb, "SELECT EmplNo FROM EMPTxans WHERE TxTp = 'POSEMP' ORDER BY RecID");
    }
    // The gateway address, as the login reads it from the parameters.
    void setAddress(const QString &address)
    {
        runOnSqliteFile(companyDb, { "UPDATE SYSParameter SET ParamValue = " + sfg_Quoted(address) + " WHERE ParamNo = 104" });
        par_LoadParameters("01", "001");
    }
    bool runOn(const QDate &day)
    {
        ServerClock::setFixed(QDateTime(day, QTime(8, 0)));
        // Company 01, branch 001, user DEMO.
        SessionView session;
        session.co = "01";
        session.branch = session.debBranch = "001";
        session.userCode = "DEMO";
        return sli_Process_Employee_Birthday_SMS(session);
    }

private slots:
    void init()
    {
        home = std::make_unique<TestHome>();
        LoginFixture::setUp(home->path(), {}, birthdayRows());
        LoginFixture::connectCompany();
        companyDb = LoginFixture::companyFile();
        useGatewayTimeout(home->path(), "5");
        gSuite = "SALVERN";
        server = std::make_unique<GatewayServer>();
        setAddress(server->address());
    }
    void cleanup()
    {
        sli_SetBirthdayStep(nullptr);
        server.reset();
        sfg_SetSettingsFile(QString());
        LoginFixture::tearDown();
        home.reset();
    }

    // One message per employee whose birthday is today, in name order, each
    // recorded; the same day again sends nothing.
    void onceADay()
    {
        ScopedRecorder rec;
        QVERIFY(runOn(QDate(2024, 3, 5)));
        QCOMPARE(server->recipients(), QStringList({ "0821110001", "0821110002", "0821110007" }));
        QCOMPARE(server->requests[0].field("text"), QString("happy Birthday  Anna ! From the team"));
        QCOMPARE(server->requests[0].field("from"), QString("SALVERN"));
        QCOMPARE(server->requests[0].field("password"), QString("gw-secret"));
        QCOMPARE(recorded(), QStringList({ "E1", "E2", "E'7" }));
        QCOMPARE(readColumn(companyDb, "SELECT CO || '|' || Branch || '|' || EmplNo || '|' || TranDate || '|' || TxTp "
                                       "|| '|' || Details || '|' || Reference || '|' || DrCr || '|' || Amount "
                                       "FROM EMPTxans ORDER BY RecID")
                     .value(0),
                 QString("01|001|E1|2024/03/05|POSEMP|0825550001|ID-E1||0.0"));
        QCOMPARE(sli_BirthdayReport.birthdays, 4);
        QCOMPARE(sli_BirthdayReport.recorded, 3);
        QCOMPARE(sli_BirthdayReport.notSent, 1);   // Zed: nobody to send to, nothing recorded
        QVERIFY2(rec.entries.isEmpty(), qPrintable(rec.last().text));

        server->requests.clear();
        QVERIFY(runOn(QDate(2024, 3, 5)));
        QVERIFY(server->requests.isEmpty());
        QCOMPARE(sli_BirthdayReport.alreadySent, 3);
        QCOMPARE(recorded().size(), 3);

        // Last year's record does not count for this year.
        runOnSqliteFile(companyDb, { "UPDATE EMPTxans SET TranDate = '2023/03/05'" });
        QVERIFY(runOn(QDate(2024, 3, 5)));
        QCOMPARE(server->requests.size(), 3);
    }

    // A message the gateway did not take leaves no record: the next login
    // tries again.
    void notTakenIsTriedAgain_data()
    {
        QTest::addColumn<GatewayServer::Answer>("answer");
        QTest::newRow("refused") << GatewayServer::Answer::Refused;
        QTest::newRow("not JSON") << GatewayServer::Answer::NotJson;
        QTest::newRow("server error") << GatewayServer::Answer::HttpError;
        QTest::newRow("answer over the limit") << GatewayServer::Answer::Oversized;
    }
    void notTakenIsTriedAgain()
    {
        QFETCH(GatewayServer::Answer, answer);
        ScopedRecorder rec;
        server->answer = answer;
        runOn(QDate(2024, 3, 5));
        QCOMPARE(server->requests.size(), 3);
        QVERIFY(recorded().isEmpty());
        QCOMPARE(sli_BirthdayReport.notSent, 4);
        QVERIFY(rec.entries.isEmpty());

        server->answer = GatewayServer::Answer::Accepted;
        server->requests.clear();
        QVERIFY(runOn(QDate(2024, 3, 5)));
        QCOMPARE(server->requests.size(), 3);
        QCOMPARE(recorded(), QStringList({ "E1", "E2", "E'7" }));
    }

    // Without a gateway address nothing is sent, recorded or shown.
    void notConfigured()
    {
        setAddress("");
        ScopedRecorder rec;
        QVERIFY(runOn(QDate(2024, 3, 5)));
        QTest::qWait(50);
        QVERIFY(server->requests.isEmpty());
        QVERIFY(recorded().isEmpty());
        QVERIFY(rec.entries.isEmpty());
        QCOMPARE(sli_BirthdayReport.notConfigured, 3);
        QCOMPARE(sli_BirthdayReport.notSent, 4);
    }

    // A gateway that does not answer holds the login once, not once per
    // employee: the others wait for the next login.
    void deadGatewayHoldsTheLoginOnce()
    {
        useGatewayTimeout(home->path(), "0.4");
        server->answer = GatewayServer::Answer::NoAnswer;
        QElapsedTimer clock;
        clock.start();
        QVERIFY(!runOn(QDate(2024, 3, 5)));
        QVERIFY(clock.elapsed() < 3000);
        QCOMPARE(server->requests.size(), 1);
        QCOMPARE(sli_BirthdayReport.notAttempted, 3);
        QVERIFY(recorded().isEmpty());
    }

    void leapDay_data()
    {
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QStringList>("numbers");
        QTest::newRow("29 February of a leap year") << QDate(2024, 2, 29) << QStringList{ "0821110004" };
        QTest::newRow("28 February of another year") << QDate(2023, 2, 28) << QStringList{};
        QTest::newRow("1 March of another year") << QDate(2023, 3, 1) << QStringList{};
        QTest::newRow("the day after") << QDate(2024, 3, 6) << QStringList{ "0821110003" };
    }
    void leapDay()
    {
        QFETCH(QDate, today);
        QFETCH(QStringList, numbers);
        runOn(today);
        QCOMPARE(server->recipients(), numbers);
    }

    void databaseErrors()
    {
        runOnSqliteFile(companyDb, { "DROP TABLE EMPMaster" });
        ScopedRecorder rec;
        QVERIFY(!runOn(QDate(2024, 3, 5)));
        QCOMPARE(rec.entries.size(), 1);
        QCOMPARE(rec.entries[0].errorNo, QString("999999"));
        QVERIFY2(rec.entries[0].text.startsWith("SQL Error on Table: [EMPMaster] :-\n"), qPrintable(rec.entries[0].text));
        QCOMPARE(rec.entries[0].programName, QString("DataSLV"));
        QCOMPARE(rec.entries[0].routine, QString("sli_Process_Birthday_SMSs"));
        QVERIFY(server->requests.isEmpty());
    }

    // A record that cannot be written stops the run (reported by the write).
    void failedRecordStops()
    {
        runOnSqliteFile(companyDb, { "INSERT INTO EMPTxans (CO, Branch, EmplNo, TranDate, TxTp) VALUES ('01', '001', "
                                     "'ZZ', '2024/03/05', 'OTHER')",
                                     "CREATE UNIQUE INDEX OneADay ON EMPTxans (TranDate)" });
        ScopedRecorder rec;
        QVERIFY(!runOn(QDate(2024, 3, 5)));
        QCOMPARE(server->requests.size(), 1);
        QCOMPARE(rec.ofKind("error").size(), 1);
        QCOMPARE(rec.ofKind("error")[0].routine, QString("slv_ExecSQL"));
    }

    // The login window's OK: the login sends the messages; while the gateway
    // is being called, OK, Cancel and the main window's close are refused.
    void loginWindowWhileCalling()
    {
        server->delayMs = 300;
        gEXETitle = "IQ Convert";
        syssms_InstallBirthdayStep();
        ScopedRecorder rec;
        TfrmMAIN000 main;
        TfrmCMN999 w;
        w.show();
        w.edUserCode->setText("DEMO");
        w.edUserPswd->setText("DEMO");

        bool during = false, visibleAfterCancel = false, mainClosing = true;
        QTimer::singleShot(150, [&] {
            during = BlockingCall::running();
            w.btnOK->click();
            w.btnCancel->click();
            visibleAfterCancel = w.isVisible();
            main.close();
            mainClosing = main.isClosing();
        });
        w.btnOK->click();

        QVERIFY(during);
        QVERIFY(visibleAfterCancel);
        QVERIFY(!mainClosing);
        QVERIFY(TgData::instance().Salvern.isOpen());
        QCOMPARE(w.xReturn(), QString("OK"));
        QVERIFY(!w.isVisible());
        QCOMPARE(server->recipients(), QStringList({ "0821110001", "0821110002", "0821110007" }));   // one login only
        QCOMPARE(recorded().size(), 3);
        QVERIFY(!BlockingCall::running());

        // Once the login is done the main window closes again.
        QVERIFY(main.close());
        QVERIFY(main.isClosing());
    }
};

QTEST_MAIN(TestBirthdays)
#include "tst_birthdays.moc"
