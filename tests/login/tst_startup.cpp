// The demo workstation, the start-up steps and the login sequence on it.
#include "login/branchswitch.h"
#include "login/loginsequence.h"
#include "login/sharedbranchnames.h"
#include "login/startup.h"
#include "login/sysaccess.h"
#include "login/systemcontext.h"
#include "platform/demoworkstation.h"
#include "platform/sqlite/serverclock.h"
#include "session/commonfunctions.h"
#include "session/datamodules.h"
#include "session/sessionstate.h"
#include "session/settings.h"
#include "demofixture.h"
#include "shell/mainstatustexts.h"
#include "testsupport.h"
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTest>

// Runs the whole start-up with a login on a freshly made demo workstation and checks the session
// globals, database rows and messages it leaves behind. init() makes the demo for each test and
// data row, and startAs() takes the given user through the start without a login window. A test
// that needs another situation changes the databases, the clock or the settings file first and
// calls startAs() afterwards, because the start reads them. The recorder is also created before
// the start, so that messages raised during it are caught.
class TestStartUp : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestHome> home;
    // Folder of the demo without a trailing slash, hence the "/company.db" added by the tests.
    QString demo;

    // The start-up with a headless login of the given user.
    bool startAs(const QString &user, const QString &password) { return DemoFixture::startAs(user, password); }

private slots:
    void init()
    {
        home = std::make_unique<TestHome>();
        demo = DemoFixture::setUp(home->path());
    }
    void cleanup()
    {
        DemoFixture::tearDown();
        home.reset();
    }

    // The demo already exists from init(), so the first call must refuse and explain itself
    // through the error text. The second argument set to true permits replacing it.
    void demoIsNotOverwritten()
    {
        QString error;
        QVERIFY(!DemoWorkstation::create(demo, false, &error));
        QVERIFY(error.contains("already exists"));
        QVERIFY2(DemoWorkstation::create(demo, true, &error), qPrintable(error));
    }

    void startUpAndLoginOnTheDemo()
    {
        // Has to exist before the start, or the check for error entries below would miss what
        // happened during it.
        ScopedRecorder rec;
        QVERIFY(startAs("DEMO", "DEMO"));
        QVERIFY2(rec.ofKind("error").isEmpty(), qPrintable(rec.last().text));
        QCOMPARE(gEXETitle, QString("Salvern : IQ Conversion"));
        QCOMPARE(gLoginResult, QString("0"));
        QCOMPARE(gCO, QString("01"));
        QCOMPARE(gBranch, QString("001"));
        QCOMPARE(gBRCategory, QString("H"));
        QCOMPARE(gCOName, QString("Demo Trading (Pty) Ltd"));
        QCOMPARE(gAPFrom, QString("2024/03/01"));
        QCOMPARE(gAPTo, QString("2024/03/31"));
        QCOMPARE(gAP, 25);
        QCOMPARE(gUserCode, QString("DEMO"));
        // Company, branch and user joined by dashes.
        QCOMPARE(gSessionKEY, QString("01-001-DEMO"));
        QCOMPARE(gStkBranch, QString("001"));
        QCOMPARE(gCCYSymbol, QString("R"));
        QCOMPARE(gCostDecimal, 2);
        QCOMPARE(gDefaultPrinter, QString("Generic / Text Only"));
        QCOMPARE(gDefTillNo, QString("999"));
        QVERIFY(sfslv_CheckUserAccess("SYS", 1, "N"));
        // The login also opens the staging database, a third connection beside the company and
        // common ones; stagingFailures() shows that the start fails without it.
        QVERIFY(TnData::instance().SalvernVPN.isOpen());
        QCOMPARE(gVPNDBase, QString("staging.db"));

        // The title is the program's own: the toolkit is given no display
        // name, which it would append to every dialog's caption.
        QCOMPARE(QGuiApplication::applicationDisplayName(), QCoreApplication::applicationName());

        // The display name lands in the workstation's session file.
        gSessionKEY = "01-001";
        // The key is cut back to company and branch just before this read, because the name is not
        // looked up under the key with the user that the login left behind.
        QCOMPARE(sfg_ReadSession_INIFile("DBDisplayName"), QString("Demo Company"));
    }

    // Every branch of the demo allows the switch (so the operator can always
    // come back) and shows the branches it shares its records with.
    void demoBranchesSwitchBothWays()
    {
        ScopedRecorder rec;
        QVERIFY(startAs("DEMO", "DEMO"));
        // One switch and the names expected after it. Stock and debtors are separate because a
        // branch may share one kind of record and keep the other itself.
        struct Step
        {
            QString co, branch, stock, debtors;
        };
        // The route leaves and re-enters both branches of company 01 and crosses into company 02
        // and back. Branch 002 shows the stock of 001 but its own debtors, while 001 of company 02
        // must show names from its own company although the branch code is the same.
        const QList<Step> steps{ { "01", "001", "001 - Head Office", "001 - Head Office" },
                                 { "01", "002", "001 - Head Office", "002 - Branch Two" },
                                 { "01", "001", "001 - Head Office", "001 - Head Office" },
                                 { "02", "001", "001 - Second Head Office", "001 - Second Head Office" },
                                 { "01", "002", "001 - Head Office", "002 - Branch Two" } };
        for (const Step &step : steps) {
            const QString where = step.co + "/" + step.branch;
            const BranchSwitchResult result = sli_SwopBranch(step.co, step.branch);
            // Unchanged is accepted as well, since the first step asks for the branch the login
            // has already selected.
            QVERIFY2(result == BranchSwitchResult::Switched || result == BranchSwitchResult::Unchanged,
                     qPrintable(where));
            QCOMPARE(gCO + "/" + gBranch, where);
            // Checked after each switch, not just once, since a branch that refused it would leave
            // the operator stuck there.
            QVERIFY2(mainBranchSwitchAllowed(), qPrintable(where + " has category " + gBRCategory));
            SharedBranchNames names;
            QVERIFY2(sli_LoadSharedBranchNames(&names), qPrintable(where));
            QCOMPARE(names.stock, step.stock);
            QCOMPARE(names.debtors, step.debtors);
        }
        // No message of any kind may appear, neither from the login nor from the five switches.
        QVERIFY2(rec.entries.isEmpty(), qPrintable(rec.last().text));
    }

    // The file chooser of the conversion windows opens beside the demo's
    // samples, whatever program folder the session files are kept under; a
    // folder the operator has chosen since is kept.
    void demoRemembersItsSamplesFolder()
    {
        // Absolute and with a closing slash, because the stored value is compared as text.
        const QString samples = QDir(demo + "/samples").absolutePath() + '/';
        ScopedRecorder rec;
        QVERIFY(startAs(DemoWorkstation::kUser, DemoWorkstation::kPassword));
        QCOMPARE(sfg_ReadSession_INIFile("IQCFolder"), samples);

        // Stands for the operator's own choice. The second login must find a value present and
        // leave it alone.
        sfg_WriteSession_INIFile("IQCFolder", "/elsewhere/");
        QVERIFY(startAs(DemoWorkstation::kUser, DemoWorkstation::kPassword));
        QCOMPARE(sfg_ReadSession_INIFile("IQCFolder"), QString("/elsewhere/"));

        {
            // A second TestHome moves the program folder, as the gEXEPath check confirms. The
            // choice written above is not found there, so the login stores the samples folder
            // again.
            TestHome otherHome;
            QVERIFY(startAs(DemoWorkstation::kUser, DemoWorkstation::kPassword));
            QCOMPARE(gEXEPath, otherHome.path());
            QCOMPARE(sfg_ReadSession_INIFile("IQCFolder"), samples);
        }
        // The other home is gone at the end of its block, so the program folder is set back to the
        // one that is still alive.
        sfg_SetProgramFolder(home->path());
    }

    // An empty reason means that the login must succeed. The reason ends up in gErrorMsg and the
    // system message in a recorded box; the two differ in wording, and an unknown user gets a
    // reason but no box.
    void loginFailures_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<QString>("systemMessage");
        QTest::newRow("unknown user") << "NOBODY" << "DEMO" << "The User Code is INVALID" << "";
        QTest::newRow("wrong password") << "DEMO" << "WRONG" << "Password INVALID" << "Password is INVALID";
        QTest::newRow("password trimmed") << "DEMO" << " DEMO  " << "" << "";
    }
    void loginFailures()
    {
        QFETCH(QString, user);
        QFETCH(QString, password);
        QFETCH(QString, reason);
        QFETCH(QString, systemMessage);
        ScopedRecorder rec;
        const bool ok = startAs(user, password);
        QCOMPARE(ok, reason.isEmpty());
        if (!ok) {
            QCOMPARE(gLoginResult, QString("1"));
            QCOMPARE(gErrorMsg, reason);
        }
        const auto boxes = rec.ofKind("system");
        // Compares presence on both sides, so an unexpected box fails the test just as a missing
        // one does.
        QCOMPARE(boxes.isEmpty(), systemMessage.isEmpty());
        if (!systemMessage.isEmpty()) {
            QCOMPARE(boxes.last().text, systemMessage);
            QCOMPARE(boxes.last().title, QString("Log-in Process"));
        }
    }

    // The password is the right one, so the refusal can come from the status alone.
    void inactiveUserRefusedAfterPassword()
    {
        QStringList rows{ "UPDATE SysUser SET Status = 'I' WHERE UserCode = 'DEMO'" };
        runOnSqliteFile(demo + "/company.db", rows);
        ScopedRecorder rec;
        QVERIFY(!startAs("DEMO", "DEMO"));
        QCOMPARE(rec.ofKind("system").last().text, QString("The User as marked as INACTIVE"));
    }

    void noPeriodForToday()
    {
        // The login looks up the period by the server date, so moving the clock beyond the demo's
        // periods is enough to make it fail. The message shows the date as 2030/01/01.
        ServerClock::setFixed(QDateTime(QDate(2030, 1, 1), QTime(9, 0)));
        ScopedRecorder rec;
        QVERIFY(!startAs("DEMO", "DEMO"));
        QCOMPARE(gErrorMsg, QString("Accounting Period NOT Defined for Date : 2030/01/01"));
    }

    // A login dated 10 May 2024 succeeds and also writes to the database: the period of that date
    // is marked open and active.
    void closedPeriodIsOpenedByTheLogin()
    {
        ServerClock::setFixed(QDateTime(QDate(2024, 5, 10), QTime(9, 0)));
        ScopedRecorder rec;
        QVERIFY2(startAs("DEMO", "DEMO"), qPrintable(gErrorMsg));
        QCOMPARE(gAPFrom, QString("2024/05/01"));
        // In SQLite || joins texts, so a single YY proves both flags at once and that exactly one
        // row matched.
        QCOMPARE(readColumn(demo + "/company.db",
                            "SELECT APOpen || APActive FROM SYSAP WHERE CO = '01' AND FromDate = '2024/05/01'"),
                 QStringList{ "YY" });
    }

    // Logs in at branch 002 by changing the default branch. Stock then comes from 001, while
    // debtors and VIP stay with 002, so the three globals cannot simply be copies of gBranch.
    void sharedBranches()
    {
        runOnSqliteFile(demo + "/common.db", { "UPDATE vcSettings SET DefBranch = '002'" });
        ScopedRecorder rec;
        QVERIFY2(startAs("DEMO", "DEMO"), qPrintable(gErrorMsg));
        QCOMPARE(gBranch, QString("002"));
        QCOMPARE(gStkBranch, QString("001"));
        QCOMPARE(gDebBranch, QString("002"));
        QCOMPARE(gVIPBranch, QString("002"));
        QCOMPARE(gCrdCO, QString("01"));
    }

    // The user and password are valid in both rows, so it is the staging step that stops the
    // start. A missing row is reported with the company database's name, a missing file with the
    // staging database's own.
    void stagingFailures_data()
    {
        QTest::addColumn<QString>("statement");
        QTest::addColumn<QString>("message");
        QTest::newRow("no staging row") << "DELETE FROM vcSubDatabases"
                                        << "NO VPN Database Settings NOT FOUND for : company.db";
        // SQLite by default creates a file that does not exist when it is opened, so this row also
        // guards against an empty staging database being accepted.
        QTest::newRow("staging file missing") << "UPDATE vcSubDatabases SET DBDBase = 'gone.db'"
                                              << "SalvernVPN Connection Failed : gone.db";
    }
    void stagingFailures()
    {
        QFETCH(QString, statement);
        QFETCH(QString, message);
        runOnSqliteFile(demo + "/common.db", { statement });
        ScopedRecorder rec;
        QVERIFY(!startAs("DEMO", "DEMO"));
        QCOMPARE(rec.last().errorNo, QString("MAIN-00"));
        QCOMPARE(rec.last().text, message);   // never an empty window
    }

    // Without a settings file the start returns false and raises no message, unlike the staging
    // failures above, which must explain themselves.
    void missingSettingsEndsQuietly()
    {
        sfg_SetSettingsFile(home->path() + "nowhere.cnf");
        ScopedRecorder rec;
        QVERIFY(!startAs("DEMO", "DEMO"));
        QVERIFY(rec.entries.isEmpty());
    }
};

// The class is declared in this source file, so its moc output is included after it.
QTEST_MAIN(TestStartUp)
#include "tst_startup.moc"
