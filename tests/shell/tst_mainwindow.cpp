// The main window as the operator sees it: menu, toolbar button sets, status
// bars, first-show sequence and the branch-switch entry points.
#include "session/commonfunctions.h"
#include "session/sessionstate.h"
#include "session/statuspanelbar.h"
#include "shell/childwindowregistry.h"
#include "shell/mainwindow.h"
#include "session/mdichildform.h"
#include "shell/programicon.h"
#include "shell/sysmdi.h"
#include "testsupport.h"
#include <QApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QSqlDatabase>
#include <QStyle>
#include <QToolButton>
#include <QTest>
#include <memory>

namespace {
// The buttons that smdi_SetMainButtons() turns on and off. The order matters: the lists of
// expected states in buttonSets_data() are matched to it by index.
const QStringList kSwitchedButtons{ "btnMainPrint", "btnMainGridCustom", "btnMainGridExcel",
                                    "btnMainGridGroupBox", "btnMainGridColSort", "btnMainGridRestore" };
}

// Each test starts from a main window that has been shown and has finished its start-up. The tests
// then reach menus, actions and buttons by object name, so renaming one of these objects breaks
// them. Session values are globals: tests that depend on one set it themselves before they fill
// the bars.
class TestMainWindow : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestHome> home;
    std::unique_ptr<ScopedRecorder> recorder;
    // Declared after the home directory and the recorder, so it is destroyed before them.
    std::unique_ptr<TfrmMAIN000> main;

    // Null if there is no menu of that name. menuOrder() and the parent checks use the result
    // directly, so the names passed there must exist.
    QMenu *menu(const QString &name) const { return main->findChild<QMenu *>(name); }

private slots:
    void initTestCase()
    {
        // Every form code opens the same plain child here, so the menu tests do not depend on the
        // real forms.
        for (const QString &code : childFormCodes())
            registerChildWindow(code, [] {
                auto *c = new TMDIChildForm;
                c->resize(200, 100);
                return c;
            });
    }
    void cleanupTestCase()
    {
        // Undoes the registrations of initTestCase(), as the registry is not owned by this class.
        for (const QString &code : childFormCodes())
            unregisterChildWindow(code);
    }

    void init()
    {
        home = std::make_unique<TestHome>();
        recorder = std::make_unique<ScopedRecorder>();
        // Emptied before the window is built, so that the category left by an earlier data row
        // does not reach its start-up.
        gBRCategory.clear();
        main = std::make_unique<TfrmMAIN000>();
        main->show();
        // The start-up runs from the event loop after show(), so the test has to wait for it.
        QTRY_VERIFY(main->startUpDone());
        // Makes the first form opened by a test number 1, which menuCommands() expects.
        gFormCount = 0;
    }
    void cleanup()
    {
        // Both hooks are static and outlive the window. The lambdas that tests install refer to
        // locals of a function that has already returned, so they are dropped before the window is
        // destroyed.
        TfrmMAIN000::setBranchSwitchHook({});
        TfrmMAIN000::setStartUpSteps({});
        main.reset();
        recorder.reset();
        home.reset();
    }

    void windowFrame()
    {
        QCOMPARE(main->windowTitle(), QString("Salvern : IQ Conversion"));
        QWidget *panel = main->findChild<QWidget *>("ToolbarPanel");
        QVERIFY(panel);
        QCOMPARE(panel->height(), 64);
        // Checked for null first, so that a missing label is reported as a failure and does not
        // crash the next line.
        QVERIFY(main->findChild<QLabel *>("lblTitle"));
        QCOMPARE(main->findChild<QLabel *>("lblTitle")->text(), QString("IQ Retail Conversion"));
    }

    void topLevelMenus_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        QTest::newRow("stock") << "MNU100_StockControl1" << "    &Stock Control          ";
        QTest::newRow("debtors") << "MNU200_Debtors1" << "    &Debtors          ";
        QTest::newRow("creditors") << "MNU300_Creditors1" << "    &Creditors          ";
        QTest::newRow("pos") << "MNU400_PointofSale1" << "    &Point of Sale          ";
        QTest::newRow("csv") << "MNU500_CSVImportUtilities1" << "    CSV Import &Utilities          ";
        QTest::newRow("options") << "MNU800_Options1" << "    &Options          ";
        QTest::newRow("exit") << "MNU900_Exit1" << "     &Exit     ";
    }
    void topLevelMenus()
    {
        QFETCH(QString, name);
        QFETCH(QString, caption);
        QMenu *m = menu(name);
        QVERIFY(m);
        QCOMPARE(m->title(), caption);
        // A menu appears in the bar through its menuAction(), so that action is what the bar's
        // list must contain.
        QVERIFY(main->menuBar()->actions().contains(m->menuAction()));
    }

    void menuOrder()
    {
        QStringList top;
        // The top names are read from the actions, not from the menus, so each menu's action has
        // to carry the menu's object name as well.
        for (QAction *a : main->menuBar()->actions())
            top << a->objectName();
        QCOMPARE(top, QStringList({ "MNU100_StockControl1", "MNU200_Debtors1", "MNU300_Creditors1",
                                    "MNU400_PointofSale1", "MNU500_CSVImportUtilities1", "MNU800_Options1",
                                    "MNU900_Exit1" }));
        QStringList stock;
        // A separator gets a trailing "-", so N1 reads "N1-" and an ordinary item standing in its
        // place would be noticed.
        for (QAction *a : menu("MNU100_StockControl1")->actions())
            stock << (a->isSeparator() ? a->objectName() + "-" : a->objectName());
        QCOMPARE(stock, QStringList({ "MNU110_StockMaster1", "MNU111_DepartmentMaster1", "N1-", "MNU140_LoadGRVs1",
                                      "N2-", "MNU120_StockTransactions1" }));
        QStringList csv;
        // Name and caption are joined, which checks in one list that these submenus show the right
        // text.
        for (QAction *a : menu("MNU500_CSVImportUtilities1")->actions())
            csv << a->objectName() + "=" + a->text();
        QCOMPARE(csv, QStringList({ "M510_StockControl1=Stock Control", "M520_Debtors1=Debtors",
                                    "M530_Creditors1=Creditors", "M540_PointofSale1=Point of Sale" }));
        QStringList pos;
        for (QAction *a : menu("M540_PointofSale1")->actions())
            pos << a->objectName();
        QCOMPARE(pos, QStringList({ "MNU54010_ImportIQInvoices1", "MNU54020_ImportIQInvItems1",
                                    "MNU54030_ImportIQSales1", "MNU54040_ImportIQTillHist1",
                                    "MNU54050_ImportIQTenderDetail1" }));
    }

    // Each row names an item, the menu that holds it, its caption, and the code and title that the
    // forms grid must show after it is triggered.
    void menuCommands_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("parent");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("title");
        QTest::newRow("110") << "MNU110_StockMaster1" << "MNU100_StockControl1" << "Stock Master" << "IQC100" << "Stock Control : Stock Master";
        QTest::newRow("111") << "MNU111_DepartmentMaster1" << "MNU100_StockControl1" << "&Department Master" << "IQC101" << "Stock Control : Department Master";
        QTest::newRow("140") << "MNU140_LoadGRVs1" << "MNU100_StockControl1" << "Load GRVs" << "IQC140" << "Stock Receipts (GRVs)";
        QTest::newRow("120") << "MNU120_StockTransactions1" << "MNU100_StockControl1" << "Stock Transactions" << "IQC150" << "Stock Control : Stock Transactions";
        QTest::newRow("210") << "MNU210_DebtorsMaster1" << "MNU200_Debtors1" << "Debtors Master" << "IQC200" << "Debtors Master";
        QTest::newRow("211") << "MNU211_DebtorsTransactions1" << "MNU200_Debtors1" << "Debtors Transactions" << "IQC201" << "Debtors Transactions";
        QTest::newRow("310") << "MNU310_CreditorsMaster1" << "MNU300_Creditors1" << "Creditors Master" << "IQC300" << "Creditors Master";
        QTest::newRow("311") << "MNU311_CreditorsTransactions1" << "MNU300_Creditors1" << "Creditors Transactions" << "IQC301" << "Creditors Transactions";
        QTest::newRow("410") << "MNU410_InvoicesCRNotes1" << "MNU400_PointofSale1" << "&Invoices/CR-Notes" << "IQC410" << "Import Invoices / Credit Notes";
        QTest::newRow("51010") << "MNU51010_ImportIQStocTran1" << "M510_StockControl1" << "Import IQStocTran" << "IQC122" << "Import to Table : IQStocTran";
        QTest::newRow("52010") << "MNU52010_ImportIQDebtTran1" << "M520_Debtors1" << "Import IQDebtTran" << "IQC123" << "Import to Table : IQDebtTran";
        QTest::newRow("53010") << "MNU53010_ImportIQCredTran1" << "M530_Creditors1" << "Import IQCredTran" << "IQC124" << "Import to Table : IQCredTran";
        QTest::newRow("54010") << "MNU54010_ImportIQInvoices1" << "M540_PointofSale1" << "Import IQInvoices" << "IQC110" << "Import to Table : IQInvoices";
        QTest::newRow("54020") << "MNU54020_ImportIQInvItems1" << "M540_PointofSale1" << "Import IQInvItems" << "IQC120" << "Import to Table : IQInvItems";
        QTest::newRow("54030") << "MNU54030_ImportIQSales1" << "M540_PointofSale1" << "Import IQSales" << "IQC121" << "Import to Table : IQSales";
        QTest::newRow("54040") << "MNU54040_ImportIQTillHist1" << "M540_PointofSale1" << "Import IQTillHist" << "IQC126" << "Import to Table : IQTillHiist";
        QTest::newRow("54050") << "MNU54050_ImportIQTenderDetail1" << "M540_PointofSale1" << "Import IQTenderDetail" << "IQC125" << "Import to Table : IQTenderDetail";
        // MIGRATE is not one of the form codes registered in initTestCase(), yet its window has to
        // pass the same checks: listed in the grid, numbered 1 and carrying its code.
        QTest::newRow("810") << "MNU810_MigrateShop1" << "MNU800_Options1" << "&Migrate a Shop" << "MIGRATE" << "Migrate a Shop";
    }
    void menuCommands()
    {
        QFETCH(QString, name);
        QFETCH(QString, parent);
        QFETCH(QString, caption);
        QFETCH(QString, code);
        QFETCH(QString, title);
        QAction *action = main->findChild<QAction *>(name);
        QVERIFY(action);
        QCOMPARE(action->text(), caption);
        // findChild() searches the whole window, so finding the action does not yet show that it
        // hangs in the right menu.
        QVERIFY(menu(parent)->actions().contains(action));

        // Same path as a click by the operator: the action opens a child and adds a line to the
        // forms grid.
        action->trigger();
        QCOMPARE(gFormCount, 1);
        // Column first, then row: row 1 is the first line below the headings, with title, code and
        // number in columns 0 to 2.
        QCOMPARE(grdForms.cell(0, 1), title);
        QCOMPARE(grdForms.cell(1, 1), code);
        QCOMPARE(grdForms.cell(2, 1), QString("1"));
        const auto children = main->mdiArea()->subWindowList();
        QCOMPARE(children.size(), 1);
        // The factory in initTestCase() does not set a code, so the child must have received it
        // while it was being opened.
        QCOMPARE(qobject_cast<TMDIChildForm *>(children[0])->formCode(), code);
    }

    // A child window shows the program's icon in its title bar, not the
    // toolkit's logo.
    void childWindowsCarryTheProgramIcon()
    {
        main->findChild<QAction *>("MNU111_DepartmentMaster1")->trigger();
        const auto children = main->mdiArea()->subWindowList();
        QCOMPARE(children.size(), 1);
        // QIcon has no comparison of its own, so both icons are drawn at 32 by 32 and the images
        // compared.
        const QImage shown = children[0]->windowIcon().pixmap(32, 32).toImage();
        QVERIFY(!shown.isNull());
        QCOMPARE(shown, programIcon().pixmap(32, 32).toImage());
        // The style's own title bar icon is drawn too, to show that the match above is not simply
        // the toolkit's picture on both sides.
        const QIcon toolkit = children[0]->style()->standardIcon(QStyle::SP_TitleBarMenuButton, nullptr, children[0]);
        QVERIFY(shown != toolkit.pixmap(32, 32).toImage());
    }

    void exitCommandClosesTheMainWindow()
    {
        QAction *exit = main->findChild<QAction *>("MNU999_Exit2");
        QVERIFY(exit);
        QCOMPARE(exit->text(), QString("&Exit"));
        QVERIFY(menu("MNU900_Exit1")->actions().contains(exit));
        // The closing sequence has to be finished when trigger() returns; nothing here waits for
        // it.
        exit->trigger();
        QVERIFY(!main->isVisible());
        // The closing mark stays set after the window has gone.
        QVERIFY(main->isClosing());
    }

    void exitButtonClosesTheMainWindow()
    {
        QToolButton *b = main->toolButton("btnMainClose");
        QCOMPARE(b->toolTip(), QString("Exit from the System"));
        b->click();
        QVERIFY(!main->isVisible());
    }

    void toolbarHints_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("hint");
        QTest::newRow("slv") << "btnSlvMenu" << "Switch to the SALVERN Menu";
        QTest::newRow("swop") << "btnSwopModules" << "[Alt-F10] - Swop Modules";
        QTest::newRow("print") << "btnMainPrint" << "Print Screen/Grid";
        // An empty hint is the expected value: this button has no tooltip.
        QTest::newRow("custom") << "btnMainGridCustom" << "";
        QTest::newRow("excel") << "btnMainGridExcel" << "Export Grid to Excel";
        QTest::newRow("group") << "btnMainGridGroupBox" << "Enable/Disable Group Box";
        QTest::newRow("sort") << "btnMainGridColSort" << "Enable/Disable Column Sorting";
        QTest::newRow("search") << "btnMainSearch" << "Search";
        QTest::newRow("restore") << "btnMainGridRestore" << "Restore Grid after Search";
        QTest::newRow("first") << "btnMainFirst" << "Move to First Record";
        QTest::newRow("prev") << "btnMainPrevious" << "Move to Previous Record";
        QTest::newRow("next") << "btnMainNext" << "Move to Next Record";
        QTest::newRow("last") << "btnMainLast" << "Move to Last Record";
        QTest::newRow("forms") << "btnMainForms" << "Show/Select an Open Form";
        QTest::newRow("tile") << "btnMainTile" << "Tile Open Forms";
        QTest::newRow("cascade") << "btnMainCascade" << "Cascade Open Forms";
        QTest::newRow("help") << "btnMainHelp" << "Invoke Help";
        QTest::newRow("info") << "btnSystemInfo" << "Switch to the SALVERN Menu";
        QTest::newRow("tv") << "btnTeamViewer" << "Salvern TeamViewer Quick Support";
        QTest::newRow("close") << "btnMainClose" << "Exit from the System";
    }
    void toolbarHints()
    {
        QFETCH(QString, name);
        QFETCH(QString, hint);
        QToolButton *b = main->toolButton(name);
        QVERIFY(b);
        QCOMPARE(b->toolTip(), hint);
    }

    // Position 1 switches the print button, position 2 all five grid buttons together, position 3
    // the Excel button alone. Later positions have no effect, and just a capital Y counts as on.
    void buttonSets_data()
    {
        QTest::addColumn<QString>("set");
        QTest::addColumn<QList<bool>>("enabled");   // in the order of kSwitchedButtons
        QTest::newRow("none") << "NNNNNNNNNN" << QList<bool>{ false, false, false, false, false, false };
        QTest::newRow("print") << "YNNNNNNNNN" << QList<bool>{ true, false, false, false, false, false };
        // The single Y in position 2 is enough for the Excel button, although position 3 says N.
        QTest::newRow("grid") << "NYNNNNNNNN" << QList<bool>{ false, true, true, true, true, true };
        QTest::newRow("excel only") << "NNYNNNNNNN" << QList<bool>{ false, false, true, false, false, false };
        QTest::newRow("all") << "YYYYYYYYYY" << QList<bool>{ true, true, true, true, true, true };
        QTest::newRow("positions 4-10 unread") << "NNNYYYYYYY" << QList<bool>{ false, false, false, false, false, false };
        QTest::newRow("lower-case y is N") << "yNyNNNNNNN" << QList<bool>{ false, false, false, false, false, false };
        // X leaves print off, Y in the second place turns on the five grid buttons, and Z adds
        // nothing.
        QTest::newRow("other letters are N") << "XYZ" << QList<bool>{ false, true, true, true, true, true };
        // Positions missing from a short set count as N, so no padding to ten letters is needed.
        QTest::newRow("short set") << "Y" << QList<bool>{ true, false, false, false, false, false };
        QTest::newRow("empty set") << "" << QList<bool>{ false, false, false, false, false, false };
    }
    void buttonSets()
    {
        QFETCH(QString, set);
        QFETCH(QList<bool>, enabled);
        // Starting from everything on shows that the set first turns all off.
        smdi_SetMainButtons("YYYYYYYYYY");
        // Nothing is switched off by hand between the two calls, so a button still enabled from
        // the first one would fail here.
        smdi_SetMainButtons(set);
        for (int i = 0; i < kSwitchedButtons.size(); ++i)
            QVERIFY2(main->toolButton(kSwitchedButtons[i])->isEnabled() == enabled[i], qPrintable(kSwitchedButtons[i]));
        // The inert buttons are never switched.
        QVERIFY(main->toolButton("btnMainSearch")->isEnabled());
        QVERIFY(main->toolButton("btnMainClose")->isEnabled());
    }

    // Makes no call of its own: it looks at what the start-up run by init() has left behind.
    void firstShowPreparesTheSession()
    {
        QCOMPARE(gSuite, QString("SALVERN"));
        QCOMPARE(gModCode, QString("SYS"));
        QCOMPARE(gEXEPath, home->path());
        // Null means that a wait cursor set during the start-up has been taken off again.
        QVERIFY(!QGuiApplication::overrideCursor());
        // After the start-up no form is active, so all six buttons have to be off.
        for (const QString &b : kSwitchedButtons)
            QVERIFY(!main->toolButton(b)->isEnabled());
        QCOMPARE(main->StatusBar1()->panelText(3), "Version  :   " + gVersion);
    }

    void failedStartUpStepsCloseTheMainWindow()
    {
        int ran = 0;
        // Has to be set before the window is shown, as the start-up picks the steps up from this
        // static hook. Returning false stands for a step that failed.
        TfrmMAIN000::setStartUpSteps([&] {
            ++ran;
            return false;
        });
        // A second window beside the one from init(), whose start-up was already over when the
        // failing steps were installed.
        TfrmMAIN000 other;
        other.show();
        QTRY_COMPARE(ran, 1);
        QTRY_VERIFY(!other.isVisible());
        // A failed start-up closes the window but does not count as done, so waiting for
        // startUpDone() would not end here.
        QVERIFY(!other.startUpDone());
        QVERIFY(!QGuiApplication::overrideCursor());
    }

    void statusBarsShowTheSession_data()
    {
        QTest::addColumn<QString>("category");
        QTest::addColumn<QString>("panel6");
        // Shown for the categories H and T, the two for which
        // branchSwitchOnlyForHeadOfficeBranches() expects the switch to work. Any other value, "h"
        // in lower case included, gets the plain text.
        const QString press = "Press  [Alt-F12]  to Switch between Company and/or Branch ";
        QTest::newRow("head office") << "H" << press;
        QTest::newRow("T") << "T" << press;
        QTest::newRow("branch") << "B" << "SALVERN Software";
        QTest::newRow("lower-case h") << "h" << "SALVERN Software";
        QTest::newRow("none") << "" << "SALVERN Software";
    }
    void statusBarsShowTheSession()
    {
        QFETCH(QString, category);
        QFETCH(QString, panel6);
        gCO = "01";
        gCOName = "Test Company";
        gBranch = "002";
        gBRName = "North";
        gBRCategory = category;
        gUserCode = "ADMIN";
        gVersion = "14.08.41";
        gAP = 7;
        // Blanks on both sides on purpose: the panel must show the name trimmed.
        gDBDBase = "  SalvernDB  ";
        // The bars do not follow the globals by themselves; values set above appear only after
        // this call.
        main->FillStatusBars();

        StatusPanelBar *company = main->CompanyStatusBar();
        QCOMPARE(company->panelCount(), 6);
        const QStringList companyTexts{ "Company", "01", "Test Company", "Branch", "002", "North" };
        // The set widths, in pixels, matched by index to the texts above.
        const QList<int> companyWidths{ 100, 110, 350, 100, 110, 50 };
        for (int i = 0; i < 6; ++i) {
            QCOMPARE(company->panelText(i), companyTexts[i]);
            QCOMPARE(company->panelWidth(i), companyWidths[i]);
        }

        StatusPanelBar *bar = main->StatusBar1();
        QCOMPARE(bar->panelCount(), 7);
        // The last panel reports its set width of 50, although it is drawn wider, as checked at
        // the end.
        const QList<int> widths{ 80, 80, 160, 130, 130, 200, 50 };
        for (int i = 0; i < 7; ++i)
            QCOMPARE(bar->panelWidth(i), widths[i]);
        // Date and time change from run to run, so only their format is checked: the text must
        // parse as yyyy/MM/dd and hh:mm:ss.
        QVERIFY(QDate::fromString(bar->panelText(0), "yyyy/MM/dd").isValid());
        QVERIFY(QTime::fromString(bar->panelText(1), "hh:mm:ss").isValid());
        QCOMPARE(bar->panelText(2), QString("User : ADMIN"));
        QCOMPARE(bar->panelText(3), QString("Version  :   14.08.41"));
        QCOMPARE(bar->panelText(4), QString("Period : 7"));
        QCOMPARE(bar->panelText(5), QString("Database : SalvernDB"));
        QCOMPARE(bar->panelText(6), panel6);
        // The last panel reaches the right edge.
        QCOMPARE(bar->panelRect(6).right(), bar->width() - 1);
    }

    void branchSwitchOnlyForHeadOfficeBranches_data()
    {
        QTest::addColumn<QString>("category");
        QTest::addColumn<bool>("switches");
        QTest::newRow("H") << "H" << true;
        QTest::newRow("T") << "T" << true;
        QTest::newRow("B") << "B" << false;
        QTest::newRow("empty") << "" << false;
    }
    void branchSwitchOnlyForHeadOfficeBranches()
    {
        QFETCH(QString, category);
        QFETCH(bool, switches);
        gBRCategory = category;
        // Set for each row, because the hook of an earlier row may have left "02" here.
        gCO = "01";
        main->FillCompanyStatusBar();
        int calls = 0;
        // Changing the company inside the hook shows whether the bar is filled again afterwards:
        // it must then read "02" without a call from the test.
        TfrmMAIN000::setBranchSwitchHook([&] {
            ++calls;
            gCO = "02";
        });

        // A click anywhere on the company bar.
        StatusPanelBar *company = main->CompanyStatusBar();
        // Panel 3 holds just the caption "Branch"; a click there has to work as well as one on a
        // value.
        QTest::mouseClick(company, Qt::LeftButton, {}, company->panelRect(3).center());
        // For a category that may not switch, the hook is not called at all.
        QCOMPARE(calls, switches ? 1 : 0);
        QCOMPARE(company->panelText(1), switches ? QString("02") : QString("01"));

        // Alt+F12.
        main->activateWindow();
        // A key event reaches a window shortcut only while the window is active, so the test waits
        // for that before pressing Alt+F12.
        QVERIFY(QTest::qWaitForWindowActive(main.get()));
        QTest::keyClick(main.get(), Qt::Key_F12, Qt::AltModifier);
        // The count runs on from the click: one call for the click and one for the key make 2.
        QCOMPARE(calls, switches ? 2 : 0);
    }
};

// Builds a QApplication, as the tests show real windows and need a platform to show them on.
QTEST_MAIN(TestMainWindow)

#include "tst_mainwindow.moc"
