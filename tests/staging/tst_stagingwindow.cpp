// The loader windows as the operator meets them, offscreen over a real
// SQLite staging database: their texts and controls, the "Field"/"Value"
// grid of the table, a missing table, the file chooser with its remembered
// folder and file, F5 and Esc, and one load at a time in the program (no
// other load, no closing, no branch switch while it goes).
#include "companyworkstation.h"
#include "shell/childwindowregistry.h"
#include "run/runguard.h"
#include "session/sessionstate.h"
#include "session/settings.h"
#include "session/statuspanelbar.h"
#include "conversion/formcatalogue.h"
#include "shell/mainwindow.h"
#include "staging/stagingwindow.h"
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlDatabase>
#include <QTableView>
#include <QPointer>
#include <QTimer>
#include <QTest>

namespace {
// A sale line of the IQSales format, its number in SALENUM.
QString sale(const QString &number) { return "1|" + number + "|2|2024/03/01|10:00:00" + QString("|x").repeated(15); }
}

class TestStagingWindow : public QObject
{
    Q_OBJECT

    std::unique_ptr<CompanyWorkstation> ws;

    // The window of a form, shown.
    std::unique_ptr<TStagingWindow> open(const QString &code)
    {
        const FormSpec *form = findForm(code);
        if (!form)
            return nullptr;
        std::unique_ptr<TStagingWindow> w(static_cast<TStagingWindow *>(formWindowFactory(*form)()));
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        w->show();
        return w;
    }
    QString writeLines(const QString &name, const QStringList &lines)
    {
        const QString path = ws->home() + name;
        QFile f(path);
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write((lines.join("\r\n") + "\r\n").toLatin1());
        return path;
    }
    static QString cell(TStagingWindow &w, int row, int column)
    {
        return w.grdFlds()->model()->index(row, column).data().toString();
    }

private slots:
    void init()
    {
        ws = std::make_unique<CompanyWorkstation>();
        QVERIFY(ws->ready());
    }
    void cleanup() { ws.reset(); }

    void texts_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("firstField");
        QTest::addColumn<QString>("lastField");
        QTest::addColumn<int>("fields");
        QTest::newRow("IQC110") << "IQC110" << "Create IQ Invoice Header Data" << "VPN Table Name : IQInvoices"
                                << "NUMBER" << "RegNum" << 117;
        QTest::newRow("IQC120") << "IQC120" << "Create IQ Invoice Items Data" << "VPN Archive Table : IQInvItems"
                                << "NUMBER" << "AutoLineSupplier" << 86;
        QTest::newRow("IQC121") << "IQC121" << "Import from CSV : Table - IQSales" << "VPN Table Name : IQSales"
                                << "AUTO" << "Laybye" << 20;
        QTest::newRow("IQC124") << "IQC124" << "Import from CSV : Table - IQCredTran"
                                << "VPN Table Name : IQCredTran" << "Number" << "DiscountPerc" << 60;
        QTest::newRow("IQC125") << "IQC125" << "Import CSV into Table IQTenderDetail"
                                << "VPN Table Name : IQTenderDetail" << "Number" << "LoyaltyNum" << 16;
    }
    // Caption, labels, the truncation control as it opens, the grid of the
    // table's columns (RecID left out), the status bar, the last file.
    void texts()
    {
        QFETCH(QString, code);
        QFETCH(QString, status);
        QFETCH(QString, label);
        QFETCH(QString, firstField);
        QFETCH(QString, lastField);
        QFETCH(int, fields);
        sfg_WriteSession_INIFile(code + "File", "/data/last " + code + ".txt");
        const auto w = open(code);
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), findForm(code)->caption);
        QCOMPARE(w->objectName(), "frm" + code);
        QCOMPARE(w->findChild<QLabel *>("lblTable")->text(), label);
        QCOMPARE(w->findChild<QLabel *>("lblNote")->text(), QString("Please Note: CSV Delimiter must be a pipe {|}  "));
        QCOMPARE(w->findChild<QLabel *>("lblCnt")->text(), QString("Importing : 0"));
        QCOMPARE(w->findChild<QPushButton *>("btnLoadCSV")->text(), QString("Load CSV File"));
        if (code == "IQC110") {
            auto *rb = w->findChild<QRadioButton *>("rbTruncate");
            QVERIFY(rb);
            QCOMPARE(rb->text(), QString("Truncate Table of ALL Records before Importing"));
            QVERIFY(!rb->isChecked());
        } else {
            auto *chk = w->findChild<QCheckBox *>("chkTruncate");
            QVERIFY(chk);
            QCOMPARE(chk->text(), QString("Truncate Items Table before import"));
            QVERIFY(chk->isChecked());
        }
        QAbstractItemModel *grid = w->grdFlds()->model();
        QCOMPARE(grid->headerData(0, Qt::Horizontal).toString(), QString("Field"));
        QCOMPARE(grid->headerData(1, Qt::Horizontal).toString(), QString("Value"));
        QCOMPARE(grid->rowCount(), fields);
        QCOMPARE(cell(*w, 0, 0), firstField);
        QCOMPARE(cell(*w, fields - 1, 0), lastField);
        QCOMPARE(w->StatusBar1()->panelText(0), code);
        QCOMPARE(w->StatusBar1()->panelText(1), status);
        QCOMPARE(w->findChild<QLineEdit *>("edCSVFile")->text(), "/data/last " + code + ".txt");
        QVERIFY(ws->dialogs().entries.isEmpty());
    }

    // Without its table the window closes; only the invoice headers' says why.
    void missingTableClosesTheWindow_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("table");
        QTest::addColumn<int>("errors");
        QTest::newRow("IQC110") << "IQC110" << "IQInvoices" << 1;
        QTest::newRow("IQC122") << "IQC122" << "IQStocTran" << 0;
    }
    void missingTableClosesTheWindow()
    {
        QFETCH(QString, code);
        QFETCH(QString, table);
        QFETCH(int, errors);
        ws->execStaging({ "DROP TABLE " + table });
        const auto w = open(code);
        QTRY_VERIFY(!w->isVisible());
        QCOMPARE(ws->dialogs().ofKind("error").size(), errors);
    }

    // F5 loads the file after the question: the counter, the message, the
    // progress bar at rest, the grid with the last line's fields.
    void f5Loads()
    {
        const auto w = open("IQC121");
        w->findChild<QLineEdit *>("edCSVFile")->setText(writeLines("sales.txt", { sale("S1"), sale("S2") }));
        w->findChild<QAction *>("acLoadCSV")->trigger();
        QCOMPARE(w->lastSummary().outcome, RunSummary::Outcome::Completed);
        QCOMPARE(ws->stagingRows("SELECT SALENUM FROM IQSales ORDER BY RecID"), QStringList({ "S1", "S2" }));
        QCOMPARE(w->findChild<QLabel *>("lblCnt")->text(), QString("Importing : 2 / 2"));
        QCOMPARE(gStatusType1, QString("Msg"));
        QCOMPARE(gStatusMsg1, QString("IQSales File IMPORTED"));
        QCOMPARE(w->StatusBar1()->progressPosition(2), 0);
        QVERIFY(!w->StatusBar1()->panel(2).percentShown);
        QCOMPARE(cell(*w, 1, 0), QString("SALENUM"));
        QCOMPARE(cell(*w, 1, 1), QString("S2"));
        QCOMPARE(ws->dialogs().ofKind("question").size(), 1);
        QCOMPARE(ws->dialogs().ofKind("question")[0].text.section('\n', 0, 0), QString("Import IQSales CSV File"));
    }

    // A blank file name loads nothing and says what comes first; a load with
    // lines left out says so, and the report's path is read in full: the
    // panel's tooltip, and a click on the panel opens the whole text.
    void loadOutcomes()
    {
        const auto w = open("IQC121");
        auto *file = w->findChild<QLineEdit *>("edCSVFile");
        file->setText("   ");
        w->btnLoadCSVClick();
        QVERIFY(ws->dialogs().entries.isEmpty());
        QCOMPARE(gStatusType1, QString("Info"));
        QCOMPARE(gStatusMsg1, QString("Choose the IQ export file first: the folder button in the file box; then Load "
                                      "CSV File (F5)"));
        // (Four lines in five of the format's width: the file is the loader's.)
        file->setText(writeLines("sales.txt", { sale("S1"), sale("S2"), sale("S3"), sale("S4"), "short|line" }));
        w->btnLoadCSVClick();
        QCOMPARE(w->lastSummary().rowsFailed, qint64(1));
        QCOMPARE(gStatusType1, QString("Error"));
        const QString report = QDir::toNativeSeparators(gTempPath + "IQSales-rejects.TXT");
        QCOMPARE(gStatusMsg1, "IQSales: 1 of 5 lines not loaded, see " + report);
        QCOMPARE(w->message(), gStatusMsg1);
        StatusPanelBar *bar = w->StatusBar1();
        QCOMPARE(bar->panel(1).toolTip, gStatusMsg1);
        // Longer than the panel: the click shows it whole.
        QVERIFY(bar->fontMetrics().horizontalAdvance(gStatusMsg1) > bar->panelRect(1).width());
        ws->dialogs().clear();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->panelRect(1).center());
        QCOMPARE(ws->dialogs().entries.size(), 1);
        QCOMPARE(ws->dialogs().last().text, gStatusMsg1);
    }

    // The chooser opens in the folder of the last import (else the program
    // folder), under the table's title, and remembers the folder for every
    // import window and the file for this one.
    void chooserRemembersFolderAndFile()
    {
        const auto w = open("IQC125");
        ws->dialogs().files = QStringList{ "/exports/2024/TENDERS.TXT" };
        w->edCSVFileClickBtn();
        const auto chosen = ws->dialogs().ofKind("file");
        QCOMPARE(chosen.size(), 1);
        QCOMPARE(chosen[0].title, QString("IQTenderDetail Table - CSV Import"));
        QCOMPARE(chosen[0].text, gEXEPath);
        QCOMPARE(w->findChild<QLineEdit *>("edCSVFile")->text(), QString("/exports/2024/TENDERS.TXT"));
        // What comes next.
        QCOMPARE(gStatusType1, QString("Info"));
        QCOMPARE(gStatusMsg1, QString("Next: Load CSV File (F5) loads TENDERS.TXT; then each line becomes a row of "
                                      "IQTenderDetail"));
        QCOMPARE(sfg_ReadSession_INIFile("IQCFolder"), QString("/exports/2024/"));
        QCOMPARE(sfg_ReadSession_INIFile("IQC125File"), QString("/exports/2024/TENDERS.TXT"));

        // Cancelled: nothing changes.
        w->edCSVFileClickBtn();
        QCOMPARE(ws->dialogs().ofKind("file").size(), 2);
        QCOMPARE(ws->dialogs().ofKind("file")[1].text, QString("/exports/2024/"));
        QCOMPARE(w->findChild<QLineEdit *>("edCSVFile")->text(), QString("/exports/2024/TENDERS.TXT"));

        // Another window opens with its own last file.
        const auto other = open("IQC126");
        QCOMPARE(other->findChild<QLineEdit *>("edCSVFile")->text(), QString());
    }

    // While a load goes, every loader's controls are off, a second load does
    // nothing and the running window does not close.
    void oneLoadAtATime()
    {
        QStringList lines;
        for (int i = 1; i <= 50; ++i)
            lines << sale("S" + QString::number(i));
        const auto w = open("IQC121");
        const auto other = open("IQC126");
        w->findChild<QLineEdit *>("edCSVFile")->setText(writeLines("sales.txt", lines));
        other->findChild<QLineEdit *>("edCSVFile")->setText(writeLines("other.txt", { "x" }));
        bool checked = false;
        QTimer::singleShot(0, this, [&] {
            checked = true;
            QVERIFY(RunGuard::busy());
            QVERIFY(!w->findChild<QPushButton *>("btnLoadCSV")->isEnabled());
            QVERIFY(!other->findChild<QPushButton *>("btnLoadCSV")->isEnabled());
            QVERIFY(!other->findChild<QCheckBox *>("chkTruncate")->isEnabled());
            QVERIFY(!other->findChild<QAction *>("acLoadCSV")->isEnabled());
            other->btnLoadCSVClick();
            // Closing asks whether to cancel the load: No.
            ws->dialogs().answers = { false };
            QVERIFY(!w->close());
            QVERIFY(w->isVisible());
        });
        w->btnLoadCSVClick();
        QVERIFY(checked);
        QCOMPARE(w->lastSummary().rowsWritten, qint64(50));
        QCOMPARE(other->lastSummary().outcome, RunSummary::Outcome::NotStarted);   // never ran
        QVERIFY(ws->dialogs().ofKind("message").isEmpty());
        QCOMPARE(ws->dialogs().ofKind("question").last().text.section('\n', 0, 0),
                 w->windowTitle() + " is running. Cancel the run and close the window?");
        QVERIFY(w->findChild<QPushButton *>("btnLoadCSV")->isEnabled());

        // Esc closes it once the load is over.
        w->findChild<QAction *>("acExit")->trigger();
        QVERIFY(!w->isVisible());
    }

    // Cancel stops a load after the line it is at: the lines before stay in
    // the staging table, and the window says how far it went. Yes to the
    // question of a close does the same, and the window closes.
    void cancelKeepsTheLinesBefore_data()
    {
        QTest::addColumn<bool>("byClosing");
        QTest::newRow("Cancel") << false;
        QTest::newRow("closed") << true;
    }
    void cancelKeepsTheLinesBefore()
    {
        QFETCH(bool, byClosing);
        QStringList lines;
        for (int i = 1; i <= 50; ++i)
            lines << sale("S" + QString::number(i));
        const auto w = open("IQC121");
        w->findChild<QLineEdit *>("edCSVFile")->setText(writeLines("sales.txt", lines));
        QTimer probe;
        probe.setInterval(0);
        // The run's line shows the first line as soon as it is taken: cancelled there.
        connect(&probe, &QTimer::timeout, this, [&] {
            if (!w->running() || w->runProgressText().isEmpty())
                return;
            probe.stop();
            if (byClosing) {
                ws->dialogs().answers = { true };
                w->close();
            } else {
                w->findChild<QPushButton *>("btnCancel")->click();
            }
        });
        probe.start();
        w->btnLoadCSVClick();
        QCOMPARE(w->lastSummary().outcome, RunSummary::Outcome::Cancelled);
        QCOMPARE(w->lastSummary().rowsWritten, qint64(1));
        QCOMPARE(ws->stagingRows("SELECT count(*) FROM IQSales"), QStringList{ "1" });
        QCOMPARE(gStatusMsg1, QString("Cancelled after 1 of 50 rows; the rows written are kept"));
        QTRY_COMPARE(w->isVisible(), !byClosing);
    }

    // The company and branch stay as they are while a load goes: the main
    // window's branch switch is refused, and open again once it is over.
    void branchSwitchWaitsForTheLoad()
    {
        int switches = 0;
        TfrmMAIN000::setBranchSwitchHook([&switches] { ++switches; });
        auto main = std::make_unique<TfrmMAIN000>();
        main->show();
        QTRY_VERIFY(main->startUpDone());
        ws->applySession();   // the main window's start-up has reset it
        gBRCategory = "H";
        main->ShowMDIChild("IQC121", "Import to Table : IQSales");
        auto *w = main->findChild<TStagingWindow *>("frmIQC121");
        QVERIFY(w);
        QStringList lines;
        for (int i = 1; i <= 50; ++i)
            lines << sale("S" + QString::number(i));
        w->findChild<QLineEdit *>("edCSVFile")->setText(writeLines("sales.txt", lines));
        bool checked = false;
        QTimer::singleShot(0, this, [&] {
            checked = RunGuard::busy();
            main->CompanyStatusBarClick();
        });
        w->btnLoadCSVClick();
        QVERIFY(checked);
        QCOMPARE(w->lastSummary().rowsWritten, qint64(50));
        QCOMPARE(switches, 0);
        QCOMPARE(ws->dialogs().ofKind("message").value(0).text, scv_RunInProgressMessage());
        main->CompanyStatusBarClick();
        QCOMPARE(switches, 1);
        TfrmMAIN000::setBranchSwitchHook({});
        main.reset();
    }
};

QTEST_MAIN(TestStagingWindow)

#include "tst_stagingwindow.moc"
