// The till upgrade as the desktop shows it: OK in the login window of a new
// workstation runs the upgrade with its status text in the window's status
// bar; the window takes no input meanwhile, so nothing starts a second login
// or upgrade; a completed upgrade leaves the bar to the login.
#include "login/frmcmn999.h"
#include "login/loginsequence.h"
#include "session/statuspanelbar.h"
#include "tillfixture.h"
#include "tillschema/upgradedisplays.h"
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QTest>

namespace {
class CountedStatusBar : public TillUpgradeStatusBar
{
public:
    using TillUpgradeStatusBar::TillUpgradeStatusBar;
    int started = 0;
    QStringList texts;
    std::function<void()> meanwhile;   // runs when the window next lets messages run
    void upgradeStarted() override
    {
        ++started;
        TillUpgradeStatusBar::upgradeStarted();
        if (meanwhile)
            QTimer::singleShot(0, std::exchange(meanwhile, nullptr));
    }
    void upgradeProgress(const TillUpgradeProgress &p) override
    {
        texts << p.text();
        TillUpgradeStatusBar::upgradeProgress(p);
    }
};
}

class TestUpgradeStatus : public QObject
{
    Q_OBJECT

private slots:
    void loginWindowShowsTheUpgrade()
    {
        TillWorkstation ws;
        TtData::instance().SalvernTILL.close();   // the login connects it
        tb_InstallTillSchemaStep();
        TfrmCMN999 w;
        CountedStatusBar status(w.StatusBar1, &w);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QTest::keyClicks(w.edUserCode, "demo");
        QTest::keyClicks(w.edUserPswd, "demo");

        // While the upgrade runs: the window is disabled and OK, Enter and
        // Cancel do nothing.
        bool disabledMeanwhile = false;
        QString shownMeanwhile;
        status.meanwhile = [&] {
            disabledMeanwhile = !w.isEnabled();
            shownMeanwhile = gStatusMsg1;
            w.btnOK->click();
            QTest::keyClick(w.edUserPswd, Qt::Key_Return);
            w.btnCancel->click();
        };
        w.btnOK->click();
        sli_SetTillSchemaStep(nullptr);

        QCOMPARE(w.xReturn(), QString("OK"));
        QVERIFY(disabledMeanwhile);
        QVERIFY2(shownMeanwhile.startsWith("Till database upgrade, step "), qPrintable(shownMeanwhile));
        QCOMPARE(status.started, 1);
        QVERIFY(w.isEnabled());
        // Once done, the panel is the login's again: nothing of the upgrade
        // stays beside what the login says next (a refusal, say).
        QCOMPARE(w.StatusBar1->panelStyle(2), StatusPanelBar::Style::Text);
        QCOMPARE(w.StatusBar1->panel(2).toolTip, QString());
        QCOMPARE(status.texts.last(), QString("Till database upgrade, step 5 of 5: creating indexes 204 of 204"));
        QVERIFY(ws.dialogs().entries.isEmpty());
    }
};

QTEST_MAIN(TestUpgradeStatus)
#include "tst_upgradestatus.moc"
