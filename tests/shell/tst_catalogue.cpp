// Every form of the catalogue, as the operator meets it: its item of the
// main menu opens its window under its code and caption, the command line
// offers it, the demo workstation writes its sample files, and its window
// converts its own sample end to end into the company database, or loads it
// into the staging database.
#include "cli/commandrun.h"
#include "companyworkstation.h"
#include "conversion/conversionwindow.h"
#include "conversion/exportgridmodel.h"
#include "conversion/stagedwindow.h"
#include "staging/stagingload.h"
#include "platform/demoworkstation.h"
#include "run/runmember.h"
#include "session/statuspanelbar.h"
#include "conversion/formcatalogue.h"
#include "shell/mainmenu.h"
#include "shell/mainwindow.h"
#include "shell/migratewindow.h"
#include "staging/stagingwindow.h"
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QSqlDatabase>
#include <QTreeWidget>
#include <QTest>

// The main test, forms, runs once for each catalogue entry: it checks the entry's descriptions
// against each other, opens the window through the menu, then branches on the form's command
// (process, load or convert). The remaining tests cover the migration window, the demo folder and
// the dates in samples. Each test starts with its own workstation and main window.
class TestCatalogue : public QObject
{
    Q_OBJECT

    std::unique_ptr<CompanyWorkstation> ws;
    std::unique_ptr<TfrmMAIN000> main;

    // The window of a form, opened from its item of the main menu.
    TMDIChildForm *open(const FormSpec &form)
    {
        // The menu table maps the form code to an object name, by which the action is found in the
        // main window. A form without a menu item gives null, which the caller reports as a
        // failure.
        QAction *item = nullptr;
        for (const MainMenuItem &m : mainMenuItems())
            if (m.kind == MainMenuItem::Command && m.formCode == form.code)
                item = main->findChild<QAction *>(m.objectName);
        if (!item)
            return nullptr;
        item->trigger();
        // The window is looked for right after the trigger, with no wait, so the menu action has
        // to open it before returning. Subwindows of other types are skipped by the cast.
        for (QMdiSubWindow *w : main->mdiArea()->subWindowList())
            if (auto *child = qobject_cast<TMDIChildForm *>(w); child && child->formCode() == form.code)
                return child;
        return nullptr;
    }

private slots:
    // The workstation has to be ready before the main window is created. QTRY_VERIFY keeps the
    // event loop running until start-up is done, and only then is the session applied.
    void init()
    {
        ws = std::make_unique<CompanyWorkstation>();
        QVERIFY(ws->ready());
        main = std::make_unique<TfrmMAIN000>();
        main->show();
        QTRY_VERIFY(main->startUpDone());
        ws->applySession();
    }
    // The main window goes first, in reverse order of init, so it never outlives the workstation
    // it was started on.
    void cleanup()
    {
        main.reset();
        ws.reset();
    }

    // Rows come from the catalogue itself, so a new form is tested without a change here, and a
    // failure carries the form's code.
    void forms_data()
    {
        QTest::addColumn<QString>("code");
        for (const FormSpec &f : formCatalogue())
            QTest::newRow(qPrintable(f.code)) << f.code;
    }
    void forms()
    {
        QFETCH(QString, code);
        const FormSpec *form = findForm(code);
        QVERIFY(form);

        // Described once: the member, the window and the command agree.
        const std::unique_ptr<RunMember> member = form->makeMember();
        QCOMPARE(member->formCode(), code);
        QVERIFY(form->clearings.contains(form->defaultClearing));
        // The lookup is given the code in lower case and must still find it. Pointers are
        // compared, so the result has to be the catalogue's own entry and not an equal copy.
        QCOMPARE(commandForm(form->command, code.toLower()), form);
        QVERIFY(commandFormsUsage(form->command).contains(code + "  " + form->caption));

        TMDIChildForm *window = open(*form);
        QVERIFY(window);
        QCOMPARE(window->windowTitle(), form->caption);
        QCOMPARE(window->objectName(), "frm" + code);

        // A conversion of the staging tables runs on the staging samples,
        // loaded as their loaders load them.
        if (form->command == "process") {
            // Every loader runs first, because the form under test reads staging tables instead of
            // a file. The cast below relies on each "load" form making a StagingLoad.
            for (const FormSpec *loader : commandForms("load")) {
                const std::unique_ptr<RunMember> load = loader->makeMember();
                const QString file = ws->writeSample(*loader, QDate(2024, 3, 5));
                QCOMPARE(ws->load(static_cast<StagingLoad &>(*load), file, ClearOption::Truncate).outcome,
                         RunSummary::Outcome::Completed);
            }
            auto *staged = qobject_cast<TStagedWindow *>(window);
            QVERIFY(staged);
            QCOMPARE(staged->StatusBar1()->panelText(0), code);
            staged->dxProcessClick();
            const RunSummary &s = staged->lastSummary();
            QCOMPARE(s.outcome, RunSummary::Outcome::Completed);
            // Without this check a run over empty tables would pass, since 0 written plus 0
            // skipped equals 0 read.
            QVERIFY(s.rowsRead > 0);
            // Skipped rows are allowed, but each row read has to be accounted for: 10 read may be
            // 8 written and 2 skipped, with no failures.
            QCOMPARE(s.rowsWritten + s.rowsSkipped, s.rowsRead);
            QCOMPARE(s.failures(), qint64(0));
            // An error dialog fails the test even if the summary looks good, and its text becomes
            // the message. value(0) gives a default entry when the list is empty, where an index
            // would be out of range.
            QVERIFY2(ws->dialogs().ofKind("error").isEmpty(), qPrintable(ws->dialogs().ofKind("error").value(0).text));
            window->close();
            // The part below needs a sample file of the form's own, which this branch does not
            // use.
            return;
        }

        // Its sample converts (or loads) through the window.
        QVERIFY(!form->samples.isEmpty());
        const FormSample sample = form->samples.first();
        const QString path = ws->home() + sample.fileName;
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The fixed day makes the dates in the sample the same on every run.
        const QByteArray content = sample.content(QDate(2024, 3, 5));
        f.write(content);
        // Closing writes out buffered bytes before the window opens the same file.
        f.close();
        if (form->command == "load") {
            auto *loader = qobject_cast<TStagingWindow *>(window);
            QVERIFY(loader);
            QCOMPARE(loader->StatusBar1()->panelText(0), code);
            loader->findChild<QLineEdit *>("edCSVFile")->setText(path);
            loader->btnLoadCSVClick();
            // Each line end counts as one row, so a load sample must have no heading line and must
            // end its last row with CR LF. Three line ends mean 3 read, 3 written and 3 in the
            // table; unlike a conversion, a load may skip none.
            const qint64 lines = content.count("\r\n");
            const RunSummary &s = loader->lastSummary();
            QCOMPARE(s.outcome, RunSummary::Outcome::Completed);
            QCOMPARE(s.rowsRead, lines);
            QCOMPARE(s.rowsWritten, lines);
            QCOMPARE(ws->stagingRows("SELECT COUNT(*) FROM " + loader->form().table), QStringList{ QString::number(lines) });
            QVERIFY2(ws->dialogs().ofKind("error").isEmpty(), qPrintable(ws->dialogs().ofKind("error").value(0).text));
        }
        if (form->command == "convert") {
            auto *frame = qobject_cast<TConversionWindow *>(window);
            QVERIFY(frame);
            QCOMPARE(frame->StatusBar1()->panelText(0), code);
            frame->findChild<QLineEdit *>("edCSVFile")->setText(path);
            frame->btnLoadCSVClick();
            // The count is taken from the grid after loading and before processing, and serves as
            // the expected number of rows read.
            const int records = frame->gridModel()->recordCount();
            QVERIFY(records > 0);
            frame->dxProcessClick();
            const RunSummary &s = frame->lastSummary();
            QCOMPARE(s.outcome, RunSummary::Outcome::Completed);
            QCOMPARE(s.rowsRead, qint64(records));
            QCOMPARE(s.rowsWritten + s.rowsSkipped, qint64(records));
            QCOMPARE(s.failures(), qint64(0));
            QVERIFY2(ws->dialogs().ofKind("error").isEmpty(), qPrintable(ws->dialogs().ofKind("error").value(0).text));
        }
        window->close();
    }

    // "Migrate a Shop", opened from its menu item: the steps found in a
    // folder with their files, each ticked; an unticked step is left out
    // of the run, the others run to a complete verdict and a report in LOGS.
    void migrateWindow()
    {
        // Just two sample files are written, so the list has to show exactly these two steps.
        ws->writeSample(*findForm("IQC100"), QDate(2024, 3, 5));
        ws->writeSample(*findForm("IQC101"), QDate(2024, 3, 5));
        // The stock count is taken beforehand, so the check at the end holds whether or not the
        // table already has rows.
        const QString stockBefore = ws->column("SELECT COUNT(*) FROM STKMaster").value(0);
        QAction *item = main->findChild<QAction *>("MNU810_MigrateShop1");
        QVERIFY(item);
        item->trigger();
        auto *window = qobject_cast<TfrmMigrateShop *>(main->mdiArea()->activeSubWindow());
        QVERIFY(window);
        QCOMPARE(window->windowTitle(), QString("Migrate a Shop"));

        QVERIFY(window->listSteps(ws->home()));
        auto *steps = window->findChild<QTreeWidget *>("lstSteps");
        QStringList listed;
        for (int i = 0; i < steps->topLevelItemCount(); ++i) {
            const QTreeWidgetItem *s = steps->topLevelItem(i);
            QCOMPARE(s->checkState(0), Qt::Checked);
            // Code, caption and file name are joined so that one comparison covers all three
            // columns and the order of the steps.
            listed << s->text(0) + "|" + s->text(1) + "|" + s->text(2);
        }
        const FormSpec *stock = findForm("IQC100"), *depts = findForm("IQC101");
        QCOMPARE(listed, QStringList({ "IQC100|" + stock->caption + "|" + stock->samples.first().fileName,
                                       "IQC101|" + depts->caption + "|" + depts->samples.first().fileName }));

        // The comparison above has established that the first item is IQC100, the stock step.
        steps->topLevelItem(0)->setCheckState(0, Qt::Unchecked);
        QVERIFY(window->runSteps());
        QVERIFY2(ws->dialogs().ofKind("error").isEmpty(), qPrintable(ws->dialogs().ofKind("error").value(0).text));
        QCOMPARE(window->result().steps.size(), 1);
        QCOMPARE(window->result().steps[0].step.form->code, QString("IQC101"));
        const QString verdict = window->findChild<QLabel *>("lblVerdict")->text();
        // An unticked step is left out of the total too, so the verdict says 1 of 1 and not 1 of
        // 2.
        QVERIFY2(verdict.startsWith("Migration COMPLETE: 1 of 1 steps done"), qPrintable(verdict));
        QVERIFY(window->findChild<QLabel *>("lblProgress")->text().startsWith("step 1 of 1 IQC101: "));
        QCOMPARE(window->findChild<QLabel *>("lblReport")->text(), "Report: " + window->reportPath());
        QVERIFY(QFile::exists(window->reportPath()));
        // Department rows show that the ticked step wrote data; the unchanged stock count shows
        // that the other one did not run.
        QVERIFY(ws->column("SELECT COUNT(*) FROM STKDept").value(0).toInt() > 0);
        QCOMPARE(ws->column("SELECT COUNT(*) FROM STKMaster").value(0), stockBefore);
        window->close();
    }

    // The demo workstation writes the sample files of every form.
    void demoHasEverySample()
    {
        const QString demo = ws->home() + "demo";
        QString error;
        QVERIFY2(DemoWorkstation::create(demo, false, &error, catalogueSamples()), qPrintable(error));
        for (const FormSpec &f : formCatalogue())
            for (const FormSample &s : f.samples) {
                QFile file(demo + "/samples/" + s.fileName);
                QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(s.fileName));
                QVERIFY(file.size() > 0);
                // A leftover "{{DATE" would mean that a sample was copied without its dates being
                // filled in.
                QVERIFY2(!file.readAll().contains("{{DATE"), qPrintable(s.fileName));
            }
    }

    // Sample dates relative to the day the demo is made.
    void sampleDates()
    {
        const QString path = ws->home() + "dated.txt";
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("A|{{DATE-30|yyyy/MM/dd}}|{{DATE|yyyy-MM-dd}} 10:00|{{DATE+1|dd}}\r\n");
        f.close();
        // The sample is given a file path here, and content() reads the text from that file, so it
        // must be written and closed first.
        const FormSample sample{ "dated.txt", path };
        // From 5 March 2024, 30 days back is 4 February, as 2024 is a leap year; no offset gives
        // the day itself, and +1 with the format dd gives 06. Text outside the braces, such as "
        // 10:00", stays as it is.
        QCOMPARE(sample.content(QDate(2024, 3, 5)), QByteArray("A|2024/02/04|2024-03-05 10:00|06\r\n"));
    }
};

// Real windows are opened here, so the test needs the full QApplication that this macro creates
// for widget tests.
QTEST_MAIN(TestCatalogue)

#include "tst_catalogue.moc"
