// The single and double supervisor override: the headless checks against a
// SQLite company database, and the two windows driven under the offscreen
// platform through sfslv_CheckUserAccess.
#include "login/doublesupercheck.h"
#include "login/frmcmn900.h"
#include "login/frmcmn901.h"
#include "login/supervisor.h"
#include "login/supervisorcheck.h"
#include "login/sysaccess.h"
#include "login/systemcontext.h"
#include "platform/dbconnection.h"
#include "platform/schemas.h"
#include "session/datamodules.h"
#include "session/sessionstate.h"
#include "session/statuspanelbar.h"
#include "testsupport.h"
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QSqlDatabase>
#include <QTest>
#include <functional>

namespace {
// The arguments go into the statement as they are, without escaping, so none of them may hold an
// apostrophe. The code O'X in the tests below is only typed into a check and has no row made here.
QString user(const QString &code, const QString &pswd, const QString &supervisor, const QString &group,
             const QString &status)
{
    return QString("INSERT INTO SysUser ([UserCode], [UserPswd], [Supervisor], [UserGroup], [Status]) "
                   "VALUES ('%1', '%2', '%3', '%4', '%5')")
        .arg(code, pswd, supervisor, group, status);
}

// Company '01' and module 'SYS' are fixed and must agree with gCO from init() and xModCode in the
// tests. Each chained arg() fills the lowest marker still open, so the calls must stay in the
// order group, number, options.
QString groupRight(const QString &group, int no, const QString &options)
{
    return QString("INSERT INTO SYSGrpAccess ([CO], [UserGroup], [ModCode], [AccessNo], [Options]) "
                   "VALUES ('01', '%1', 'SYS', '%2', '%3')")
        .arg(group)
        .arg(no)
        .arg(options);
}

// A right of one user in one branch. The branch is a parameter so that a case can store a row for
// "02" while init() sets gBranch to "01". The two-argument arg() fills %1 and %2, which leaves %3
// and %4 for the chained calls.
QString userRight(const QString &branch, const QString &code, int no, const QString &options)
{
    return QString("INSERT INTO SYSUserAccess ([CO], [Branch], [UserCode], [ModCode], [AccessNo], [Options]) "
                   "VALUES ('01', '%1', '%2', 'SYS', '%3', '%4')")
        .arg(branch, code)
        .arg(no)
        .arg(options);
}

// The users of every case: two supervisors of group SUP, a user who is no
// supervisor, an inactive supervisor and one whose stored password is blank.
const QStringList kUsers{
    user("SUP1", "PASS1", "Y", "SUP", "A"),   user("SUP2", "PASS2", "Y", "SUP", "A"),
    user("CLERK", "PASS3", "N", "CLK", "A"), user("GONE", "PASS4", "Y", "SUP", "I"),
    user("NOPW", "", "Y", "SUP", "A"),
};

// Runs f on the modal window once its own loop runs; whatever f does, the
// window is closed afterwards so that a failed check cannot hang the test.
template<typename Form>
void whenShown(std::function<void(Form *)> f)
{
    // The window call blocks the test function until the window closes, so the work is queued
    // beforehand. A zero timer fires as soon as an event loop runs, here the window's own. f is
    // captured by value because whenShown has returned by then.
    QTimer::singleShot(0, [f] {
        auto *form = qobject_cast<Form *>(QApplication::activeModalWidget());
        // A failed QVERIFY or QCOMPARE leaves its function with a plain return, and the guard runs
        // on that way out. It is set up before form is checked, so it has to allow for null, which
        // the cast gives when no modal window is open or it is of another type.
        auto guard = qScopeGuard([form] {
            if (form && form->isVisible())
                form->reject();
        });
        // This returns from the lambda only. The failure is recorded against the running test, but
        // the test function itself goes on after the window call.
        QVERIFY(form);
        f(form);
    });
}

// Panel 1 carries the check's message; the window tests read the program name, such as CMN900,
// from panel 0.
QString panelText(StatusPanelBar *bar) { return bar->panelText(1); }
}

// Runs each check twice over: the data-driven tests call TSupervisorCheck and TDoubleSuperCheck
// directly and look at outcome, message and recorded dialogs, and the window tests go through
// sfslv_CheckUserAccess with keys and clicks. Qt Test calls init() and cleanup() around every data
// row, so each row starts with a new home and a new company database. A test adds its rights
// through connect(), creates a recorder, and only then runs the check. The globals gCO, gBranch,
// gSParam1, gSParam2 and grdAccess are shared with the code under test and must be set before that
// point.
class TestSupervisor : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestHome> home;
    // Full path of the file that runOnSqliteFile() writes. It must be the same file that
    // ConnectDB_SLV later opens by its bare name through the embedded database folder.
    QString companyDb;

    // Takes any SQL statements, not just rights: the failure tests pass DROP TABLE as well. The
    // name hides QObject::connect inside this class, so a signal connection made here would need
    // the qualified name.
    void connect(const QStringList &rights)
    {
        // The statements run before the connection under test is opened, so that it sees the
        // finished tables. If the QVERIFY below fails, only this helper returns and the calling
        // test carries on.
        runOnSqliteFile(companyDb, rights);
        QVERIFY(TgData::instance().ConnectDB_SLV("SQLITE", "", "", "", "company.db"));
    }

    // Nothing shown or kept anywhere holds a typed password.
    static void verifyNoPassword(const RecordingDialogs &rec, const QString &status, const QString &password)
    {
        // Every string contains the empty string, so a password such as "   ", trimmed to "",
        // would make each check below fail for no reason.
        if (password.trimmed().isEmpty())
            return;
        // The search uses the trimmed form because it is also part of the untrimmed one: looking
        // for "PASS1" finds " PASS1  " too.
        QVERIFY(!status.contains(password.trimmed()));
        QVERIFY(!gErrorLogMsg.contains(password.trimmed()));
        for (const auto &e : rec.entries) {
            QVERIFY(!e.text.contains(password.trimmed()));
            QVERIFY(!e.logMessage.contains(password.trimmed()));
            QVERIFY(!e.comment.contains(password.trimmed()));
        }
    }

private slots:
    // The order matters: the home must exist before its path is used, and the schema must be in
    // place before the users are inserted.
    void init()
    {
        home = std::make_unique<TestHome>();
        setEmbeddedDatabaseFolder(home->path());
        companyDb = home->path() + "company.db";
        runOnSqliteFile(companyDb, Schemas::company());
        runOnSqliteFile(companyDb, kUsers);
        // Company and branch "01" are what the inserted rights carry. A row for branch "02" must
        // therefore stay without effect.
        gCO = "01";
        gBranch = "01";
        gUserCode = "BOB";
        // A value that is not empty, so that the later comparisons with QString() prove that
        // opening the check cleared both globals. Starting from empty strings they would pass even
        // if nothing was cleared.
        gSParam1 = gSParam2 = "stale";
        gErrorLogMsg.clear();
    }

    // Qt Test calls this after a failed test too. The query and the connection are closed before
    // home goes, because the open database file lies in its folder.
    void cleanup()
    {
        TgData::instance().Close_Query_SLV();
        TgData::instance().Salvern.close();
        home.reset();
    }

    void singleCheck_data()
    {
        // Result "OK" closes the window, "START" leaves it open with a status message, and "ERROR"
        // leaves it open after an error dialog. focusPassword is compared only if the window stays
        // open, and an empty errorNo means that no dialog may appear.
        QTest::addColumn<QStringList>("rights");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("result");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("focusPassword");
        QTest::addColumn<QString>("errorNo");

        const QStringList g{ groupRight("SUP", 5, "G") };
        QTest::newRow("group right G") << g << "SUP1" << "PASS1" << "OK" << "" << false << "";
        QTest::newRow("group right Y") << QStringList{ groupRight("SUP", 5, "Y") } << "SUP1" << "PASS1" << "OK" << ""
                                       << false << "";
        QTest::newRow("own right G replaces the group's N")
            << QStringList{ groupRight("SUP", 5, "N"), userRight("01", "SUP1", 5, "G") } << "SUP1" << "PASS1" << "OK"
            << "" << false << "";
        // The reverse of the row above: the user's own row decides even when it takes away what
        // the group grants. The refusal shows as dialog 100414, so the status message stays empty.
        QTest::newRow("own right N replaces the group's G")
            << QStringList{ groupRight("SUP", 5, "G"), userRight("01", "SUP1", 5, "N") } << "SUP1" << "PASS1"
            << "ERROR" << "" << false << "100414";
        // SUP1's N is stored for branch "02" while gBranch is "01", so it does not count and the
        // group's G decides.
        QTest::newRow("own right of another branch")
            << QStringList{ groupRight("SUP", 5, "G"), userRight("02", "SUP1", 5, "N") } << "SUP1" << "PASS1" << "OK"
            << "" << false << "";
        // The right is stored under number 6 and the check asks for 5, which has to end like
        // having no right at all.
        QTest::newRow("right for another access number")
            << QStringList{ groupRight("SUP", 6, "G") } << "SUP1" << "PASS1" << "ERROR" << "" << false << "100414";
        QTest::newRow("double-override right V does not serve")
            << QStringList{ groupRight("SUP", 5, "V") } << "SUP1" << "PASS1" << "ERROR" << "" << false << "100414";
        QTest::newRow("no right at all") << QStringList{} << "SUP1" << "PASS1" << "ERROR" << "" << false << "100414";
        QTest::newRow("unknown code") << g << "NOBODY" << "PASS1" << "START"
                                      << "The Supervisor Code entered is INVALID" << false << "";
        // The quote must reach the database as data. If it broke the query, a read error would be
        // recorded instead of the plain message for an unknown code.
        QTest::newRow("code with a quote") << g << "O'X" << "PASS1" << "START"
                                           << "The Supervisor Code entered is INVALID" << false << "";
        // PASS2 is a valid password, but that of SUP2, so the row also shows that the password is
        // tied to the code entered.
        QTest::newRow("wrong password") << g << "SUP1" << "PASS2" << "START" << "The password entered is INVALID"
                                        << true << "";
        // The single check ignores blanks around the password. The double check does not: there
        // "PASS1 " is refused.
        QTest::newRow("password with blanks around") << g << "SUP1" << " PASS1  " << "OK" << "" << false << "";
        // Three blanks trim to the empty string, which equals the stored password of NOPW.
        // Equality is therefore not enough, and a blank password has to be refused by itself.
        QTest::newRow("blank password against a blank stored one")
            << g << "NOPW" << "   " << "START" << "The password entered is INVALID" << true << "";
        QTest::newRow("not a supervisor, even with right Y")
            << QStringList{ groupRight("CLK", 5, "Y") } << "CLERK" << "PASS3" << "START"
            << "The code entered is NOT a Supervisor" << false << "";
        QTest::newRow("inactive supervisor") << g << "GONE" << "PASS4" << "START"
                                             << "The Supervisor Code entered is INACTIVE" << false << "";
        // CLERK fails on two counts here, the password and the missing flag. Only the password
        // message may show, which fixes the order of the checks.
        QTest::newRow("password checked before the supervisor flag")
            << g << "CLERK" << "WRONG" << "START" << "The password entered is INVALID" << true << "";
        QTest::newRow("password checked before the status")
            << g << "GONE" << "WRONG" << "START" << "The password entered is INVALID" << true << "";
    }
    void singleCheck()
    {
        QFETCH(QStringList, rights);
        QFETCH(QString, code);
        QFETCH(QString, password);
        QFETCH(QString, result);
        QFETCH(QString, message);
        QFETCH(bool, focusPassword);
        QFETCH(QString, errorNo);
        connect(rights);
        // Created after connect(), so that the entries counted below come from the check alone.
        ScopedRecorder rec;
        TSupervisorCheck check;
        check.xModCode = "SYS";
        check.xAccessNo = 5;
        // FormShow comes before the click, as when the window opens, and has to clear the "stale"
        // value that init() left in gSParam1.
        check.FormShow();
        QCOMPARE(gSParam1, QString());
        const TSupervisorCheck::Outcome outcome = check.btnProceedClick(code, password);
        QCOMPARE(check.xReturn, result);
        // "ERROR" keeps the window open just as "START" does, so the user can try another
        // supervisor or cancel.
        QCOMPARE(outcome.close, result == "OK");
        QCOMPARE(check.statusMessage, message);
        if (!outcome.close)
            QCOMPARE(outcome.focus == TSupervisorCheck::Focus::Password, focusPassword);
        QCOMPARE(rec.entries.size(), errorNo.isEmpty() ? 0 : 1);
        if (!errorNo.isEmpty()) {
            QCOMPARE(rec.last().errorNo, errorNo);
            QCOMPARE(rec.last().text, QString("The Supervisor User Code DOES NOT have sufficient rights to grant "
                                              "access for this Security Request"));
            QCOMPARE(rec.last().programName, QString("CMN900"));
            QCOMPARE(rec.last().routine, QString("btnProceed"));
            // The text is built from xModCode and xAccessNo as set above, so changing either of
            // them means changing this line.
            QCOMPARE(rec.last().logMessage, QString("Module [SYS] Access No. [5]"));
        }
        verifyNoPassword(rec, check.statusMessage, password);
    }

    void singleReadFailures_data()
    {
        // The windows column counts the dialogs. A failed read of the user ends the attempt with
        // one, while a failed read of rights gives two, the read error and then the refusal.
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("errorNo");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("routine");
        QTest::addColumn<int>("windows");
        QTest::newRow("user") << "SysUser" << "100099" << "Error Reading SYSUSER\n" << "KORDA992" << "btnProceedClick"
                              << 1;
        QTest::newRow("group rights") << "SYSGrpAccess" << "100102" << "SQL Error on Table: SYSGrpAccess\n"
                                      << "KORDA900" << "LoadSuperAccess" << 2;
        QTest::newRow("user rights") << "SYSUserAccess" << "100102" << "SQL Error on Table: SYSUserAccess\n"
                                     << "KORDA900" << "LoadSuperAccess" << 2;
    }
    void singleReadFailures()
    {
        QFETCH(QString, table);
        QFETCH(QString, errorNo);
        QFETCH(QString, text);
        QFETCH(QString, program);
        QFETCH(QString, routine);
        QFETCH(int, windows);
        // The table is dropped after the insert, so the insert still works. In the "user rights"
        // row the group's G is there and readable, yet the failed second read must still end in a
        // refusal.
        connect({ groupRight("SUP", 5, "G"), "DROP TABLE " + table });
        ScopedRecorder rec;
        TSupervisorCheck check;
        check.xModCode = "SYS";
        check.xAccessNo = 5;
        check.FormShow();
        const auto outcome = check.btnProceedClick("SUP1", "PASS1");
        QVERIFY(!outcome.close);
        QCOMPARE(rec.entries.size(), windows);
        QCOMPARE(rec.entries.first().errorNo, errorNo);
        // Only the fixed beginning is compared, since the rest of the text is not pinned by the
        // test. On failure the whole text is printed.
        QVERIFY2(rec.entries.first().text.startsWith(text), qPrintable(rec.entries.first().text));
        QCOMPARE(rec.entries.first().programName, program);
        QCOMPARE(rec.entries.first().routine, routine);
        // A failed rights read is a refusal: the insufficient-rights window follows.
        QCOMPARE(check.xReturn, windows == 2 ? QString("ERROR") : QString("START"));
        if (windows == 2)
            QCOMPARE(rec.last().errorNo, QString("100414"));
    }

    void doubleCheck_data()
    {
        QTest::addColumn<QStringList>("rights");
        QTest::addColumn<QStringList>("typed");   // code1, pswd1, code2, pswd2
        QTest::addColumn<QString>("result");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("focus");           // 1 or 2 when the window stays open

        const QStringList v{ groupRight("SUP", 5, "V") };
        const QStringList both{ "SUP1", "PASS1", "SUP2", "PASS2" };
        QTest::newRow("two supervisors with V") << v << both << "OK" << "" << 0;
        QTest::newRow("two supervisors with Y") << QStringList{ groupRight("SUP", 5, "Y") } << both << "OK" << "" << 0;
        // CLERK has Supervisor 'N', which the single check refuses even with right Y. Here only
        // the right counts, and CLERK needs one for group CLK because SUP's row does not cover
        // that group.
        QTest::newRow("no supervisor flag needed")
            << QStringList{ groupRight("SUP", 5, "V"), groupRight("CLK", 5, "V") }
            << QStringList{ "CLERK", "PASS3", "SUP2", "PASS2" } << "OK" << "" << 0;
        QTest::newRow("the same code twice") << v << QStringList{ "SUP1", "PASS1", "SUP1", "PASS1" } << "START"
                                             << "Both Supervisor Codes cannot be the same" << 2;
        // The codes are trimmed before they are compared, so " SUP1 " is still the same person as
        // "SUP1".
        QTest::newRow("the same code twice, blanks around")
            << v << QStringList{ "SUP1", "PASS1", " SUP1 ", "PASS1" } << "START"
            << "Both Supervisor Codes cannot be the same" << 2;
        // G serves the single check only and V the double check only, while Y serves both. Neither
        // of G and V may stand in for the other.
        QTest::newRow("single-override right G does not serve")
            << QStringList{ groupRight("SUP", 5, "G") } << both << "START"
            << "Supervisor 1 is NOT ALLOWED to Grant Access here" << 1;
        // The message for supervisor 2 ends in "Here" and the one for supervisor 1 in "here".
        // QCOMPARE is exact, so the difference in case must be kept.
        QTest::newRow("second supervisor without the right")
            << QStringList{ groupRight("SUP", 5, "V"), userRight("01", "SUP2", 5, "N") } << both << "START"
            << "Supervisor 2 is NOT ALLOWED to Grant Access Here" << 2;
        // Both users belong to SUP, whose right is N, so each needs a row of their own. One gets V
        // and the other Y, which shows that the two may be mixed.
        QTest::newRow("own right V replaces the group's N")
            << QStringList{ groupRight("SUP", 5, "N"), userRight("01", "SUP1", 5, "V"), userRight("01", "SUP2", 5, "Y") }
            << both << "OK" << "" << 0;
        QTest::newRow("unknown first code") << v << QStringList{ "NOBODY", "PASS1", "SUP2", "PASS2" } << "START"
                                            << "Supervisor 1 Code entered is Invalid" << 1;
        QTest::newRow("unknown second code") << v << QStringList{ "SUP1", "PASS1", "NOBODY", "PASS2" } << "START"
                                             << "Supervisor 2 Code entered is Invalid" << 2;
        QTest::newRow("wrong first password") << v << QStringList{ "SUP1", "PASS2", "SUP2", "PASS2" } << "START"
                                              << "Password for Supervisor 1 is INVALID" << 1;
        QTest::newRow("password with a trailing blank") << v << QStringList{ "SUP1", "PASS1 ", "SUP2", "PASS2" }
                                                        << "START" << "Password for Supervisor 1 is INVALID" << 1;
        // The first pair is valid, so the check gets as far as the second supervisor, whose empty
        // password equals the stored one and must be refused all the same.
        QTest::newRow("blank password against a blank stored one")
            << v << QStringList{ "SUP1", "PASS1", "NOPW", "" } << "START" << "Password for Supervisor 2 is INVALID"
            << 2;
        QTest::newRow("inactive second supervisor") << v << QStringList{ "SUP1", "PASS1", "GONE", "PASS4" } << "START"
                                                    << "Supervisor 2 is INACTIVE" << 2;
        QTest::newRow("password checked before the status")
            << v << QStringList{ "SUP1", "PASS1", "GONE", "BAD" } << "START" << "Password for Supervisor 2 is INVALID"
            << 2;
    }
    void doubleCheck()
    {
        QFETCH(QStringList, rights);
        QFETCH(QStringList, typed);
        QFETCH(QString, result);
        QFETCH(QString, message);
        QFETCH(int, focus);
        connect(rights);
        ScopedRecorder rec;
        TDoubleSuperCheck check;
        check.xModCode = "SYS";
        check.xAccessNo = 5;
        QVERIFY(check.FormShow());
        QCOMPARE(gSParam1, QString());
        QCOMPARE(gSParam2, QString());
        const auto outcome = check.btnProceedClick({ typed[0], typed[1], typed[2], typed[3] });
        QCOMPARE(check.xReturn, result);
        QCOMPARE(outcome.close, result == "OK");
        QCOMPARE(check.statusMessage, message);
        // All refusals in this table show in the status panel only. In contrast to the single
        // check, missing rights open no error dialog here.
        QVERIFY(rec.entries.isEmpty());
        if (result == "OK") {
            QCOMPARE(check.xAuthUser1, typed[0]);
            QCOMPARE(check.xAuthUser2, typed[2]);
            QCOMPARE(gSParam1, typed[0]);
            QCOMPARE(gSParam2, typed[2]);
        } else {
            // Code2 counts as 2 and every other focus value as 1, so this tells the two
            // supervisors apart but not the code field from the password field.
            QCOMPARE(outcome.focus == TDoubleSuperCheck::Focus::Code2 ? 2 : 1, focus);
            // This also holds when supervisor 1 was accepted and only supervisor 2 failed: no code
            // may be kept until both have passed.
            QCOMPARE(gSParam1, QString());
            QCOMPARE(check.xAuthUser1, QString());
        }
        verifyNoPassword(rec, check.statusMessage, typed[1]);
        verifyNoPassword(rec, check.statusMessage, typed[3]);
    }

    void doubleSameCodeReadsNothing()
    {
        // The second supervisor is refused before any read: with the user
        // table gone, no read error shows.
        connect({ "DROP TABLE SysUser" });
        ScopedRecorder rec;
        TDoubleSuperCheck check;
        check.xModCode = "SYS";
        check.xAccessNo = 5;
        QVERIFY(!check.ValidateSuper(2, { "SUP1", "PASS1", "SUP1", "PASS1" }));
        QCOMPARE(check.statusMessage, QString("Both Supervisor Codes cannot be the same"));
        QVERIFY(rec.entries.isEmpty());
        // The counter-check: two different codes for supervisor 1 do lead to a read, and its error
        // proves that the table is really gone. Without it the silence above would prove nothing.
        QVERIFY(!check.ValidateSuper(1, { "SUP1", "PASS1", "SUP2", "PASS2" }));
        QCOMPARE(rec.last().errorNo, QString("100411"));
        QVERIFY(rec.last().text.startsWith("SQL Error on Table: SYSUSER\n"));
        QCOMPARE(rec.last().programName, QString("KORDA995"));
        QCOMPARE(rec.last().routine, QString("btnOKClick"));
    }

    void doubleRightsFailures_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("errorNo");
        QTest::addColumn<QString>("text");
        // The numbers mean different things in the two checks: 100414 is a failed read of user
        // rights here, but insufficient rights in the single check.
        QTest::newRow("group rights") << "SYSGrpAccess" << "100413" << "SQL Error on Table: SYSGrpAccess\n";
        QTest::newRow("user rights") << "SYSUserAccess" << "100414" << "SQL Error on Table: SYSUSERACCESS\n";
    }
    void doubleRightsFailures()
    {
        QFETCH(QString, table);
        QFETCH(QString, errorNo);
        QFETCH(QString, text);
        connect({ groupRight("SUP", 5, "V"), "DROP TABLE " + table });
        ScopedRecorder rec;
        TDoubleSuperCheck check;
        check.xModCode = "SYS";
        check.xAccessNo = 5;
        QVERIFY(check.FormShow());
        const auto outcome = check.btnProceedClick({ "SUP1", "PASS1", "SUP2", "PASS2" });
        QVERIFY(!outcome.close);
        QCOMPARE(check.statusMessage, QString("Supervisor 1 is NOT ALLOWED to Grant Access here"));
        // One entry only: after the failure for supervisor 1 the second supervisor's rights are
        // not read, which would add another error.
        QCOMPARE(rec.entries.size(), 1);
        QCOMPARE(rec.last().errorNo, errorNo);
        QVERIFY(rec.last().text.startsWith(text));
        QCOMPARE(rec.last().programName, QString("KORDA905"));
        QCOMPARE(rec.last().routine, QString("Allowed_To_OverRide"));
    }

    void doubleWithoutAccessNo()
    {
        connect({});
        ScopedRecorder rec;
        // Access number 0 counts as none passed. No whenShown is queued, so the call must come
        // back without opening a modal window, or the test would wait in it.
        QVERIFY(!sfslv_DoubleSuperCheck("SYS", 0));
        QCOMPARE(rec.entries.size(), 1);
        QCOMPARE(rec.last().errorNo, QString("100412"));
        QCOMPARE(rec.last().text, QString("No Access ID was passed for Verification"));
        QCOMPARE(rec.last().programName, QString("VST995"));
        QCOMPARE(rec.last().routine, QString("FormShow"));
    }

    // The single window through the access check: keys, fields and results.
    void singleWindowGrants()
    {
        connect({ groupRight("SUP", 5, "G") });
        // The current user's own access list, held in memory: module, number, option and a text.
        // Option G or S leads to the single window, D or W to the double one. The supervisor's
        // rights come from the database instead.
        grdAccess = { { "SYS", 5, "G", "Point" } };
        ScopedRecorder rec;
        // Has to be queued before sfslv_CheckUserAccess, which returns only after the window has
        // closed.
        whenShown<TfrmCMN900>([](TfrmCMN900 *w) {
            QCOMPARE(w->windowTitle(), QString("Supervisor Over-Ride Code Required"));
            QCOMPARE(w->check.xReturn, QString("START"));
            QCOMPARE(w->StatusBar1->panelText(0), QString("CMN900"));
            QCOMPARE(w->edSuperPswd->echoMode(), QLineEdit::Password);
            // focusWidget() gives the field that would get the keys within this window, whether or
            // not the platform has made the window active.
            QCOMPARE(w->focusWidget(), w->edSuperCode);
            QTest::keyClicks(w->edSuperCode, "sup1");
            QCOMPARE(w->edSuperCode->text(), QString("SUP1"));   // forced to upper case
            QTest::keyClick(w->edSuperCode, Qt::Key_Return);
            QVERIFY(w->isVisible());
            QCOMPARE(w->focusWidget(), w->edSuperPswd);
            QTest::keyClicks(w->edSuperPswd, "pass2");
            // F10 in the password field submits at once, whereas Return there only moves to the
            // button.
            QTest::keyClick(w->edSuperPswd, Qt::Key_F10);
            // Wrong password: the window stays, the message shows, the
            // password field has the focus.
            QVERIFY(w->isVisible());
            QCOMPARE(panelText(w->StatusBar1), QString("The password entered is INVALID"));
            QCOMPARE(w->focusWidget(), w->edSuperPswd);
            // The refused text is still in the field, and typed keys would be added to it: "PASS2"
            // would become "PASS2PASS1".
            w->edSuperPswd->clear();
            QTest::keyClicks(w->edSuperPswd, "pass1");
            QCOMPARE(w->edSuperPswd->text(), QString("PASS1"));
            QTest::keyClick(w->edSuperPswd, Qt::Key_Return);
            QVERIFY(w->isVisible());   // Enter only moves on
            QCOMPARE(w->focusWidget(), w->btnProceed);
            QTest::keyClick(w->btnProceed, Qt::Key_Return);
            QVERIFY(!w->isVisible());
        });
        QVERIFY(sfslv_CheckUserAccess("SYS", 5, "Y"));
        QVERIFY(rec.entries.isEmpty());
    }

    void singleWindowRefusals_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("Esc") << "esc";
        QTest::newRow("Cancel button") << "cancel";
        QTest::newRow("close box") << "close";
        QTest::newRow("Cancel after insufficient rights") << "rights";
    }
    void singleWindowRefusals()
    {
        QFETCH(QString, how);
        // With N the correct password of SUP1 still ends in "ERROR", which the "rights" case
        // needs. The other three cases close the window before any right matters.
        connect({ groupRight("SUP", 5, "N") });
        grdAccess = { { "SYS", 5, "S", "Point" } };
        ScopedRecorder rec;
        whenShown<TfrmCMN900>([how](TfrmCMN900 *w) {
            if (how == "rights") {
                w->edSuperCode->setText("SUP1");
                w->edSuperPswd->setText("PASS1");
                QTest::mouseClick(w->btnProceed, Qt::LeftButton);
                QVERIFY(w->isVisible());
                QCOMPARE(w->check.xReturn, QString("ERROR"));
                QTest::mouseClick(w->btnCancel, Qt::LeftButton);
            } else if (how == "esc") {
                QTest::keyClick(w->edSuperCode, Qt::Key_Escape);
            } else if (how == "cancel") {
                QTest::mouseClick(w->btnCancel, Qt::LeftButton);
            } else {
                // The close box does not change xReturn, so the caller has to take anything but
                // "OK" as a refusal, not just "CANCEL".
                w->close();
                QCOMPARE(w->check.xReturn, QString("START"));
            }
            QVERIFY(!w->isVisible());
        });
        QVERIFY(!sfslv_CheckUserAccess("SYS", 5, "Y"));
        // The security-access window follows every refusal.
        QCOMPARE(rec.last().kind, QString("access"));
        QCOMPARE(rec.last().errorNo, QString("SYS [5]"));
        QCOMPARE(rec.ofKind("error").size(), how == "rights" ? 1 : 0);
    }

    void doubleWindowGrants()
    {
        connect({ groupRight("SUP", 5, "V") });
        grdAccess = { { "SYS", 5, "D", "Point" } };
        ScopedRecorder rec;
        whenShown<TfrmCMN901>([](TfrmCMN901 *w) {
            QCOMPARE(w->windowTitle(), QString("Double Supervisor Over-Ride Required"));
            QCOMPARE(w->StatusBar1->panelText(0), QString("CMN901"));
            QCOMPARE(w->focusWidget(), w->edSuper1);
            QCOMPARE(w->edSuper1->maxLength(), 10);
            QCOMPARE(w->edPswd2->echoMode(), QLineEdit::Password);
            // A blank code does not move on.
            QTest::keyClick(w->edSuper1, Qt::Key_Return);
            QCOMPARE(w->focusWidget(), w->edSuper1);
            QTest::keyClicks(w->edSuper1, "sup1");
            QCOMPARE(w->edSuper1->text(), QString("SUP1"));
            QTest::keyClick(w->edSuper1, Qt::Key_Return);
            QCOMPARE(w->focusWidget(), w->edPswd1);
            // A blank password stays; a wrong one stays with the message.
            QTest::keyClick(w->edPswd1, Qt::Key_Return);
            QCOMPARE(w->focusWidget(), w->edPswd1);
            QTest::keyClicks(w->edPswd1, "pass9");
            // Return in a password field checks that supervisor straight away, without waiting for
            // Proceed. That is why the message appears here and the focus stays.
            QTest::keyClick(w->edPswd1, Qt::Key_Return);
            QCOMPARE(w->focusWidget(), w->edPswd1);
            QCOMPARE(panelText(w->StatusBar1), QString("Password for Supervisor 1 is INVALID"));
            w->edPswd1->clear();
            QTest::keyClicks(w->edPswd1, "pass1");
            QTest::keyClick(w->edPswd1, Qt::Key_Return);
            QCOMPARE(w->focusWidget(), w->edSuper2);
            // An accepted password also wipes the earlier message, so no old refusal is left on
            // show while the second supervisor types.
            QCOMPARE(panelText(w->StatusBar1), QString());
            QTest::keyClicks(w->edSuper2, "sup2");
            QTest::keyClick(w->edSuper2, Qt::Key_Return);
            QTest::keyClicks(w->edPswd2, "pass2");
            QTest::keyClick(w->edPswd2, Qt::Key_Return);
            QCOMPARE(w->focusWidget(), w->btnProceed);
            QVERIFY(w->isVisible());
            QTest::mouseClick(w->btnProceed, Qt::LeftButton);
            QVERIFY(!w->isVisible());
        });
        QVERIFY(sfslv_CheckUserAccess("SYS", 5, "Y"));
        QVERIFY(rec.entries.isEmpty());
        // gSParam1 and gSParam2 follow the order of the two entry fields, and hold the upper-case
        // text that the fields made of the typed keys.
        QCOMPARE(gSParam1, QString("SUP1"));
        QCOMPARE(gSParam2, QString("SUP2"));
    }

    void doubleWindowRefusals_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("Esc") << "esc";
        QTest::newRow("close box after an unknown first code") << "close";
        QTest::newRow("Cancel after two identical supervisors") << "same";
    }
    void doubleWindowRefusals()
    {
        QFETCH(QString, how);
        // Every user of group SUP has a sufficient right, so the refusals below come from
        // cancelling or from what was entered.
        connect({ groupRight("SUP", 5, "V") });
        grdAccess = { { "SYS", 5, "W", "Point" } };
        ScopedRecorder rec;
        whenShown<TfrmCMN901>([how](TfrmCMN901 *w) {
            if (how == "esc") {
                QTest::keyClick(w->edSuper1, Qt::Key_Escape);
                QCOMPARE(w->check.xReturn, QString("CANCEL"));
            } else if (how == "close") {
                // setText sends no Return key, so nothing is checked field by field and the whole
                // entry is judged when Proceed is clicked.
                w->edSuper1->setText("NOBODY");
                w->edPswd1->setText("PASS1");
                QTest::mouseClick(w->btnProceed, Qt::LeftButton);
                QCOMPARE(panelText(w->StatusBar1), QString("Supervisor 1 Code entered is Invalid"));
                QCOMPARE(w->focusWidget(), w->edSuper1);
                w->close();
                QCOMPARE(w->check.xReturn, QString("START"));
            } else {
                w->edSuper1->setText("SUP1");
                w->edPswd1->setText("PASS1");
                w->edSuper2->setText("SUP1");
                w->edPswd2->setText("PASS1");
                QTest::mouseClick(w->btnProceed, Qt::LeftButton);
                QCOMPARE(panelText(w->StatusBar1), QString("Both Supervisor Codes cannot be the same"));
                QCOMPARE(w->focusWidget(), w->edSuper2);
                QTest::mouseClick(w->btnCancel, Qt::LeftButton);
            }
            QVERIFY(!w->isVisible());
        });
        // The last argument is "N" here and "Y" in singleWindowRefusals, where the access window
        // follows the refusal. In this test nothing at all may be recorded.
        QVERIFY(!sfslv_CheckUserAccess("SYS", 5, "N"));
        QVERIFY(rec.entries.isEmpty());
        // init() set both to "stale", so they were cleared when the window opened, and a refusal
        // must leave them empty.
        QCOMPARE(gSParam1, QString());
        QCOMPARE(gSParam2, QString());
    }
};

// Supplies main() with a QApplication, which the widgets need. Because the Q_OBJECT class is
// defined in this source file, the moc output has to be included after it.
QTEST_MAIN(TestSupervisor)

#include "tst_supervisor.moc"
