// The dispatcher, the forms list and the close sequence of the main window,
// with real child windows and real (SQLite) connections.
#include "session/commonfunctions.h"
#include "session/datamodules.h"
#include "session/sessionstate.h"
#include "shell/childwindowregistry.h"
#include "shell/mainwindow.h"
#include "session/mdichildform.h"
#include "shell/sysmdi.h"
#include "testsupport.h"
#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QLabel>
#include <QMdiArea>
#include <QPointer>
#include <QSqlDatabase>
#include <QTimer>
#include <QToolButton>
#include <QTest>
#include <memory>

namespace {
// What a child saw when it closed.
struct CloseRecord
{
    // The child's hint text, which holds its number in the order of opening.
    QString id;
    bool commonOpen;
    bool companyOpen;
};
// Filled by the children as they close, in that order; init() empties it before each test.
QList<CloseRecord> g_closed;

// A child window that notes, at the moment it is asked to close, which of the two connections are
// still open. It then leaves the closing itself to the base class.
class TestChild : public TMDIChildForm
{
    Q_OBJECT
public:
    // Each registered code gets its own width, so that centring is tried with different values, an
    // odd one (421) among them.
    explicit TestChild(int w)
    {
        setWidget(new QLabel("child"));
        resize(w, 200);
    }

protected:
    void closeEvent(QCloseEvent *event) override
    {
        g_closed.append({ hintText(), TcData::instance().SalvernCommon.isOpen(), TgData::instance().Salvern.isOpen() });
        TMDIChildForm::closeEvent(event);
    }
};

// The grid is addressed column first, then row; row 0 holds the headings.
QStringList row(int r) { return { grdForms.cell(0, r), grdForms.cell(1, r), grdForms.cell(2, r) }; }
}

// Each test gets a new home, recorder and main window. The forms grid, the form count and the
// close records are shared state outside the window, so the tests depend on init() to bring them
// to a known start.
class TestDispatcher : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestHome> home;
    std::unique_ptr<ScopedRecorder> recorder;
    // Declared last and therefore destroyed first, the same order as in cleanup().
    std::unique_ptr<TfrmMAIN000> main;

    // A closed child can stay in the area's list until the event loop frees it, so windows that
    // are closing are passed over. Returns null if there is no match.
    TMDIChildForm *childWithId(const QString &id)
    {
        for (QMdiSubWindow *w : main->mdiArea()->subWindowList())
            if (auto *c = qobject_cast<TMDIChildForm *>(w); c && c->hintText() == id && !c->isClosing())
                return c;
        return nullptr;
    }
    // The guarded pointer turns null when the child is deleted, so waiting for that proves it was
    // freed and not just hidden.
    void closeChild(const QString &id)
    {
        QPointer<TMDIChildForm> c = childWithId(id);
        QVERIFY(c);
        c->close();
        QTRY_VERIFY(!c);   // freed once the event loop runs
    }
    int expectedLeft(QWidget *child) const
    {
        // Outer widths on both sides, divided as integers: frames of 1000 and 421 give 289.
        return (main->frameGeometry().width() - child->frameGeometry().width()) / 2;
    }

private slots:
    void initTestCase()
    {
        registerChildWindow("IQC100", [] { return new TestChild(300); });
        registerChildWindow("IQC101", [] { return new TestChild(421); });
        registerChildWindow("IQC200", [] { return new TestChild(250); });
    }

    // The count is reset only after the start-up has finished, so the first child of each test
    // gets number 1.
    void init()
    {
        home = std::make_unique<TestHome>();
        recorder = std::make_unique<ScopedRecorder>();
        main = std::make_unique<TfrmMAIN000>();
        main->show();
        QTRY_VERIFY(main->startUpDone());
        gFormCount = 0;
        g_closed.clear();
    }

    void cleanup()
    {
        // The window goes first, while the recorder and the home directory still exist.
        main.reset();
        recorder.reset();
        home.reset();
    }

    void identifiersFollowTheFormCount()
    {
        // False means that no open window was brought forward: it is returned for a new window and
        // for an unknown code alike. True is for a form that was already open.
        QCOMPARE(main->ShowMDIChild("IQC100", "Stock Control : Stock Master"), false);
        QCOMPARE(main->ShowMDIChild("IQC101", "Stock Control : Department Master"), false);
        QCOMPARE(main->ShowMDIChild("IQC200", "Debtors Master"), false);
        QCOMPARE(gFormCount, 3);
        // Three forms and the heading row.
        QCOMPARE(grdForms.rowCount(), 4);
        QCOMPARE(row(0), QStringList({ "Form Title", "Form Name", "No. " }));
        QCOMPARE(row(1), QStringList({ "Stock Control : Stock Master", "IQC100", "1" }));
        QCOMPARE(row(2), QStringList({ "Stock Control : Department Master", "IQC101", "2" }));
        QCOMPARE(row(3), QStringList({ "Debtors Master", "IQC200", "3" }));
        QVERIFY(gSTitle.isEmpty());

        // The first new window sits at top 10, centred on the outer widths;
        // each one after it 24 pixels down and right (cascaded), so that no
        // window opens over another.
        int step = 0;
        // For the third window the step is 2, so it sits 48 pixels right of the centred position
        // and at top 58.
        for (const QString id : { "1", "2", "3" }) {
            TMDIChildForm *c = childWithId(id);
            QVERIFY(c);
            QCOMPARE(c->y(), 10 + 24 * step);
            QCOMPARE(c->x(), expectedLeft(c) + 24 * step);
            ++step;
        }

        // The row of the closed form goes and the one below moves up, but the remaining forms keep
        // their numbers: 1 and 3.
        closeChild("2");
        QCOMPARE(grdForms.rowCount(), 3);
        QCOMPARE(row(1)[2], QString("1"));
        QCOMPARE(row(2)[2], QString("3"));

        // Number 2 is free again but is not given out a second time; the count goes on to 4.
        QCOMPARE(main->ShowMDIChild("IQC101", "Again"), false);
        QCOMPARE(gFormCount, 4);
        QCOMPARE(grdForms.rowCount(), 4);
        QCOMPARE(row(3), QStringList({ "Again", "IQC101", "4" }));
        QVERIFY(childWithId("4"));
    }

    void lastWindowLeavesAnEmptyRowThatTheNextFills()
    {
        main->ShowMDIChild("IQC100", "First");
        closeChild("1");
        // The grid does not shrink below the heading and one row, which is blank when no form is
        // open.
        QCOMPARE(grdForms.rowCount(), 2);
        QCOMPARE(row(1), QStringList({ "", "", "" }));

        main->ShowMDIChild("IQC200", "Second");
        QCOMPARE(grdForms.rowCount(), 2);
        QCOMPARE(row(1), QStringList({ "Second", "IQC200", "2" }));
    }

    void choosingAnOpenWindowBringsItForward()
    {
        main->ShowMDIChild("IQC101", "Department");
        main->ShowMDIChild("IQC200", "Debtors");
        TMDIChildForm *dept = childWithId("1");
        // Moved away first, so that the position checks below show that the window was put back
        // and did not merely stay.
        dept->move(37, 120);
        QCOMPARE(main->mdiArea()->activeSubWindow(), childWithId("2"));

        QCOMPARE(main->ShowMDIChild("IQC101", "Department"), true);
        QCOMPARE(gFormCount, 2);
        QCOMPARE(main->mdiArea()->subWindowList().size(), 2);
        QCOMPARE(grdForms.rowCount(), 3);
        // Back at top 10 and centred, without the cascade step that a new window would get.
        QCOMPARE(dept->y(), 10);
        QCOMPARE(dept->x(), expectedLeft(dept));
        QCOMPARE(main->mdiArea()->activeSubWindow(), dept);
    }

    void childActivationClearsTheToolbar()
    {
        main->ShowMDIChild("IQC100", "a");
        main->ShowMDIChild("IQC200", "b");
        // Everything is switched on first, otherwise the disabled buttons below would prove
        // nothing. The activation goes through the MDI area and not through ShowMDIChild().
        smdi_SetMainButtons("YYYYYYYYYY");
        QVERIFY(main->toolButton("btnMainPrint")->isEnabled());
        main->mdiArea()->setActiveSubWindow(childWithId("1"));
        QVERIFY(!main->toolButton("btnMainPrint")->isEnabled());
        QVERIFY(!main->toolButton("btnMainGridExcel")->isEnabled());
    }

    // Codes have to match exactly: case is not ignored and blanks are not trimmed.
    void codesWithoutAWindowOpenNothing_data()
    {
        QTest::addColumn<QString>("code");
        QTest::newRow("unknown") << "IQC999";
        QTest::newRow("lower case") << "iqc100";
        QTest::newRow("padded") << " IQC100";
        QTest::newRow("empty") << "";
    }
    void codesWithoutAWindowOpenNothing()
    {
        QFETCH(QString, code);
        QCOMPARE(main->ShowMDIChild(code, "Title"), false);
        QCOMPARE(gFormCount, 0);
        QVERIFY(gSTitle.isEmpty());
        QVERIFY(main->mdiArea()->subWindowList().isEmpty());
        QCOMPARE(grdForms.rowCount(), 2);
        QCOMPARE(row(1), QStringList({ "", "", "" }));
    }

    void registeringAnUnknownCodeIsRefused()
    {
        QVERIFY(!registerChildWindow("IQC999", [] { return new TestChild(100); }));
        QVERIFY(!childWindowFactory("IQC999"));
        QCOMPARE(main->ShowMDIChild("IQC999", "x"), false);
    }

    void closingTheMainWindowClosesChildrenBeforeTheConnections()
    {
        // Starts from files of zero length, which SQLite opens as empty databases.
        QFile::remove(home->path() + "common.db");
        QFile::remove(home->path() + "company.db");
        QFile(home->path() + "common.db").open(QIODevice::WriteOnly);
        QFile(home->path() + "company.db").open(QIODevice::WriteOnly);
        gCmnConnector = "SQLITE";
        gCmnDBName = home->path() + "common.db";
        QVERIFY(TcData::instance().ConnectDB_Common());
        QVERIFY(TgData::instance().ConnectDB_SLV("SQLITE", "", "", "", home->path() + "company.db"));

        main->ShowMDIChild("IQC100", "a");
        main->ShowMDIChild("IQC101", "b");
        main->ShowMDIChild("IQC200", "c");

        // A second close request (the Exit button) while the children are
        // closing neither closes the window early nor runs the sequence again.
        bool visibleAfterSecondClose = false;
        // Minus one shows that the timer below did not fire; a real count lies between 0 and 3.
        int childrenLeft = -1;
        // Fires half an interval into the closing, when one child is gone and the next is not yet
        // due, which gives the 2 expected below.
        QTimer::singleShot(smdi_CloseIntervalMs / 2, main.get(), [&] {
            main->toolButton("btnMainClose")->click();
            visibleAfterSecondClose = main->isVisible();
            childrenLeft = 3 - int(g_closed.size());
        });

        // close() returns after the whole sequence, so events run inside it and the timer above
        // gets its turn meanwhile.
        QVERIFY(main->close());
        QVERIFY(visibleAfterSecondClose);
        QCOMPARE(childrenLeft, 2);
        QCOMPARE(g_closed.size(), 3);
        // Children close in the order they were opened, and each must still see both connections
        // open. Only after the last one may the connections go.
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(g_closed[i].id, QString::number(i + 1));
            QVERIFY(g_closed[i].commonOpen);
            QVERIFY(g_closed[i].companyOpen);
        }
        QVERIFY(!TcData::instance().SalvernCommon.isOpen());
        QVERIFY(!TgData::instance().Salvern.isOpen());
        QVERIFY(!main->isVisible());
        QCOMPARE(grdForms.rowCount(), 2);
        QCOMPARE(row(1), QStringList({ "", "", "" }));
    }
};

QTEST_MAIN(TestDispatcher)

#include "tst_dispatcher.moc"
