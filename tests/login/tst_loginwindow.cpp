// The login window and the password-change window against SQLite copies of a
// workstation's databases: the OK checks, the login's refusals, the default
// password and its expiry, the keys, the last database used and the store
// of a new password.
#include "login/frmcmn999.h"
#include "login/frmcmn999a.h"
#include "login/loginsequence.h"
#include "login/loginwindowlogic.h"
#include "login/passwordchange.h"
#include "login/systemcontext.h"
#include "loginfixture.h"
#include "platform/sqlite/serverclock.h"
#include "platform/sqlite/sqlitedialect.h"
#include "session/commonfunctions.h"
#include "session/sessionstate.h"
#include "session/settings.h"
#include "session/statuspanelbar.h"
#include "session/windowfunctions.h"
#include "testsupport.h"
#include <QBuffer>
#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>

using Focus = TLoginWindowLogic::Focus;
// Lets Focus travel in a QTest data column and come back through QFETCH. It has to stand at global
// scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(TLoginWindowLogic::Focus)

namespace {
// Reads the company file directly and not through the session, so it shows what was really stored.
// value(0) gives an empty string when no row matches, so a wrong user code looks like an empty
// column.
QString userColumn(const QString &column, const QString &user)
{
    return readColumn(LoginFixture::companyFile(),
                      "SELECT [" + column + "] FROM SysUser WHERE [UserCode] = " + sfg_Quoted(user))
        .value(0);
}

// Runs plain SQLite text on a database file, bypassing the program.
void rawSqlite(const QString &file, const QString &sql, const QVariant &bound = QVariant())
{
    {
        // The inner block makes db and q go out of scope before removeDatabase(); Qt warns that
        // the connection is still in use if either is alive at that point. A failing QVERIFY
        // returns from this helper and not from the calling test.
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "raw");
        db.setDatabaseName(file);
        QVERIFY(db.open());
        QString error;
        QVERIFY2(SqliteDialect::prepare(db, &error), qPrintable(error));
        QSqlQuery q(db);
        QVERIFY(q.prepare(sql));
        // An invalid QVariant, the default, means that the statement has no placeholder; binding
        // it anyway would give the query a value too many.
        if (bound.isValid())
            q.addBindValue(bound);
        QVERIFY2(q.exec(), qPrintable(q.lastError().text()));
    }
    QSqlDatabase::removeDatabase("raw");
}
}

class TestLoginWindow : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestHome> home;

    // Each test calls this itself, because some need extra statements run on the fresh databases.
    // Mind the order: here the company statements come first, while LoginFixture::setUp() takes
    // the common ones first.
    void setUpWith(const QStringList &extraCompany = {}, const QStringList &extraCommon = {})
    {
        LoginFixture::setUp(home->path(), extraCommon, extraCompany);
        LoginFixture::connectCompany();
    }

private slots:
    // Resets the globals that the windows show or set, so a message or login result found later
    // comes from the test. The databases are not made here but in setUpWith().
    void init()
    {
        home = std::make_unique<TestHome>();
        gSessionKEY = "01-001";
        gEXETitle = "IQ Convert";
        gVersion = "14.08.41";
        sli_SetDefaultPassword("QWT859");
        gStatusMsg1.clear();
        gStatusType1.clear();
        gLoginResult.clear();
    }
    void cleanup()
    {
        LoginFixture::tearDown();
        // Some tests replace the default password, which holds for the whole process; putting it
        // back here also covers a test that left early on a failed check.
        sli_SetDefaultPassword("QWT859");
        home.reset();
    }

    // Each check in its place: the first failing one speaks, and nothing
    // before the login itself asks about the password.
    void okChecksInOrder_data()
    {
        QTest::addColumn<QString>("database");
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("message");
        QTest::addColumn<Focus>("focus");
        // All three fields are blank, yet only the user code is named: it is the first check.
        QTest::newRow("nothing typed") << "" << "" << "" << "User Code Cannot be Blank" << Focus::UserCode;
        QTest::newRow("blank code") << "Demo Company" << "   " << "DEMO" << "User Code Cannot be Blank" << Focus::UserCode;
        // The database is blank too, so this row fixes that the password is checked before the
        // database.
        QTest::newRow("blank password") << "" << "DEMO" << "  " << "Please enter your Password" << Focus::Password;
        QTest::newRow("no database") << " " << "DEMO" << "DEMO" << "Select the Log-In Company" << Focus::Database;
        QTest::newRow("unknown database") << "Gone Company" << "DEMO" << "DEMO"
                                          << "Selected Database has NOT Settings Defined" << Focus::Database;
        // This row and the next give the same answer for a right and a wrong password, so the
        // reserved code is refused without telling whether the password was right. The blanks
        // around the code in the second one are trimmed off before the comparison.
        QTest::newRow("SYSTEM, right password") << "Demo Company" << "SYSTEM" << "SYSTEM"
                                                << "The SYSTEM user code is RESERVED" << Focus::UserCode;
        QTest::newRow("SYSTEM, wrong password") << "Demo Company" << " SYSTEM " << "WRONG"
                                                << "The SYSTEM user code is RESERVED" << Focus::UserCode;
        QTest::newRow("unknown user") << "Demo Company" << "NOBODY" << "X" << "The User Code is INVALID" << Focus::UserCode;
    }
    // Drives the logic without its window: the outcome says whether to close, which message to
    // show and which field comes next.
    void okChecksInOrder()
    {
        QFETCH(QString, database);
        QFETCH(QString, user);
        QFETCH(QString, password);
        QFETCH(QString, message);
        QFETCH(Focus, focus);
        setUpWith();
        ScopedRecorder rec;
        TLoginWindowLogic logic;
        logic.FormShow();
        const TLoginWindowLogic::Outcome outcome = logic.btnOKClick(database, user, password);
        QVERIFY(!outcome.close);
        QCOMPARE(outcome.message, message);
        QCOMPARE(outcome.focus, focus);
        // START is the value before anything is decided; a refusal leaves it, so the user can try
        // again.
        QCOMPARE(logic.xReturn, QString("START"));
        QVERIFY(rec.ofKind("system").isEmpty());
        QVERIFY(rec.ofKind("error").isEmpty());
    }

    // Refusals of the login itself, as the window shows them: its message in
    // the status bar, and the message box of the password and status checks.
    void loginRefusals_data()
    {
        // The last two columns separate the two ways a refusal is told: the text in the status bar
        // and the text of the message box. An empty string means that this way is not used.
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("box");
        QTest::newRow("wrong password") << "DEMO" << "DEMX" << QDate(2024, 3, 5) << "Password INVALID"
                                        << "Password is INVALID";
        // The box alone speaks here: the status text is expected to be empty.
        QTest::newRow("inactive user") << "SLEEPY" << "SLEEPY" << QDate(2024, 3, 5) << ""
                                       << "The User as marked as INACTIVE";
        // The opposite case: user and password are right, but 2024/04/02 lies in no accounting
        // period, and the status bar alone says so.
        QTest::newRow("no period for today") << "DEMO" << "DEMO" << QDate(2024, 4, 2)
                                             << "Accounting Period NOT Defined for Date : 2024/04/02" << "";
    }
    void loginRefusals()
    {
        QFETCH(QString, user);
        QFETCH(QString, password);
        QFETCH(QDate, today);
        QFETCH(QString, status);
        QFETCH(QString, box);
        setUpWith();
        // Set after the fixture and before the window, so the login works with the date of the
        // row.
        ServerClock::setFixed(QDateTime(today, QTime(8, 0)));
        ScopedRecorder rec;
        TfrmCMN999 w;
        w.show();
        w.edUserCode->setText(user);
        w.edUserPswd->setText(password);
        // A marker for an old message: the inactive user expects an empty status, which passes
        // only if the login has cleared this text.
        gStatusMsg1 = "stale";
        w.btnOK->click();

        QVERIFY(w.isVisible());
        QCOMPARE(w.xReturn(), QString("START"));
        QCOMPARE(gLoginResult, QString("1"));
        // Messages addressed to panel 1 land in panel 2 (panel 1 is a button).
        QCOMPARE(gStatusMsg1, status);
        QCOMPARE(gStatusType1, QString("Error"));
        QCOMPARE(w.StatusBar1->panelStyle(2), StatusPanelBar::Style::OwnerDraw);
        const QList<RecordingDialogs::Entry> boxes = rec.ofKind("system");
        QCOMPARE(boxes.size(), box.isEmpty() ? 0 : 1);
        if (!box.isEmpty()) {
            QCOMPARE(boxes[0].title, QString("Log-in Process"));
            QCOMPARE(boxes[0].text, box);
        }
        // A wrong password is typed again over the old one, selected; after
        // another refusal the user code is next.
        if (status == "Password INVALID") {
            QCOMPARE(w.focusWidget(), w.edUserPswd);
            // selectedText() gives the characters themselves and not the masking dots, so this
            // proves that the whole old entry is selected and the next key replaces it.
            QCOMPARE(w.edUserPswd->selectedText(), password);
        } else {
            QCOMPARE(w.focusWidget(), w.edUserCode);
        }
        // Escape and close() do not close this window, so the tests that leave it open end it with
        // Cancel.
        w.btnCancel->click();
    }

    // The straight path: one right entry closes the window, fills the session globals for user,
    // company and period, and raises no dialog at all.
    void successfulLoginClosesWithOK()
    {
        setUpWith();
        ScopedRecorder rec;
        TfrmCMN999 w;
        w.show();
        QCOMPARE(w.windowTitle(), QString("IQ Convert"));
        QCOMPARE(w.StatusBar1->panelText(0), QString("CMN999"));
        QCOMPARE(w.StatusBar1->panelText(3), QString("Version : 14.08.41"));
        QCOMPARE(w.cmbDatabase->count(), 2);   // the other suite's database is not listed
        w.edUserCode->setText("DEMO");
        w.edUserPswd->setText("DEMO");
        w.btnOK->click();
        QVERIFY(!w.isVisible());
        QCOMPARE(w.xReturn(), QString("OK"));
        QCOMPARE(gUserCode, QString("DEMO"));
        QCOMPARE(gCO, QString("01"));
        QCOMPARE(gAP, 9);
        QVERIFY(rec.entries.isEmpty());
    }

    // Enter in the code moves on; Enter in an empty password does nothing;
    // Enter with a password logs in. The field with the cursor is yellow.
    void enterKeysAndFieldColours()
    {
        setUpWith();
        ScopedRecorder rec;
        TfrmCMN999 w;
        w.show();
        // The colours follow the focus, and fields get focus events only in an active window;
        // without the wait the first colour check could run too early.
        QApplication::setActiveWindow(&w);
        QVERIFY(QTest::qWaitForWindowActive(&w));
        // Taken from the window's own palette, so the check for a field left behind holds under
        // whatever colours the platform uses.
        const QColor normal = w.palette().color(QPalette::Base);
        QCOMPARE(w.focusWidget(), w.edUserCode);
        QCOMPARE(w.edUserCode->palette().color(QPalette::Base), TfrmCMN999::activeFieldColour());

        // Typed in lower case on purpose: the field turns the code into capitals as it is typed.
        QTest::keyClicks(w.edUserCode, "demo");
        QCOMPARE(w.edUserCode->text(), QString("DEMO"));
        QTest::keyClick(w.edUserCode, Qt::Key_Return);
        QCOMPARE(w.focusWidget(), w.edUserPswd);
        QCOMPARE(w.edUserCode->palette().color(QPalette::Base), normal);
        QCOMPARE(w.edUserPswd->palette().color(QPalette::Base), TfrmCMN999::activeFieldColour());

        // Blanks alone count as an empty password. The empty gLoginResult below shows that no
        // login was attempted, not just that one was refused.
        QTest::keyClicks(w.edUserPswd, "   ");
        QTest::keyClick(w.edUserPswd, Qt::Key_Enter);
        QVERIFY(w.isVisible());
        QVERIFY(gStatusMsg1.isEmpty());
        QVERIFY(gLoginResult.isEmpty());
        QVERIFY(rec.entries.isEmpty());

        // The three blanks have to go first, or they would stand before the password and use up
        // three of its ten characters.
        w.edUserPswd->clear();
        QTest::keyClicks(w.edUserPswd, "demo");
        QCOMPARE(w.edUserPswd->echoMode(), QLineEdit::Password);
        QCOMPARE(w.edUserPswd->maxLength(), 10);
        QTest::keyClick(w.edUserPswd, Qt::Key_Return);
        QCOMPARE(w.xReturn(), QString("OK"));
        QVERIFY(!w.isVisible());
    }

    void onlyOkAndCancelClose()
    {
        setUpWith();
        ScopedRecorder rec;
        TfrmCMN999 w;
        w.show();
        // Escape and close() are the two ways a dialog normally ends without a button; both must
        // leave the window open, so it closes with a definite xReturn.
        QTest::keyClick(&w, Qt::Key_Escape);
        w.close();
        QVERIFY(w.isVisible());
        w.btnCancel->click();
        QVERIFY(!w.isVisible());
        QCOMPARE(w.xReturn(), QString("CANCEL"));
    }

    void lastDatabaseSelected_data()
    {
        QTest::addColumn<QString>("last");
        QTest::addColumn<QString>("selected");
        // With no remembered name, and also with one that has left the list, the first entry is
        // chosen; the box is not left without a selection.
        QTest::newRow("none yet") << "" << "Demo Company";
        QTest::newRow("still listed") << "Other Company" << "Other Company";
        QTest::newRow("no longer listed") << "Gone Company" << "Demo Company";
    }
    void lastDatabaseSelected()
    {
        QFETCH(QString, last);
        QFETCH(QString, selected);
        setUpWith();
        // For "none yet" nothing is written, so the row tests a missing entry and not one that is
        // present but empty.
        if (!last.isEmpty())
            sfg_WriteSession_INIFile("DBDisplayName", last);
        TfrmCMN999 w;
        w.show();
        QCOMPARE(w.cmbDatabase->currentText(), selected);
        // Keeps the remembered name as read, even where the box falls back: "Gone Company" stays
        // here while "Demo Company" is selected.
        QCOMPARE(w.logic.sLastLogIn, last);
        w.btnCancel->click();
    }

    // A login writes the database into the workstation's session file, so
    // the next start offers it first.
    void loginRemembersDatabase()
    {
        setUpWith();
        ScopedRecorder rec;
        {
            TfrmCMN999 w;
            w.show();
            // Entry 1 is "Other Company". It is not the default choice, so finding it selected in
            // the second window proves that it was remembered.
            w.cmbDatabase->setCurrentIndex(1);
            w.edUserCode->setText("DEMO");
            w.edUserPswd->setText("DEMO");
            w.btnOK->click();
            QCOMPARE(w.xReturn(), QString("OK"));
        }
        QCOMPARE(gSessionKEY, QString("01-002-DEMO"));
        // The login has changed the key to one for branch and user. Putting back the value of
        // init() recreates the state a new start has before anybody logs in.
        gSessionKEY = "01-001";
        TfrmCMN999 again;
        again.show();
        QCOMPARE(again.cmbDatabase->currentText(), QString("Other Company"));
        again.btnCancel->click();
    }

    void picturesFromTheSettingsRow()
    {
        setUpWith();
        // 8 by 4 is an unusual size, and not square, so the size check below recognises this
        // picture and would notice swapped sides.
        QImage image(8, 4, QImage::Format_RGB32);
        image.fill(Qt::blue);
        QByteArray png;
        // The buffer writes straight into png, so the array holds the finished picture once save()
        // returns.
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        // The picture is bound as a value because its raw bytes cannot stand inside the SQL text.
        rawSqlite(home->path() + "common.db", "UPDATE vcSettings SET Img02 = ? WHERE DisplayName = 'Other Company'",
                  png);
        // Makes the window open with the row that was just given a picture; otherwise it would
        // select "Demo Company".
        sfg_WriteSession_INIFile("DBDisplayName", "Other Company");
        ScopedRecorder rec;
        TfrmCMN999 w;
        w.show();
        QCOMPARE(w.ImgLogInLogo->pixmap().size(), QSize(8, 4));
        QVERIFY(w.imgBackground->pixmap().isNull());   // no Img01
        QVERIFY(rec.entries.isEmpty());
        w.btnCancel->click();
    }

    // The default password (a setting) sends the user to the password
    // window; cancelling it leaves the user at the login window.
    void defaultPasswordCancelled()
    {
        setUpWith();
        ScopedRecorder rec;
        TfrmCMN999 w;
        w.show();
        w.edUserCode->setText("NEWBIE");
        w.edUserPswd->setText("QWT859");
        // The cursor is put on the password first, so finding it on the user code at the end
        // proves that the window moved it there.
        w.edUserPswd->setFocus();
        QString shownUser;
        // Arranged before the click, because btnOK does not return until the password window has
        // closed.
        whenModal<TfrmCMN999A>([&](TfrmCMN999A *change) {
            shownUser = change->edUser->text();
            QTest::keyClick(change, Qt::Key_Escape);
        });
        w.btnOK->click();
        QCOMPARE(shownUser, QString("NEWBIE - New User"));
        QVERIFY(w.isVisible());
        QCOMPARE(w.xReturn(), QString("START"));
        QCOMPARE(w.focusWidget(), w.edUserCode);
        // Cancelling has written nothing: the user still has the default password and will be sent
        // here again at the next attempt.
        QCOMPARE(userColumn("UserPswd", "NEWBIE"), QString("QWT859"));
        w.btnCancel->click();
    }

    // A refused password leaves its message in the status bar; it is gone
    // once the next attempt opens the password-change window, and stays gone
    // when that window is cancelled.
    void staleMessageClearedForThePasswordChange()
    {
        setUpWith();
        ScopedRecorder rec;
        TfrmCMN999 w;
        w.show();
        w.edUserCode->setText("NEWBIE");
        w.edUserPswd->setText("WRONG");
        w.btnOK->click();
        // Makes sure that there is a message to clear; without this the checks below could pass
        // for the wrong reason.
        QCOMPARE(gStatusMsg1, QString("Password INVALID"));
        QCOMPARE(w.StatusBar1->panelStyle(2), StatusPanelBar::Style::OwnerDraw);

        w.edUserPswd->setText("QWT859");
        // Starts with the opposite of the expected style, so the test fails if the password window
        // never opens and the lambda never runs.
        StatusPanelBar::Style whileChanging = StatusPanelBar::Style::OwnerDraw;
        whenModal<TfrmCMN999A>([&](TfrmCMN999A *change) {
            whileChanging = w.StatusBar1->panelStyle(2);
            QTest::keyClick(change, Qt::Key_Escape);
        });
        w.btnOK->click();
        QCOMPARE(whileChanging, StatusPanelBar::Style::Text);
        QCOMPARE(w.StatusBar1->panelStyle(2), StatusPanelBar::Style::Text);
        // With the error gone the panel is plain text again and shows the program title.
        QCOMPARE(w.StatusBar1->panelText(2), QString("IQ Convert"));
        w.btnCancel->click();
    }

    void defaultPasswordChanged()
    {
        setUpWith();
        ScopedRecorder rec;
        TfrmCMN999 w;
        w.show();
        w.edUserCode->setText("NEWBIE");
        w.edUserPswd->setText("QWT859");
        QString afterFirst;
        whenModal<TfrmCMN999A>([&](TfrmCMN999A *change) {
            QTest::keyClicks(change->edPswd1, "fresh1");
            QTest::keyClick(change->edPswd1, Qt::Key_Return);   // moves on
            // Noted between the two fields, because the focus is gone once the window has closed.
            // The test for null avoids a crash where no field has the focus.
            afterFirst = change->focusWidget() ? change->focusWidget()->objectName() : QString();
            QTest::keyClicks(change->edPswd2, "fresh1");
            QTest::keyClick(change->edPswd2, Qt::Key_Return);   // presses OK
        });
        w.btnOK->click();
        QCOMPARE(afterFirst, QString("edPswd2"));
        QCOMPARE(w.xReturn(), QString("OK"));
        QVERIFY(!w.isVisible());
        // Typed in lower case, stored in capitals, as with the user code.
        QCOMPARE(userColumn("UserPswd", "NEWBIE"), QString("FRESH1"));
        QCOMPARE(userColumn("PswdDate", "NEWBIE"), QString("2024/03/05"));
        // The store touches one user: the password of another row in the same table is as before.
        QCOMPARE(userColumn("UserPswd", "DEMO"), QString("DEMO"));
        QCOMPARE(rec.ofKind("message").size(), 1);
        QCOMPARE(rec.ofKind("message")[0].text, QString("New Password Updated"));
        QCOMPARE(rec.ofKind("message")[0].number, 0);
    }

    // The default password is the workstation setting: the user who still
    // has it is sent to the password window, the one with the old default
    // is not.
    void defaultPasswordFromSetting()
    {
        QFile ini(home->path() + "workstation.ini");
        QVERIFY(ini.open(QIODevice::WriteOnly));
        ini.write("[Common]\r\nConnector=SQLITE\r\nDBName=common.db\r\n[Local]\r\nConnector=SQLITE\r\n"
                  "DBName=till.db\r\n[Till]\r\nCompany=01\r\nBranch=001\r\n[IQConvert]\r\nDefaultPassword=DEMO\r\n");
        ini.close();
        setUpWith();
        sfg_SetSettingsFile(ini.fileName());
        // The result is kept and checked only after the file name has been reset; checking it at
        // once could leave the test early and the next tests with this file.
        const bool read = sfg_ReadSysReg();
        sfg_SetSettingsFile(QString());
        QVERIFY(read);
        // An override would win over the setting, and init() has set one; an empty one takes it
        // away.
        sli_SetDefaultPassword(QString());   // no override: the setting speaks
        QCOMPARE(sli_DefaultPassword(), QString("DEMO"));

        ScopedRecorder rec;
        int asked = 0;
        TLoginWindowLogic logic;
        // Stands in for the password window: it counts how often it is asked for and answers as if
        // the user had cancelled.
        logic.changePassword = [&] { ++asked; return false; };
        logic.FormShow();
        QVERIFY(!logic.btnOKClick("Demo Company", "DEMO", "DEMO").close);
        QCOMPARE(asked, 1);
        // This password was the default under init() but is an ordinary one now, so the user gets
        // in and the count stays at 1.
        QVERIFY(logic.btnOKClick("Demo Company", "NEWBIE", "QWT859").close);
        QCOMPARE(asked, 1);
    }

    void expiry_data()
    {
        QTest::addColumn<QString>("allow");
        QTest::addColumn<QString>("pswdDate");
        QTest::addColumn<bool>("expired");
        // Today 2024/03/05, 30 days allowed.
        QTest::newRow("long ago") << "Y" << "2024/01/01" << true;
        // The last good day counts: 2024/02/04 plus 30 days is 2024/03/05, as February has 29 days
        // in 2024, and that is today, so the password still holds.
        QTest::newRow("due today") << "Y" << "2024/02/04" << false;
        // One day earlier: 2024/02/03 plus 30 days is 2024/03/04, which is before today.
        QTest::newRow("due yesterday") << "Y" << "2024/02/03" << true;
        QTest::newRow("recent") << "Y" << "2024/03/01" << false;
        QTest::newRow("single digits") << "Y" << "2024/2/3" << true;
        // This row and the two for a text that is no valid date count as expired: without a usable
        // date the user is asked for a new password.
        QTest::newRow("no date") << "Y" << "" << true;
        QTest::newRow("not a date") << "Y" << "31/12/2023" << true;
        QTest::newRow("impossible date") << "Y" << "2024/02/30" << true;
        // With expiry switched off the answer is false whatever the date holds, even a text that
        // is no date.
        QTest::newRow("expiry off") << "N" << "garbage" << false;
    }
    void expiry()
    {
        QFETCH(QString, allow);
        QFETCH(QString, pswdDate);
        QFETCH(bool, expired);
        setUpWith();
        // PasswordExpired() takes no arguments and reads the session globals, so they are set by
        // hand, after the fixture, and no login is needed.
        gAllowPswdExp = allow;
        gPswdExpDays = 30;
        gPswdDate = pswdDate;
        QCOMPARE(TLoginWindowLogic::PasswordExpired(), expired);
    }

    // A password date that is no date opens the password window instead of
    // locking the user out; once changed, the user is in.
    void invalidPasswordDateAsksForNewPassword()
    {
        // Expiry is switched on for the group and the user gets a text for a date; both are
        // needed, since the date does not matter while expiry is off.
        setUpWith({ "UPDATE SysUserGroup SET [PswdExp] = 'Y' WHERE [CO] = '01'",
                    "UPDATE SysUser SET [PswdDate] = 'soon' WHERE [UserCode] = 'DEMO'" });
        ScopedRecorder rec;
        TLoginWindowLogic logic;
        int asked = 0;
        bool answer = false;
        // The first attempt answers like Cancel. The second runs the real password change without
        // its window, so the database is really updated.
        logic.changePassword = [&] {
            ++asked;
            if (!answer)
                return false;
            TPasswordChange change;
            change.xUserCode = gUserCode;
            // The order counts: FormShow() looks up the user, and the new password is stored only
            // if it succeeds, because && stops at the first false.
            return change.FormShow() && change.btnOKClick("LATER", "LATER");
        };
        logic.FormShow();
        const TLoginWindowLogic::Outcome refused = logic.btnOKClick("Demo Company", "DEMO", "DEMO");
        QCOMPARE(asked, 1);
        QVERIFY(!refused.close);
        QCOMPARE(refused.focus, Focus::UserCode);
        QCOMPARE(logic.xReturn, QString("START"));
        QVERIFY(rec.ofKind("error").isEmpty());

        answer = true;
        // The old password is right again here, because the refused attempt changed nothing.
        QVERIFY(logic.btnOKClick("Demo Company", "DEMO", "DEMO").close);
        // One question for each attempt: 1 after the refused one, 2 after this one.
        QCOMPARE(asked, 2);
        QCOMPARE(logic.xReturn, QString("OK"));
        QCOMPARE(userColumn("PswdDate", "DEMO"), QString("2024/03/05"));
    }

    // A default password that has also expired is asked for once.
    void defaultAndExpiredAskOnce()
    {
        // Gives the user both reasons at once: the default password, and a blank date that counts
        // as expired.
        setUpWith({ "UPDATE SysUserGroup SET [PswdExp] = 'Y' WHERE [CO] = '01'",
                    "UPDATE SysUser SET [PswdDate] = '' WHERE [UserCode] = 'NEWBIE'" });
        ScopedRecorder rec;
        TLoginWindowLogic logic;
        int asked = 0;
        // Carries out the real change, which also writes a new password date; a stub that only
        // returned true would leave the old date in place.
        logic.changePassword = [&] {
            ++asked;
            TPasswordChange change;
            change.xUserCode = gUserCode;
            return change.FormShow() && change.btnOKClick("FIRST", "FIRST");
        };
        logic.FormShow();
        QVERIFY(logic.btnOKClick("Demo Company", "NEWBIE", "QWT859").close);
        QCOMPARE(asked, 1);
    }

    void passwordValidation_data()
    {
        QTest::addColumn<QString>("defaultPassword");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::addColumn<QString>("message");
        QTest::newRow("both blank") << "QWT859" << "" << "" << "Passwords cannot be Blank";
        // A confirmation of blanks is reported as blank and not as a mismatch, so the blank check
        // comes first and trims.
        QTest::newRow("confirmation blank") << "QWT859" << "ABC" << "  " << "Passwords cannot be Blank";
        QTest::newRow("mismatch") << "QWT859" << "ABC" << "ABD" << "The Two Passwords DONT Match";
        QTest::newRow("default") << "QWT859" << "QWT859" << "QWT859" << "Password cannot be the Default Password";
        QTest::newRow("default of the setting") << "START1" << "START1" << "START1"
                                                << "Password cannot be the Default Password";
        // Only the default in force is refused; this one passes because the setting names another.
        QTest::newRow("old default no longer") << "START1" << "QWT859" << "QWT859" << "";
        // The leading blank does not make it a new password: both entries are trimmed before they
        // are compared with each other and with the current one.
        QTest::newRow("same as current") << "QWT859" << "DEMO" << " DEMO" << "New Password cannot be the same as the Current Password";
        QTest::newRow("valid") << "QWT859" << "NEW1 " << "NEW1" << "";
    }
    void passwordValidation()
    {
        QFETCH(QString, defaultPassword);
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(QString, message);
        setUpWith();
        ScopedRecorder rec;
        sli_SetDefaultPassword(defaultPassword);
        // The current password is taken from the session. No login runs in this test, so it is set
        // by hand.
        gUserPswd = "DEMO";
        TfrmCMN999A w;
        // Must be set before the window is shown, which is when the user's name is looked up.
        w.change.xUserCode = "DEMO";
        w.show();
        QCOMPARE(w.edUser->text(), QString("DEMO - Demo User"));
        w.edPswd1->setText(first);
        w.edPswd2->setText(second);
        w.btnOK->click();
        if (message.isEmpty()) {
            QVERIFY(!w.isVisible());
            QCOMPARE(w.change.xReturn, QString("OK"));
            // The stored value is the trimmed one: "NEW1 " is written as "NEW1".
            QCOMPARE(userColumn("UserPswd", "DEMO"), first.trimmed());
            return;
        }
        QVERIFY(w.isVisible());
        QCOMPARE(w.change.xReturn, QString("START"));
        QCOMPARE(gStatusMsg1, message);
        QCOMPARE(gStatusType1, QString("Error"));
        // In this window the message stands in panel 1; the login window shows its messages in
        // panel 2.
        QCOMPARE(w.StatusBar1->panelStyle(1), StatusPanelBar::Style::OwnerDraw);
        QCOMPARE(userColumn("UserPswd", "DEMO"), QString("DEMO"));
        QVERIFY(rec.entries.isEmpty());
        w.btnCancel->click();
        QCOMPARE(w.change.xReturn, QString("CANCEL"));
    }

    void showPasswordToggle()
    {
        setUpWith();
        TfrmCMN999A w;
        w.change.xUserCode = "DEMO";
        w.show();
        QCOMPARE(w.edPswd1->echoMode(), QLineEdit::Password);
        // One button switches both fields, so the entry and its confirmation are shown or hidden
        // together; the second click has to hide both again.
        w.btnShowPswd->click();
        QCOMPARE(w.edPswd1->echoMode(), QLineEdit::Normal);
        QCOMPARE(w.edPswd2->echoMode(), QLineEdit::Normal);
        w.btnShowPswd->click();
        QCOMPARE(w.edPswd1->echoMode(), QLineEdit::Password);
        QCOMPARE(w.edPswd2->echoMode(), QLineEdit::Password);
        w.btnCancel->click();
    }

    void unknownUserClosesPasswordWindow()
    {
        setUpWith();
        ScopedRecorder rec;
        TfrmCMN999A w;
        w.change.xUserCode = "NOBODY";
        // exec() returns without any key or click, because the window closes itself when the user
        // is not found. xReturn stays at START, which tells this apart from Cancel.
        QCOMPARE(w.exec(), int(QDialog::Rejected));
        QCOMPARE(w.change.xReturn, QString("START"));
        QVERIFY(rec.entries.isEmpty());
    }

    // A refused write keeps the window open, and the error file never holds
    // the new password.
    void failedWriteKeepsPasswordSecret()
    {
        setUpWith();
        // The trigger aborts each UPDATE on the table while reading still works, so the window
        // opens as usual and fails only when it stores the password. It is created after the
        // fixture, as the table has to exist.
        rawSqlite(LoginFixture::companyFile(), "CREATE TRIGGER keep_users BEFORE UPDATE ON SysUser BEGIN SELECT RAISE(ABORT, 'users are locked'); END");
        ScopedRecorder rec;
        gUserPswd = "DEMO";
        TfrmCMN999A w;
        w.change.xUserCode = "DEMO";
        w.show();
        w.edPswd1->setText("SECRET9");
        w.edPswd2->setText("SECRET9");
        w.btnOK->click();
        QVERIFY(w.isVisible());
        QCOMPARE(w.change.xReturn, QString("START"));
        QCOMPARE(rec.ofKind("error").size(), 1);
        // The dialog is checked as well as the file, since both report the failed statement's
        // error.
        QVERIFY(!rec.ofKind("error")[0].text.contains("SECRET9"));
        QVERIFY(rec.ofKind("message").isEmpty());
        QFile errors(gSQLPath + "SQLError-Salvern.TXT");
        QVERIFY(errors.open(QIODevice::ReadOnly));
        const QString written = QString::fromUtf8(errors.readAll());
        // Shows that the failed statement was really logged, with its table and row. Without this
        // the next check would also pass on an empty file.
        QVERIFY2(written.contains("UPDATE SYSUSER SET") && written.contains("WHERE RecID = '1'"), qPrintable(written));
        QVERIFY2(!written.contains("SECRET9"), qPrintable(written));
        QCOMPARE(userColumn("UserPswd", "DEMO"), QString("DEMO"));
        w.btnCancel->click();
    }
};

// Supplies main() with a QApplication for the windows; the include below brings in the moc output
// that a Q_OBJECT class inside a .cpp needs.
QTEST_MAIN(TestLoginWindow)
#include "tst_loginwindow.moc"
