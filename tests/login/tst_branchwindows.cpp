// The branch switch and its two windows against SQLite copies of a
// workstation's databases, starting from a session logged into company 01,
// branch 001: the lists, the switch and what a refused or failed switch
// leaves behind, the main window's company bar, the shared branches.
#include "login/branchswitch.h"
#include "login/frmcmn997.h"
#include "login/frmcmn997a.h"
#include "login/loginsequence.h"
#include "login/sysaccess.h"
#include "login/sysparams.h"
#include "login/systemcontext.h"
#include "loginfixture.h"
#include "session/sessionstate.h"
#include "session/statuspanelbar.h"
#include "shell/mainwindow.h"
#include "testsupport.h"
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QTest>

namespace {
// Keeps the order and the empty entries of the box, so a comparison with the result checks
// position, text and number of entries in one go.
QStringList entries(const QComboBox *box)
{
    QStringList out;
    for (int i = 0; i < box->count(); ++i)
        out << box->itemText(i);
    return out;
}

// What the session says about where the user is.
QStringList whereAmI()
{
    // Sixteen values in a fixed order; the "after" list of switchOutcomes_data() must follow it
    // position by position. gAP is a number and becomes text to fit into the list: period 9 is
    // compared as "9".
    return { gCO, gCOName, gBranch, gBRName, gBRCategory, QString::number(gAP), gAPFrom, gVIPBranch, gStkBranch,
             sfslv_GetAccess("SYS", 1), acc_CO, acc_Branch, par_CO, par_Branch, sli_DBDefCO, sli_DBDefBranch };
}
}

class TestBranchWindows : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestHome> home;

private slots:
    // Gives each test its own folder and a fresh login. The session lives in globals, so without
    // this a branch left behind by one test would be the starting point of the next.
    void init()
    {
        home = std::make_unique<TestHome>();
        gSessionKEY = "01-001";
        LoginFixture::setUp(home->path());
        // Catches the dialogs of the login itself. An empty record shows that the start was
        // reached without an error, so a later failure belongs to the test.
        ScopedRecorder rec;
        QVERIFY(sli_VerifyDatabase("Demo Company"));
        QVERIFY(sli_LogIn("DEMO", "DEMO", gDBaseRecID, "", ""));
        QVERIFY(rec.entries.isEmpty());
        QCOMPARE(gBranch, QString("001"));
        // Whatever stands in these two after a test step was then put there by that step and not
        // by the login.
        gStatusMsg1.clear();
        gErrorMsg.clear();
    }
    // The reverse order of init(): the fixture is taken down while the folder with its databases
    // still exists.
    void cleanup()
    {
        LoginFixture::tearDown();
        home.reset();
    }

    void switchOutcomes_data()
    {
        QTest::addColumn<QString>("co");
        QTest::addColumn<QString>("branch");
        QTest::addColumn<int>("result");
        QTest::addColumn<QStringList>("after");   // empty: as before
        QTest::addColumn<QString>("errorNo");
        QTest::addColumn<QString>("errorText");
        // The sixteen values of whereAmI() after 01/001 becomes 01/002. The period stays 9 from
        // 2024/03/01, while the access, parameter and default branch values all move to 002
        // together.
        QTest::newRow("allowed") << "01" << "002" << int(BranchSwitchResult::Switched)
                                 << QStringList{ "01", "Demo Trading", "002", "Town Shop", "T", "9", "2024/03/01",
                                                 "002", "002", "Y", "01", "002", "01", "002", "01", "002" }
                                 << "" << "";
        // A refusal carries no error number, because it is told by the access dialog and gErrorMsg
        // and not by an error dialog.
        QTest::newRow("no entry right there") << "02" << "001" << int(BranchSwitchResult::Refused) << QStringList()
                                              << "" << "";
        // The user passes the entry right here, and the switch fails later, at the period for the
        // session's day.
        QTest::newRow("no period there") << "03" << "001" << int(BranchSwitchResult::Failed) << QStringList()
                                         << "900002" << "Accounting Period NOT Defined for Date : 2024/03/05";
        QTest::newRow("no such branch") << "01" << "099" << int(BranchSwitchResult::Failed) << QStringList()
                                        << "900002" << "Branch Data NOT FOUND for Branch : [01] - 099";
    }
    void switchOutcomes()
    {
        QFETCH(QString, co);
        QFETCH(QString, branch);
        QFETCH(int, result);
        QFETCH(QStringList, after);
        QFETCH(QString, errorNo);
        QFETCH(QString, errorText);
        // Read before the switch: after a refusal or a failure all sixteen values must equal
        // these, so a switch that changed the company and then failed would show up.
        const QStringList before = whereAmI();
        const int params = grdParams.size();
        const QStringList programs = gVisProgs;
        ScopedRecorder rec;
        QCOMPARE(int(sli_SwopBranch(co, branch)), result);
        QCOMPARE(whereAmI(), after.isEmpty() ? before : after);
        // Checked for the successful switch too, so a reload that appended to the parameters
        // instead of replacing them would be seen here.
        QCOMPARE(grdParams.size(), params);
        QCOMPARE(gVisProgs, programs);

        const QList<RecordingDialogs::Entry> access = rec.ofKind("access");
        if (result == int(BranchSwitchResult::Refused)) {
            QCOMPARE(gErrorMsg, QString("Access Denied"));
            QCOMPARE(access.size(), 1);
            QCOMPARE(access[0].errorNo, QString("SYS [1]"));
        } else {
            QVERIFY(access.isEmpty());
        }
        const QList<RecordingDialogs::Entry> errors = rec.ofKind("error");
        // Exactly one error dialog for a failure and none otherwise; the size is compared before
        // errors[0] is read, since QCOMPARE leaves the test when it fails.
        QCOMPARE(errors.size(), errorNo.isEmpty() ? 0 : 1);
        if (!errorNo.isEmpty()) {
            QCOMPARE(errors[0].errorNo, errorNo);
            QCOMPARE(errors[0].text, errorText);
            QCOMPARE(errors[0].programName, QString("CMN997"));
            QCOMPARE(errors[0].routine, QString("SwopBranch"));
        }
    }

    void windowShowsSessionAndLists()
    {
        ScopedRecorder rec;
        TfrmCMN997 w;
        w.show();
        QCOMPARE(w.windowTitle(), QString("Change Default Branch"));
        QCOMPARE(w.edCompany->text(), QString("01 - Demo Trading"));
        QCOMPARE(w.edBranch->text(), QString("001 - Head Office"));
        QCOMPARE(entries(w.cmbCompany),
                 QStringList({ "01 - Demo Trading", "02 - Second Trading", "03 - Dormant Trading" }));
        QCOMPARE(w.cmbCompany->currentIndex(), 0);
        // Trading branches only; the one without a short name is an empty entry.
        QCOMPARE(entries(w.cmbBranch), QStringList({ "001 - HO", "002 - TOWN", "" }));
        QCOMPARE(w.cmbBranch->currentIndex(), 0);

        w.cmbCompany->setCurrentIndex(1);
        // The handler is called directly, so the test does not depend on whether an index set by
        // code triggers it.
        w.cmbCompanyChange();
        QCOMPARE(w.sCO, QString("02"));
        // The branches of company 01 are gone from the list: it is filled anew for the chosen
        // company, not added to.
        QCOMPARE(entries(w.cmbBranch), QStringList({ "001 - HO2" }));
        QVERIFY(rec.entries.isEmpty());
        QCOMPARE(gCO, QString("01"));   // choosing alone changes nothing
        w.btnCancel->click();
        QVERIFY(!w.isVisible());
    }

    void selectingCurrentChangesNothing()
    {
        ScopedRecorder rec;
        // 77 is a marker that no period of the fixture has: if it survives, choosing the current
        // branch did not load the session again.
        gAP = 77;   // a reload would put back 9
        // Emptied for the same reason: a reload would fill the parameters.
        grdParams.clear();
        TfrmCMN997 w;
        w.show();
        // The key goes to the window and not to the button, so this also checks that Return
        // selects.
        QTest::keyClick(&w, Qt::Key_Return);
        QVERIFY(!w.isVisible());
        QCOMPARE(w.result(), int(QDialog::Accepted));
        QCOMPARE(gAP, 77);
        QVERIFY(grdParams.isEmpty());
        QVERIFY(rec.entries.isEmpty());
    }

    void refusedSwitchStaysOpen()
    {
        ScopedRecorder rec;
        TfrmCMN997 w;
        w.show();
        w.cmbCompany->setCurrentIndex(1);
        w.cmbCompanyChange();
        w.btnSelect->click();
        QVERIFY(w.isVisible());
        QCOMPARE(gStatusMsg1, QString("Access Denied"));
        QCOMPARE(gStatusType1, QString("Error"));
        // OwnerDraw is the style the panel takes while it shows an error, so this checks that the
        // message is visible and not just stored in gStatusMsg1.
        QCOMPARE(w.StatusBar1->panelStyle(1), StatusPanelBar::Style::OwnerDraw);
        QCOMPARE(gCO, QString("01"));
        QCOMPARE(gBranch, QString("001"));
        w.btnCancel->click();
    }

    // The main window's company bar opens the window; after a switch the bar
    // shows the new branch.
    void companyBarSwitchesBranch()
    {
        ScopedRecorder rec;
        // The window is opened through a hook that belongs to the class and not to one main
        // window, so it has to be installed before the bar is clicked.
        TfrmMAIN000::installBranchSwitchWindow();
        TfrmMAIN000 main;
        QStringList offered;
        // Must be arranged before the click: CompanyStatusBarClick() returns after the modal
        // window has closed, so the choice has to be made from inside.
        whenModal<TfrmCMN997>([&](TfrmCMN997 *w) {
            offered = entries(w->cmbBranch);
            w->cmbBranch->setCurrentIndex(1);
            w->btnSelect->click();
        });
        main.CompanyStatusBarClick();
        // Also proves that the window was opened, since the list stays empty if the lambda never
        // runs.
        QCOMPARE(offered.size(), 3);
        QCOMPARE(gBranch, QString("002"));
        QCOMPARE(main.CompanyStatusBar()->panelText(4), QString("002"));
        QCOMPARE(main.CompanyStatusBar()->panelText(5), QString("Town Shop"));
        QVERIFY(rec.entries.isEmpty());
        // The hook outlives this main window; it is taken out so that no later test finds it
        // installed.
        TfrmMAIN000::setBranchSwitchHook({});
    }

    void sharedBranches()
    {
        ScopedRecorder rec;
        TfrmCMN997A v;
        v.show();
        QCOMPARE(v.windowTitle(), QString("Shard Branches "));
        QCOMPARE(v.edCompany->text(), QString("01 - Demo Trading"));
        QCOMPARE(v.edBranch->text(), QString("001 - Head Office"));
        QCOMPARE(v.edSHSTK->text(), QString("002 - Town Shop"));
        QCOMPARE(v.edSHCRD->text(), QString("001 - Head Office"));
        QCOMPARE(v.edSHPUR->text(), QString("001 - Head Office"));
        QVERIFY(v.edSHVIP->text().isEmpty());   // branch 009 does not exist
        QVERIFY(rec.entries.isEmpty());
        QTest::keyClick(&v, Qt::Key_Escape);
        QVERIFY(!v.isVisible());
    }

    void noSharedBranchesCloses()
    {
        // Branch 002 has no shared branches, unlike 001 of sharedBranches(). The switch comes
        // before the recorder, so the record below holds the dialogs of the window alone.
        QCOMPARE(int(sli_SwopBranch("01", "002")), int(BranchSwitchResult::Switched));
        ScopedRecorder rec;
        TfrmCMN997 w;
        w.show();
        QTest::keyClick(&w, Qt::Key_F2);   // returns once the view has closed itself
        QCOMPARE(rec.ofKind("error").size(), 1);
        QCOMPARE(rec.ofKind("error")[0].errorNo, QString("900001"));
        QCOMPARE(rec.ofKind("error")[0].text, QString("NO Shared Branches Loaded"));
        QCOMPARE(rec.ofKind("error")[0].programName, QString("CMN997A"));
        QCOMPARE(rec.ofKind("error")[0].routine, QString("FormShow"));
        // The view closed itself, but the window it was opened from stays open.
        QVERIFY(w.isVisible());
        w.btnCancel->click();
    }
};

// Supplies main() with a QApplication, which the windows need. The class is declared in a .cpp, so
// its moc output has to be included below it.
QTEST_MAIN(TestBranchWindows)
#include "tst_branchwindows.moc"
