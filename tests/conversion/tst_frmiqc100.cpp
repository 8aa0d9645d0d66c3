// The stock master window as the operator uses it: opened by the main
// window's dispatcher, F5 choosing the file, the sample file loaded and
// converted end to end into a real SQLite company database, the row counter,
// and a failed price that leaves the run without its completion message.
#include "companyworkstation.h"
#include "conversion/exportgridmodel.h"
#include "conversion/conversionwindow.h"
#include "login/systemcontext.h"
#include "login/vatrates.h"
#include "platform/demoworkstation.h"
#include "platform/schemas.h"
#include "platform/sqlite/serverclock.h"
#include "session/commonfunctions.h"
#include "session/datamodules.h"
#include "session/sessionstate.h"
#include "session/statuspanelbar.h"
#include "conversion/formcatalogue.h"
#include "shell/mainwindow.h"
#include "testsupport.h"
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlDatabase>
#include <QToolButton>
#include <QTest>

namespace {
template <typename T>
T *control(QWidget *w, const QString &name)
{
    T *found = w->findChild<T *>(name);
    if (!found)
        qWarning() << "no control" << name;
    return found;
}
}

class TestFrmIQC100 : public QObject
{
    Q_OBJECT

    std::unique_ptr<CompanyWorkstation> ws;
    std::unique_ptr<TfrmMAIN000> main;

    static FormSample sample() { return findForm("IQC100")->samples.value(0); }

    TConversionWindow *openWindow()
    {
        main->ShowMDIChild("IQC100", "Stock Control : Stock Master");
        for (QMdiSubWindow *w : main->mdiArea()->subWindowList())
            if (auto *stock = qobject_cast<TConversionWindow *>(w); stock && stock->formCode() == "IQC100")
                return stock;
        return nullptr;
    }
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
        control<QLineEdit>(w, "edCSVFile")->setText(file);
        control<QPushButton>(w, "btnLoadCSV")->click();
    }
    QStringList column(const QString &sql) { return ws->column(sql); }

private slots:
    void init()
    {
        ws = std::make_unique<CompanyWorkstation>();
        QVERIFY(ws->ready());
        main = std::make_unique<TfrmMAIN000>();
        main->show();
        QTRY_VERIFY(main->startUpDone());
        ws->session.branch = "002";
        ws->applySession();   // the main window's start-up has reset it
        gSessionKEY = "01-002-DEMO";
    }
    void cleanup()
    {
        main.reset();
        ws.reset();
    }

    // The demo workstation gets the sample stock file, and it loads.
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
        QCOMPARE(gStatusMsg1, QString("Rows Imported : 12"));
    }

    void controlsAndTexts()
    {
        TConversionWindow *w = openWindow();
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), QString("Stock Master"));
        QCOMPARE(w->StatusBar1()->panelText(0), QString("IQC100"));
        QCOMPARE(w->StatusBar1()->panelText(1), QString("Stock Master Conversion"));
        QCOMPARE(control<QLabel>(w, "cxLabel1")->text(), QString("IQ Table : Stock"));
        QCOMPARE(control<QLabel>(w, "cxLabel2")->text(), QString("Please Note: CSV Delimiter must be a pipe {|}  "));
        QCOMPARE(control<QRadioButton>(w, "rbDelete")->text(), QString("Deleted Company Records before Importing"));
        QVERIFY(control<QRadioButton>(w, "rbDelete")->isChecked());
        QCOMPARE(control<QRadioButton>(w, "rbTruncate")->text(),
                 QString("Truncate Table of ALL Records before Importing"));
        QCOMPARE(control<QLabel>(w, "lblCnt")->text(), QString("Importing : 0"));
        // The counter stands on a row of its own, clear of the clearing
        // captions however long the count grows.
        QTRY_VERIFY(w->isVisible());
        control<QLabel>(w, "lblCnt")->setText("Importing : 100000/100000");
        QApplication::processEvents();
        const auto area = [w](QWidget *c) { return QRect(c->mapTo(w, QPoint(0, 0)), c->size()); };
        const QRect counter = area(control<QLabel>(w, "lblCnt"));
        for (const char *option : { "rbDelete", "rbTruncate" }) {
            const QRect caption = area(control<QRadioButton>(w, option));
            QVERIFY2(counter.bottom() < caption.top() || counter.top() > caption.bottom(), option);
        }
        QVERIFY(counter.width() >= control<QLabel>(w, "lblCnt")->sizeHint().width());
        QCOMPARE(control<QToolButton>(w, "dxProcess")->text(), QString("Import Grid"));
        QCOMPARE(control<QToolButton>(w, "dxExit")->text(), QString("Exit"));
    }

    // F5 loads the file named, as in every conversion window; the file box's
    // button chooses it.
    void f5LoadsTheFile()
    {
        TConversionWindow *w = openWindow();
        ws->dialogs().files << sampleFile();
        control<QLineEdit>(w, "edCSVFile")->actions().first()->trigger();
        const auto files = ws->dialogs().ofKind("file");
        QCOMPARE(files.size(), 1);
        QCOMPARE(files[0].title, QString("Stock Master Master CSV Import"));
        QCOMPARE(w->gridModel()->recordCount(), 0);
        QTest::keyClick(control<QLineEdit>(w, "edCSVFile"), Qt::Key_F5);
        QCOMPARE(ws->dialogs().ofKind("file").size(), 1);
        QCOMPARE(w->gridModel()->recordCount(), 12);
    }

    // Shown just before midnight, run just after: the prices start on the
    // day before the window was shown.
    void importGridConvertsTheFile()
    {
        ServerClock::setFixed(QDateTime(QDate(2024, 3, 5), QTime(23, 59, 50)));
        TConversionWindow *w = openWindow();
        QTRY_VERIFY(w->isVisible());
        load(w, sampleFile());
        QCOMPARE(w->gridModel()->recordCount(), 12);
        ServerClock::setFixed(QDateTime(QDate(2024, 3, 6), QTime(0, 0, 10)));

        QTest::keyClick(control<QLineEdit>(w, "edCSVFile"), Qt::Key_F10);

        QCOMPARE(w->lastOutcome(), RunSummary::Outcome::Completed);
        QCOMPARE(ws->dialogs().ofKind("question").value(0).title, QString("Import CSV File"));
        QCOMPARE(ws->dialogs().ofKind("question").value(0).text.section('\n', 0, 0), QString("Import Stock Master ?"));
        QCOMPARE(control<QLabel>(w, "lblCnt")->text(), QString("Importing : 12/12"));
        QCOMPARE(gStatusMsg1, QString("Stock Master Imported"));
        QCOMPARE(gStatusType1, QString("Msg"));
        QCOMPARE(w->StatusBar1()->progressPosition(2), 0);
        QCOMPARE(column("SELECT COUNT(*) FROM STKMaster WHERE CO = '01' AND Branch = '001'"), QStringList{ "12" });
        QCOMPARE(column("SELECT COUNT(*) FROM STKPrice"), QStringList{ "28" });
        QCOMPARE(column("SELECT COUNT(*) FROM STKBalance"), QStringList{ "12" });
        QCOMPARE(column("SELECT DISTINCT FromDate FROM STKPrice"), QStringList{ "2024/03/04" });
        QCOMPARE(column("SELECT DISTINCT DTODate FROM STKPrice"), QStringList{ "2024/03/06" });
    }

    // A price that fails ends the run: the counter stays on the row, and
    // "Stock Master Imported" is not shown. The window always clears the
    // company's rows first, so the failure comes from the file: an item
    // listed twice, against a key on the prices.
    void failedPriceEndsTheRun()
    {
        ws->exec(
                        { "CREATE UNIQUE INDEX STKPriceKey ON STKPrice (CO, Branch, StockCode, PriceCode)" });
        const QList<QByteArray> lines = sample().content(QDate(2024, 3, 5)).split('\n');
        const QString twice = ws->home() + "twice.txt";
        QFile f(twice);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(lines[0] + '\n' + lines[0] + '\n' + lines[1] + '\n');
        f.close();

        TConversionWindow *w = openWindow();
        load(w, twice);
        control<QToolButton>(w, "dxProcess")->click();
        QCOMPARE(w->lastOutcome(), RunSummary::Outcome::Stopped);
        QCOMPARE(ws->dialogs().ofKind("error").size(), 1);
        QCOMPARE(control<QLabel>(w, "lblCnt")->text(), QString("Importing : 2/3"));
        // No completion message: the status says how much went in.
        QCOMPARE(gStatusMsg1, QString("1 row imported before the run stopped"));
        QCOMPARE(column("SELECT StockCode FROM STKMaster ORDER BY RecID"), QStringList({ "SUGWHT2K", "SUGWHT2K" }));
        QCOMPARE(column("SELECT PriceCode FROM STKPrice ORDER BY RecID"), QStringList({ "01", "02", "03" }));
        QCOMPARE(column("SELECT StockCode FROM STKBalance ORDER BY RecID"), QStringList{ "SUGWHT2K" });
    }
};

QTEST_MAIN(TestFrmIQC100)

#include "tst_frmiqc100.moc"
