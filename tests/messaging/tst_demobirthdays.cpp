// The demo workstation: its employee born on the day the demo was made gets
// the demo's birthday message once the gateway address is set, once a day;
// as made, the demo sends nothing. A real HTTP gateway on 127.0.0.1 answers.
#include "demofixture.h"
#include "gatewayserver.h"
#include "login/loginsequence.h"
#include "messaging/birthdaysms.h"
#include "session/commonfunctions.h"
#include "testsupport.h"
#include <QTest>

class TestDemoBirthdays : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestHome> home;
    QString demo;

    bool logIn() { return DemoFixture::startAs("DEMO", "DEMO"); }

private slots:
    void init()
    {
        home = std::make_unique<TestHome>();
        demo = DemoFixture::setUp(home->path());
        syssms_InstallBirthdayStep();
    }
    void cleanup()
    {
        sli_SetBirthdayStep(nullptr);
        DemoFixture::tearDown();
        home.reset();
    }

    void loginSendsOnce()
    {
        GatewayServer server;
        runOnSqliteFile(demo + "/company.db",
                        { "UPDATE SYSParameter SET ParamValue = " + sfg_Quoted(server.address()) + " WHERE ParamNo = 104" });
        ScopedRecorder rec;
        QVERIFY(logIn());
        QCOMPARE(server.requests.size(), 1);
        QCOMPARE(server.requests[0].field("to"), QString("0825550101"));
        QCOMPARE(server.requests[0].field("text"), QString("happy Birthday  Thandi Mokoena ! From all of us at Demo Trading"));
        QCOMPARE(server.requests[0].field("from"), QString("DEMO"));
        QCOMPARE(readColumn(demo + "/company.db", "SELECT EmplNo || ' ' || TranDate FROM EMPTxans"),
                 QStringList{ "E001 2024/03/05" });

        QVERIFY(logIn());
        QCOMPARE(server.requests.size(), 1);
        QVERIFY2(rec.ofKind("error").isEmpty(), qPrintable(rec.last().text));
    }

    // As made, the demo has no gateway address: nothing is sent.
    void blankAddressAsMade()
    {
        ScopedRecorder rec;
        QVERIFY(logIn());
        QCOMPARE(sli_BirthdayReport.birthdays, 1);
        QCOMPARE(sli_BirthdayReport.notConfigured, 1);
        QVERIFY(readColumn(demo + "/company.db", "SELECT count(*) FROM EMPTxans") == QStringList{ "0" });
        QVERIFY(rec.entries.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestDemoBirthdays)
#include "tst_demobirthdays.moc"
