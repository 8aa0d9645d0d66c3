// The department window as the operator uses it: opened by the main window's
// dispatcher, file chosen and loaded, Process run end to end into a real
// SQLite company database, and nothing started or closed while a run or a
// load is going.
#include "conversiontests.h"
#include "companyworkstation.h"
#include "shell/childwindowregistry.h"
#include "conversion/exportgridmodel.h"
#include "conversion/conversionwindow.h"
#include "run/runguard.h"
#include "run/runjournal.h"
#include "platform/dbconnection.h"
#include "platform/runlock.h"
#include "platform/demoworkstation.h"
#include "platform/schemas.h"
#include "platform/sqlite/serverclock.h"
#include "session/commonfunctions.h"
#include "session/datamodules.h"
#include "session/sessionstate.h"
#include "session/settings.h"
#include "session/statuspanelbar.h"
#include "conversion/formcatalogue.h"
#include "shell/mainwindow.h"
#include "testsupport.h"
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlDatabase>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QRegularExpression>
#include <QTest>
#include <functional>

namespace {

template <typename T>
T *part(QWidget *w, const QString &name)
{
    T *found = w->findChild<T *>(name);
    if (!found)
        qWarning() << "no control" << name;
    return found;
}

// Runs `probe` each time the window messages run until it says it is done
// (or the window goes).
void whileRunning(QWidget *window, std::function<bool()> probe)
{
    auto *timer = new QTimer(window);
    timer->setInterval(0);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, probe] {
        if (probe()) {
            timer->stop();
            timer->deleteLater();
        }
    });
    timer->start();
}

// What the window's start controls allow.
bool startsAllowed(TConversionWindow *w)
{
    return part<QPushButton>(w, "btnLoadCSV")->isEnabled() && part<QToolButton>(w, "dxProcess")->isEnabled()
        && part<QRadioButton>(w, "rbDelete")->isEnabled() && part<QRadioButton>(w, "rbTruncate")->isEnabled()
        && part<QAction>(w, "edCSVFileButton")->isEnabled() && part<QAction>(w, "acImportCSV")->isEnabled()
        && part<QAction>(w, "acProcess")->isEnabled();
}
}

class TestFrmIQC101 : public QObject
{
    Q_OBJECT

    std::unique_ptr<CompanyWorkstation> ws;
    std::unique_ptr<TfrmMAIN000> main;

    static FormSample sample() { return findForm("IQC101")->samples.value(0); }

    TConversionWindow *openWindow()
    {
        main->ShowMDIChild("IQC101", "Stock Control : Department Master");
        for (QMdiSubWindow *w : main->mdiArea()->subWindowList())
            if (auto *dept = qobject_cast<TConversionWindow *>(w); dept && dept->formCode() == "IQC101")
                return dept;
        return nullptr;
    }
    TConversionWindow *secondWindow()
    {
        auto *w = static_cast<TConversionWindow *>(formWindowFactory(*findForm("IQC101"))());
        main->mdiArea()->addSubWindow(w);
        w->show();
        return w;
    }
    QStringList departments() { return ws->column("SELECT DeptCode FROM STKDept ORDER BY RecID"); }
    QString sampleFile()
    {
        const QString path = ws->home() + sample().fileName;
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(sample().content(QDate(2024, 3, 5)));
        return path;
    }
    void load(TConversionWindow *w, const QString &file)
    {
        part<QLineEdit>(w, "edCSVFile")->setText(file);
        w->btnLoadCSVClick();
    }

private slots:
    void init()
    {
        ws = std::make_unique<CompanyWorkstation>();
        QVERIFY(ws->ready());
        main = std::make_unique<TfrmMAIN000>();
        main->show();
        QTRY_VERIFY(main->startUpDone());
        ws->session.branch = "001";
        ws->applySession();   // the main window's start-up has reset it
        gSessionKEY = "01-001-DEMO";
    }
    void cleanup()
    {
        main.reset();
        ws.reset();
    }

    // The demo workstation gets the sample department file, and it loads.
    void demoHasTheSampleFile()
    {
        const QString demo = ws->home() + "demo";
        QString error;
        QVERIFY2(DemoWorkstation::create(demo, false, &error, catalogueSamples()), qPrintable(error));
        const QString file = demo + "/samples/" + sample().fileName;
        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), sample().content(QDate(2024, 3, 5)));
        TConversionWindow *w = openWindow();
        load(w, file);
        QCOMPARE(gStatusMsg1, QString("Rows Imported : 14"));
    }

    void controlsAndTexts()
    {
        TConversionWindow *w = openWindow();
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), QString("Stock Control : Departments"));
        QCOMPARE(w->StatusBar1()->panelText(0), QString("IQC101"));
        QCOMPARE(w->StatusBar1()->panelText(1), QString("Stock Control : Department Master"));
        QCOMPARE(part<QLabel>(w, "cxLabel1")->text(), QString("IQ Table : DEPTMNTS"));
        QCOMPARE(part<QLabel>(w, "cxLabel2")->text(), QString("Please Note: CSV Delimiter must be a pipe {|}  "));
        QCOMPARE(part<QRadioButton>(w, "rbDelete")->text(), QString("Deleted Company Records before Importing"));
        QVERIFY(part<QRadioButton>(w, "rbDelete")->isChecked());
        QCOMPARE(part<QRadioButton>(w, "rbTruncate")->text(),
                 QString("Truncate Table of ALL Records before Importing"));
        QCOMPARE(part<QPushButton>(w, "btnLoadCSV")->text(), QString("Load CSV File"));
        QCOMPARE(part<QToolButton>(w, "dxProcess")->text(), QString("Process"));
        QCOMPARE(part<QToolButton>(w, "dxExit")->text(), QString("Exit"));
        QVERIFY(!w->findChild<QLabel *>("lblCnt"));
        QVERIFY(!w->findChild<QCheckBox *>("chkTruncate"));
        QCOMPARE(w->gridModel()->rowCount(), 1);
        QCOMPARE(w->gridModel()->columnCount(), 6);
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(part<QLineEdit>(w, "edCSVFile")));
    }

    void fileChooserRemembersTheFolder()
    {
        TConversionWindow *w = openWindow();
        auto *edit = part<QLineEdit>(w, "edCSVFile");
        ws->dialogs().files << "/data/iq/DEPTMNTS.TXT";
        part<QAction>(w, "edCSVFileButton")->trigger();
        QCOMPARE(edit->text(), QString("/data/iq/DEPTMNTS.TXT"));
        QCOMPARE(sfg_ReadSession_INIFile("IQCFolder"), QString("/data/iq/"));
        auto files = ws->dialogs().ofKind("file");
        QCOMPARE(files.size(), 1);
        QCOMPARE(files[0].title, QString("Department Master CSV Import"));
        QCOMPARE(files[0].text, gEXEPath);
        QCOMPARE(files[0].comment, QString());

        // Next time the dialog opens in that folder; cancelling changes nothing.
        w->edCSVFileClickBtn();
        files = ws->dialogs().ofKind("file");
        QCOMPARE(files.size(), 2);
        QCOMPARE(files[1].text, QString("/data/iq/"));
        QCOMPARE(edit->text(), QString("/data/iq/DEPTMNTS.TXT"));
    }

    void loadingShowsTheRecords()
    {
        TConversionWindow *w = openWindow();
        part<QLineEdit>(w, "edCSVFile")->setText(fixture("deptmnts.txt"));
        QTest::keyClick(part<QLineEdit>(w, "edCSVFile"), Qt::Key_F5);
        QCOMPARE(w->gridModel()->recordCount(), 8);
        QCOMPARE(gStatusMsg1, QString("Rows Imported : 8"));
        QCOMPARE(gStatusType1, QString("Info"));
        QCOMPARE(w->StatusBar1()->panelStyle(1), StatusPanelBar::Style::OwnerDraw);
        QCOMPARE(w->gridModel()->data(w->gridModel()->index(5, 1)).toString(), QString("O'Brien"));

        // A zero-byte file empties the grid and says so.
        load(w, fixture("empty.txt"));
        QCOMPARE(w->gridModel()->recordCount(), 0);
        QCOMPARE(gStatusMsg1, QString("Rows Imported : 0"));

        // A file with bytes but no line: "File is empty", and an empty grid.
        load(w, fixture("deptmnts.txt"));
        load(w, fixture("bomonly.txt"));
        QCOMPARE(ws->dialogs().ofKind("message").value(0).text, QString("File is empty"));
        QCOMPARE(w->gridModel()->recordCount(), 0);
        QCOMPARE(w->StatusBar1()->panelStyle(1), StatusPanelBar::Style::Text);

        // No file name: nothing is loaded; panel 1 says what comes first.
        load(w, fixture("deptmnts.txt"));
        load(w, "   ");
        QCOMPARE(w->gridModel()->recordCount(), 8);
        QCOMPARE(gStatusType1, QString("Info"));
        QVERIFY2(gStatusMsg1.startsWith("Choose the IQ export file first"), qPrintable(gStatusMsg1));
    }

    void processConvertsTheFile()
    {
        TConversionWindow *w = openWindow();
        load(w, sampleFile());
        QCOMPARE(w->gridModel()->recordCount(), 14);

        QList<int> progress;
        bool percentDuringRun = false;
        whileRunning(w, [&] {
            if (!w->running())
                return true;
            if (gStatusMsg1 == "Importing CSV Data....." && gStatusType1 == "Info") {
                progress << w->StatusBar1()->progressPosition(2);
                percentDuringRun = percentDuringRun || w->percentShown();
            }
            return false;
        });
        QTest::keyClick(part<QLineEdit>(w, "edCSVFile"), Qt::Key_F10);

        QCOMPARE(w->lastOutcome(), RunSummary::Outcome::Completed);
        QCOMPARE(ws->dialogs().ofKind("question").value(0).title, QString("Import CSV File"));
        QCOMPARE(ws->dialogs().ofKind("question").value(0).text.section('\n', 0, 0), QString("Import Department Master?"));
        QCOMPARE(departments().size(), 14);
        QCOMPARE(departments().first(), QString("001"));
        QCOMPARE(gStatusMsg1, QString("Department Master Imported"));
        QCOMPARE(gStatusType1, QString("Msg"));
        QCOMPARE(w->StatusBar1()->progressPosition(2), 0);
        QVERIFY(!w->percentShown());
        QVERIFY(percentDuringRun);
        QVERIFY(progress.contains(100));
        QVERIFY(std::is_sorted(progress.begin(), progress.end()));
    }

    // Nothing loaded: Process says so; STKDept is neither emptied nor given a
    // blank department.
    void processWithoutRecords()
    {
        ws->exec({ "INSERT INTO STKDept ([CO], [DeptCode]) VALUES ('01', 'KEEP')" });
        TConversionWindow *w = openWindow();
        part<QRadioButton>(w, "rbTruncate")->setChecked(true);
        part<QToolButton>(w, "dxProcess")->click();
        QCOMPARE(w->lastOutcome(), RunSummary::Outcome::NoData);
        // What to do first: the export to load.
        QCOMPARE(gStatusMsg1, QString("No data loaded: load DEPTMNTS.TXT first (Load CSV File, F5)"));
        QCOMPARE(gStatusType1, QString("Error"));
        QVERIFY(ws->dialogs().ofKind("question").isEmpty());
        QCOMPARE(departments(), QStringList{ "KEEP" });
    }

    // A run refused because another run writes the database (here one on
    // a second connection of this process), or given another form's file:
    // the status says nothing was imported, and the departments stay.
    void refusedRunSaysNothingWasImported_data()
    {
        QTest::addColumn<bool>("locked");
        QTest::newRow("database held by another run") << true;
        QTest::newRow("a file of another form") << false;
    }
    void refusedRunSaysNothingWasImported()
    {
        QFETCH(bool, locked);
        ws->exec({ "INSERT INTO STKDept ([CO], [DeptCode]) VALUES ('01', 'KEEP')" });
        DbConnection other("other");
        RunLock held;
        QString error;
        if (locked) {
            QVERIFY2(other.open({ "SQLITE", "", ws->companyDb(), "", "" }, &error), qPrintable(error));
            QVERIFY(held.claim(other, "IQC100 on WS-09 (process 4242)", &error));
        }
        TConversionWindow *w = openWindow();
        QString file = sampleFile();
        if (!locked) {
            QFile f(ws->home() + "names.txt");
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("Anna\r\nBob\r\nCarla\r\n");
            file = f.fileName();
        }
        load(w, file);
        part<QToolButton>(w, "dxProcess")->click();
        QCOMPARE(w->lastOutcome(), locked ? RunSummary::Outcome::Refused : RunSummary::Outcome::WrongInput);
        QCOMPARE(gStatusMsg1, QString("Nothing was imported"));
        QCOMPARE(gStatusType1, QString("Error"));
        QCOMPARE(ws->dialogs().ofKind("message").size(), 1);
        QCOMPARE(departments(), QStringList{ "KEEP" });
    }

    // "All or nothing" under the options, checked when the window opens if
    // the setting says so, off while a run goes. Checked, a run that fails
    // in the middle leaves the departments it found; unchecked, the rows
    // before the failure stay, and the clearing with them.
    void allOrNothingBox_data()
    {
        QTest::addColumn<QByteArray>("setting");
        QTest::addColumn<bool>("check");   // the operator's choice
        QTest::addColumn<QStringList>("kept");
        QTest::newRow("not chosen") << QByteArray() << false << QStringList{ "D1", "D2" };
        QTest::newRow("checked by the operator") << QByteArray() << true << QStringList{ "OLD" };
        QTest::newRow("checked by the setting") << QByteArray("AllOrNothing=1\r\n") << true << QStringList{ "OLD" };
    }
    void allOrNothingBox()
    {
        QFETCH(QByteArray, setting);
        QFETCH(bool, check);
        QFETCH(QStringList, kept);
        useWorkstationSettings(ws->home(), setting);
        ws->exec({ "CREATE UNIQUE INDEX STKDeptKey ON STKDept (CO, DeptCode)",
                   "INSERT INTO STKDept ([CO], [DeptCode]) VALUES ('01', 'OLD')" });
        TConversionWindow *w = openWindow();
        auto *box = part<QCheckBox>(w, "chkAllOrNothing");
        QCOMPARE(box->text(), QString("All or nothing"));
        QCOMPARE(box->isChecked(), !setting.isEmpty());
        box->setChecked(check);
        QFile f(ws->home() + "dup.txt");
        QVERIFY(f.open(QIODevice::WriteOnly));
        const QByteArray rest(23, '|');
        f.write("D1|ONE" + rest + "\r\nD2|TWO" + rest + "\r\nD1|AGAIN" + rest + "\r\nD3|THREE" + rest + "\r\n");
        f.close();
        load(w, f.fileName());
        bool offDuringRun = false;
        whileRunning(w, [&] {
            if (!w->running())
                return true;
            offDuringRun = offDuringRun || !box->isEnabled();
            return false;
        });
        part<QToolButton>(w, "dxProcess")->click();
        QCOMPARE(w->lastOutcome(), RunSummary::Outcome::Stopped);
        QVERIFY(offDuringRun);
        QVERIFY(box->isEnabled());
        QCOMPARE(departments(), kept);
        QCOMPARE(gStatusMsg1, check ? QString("Nothing was imported") : QString("2 rows imported before the run stopped"));
    }

    // A window opened after a run of its form that never ended says so.
    void unfinishedRunIsToldWhenTheWindowOpens()
    {
        QDir().mkpath(gLogPath);
        QFile journal(RunJournal::path());
        QVERIFY(journal.open(QIODevice::WriteOnly));
        journal.write("2024/03/05 10:00:00\tnowhere:1:1\tstart\tIQC101\t0\tdelete\tD.TXT\n");
        journal.close();
        openWindow();
        QTRY_COMPARE(ws->dialogs().ofKind("message").size(), 1);
        QVERIFY(ws->dialogs().ofKind("message")[0].text.startsWith("The last run of IQC101 did not finish"));
    }

    void escapeClosesTheWindow()
    {
        QPointer<TConversionWindow> w = openWindow();
        QCOMPARE(grdForms.cell(1, 1), QString("IQC101"));
        QTest::keyClick(part<QLineEdit>(w, "edCSVFile"), Qt::Key_Escape);
        QTRY_VERIFY(!w);
        QCOMPARE(grdForms.cell(1, 1), QString());
    }

    // While one window converts, no window starts a load, a chooser, a
    // clearing choice or another run, the running window stays open, and the
    // company and branch are not switched under the run.
    void oneRunAtATime()
    {
        int switches = 0;
        TfrmMAIN000::setBranchSwitchHook([&switches] { ++switches; });
        gBRCategory = "H";
        TConversionWindow *a = openWindow();
        TConversionWindow *b = secondWindow();
        load(a, sampleFile());
        load(b, fixture("onedept.txt"));
        QVERIFY(startsAllowed(a) && startsAllowed(b));

        bool checked = false, inProgress = false, aAllowed = true, bAllowed = true;
        whileRunning(a, [&] {
            if (!a->running())
                return true;
            if (gStatusMsg1 != "Importing CSV Data.....")
                return false;
            checked = true;
            inProgress = scv_RunInProgress();
            aAllowed = startsAllowed(a);
            bAllowed = startsAllowed(b);
            b->dxProcessClick();
            load(b, fixture("deptmnts.txt"));
            b->edCSVFileClickBtn();
            // Closing asks whether to cancel the run: No, twice.
            ws->dialogs().answers << false << false;
            a->close();
            a->dxExitClick();
            main->CompanyStatusBarClick();
            return true;
        });
        a->dxProcessClick();

        QVERIFY(checked);
        QVERIFY(inProgress);
        QVERIFY(!aAllowed);
        QVERIFY(!bAllowed);
        QCOMPARE(a->lastOutcome(), RunSummary::Outcome::Completed);
        const auto questions = ws->dialogs().ofKind("question");
        QCOMPARE(questions.size(), 3);
        for (int i = 1; i < 3; ++i)
            QCOMPARE(questions[i].text.section('\n', 0, 0),
                     QString("Stock Control : Departments is running. Cancel the run and close the window?"));
        QVERIFY(ws->dialogs().ofKind("file").isEmpty());
        QCOMPARE(b->gridModel()->recordCount(), 1);   // b's file was not reloaded
        const auto refusals = ws->dialogs().ofKind("message");
        QCOMPARE(refusals.size(), 1);
        for (const auto &refusal : refusals)
            QCOMPARE(refusal.text, QString("An import is running. Please wait until it has finished."));
        QCOMPARE(switches, 0);
        QVERIFY(!a->isClosing());
        QCOMPARE(departments().size(), 14);
        QVERIFY(startsAllowed(a) && startsAllowed(b));

        // Once the run is over the window closes as usual, and the branch
        // switch is open again.
        main->CompanyStatusBarClick();
        QCOMPARE(switches, 1);
        TfrmMAIN000::setBranchSwitchHook({});
        QPointer<TConversionWindow> gone = a;
        a->close();
        QTRY_VERIFY(!gone);
    }

    // Loading a file holds the run as well.
    void loadingIsARunToo()
    {
        const QString big = ws->home() + "big.txt";
        {
            QFile f(big);
            QVERIFY(f.open(QIODevice::WriteOnly));
            const QByteArray line = QByteArray("D|Department|").repeated(8) + "20\r\n";
            for (int i = 0; i < 30000; ++i)
                f.write(line);
        }
        TConversionWindow *a = openWindow();
        TConversionWindow *b = secondWindow();
        bool checked = false, refused = false, bAllowed = true, percent = false;
        whileRunning(a, [&] {
            if (!a->running())
                return true;
            checked = true;
            refused = scv_RefuseWhileRunning();
            bAllowed = startsAllowed(b);
            percent = a->percentShown();
            b->dxProcessClick();
            ws->dialogs().answers << false;   // closing asks whether to cancel the load: No
            a->close();
            return true;
        });
        load(a, big);
        QVERIFY(checked);
        QVERIFY(refused);
        QVERIFY(!bAllowed);
        QVERIFY(percent);
        QCOMPARE(a->gridModel()->recordCount(), 30000);
        QCOMPARE(ws->dialogs().ofKind("question").size(), 1);
        QCOMPARE(ws->dialogs().ofKind("message").size(), 1);
        QVERIFY(!a->isClosing());
        QVERIFY(!a->percentShown());
        QVERIFY(startsAllowed(b));
    }

    // Cancel (the button, or Esc while the window runs) stops the run after
    // the row it is at: the rows before stay whole (all or nothing: none),
    // the status bar and the run's line say so, and the window stays open.
    void cancelStopsBetweenRows_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("allOrNothing");
        QTest::addColumn<int>("kept");
        QTest::addColumn<QString>("status");
        QTest::newRow("Cancel") << "button" << false << 1
                                << "Cancelled after 1 of 14 rows; the rows written are kept";
        QTest::newRow("Esc") << "escape" << false << 1 << "Cancelled after 1 of 14 rows; the rows written are kept";
        QTest::newRow("all or nothing") << "button" << true << 0
                                        << "Cancelled after 1 of 14 rows; nothing was written (all or nothing)";
    }
    void cancelStopsBetweenRows()
    {
        QFETCH(QString, how);
        QFETCH(bool, allOrNothing);
        QFETCH(int, kept);
        QFETCH(QString, status);
        QPointer<TConversionWindow> w = openWindow();
        part<QCheckBox>(w, "chkAllOrNothing")->setChecked(allOrNothing);
        load(w, sampleFile());
        auto *cancel = part<QPushButton>(w, "btnCancel");
        QVERIFY(!cancel->isEnabled());
        bool enabledDuringRun = false;
        // The display shows the first row as soon as it is taken: cancelled there.
        whileRunning(w, [&] {
            if (!w->running() || w->runProgressText().isEmpty())
                return !w->running();
            enabledDuringRun = cancel->isEnabled();
            if (how == "button")
                cancel->click();
            else
                QTest::keyClick(part<QLineEdit>(w, "edCSVFile"), Qt::Key_Escape);
            return true;
        });
        w->dxProcessClick();
        QVERIFY(w);
        QVERIFY(w->isVisible());
        QVERIFY(enabledDuringRun);
        QVERIFY(!cancel->isEnabled());
        QCOMPARE(w->lastOutcome(), RunSummary::Outcome::Cancelled);
        QCOMPARE(departments().size(), kept);
        QCOMPARE(gStatusMsg1, status);
        QCOMPARE(gStatusType1, QString("Warn"));
        QVERIFY2(w->runProgressText().startsWith(QString::number(kept) + "/14 rows, "), qPrintable(w->runProgressText()));
        QVERIFY(startsAllowed(w));

        // The next run goes to the end, and its line says how fast it went.
        ws->exec({ "DELETE FROM STKDept" });
        w->dxProcessClick();
        QCOMPARE(w->lastOutcome(), RunSummary::Outcome::Completed);
        QCOMPARE(departments().size(), 14);
        QVERIFY2(QRegularExpression("^14/14 rows, \\d+ rows/s, 0:\\d\\d elapsed$").match(w->runProgressText()).hasMatch(),
                 qPrintable(w->runProgressText()));
    }

    // Closing the window, or the main window, while it runs asks whether to
    // cancel the run; the run goes on while the question is open. No: it
    // runs to its end and the window stays. Yes: it stops after its row and
    // the window (the program) closes.
    void closingDuringARunAsks_data()
    {
        QTest::addColumn<bool>("mainWindow");
        QTest::addColumn<bool>("yes");
        QTest::newRow("window, no") << false << false;
        QTest::newRow("window, yes") << false << true;
        QTest::newRow("main window, no") << true << false;
        QTest::newRow("main window, yes") << true << true;
    }
    void closingDuringARunAsks()
    {
        QFETCH(bool, mainWindow);
        QFETCH(bool, yes);
        QPointer<TConversionWindow> w = openWindow();
        part<QCheckBox>(w, "chkAllOrNothing")->setChecked(false);
        load(w, sampleFile());
        bool asked = false;
        whileRunning(w, [&] {
            if (!w->running() || w->runProgressText().isEmpty())
                return !w->running();
            ws->dialogs().answers << yes;
            if (mainWindow)
                main->close();
            else
                w->close();
            asked = true;
            return true;
        });
        w->dxProcessClick();
        QVERIFY(asked);
        const auto questions = ws->dialogs().ofKind("question");
        QCOMPARE(questions.size(), 2);   // "Import Department Master?", then this one
        QCOMPARE(questions[1].title, mainWindow ? QString("Exit") : QString("Stock Control : Departments"));
        QCOMPARE(questions[1].text.section('\n', 0, 0),
                 "Stock Control : Departments is running. Cancel the run and "
                     + QString(mainWindow ? "exit?" : "close the window?"));
        if (!yes) {
            QCOMPARE(w->lastOutcome(), RunSummary::Outcome::Completed);
            QCOMPARE(departments().size(), 14);
            QTest::qWait(0);
            QVERIFY(w && w->isVisible());
            QVERIFY(!main->isClosing());
            return;
        }
        QCOMPARE(w->lastSummary().statusText(), QString("Cancelled after 1 of 14 rows; the rows written are kept"));
        QCOMPARE(departments().size(), 1);
        QTRY_VERIFY(!w);
        if (mainWindow)
            QTRY_VERIFY(main->isClosing());
    }
};

QTEST_MAIN(TestFrmIQC101)

#include "tst_frmiqc101.moc"
