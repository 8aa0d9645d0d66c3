// The four system windows, shown modally through the desktop dialog seam.
#include "cli/commandline.h"
#include "login/startup.h"
#include "platform/demoworkstation.h"
#include "session/commonfunctions.h"
#include "session/datamodules.h"
#include "session/settings.h"
#include "session/dialogseam.h"
#include "session/sessionstate.h"
#include "session/statuspanelbar.h"
#include "session/windowfunctions.h"
#include "shell/frmcmn001.h"
#include "shell/frmcmn003.h"
#include "shell/frmcmn004.h"
#include "shell/frmcmn008.h"
#include "shell/qtdialogs.h"
#include "testsupport.h"
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTextEdit>
#include <QTimer>
#include <QTest>
#include <functional>
#include <memory>

namespace {
// Runs `inspect` on the modal window once it is up. A window left open by a
// failed check is closed, so that a failure cannot hang the run.
void whenModal(const std::function<void(QWidget *)> &inspect)
{
    // A modal call blocks until its window closes, so the checks are queued beforehand: this timer
    // fires inside the dialog's own event loop and finds the window from there. It has no parent
    // and must free itself.
    auto *poll = new QTimer;
    poll->setInterval(10);
    // The timer's lambda holds its captures as constants, so the count lives behind a shared
    // pointer that each tick can raise.
    auto tries = std::make_shared<int>(0);
    QObject::connect(poll, &QTimer::timeout, [poll, inspect, tries] {
        QWidget *w = QApplication::activeModalWidget();
        // A tick counts as a try just while no visible modal window exists. With 10 ms between
        // ticks, the 500th miss comes after about 5 seconds and lets the code below run, which
        // ends the polling.
        if ((!w || !w->isVisible()) && ++*tries < 500)
            return;
        // Polling stops before the checks run, because a check may spin the event loop itself
        // (QTest::qWait) and a further tick would start the checks again. The timer is still
        // emitting its signal here, hence deleteLater() and not delete.
        poll->stop();
        poll->deleteLater();
        if (!w)
            return;
        inspect(w);
        // A failed QVERIFY or QCOMPARE returns from the lambda it stands in and no further, which
        // skips the line that would have closed the window. The active window is asked for again
        // since the checks may already have closed the first one.
        if (QTest::currentTestFailed())
            if (QWidget *open = QApplication::activeModalWidget())
                open->close();
    });
    poll->start();
}
}

// Each window test follows one pattern: queue the checks with whenModal(), make the blocking call,
// then look at locals that the checks filled in by reference. The seam holds a pointer to the
// member `windows`, so it is installed before and removed after each test.
class TestDialogs : public QObject
{
    Q_OBJECT
    QtDialogs windows;

private slots:
    // Qt Test calls this before each test function and each data row. The error texts are globals
    // that the error window reads, so what one test leaves there would show up in the next.
    void init()
    {
        installDialogSeam(&windows);
        gErrorMsg.clear();
        gErrorComment.clear();
        gErrorLogMsg.clear();
        gVersion = "14.08.41";
    }
    void cleanup() { installDialogSeam(nullptr); }

    void errorWindowWithoutCommentIsShort()
    {
        // Set from inside the window's checks. Without it a window that did not come up would
        // leave the test with nothing compared and still passing.
        bool seen = false;
        whenModal([&](QWidget *w) {
            auto *e = qobject_cast<TfrmCMN001 *>(w);
            QVERIFY(e);
            // While the window is up, openWindow() has to return this very object; after the call
            // it has to return null.
            QCOMPARE(e, TfrmCMN001::openWindow());
            seen = true;
            QCOMPARE(e->windowTitle(), QString("System Error"));
            QCOMPARE(e->size(), QSize(559, 320));
            QVERIFY(e->pnlSuggestions->isHidden());
            // The text starts with an empty line, and the carriage return passed in below reads
            // back as a line break.
            QCOMPARE(e->memMessage->toPlainText(), QString("\nSQL Error on Table: X :-\nno such table"));
            QCOMPARE(e->edtErrorNo->text(), QString("999999"));
            QCOMPARE(e->edtPrgName->text(), QString("DataSLV"));
            QCOMPARE(e->edtRoutine->text(), QString("slv_ExecSQL"));
            QCOMPARE(e->edtLogMsg->text(), QString());
            QCOMPARE(e->StatusBar1->panelText(0), QString("CMN001"));
            QCOMPARE(e->StatusBar1->panelWidth(0), 80);
            QCOMPARE(e->StatusBar1->panelText(1), QString("Version : 14.08.41"));
            QCOMPARE(e->StatusBar1->panelWidth(1), 150);
            QCOMPARE(e->StatusBar1->panelText(2), QString("System Error"));
            // The caption has no close button, so the key press below is what ends the window and
            // lets sfg_ErrorDlg() return.
            QVERIFY(!(e->windowFlags() & Qt::WindowCloseButtonHint));
            QTest::keyClick(e, Qt::Key_Return);   // Enter closes it
        });
        // A stale value shows two things: it does not get into the message compared above, and the
        // call leaves the global empty.
        gErrorMsg = "left from before";
        sfg_ErrorDlg("999999", "SQL Error on Table: X :-\rno such table", "DataSLV", "slv_ExecSQL");
        QVERIFY(seen);
        QVERIFY(!TfrmCMN001::openWindow());
        QVERIFY(gErrorMsg.isEmpty());
    }

    // With a comment the window is 411 pixels high and not 320: the 91 extra pixels go with the
    // visible suggestions panel.
    void errorWindowWithCommentShowsSuggestions()
    {
        bool seen = false;
        whenModal([&](QWidget *w) {
            auto *e = qobject_cast<TfrmCMN001 *>(w);
            QVERIFY(e);
            seen = true;
            QCOMPARE(e->size(), QSize(559, 411));
            QVERIFY(e->pnlSuggestions->isVisible());
            QCOMPARE(e->pnlSuggestions->title(), QString("Suggestions / Solutions"));
            QCOMPARE(e->memComment->toPlainText(), QString("\nCheck the host"));
            QCOMPARE(e->edtLogMsg->text(), QString("batch 4"));
            e->btnClose->click();
        });
        // Comment and log message are not parameters of sfg_ErrorDlg(); they travel through
        // globals and must be set before the call.
        gErrorComment = "Check the host";
        gErrorLogMsg = "batch 4";
        sfg_ErrorDlg("999992", "Connection FAILED", "DataCMN", "ConnectDB_Common");
        QVERIFY(seen);
        QVERIFY(gErrorComment.isEmpty());

        // The log message shows once.
        QString secondLog = "unset";
        // Neither global is set again for this second error, so the window has to be back at the
        // short height with an empty log field.
        whenModal([&](QWidget *w) {
            auto *e = qobject_cast<TfrmCMN001 *>(w);
            secondLog = e->edtLogMsg->text();
            QCOMPARE(e->height(), 320);
            e->btnClose->click();
        });
        sfg_ErrorDlg("999999", "again", "X", "Y");
        // The variable began as "unset", so an empty string here also proves that the checks ran.
        QCOMPARE(secondLog, QString());
    }

    // Only the Y key in either case and the Yes button answer true. "close" has no branch of its
    // own in prompt() and falls to the last else.
    void prompt_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("expected");
        QTest::newRow("key Y") << "Y" << true;
        QTest::newRow("key y") << "y" << true;
        QTest::newRow("key N") << "N" << false;
        QTest::newRow("Yes button") << "yes" << true;
        QTest::newRow("No button") << "no" << false;
        QTest::newRow("closed") << "close" << false;
        QTest::newRow("escape") << "esc" << false;
    }
    void prompt()
    {
        QFETCH(QString, how);
        QFETCH(bool, expected);
        bool seen = false;
        whenModal([&](QWidget *w) {
            auto *q = qobject_cast<TfrmCMN004 *>(w);
            QVERIFY(q);
            seen = true;
            QCOMPARE(q->windowTitle(), QString("System Prompt"));
            QCOMPARE(q->size(), QSize(542, 222));
            QCOMPARE(q->edtTitle->text(), QString("Debtors Master"));
            QCOMPARE(q->memMessage->toPlainText(), QString("\nProcess the file?"));
            QCOMPARE(q->btnYes->text(), QString(" Yes"));
            QCOMPARE(q->btnNo->text(), QString(" No"));
            // The answer is false before anything is chosen, which is why Escape and a plain close
            // count as No.
            QVERIFY(!q->answer());
            // Shift makes the simulated key carry the text "Y"; without it the same key carries
            // "y". Both have to be accepted.
            if (how == "Y")
                QTest::keyClick(q, Qt::Key_Y, Qt::ShiftModifier);
            else if (how == "y")
                QTest::keyClick(q, Qt::Key_Y);
            else if (how == "N")
                QTest::keyClick(q, Qt::Key_N);
            else if (how == "yes")
                q->btnYes->click();
            else if (how == "no")
                q->btnNo->click();
            else if (how == "esc")
                QTest::keyClick(q, Qt::Key_Escape);
            else
                q->close();
        });
        // The call is evaluated first and blocks, so the checks above run before its result is
        // compared.
        QCOMPARE(sfg_QuestionDlg("Debtors Master", "Process the file?"), expected);
        QVERIFY(seen);
    }

    void messageWithTimerClosesItself()
    {
        bool seen = false;
        whenModal([&](QWidget *w) {
            auto *m = qobject_cast<TfrmCMN003 *>(w);
            QVERIFY(m);
            seen = true;
            QCOMPARE(m->windowTitle(), QString("System Message"));
            QCOMPARE(m->size(), QSize(500, 169));
            QCOMPARE(m->memMessage->toPlainText(), QString("\nDebtors Master Imported"));
            QVERIFY(m->Timer1->isActive());
            QVERIFY(m->Timer1->isSingleShot());
            // Nothing is clicked: the window must go by itself.
        });
        // Returning at all is part of the test: no check closes the window, so the single-shot
        // Timer1, armed by the non-zero second argument, has to do it.
        sfg_MessageDlg("Debtors Master Imported", 30);
        QVERIFY(seen);
        QVERIFY(!TfrmCMN003::openWindow());
    }

    void messageWithoutTimerWaitsForTheUser()
    {
        bool stillOpen = false;
        whenModal([&](QWidget *w) {
            auto *m = qobject_cast<TfrmCMN003 *>(w);
            QVERIFY(m);
            QVERIFY(!m->Timer1->isActive());
            // Events keep running during this wait, so a window that closes by itself would be
            // gone before isVisible() is read. With 0 as the second argument it has to stay.
            QTest::qWait(50);
            stillOpen = m->isVisible();
            QTest::keyClick(m, Qt::Key_Return);
        });
        sfg_MessageDlg("Done", 0);
        QVERIFY(stillOpen);
    }

    void accessWindow()
    {
        bool seen = false;
        whenModal([&](QWidget *w) {
            auto *a = qobject_cast<TfrmCMN008 *>(w);
            QVERIFY(a);
            seen = true;
            QCOMPARE(a->windowTitle(), QString("Security Access"));
            QCOMPARE(a->size(), QSize(527, 298));
            QCOMPARE(a->edtErrorNo->text(), QString("100101"));
            QCOMPARE(a->edtPrgName->text(), QString("IQC200"));
            QCOMPARE(a->edtRoutine->text(), QString("btnProcessClick"));
            QCOMPARE(a->lblContact->text(), QString("Contact the System Administrator for Access Rights"));
            const QRect screen = a->screen()->geometry();
            // The last argument of sfg_AccessDlg(), 3 here, goes into the horizontal position
            // only; the vertical one is computed with 0. Both use the outer frame size, title bar
            // included.
            QCOMPARE(a->x(), sfg_CentredPosition(screen.width(), a->frameGeometry().width(), 3));
            QCOMPARE(a->y(), sfg_CentredPosition(screen.height(), a->frameGeometry().height(), 0));
            // Key_Enter is the keypad key; the other windows are tested with Key_Return.
            QTest::keyClick(a, Qt::Key_Enter);
        });
        sfg_AccessDlg("100101", "IQC200", "btnProcessClick", 3);
        QVERIFY(seen);
    }

    void systemMessageIsTheStandardBox()
    {
        QString text;
        whenModal([&](QWidget *w) {
            auto *box = qobject_cast<QMessageBox *>(w);
            QVERIFY(box);
            // Caption and text are joined so that one comparison after the call covers both. If
            // the checks did not run, the string stays empty and that comparison fails.
            text = box->windowTitle() + "|" + box->text();
            QCOMPARE(box->icon(), QMessageBox::Critical);
            box->button(QMessageBox::Ok)->click();
        });
        dialogs().showSystemMessage("Log-in Process", "Password is INVALID");
        QCOMPARE(text, QString("Log-in Process|Password is INVALID"));
    }

    // A refusal is an error of the form: the error picture, the form in the
    // caption, and room for the whole text, which can be selected.
    void refusalIsAnErrorOfTheForm()
    {
        const QString text = "This is not a Department Master file (DEPTMNTS.TXT): a Department Master record has "
                             "25 fields, but its 12 records have 146 fields. Nothing was changed.";
        QString seen;
        whenModal([&](QWidget *w) {
            auto *m = qobject_cast<TfrmCMN003 *>(w);
            QVERIFY(m);
            seen = m->windowTitle();
            // Larger than the 500 by 169 of the plain message, though both use the same window
            // class.
            QCOMPARE(m->size(), QSize(620, 240));
            QCOMPARE(m->memMessage->toPlainText(), "\n" + text);
            QVERIFY(m->memMessage->textInteractionFlags() & Qt::TextSelectableByMouse);
            m->btnClose->click();
        });
        sfg_RefusalDlg("IQC101 Department Master", text);
        QCOMPARE(seen, QString("System Error - IQC101 Department Master"));
    }

    // Without a settings file the start-up says where it looked and offers
    // the demo workstation: No ends the start-up; Yes makes the demo (in
    // the user's data folder) and the start-up goes on with its settings.
    void missingSettingsOfferTheDemo()
    {
        QTemporaryDir data;
        // qgetenv() returns a null array for an unset variable and an empty one for a variable set
        // to nothing; the restore at the end relies on that difference.
        const QByteArray dataHome = qgetenv("XDG_DATA_HOME");
        // Set before the default folder is asked for, so that a folder derived from this variable
        // lies in the temporary directory and not in the real user's data.
        qputenv("XDG_DATA_HOME", data.path().toLocal8Bit());
        const QString folder = DemoWorkstation::defaultFolder();
        TestHome home;
        StartUp_SetSettingsMissing(offerDemoWorkstation);
        // The test does not create the "nowhere" directory, so no settings file can be found
        // there.
        const QString missing = data.filePath("nowhere/workstation.cnf");

        // No has to come first: that round checks that the demo's settings file does not exist,
        // and the Yes round creates it.
        for (const bool yes : { false, true }) {
            sfg_SetSettingsFile(missing);
            QString title, message;
            whenModal([&](QWidget *w) {
                auto *prompt = qobject_cast<TfrmCMN004 *>(w);
                QVERIFY(prompt);
                title = prompt->edtTitle->text();
                message = prompt->memMessage->toPlainText();
                (yes ? prompt->btnYes : prompt->btnNo)->click();
            });
            bool loggedIn = false;
            // The comma expression notes that the login was reached and then returns false, so
            // StartUp_Run() returns false in both rounds. Only loggedIn tells a start-up ended by
            // No from one that went on to the login.
            QVERIFY(!StartUp_Run([&] { return loggedIn = true, false; }));
            QCOMPARE(title, QString("Workstation Settings Not Found"));
            QVERIFY2(message.contains("Looked for:\n    " + QDir::toNativeSeparators(missing)), qPrintable(message));
            QVERIFY2(message.contains("Yes: start on the demo workstation in " + QDir::toNativeSeparators(folder)),
                     qPrintable(message));
            QVERIFY2(message.contains("No: end the program"), qPrintable(message));
            // Yes: the demo is there and the start-up got as far as the login.
            QCOMPARE(QFile::exists(DemoWorkstation::settingsPath(folder)), yes);
            QCOMPARE(loggedIn, yes);
        }
        // The handler is shared by the whole program and is taken out again. The connections are
        // closed while the two temporary directories still exist, as these are removed when the
        // function ends.
        StartUp_SetSettingsMissing(nullptr);
        TcData::instance().CloseDB_Common();
        TcData::instance().SalvernCommon.close();
        // An unset variable is unset again and not left behind as an empty one.
        if (dataHome.isNull())
            qunsetenv("XDG_DATA_HOME");
        else
            qputenv("XDG_DATA_HOME", dataHome);
    }

    void fileFilters_data()
    {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("expected");
        // Names and patterns alternate between bars. "*.txt;*.csv" becomes "*.txt *.csv" in
        // brackets after its name, "*.*" becomes "*", and the pairs are joined by two semicolons.
        QTest::newRow("pairs") << "Text files|*.txt;*.csv|All files|*.*" << "Text files (*.txt *.csv);;All files (*)";
        // The name already carries its patterns, so they are not added a second time.
        QTest::newRow("name with patterns") << "CSV (*.csv)|*.csv" << "CSV (*.csv)";
        // Text without a bar is passed through as it is.
        QTest::newRow("qt form kept") << "CSV (*.csv);;All (*)" << "CSV (*.csv);;All (*)";
        QTest::newRow("empty") << "" << "";
    }
    void fileFilters()
    {
        QFETCH(QString, filter);
        QFETCH(QString, expected);
        QCOMPARE(qtFileFilter(filter), expected);
    }
};

// Widgets need a QApplication, which this macro creates before it runs the tests. The moc file is
// included below because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_MAIN(TestDialogs)

#include "tst_dialogs.moc"
