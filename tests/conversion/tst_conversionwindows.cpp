// Every file conversion of the catalogue opens the one conversion window,
// built from its description: caption, status texts, labels, the clearing
// controls with their captions and the choice made when it opens, the
// Process caption, the row counter, the delimiter note and what F5 does.
#include "companyworkstation.h"
#include "shell/childwindowregistry.h"
#include "conversion/conversionwindow.h"
#include "run/formentry.h"
#include "session/mdichildform.h"
#include "session/sessionstate.h"
#include "session/statuspanelbar.h"
#include "conversion/formcatalogue.h"
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QHeaderView>
#include <QSqlDatabase>
#include <QTableView>
#include <QToolButton>
#include <QTest>

namespace {
// What the operator sees of a conversion window.
struct Texts
{
    QString caption;
    QString statusTitle;
    QString tableLabel;
    QString dialogTitle;
    QString deleteCaption;     // empty: a truncation check box instead of two options
    QString truncateCaption;
    bool delimiterNote;
    bool rowCounter;
    QString processCaption;
};

// Keyed by form code and built once, on the first call; callers get a reference to that one table.
const QHash<QString, Texts> &expected()
{
    static const QHash<QString, Texts> texts{
        { "IQC100",
          { "Stock Master", "Stock Master Conversion", "IQ Table : Stock", "Stock Master Master CSV Import",
            "Deleted Company Records before Importing", "Truncate Table of ALL Records before Importing", true, true,
            "Import Grid" } },
        { "IQC101",
          { "Stock Control : Departments", "Stock Control : Department Master", "IQ Table : DEPTMNTS",
            "Department Master CSV Import", "Deleted Company Records before Importing",
            "Truncate Table of ALL Records before Importing", true, false, "Process" } },
        { "IQC200",
          { "Debtors Master", "Debtors Master Conversion", "IQ Table : Debtors", "Debtors Master CSV Import",
            "Deleted Debtor Records before Importing", "Truncate Debtors Table before Importing", false, true,
            "Process" } },
        { "IQC201",
          { "Debtors : Transactions", "Debtors : Transactions (DEBTxan)", "IQ Table : DebtTran",
            "Debtor Txans CSV Import", "", "Truncate DEBTxan before Importing Data", false, false, "Process" } },
        { "IQC300",
          { "IQ Conversion : Creditors Master", "Creditors Master Conversion", "IQ Table : Creditrs",
            "Creditors Master CSV Import", "Deleted Creditor Records before Importing",
            "Truncate Creditors Table before Importing", false, true, "Process" } },
        { "IQC301",
          { "Creditors : Transactions (CRDTxans)", "Creditors : Transactions (CRDTxans)", "IQ Table : CredTxan",
            "Creditor Txans CSV Import", "", "Truncate CRDTxan before Importing Data", false, false, "Process" } },
    };
    return texts;
}
}

// Each data row gets its own workstation, so the recorded dialogs and queued answers of one window
// do not reach the next.
class TestConversionWindows : public QObject
{
    Q_OBJECT

    std::unique_ptr<CompanyWorkstation> ws;

private slots:
    void init()
    {
        ws = std::make_unique<CompanyWorkstation>();
        // When this fails, Qt Test skips the test function for that row, so no window is opened on
        // a workstation that is not ready.
        QVERIFY(ws->ready());
    }
    void cleanup() { ws.reset(); }

    void windows_data()
    {
        QTest::addColumn<QString>("code");
        // The rows come from the catalogue and not from expected(), so a conversion added there is
        // tested without a change here.
        for (const FormSpec &f : formCatalogue())
            if (f.command == "convert")
                QTest::newRow(qPrintable(f.code)) << f.code;
    }
    void windows()
    {
        QFETCH(QString, code);
        // Must come before value(), which returns an empty Texts for an unknown code and would
        // make the later comparisons fail with misleading differences.
        QVERIFY2(expected().contains(code), "a file conversion without its texts here");
        const Texts t = expected().value(code);
        const FormSpec *form = findForm(code);
        QVERIFY(form);

        // formWindowFactory returns a callable, and the second pair of parentheses makes the
        // window. The unique_ptr owns it; w below is only a typed view of the same object.
        std::unique_ptr<TMDIChildForm> child(formWindowFactory(*form)());
        auto *w = qobject_cast<TConversionWindow *>(child.get());
        QVERIFY(w);
        w->show();
        QCOMPARE(w->objectName(), "frm" + code);
        QCOMPARE(w->windowTitle(), t.caption);
        // Together with the line above this ties the catalogue's caption to the table in this
        // test, so changing just one of them fails.
        QCOMPARE(w->windowTitle(), form->caption);
        QCOMPARE(w->StatusBar1()->panelText(0), code);
        QCOMPARE(w->StatusBar1()->panelText(1), t.statusTitle);
        QCOMPARE(w->findChild<QLabel *>("cxLabel1")->text(), t.tableLabel);
        QCOMPARE(w->findChild<QPushButton *>("btnLoadCSV")->text(), QString("Load CSV File"));
        QCOMPARE(w->findChild<QToolButton *>("dxProcess")->text(), t.processCaption);
        QCOMPARE(w->findChild<QToolButton *>("dxExit")->text(), QString("Exit"));

        auto *note = w->findChild<QLabel *>("cxLabel2");
        // findChild returns null for a widget that does not exist, so a window without the note
        // must not create the label at all; hiding it would fail. The row counter is checked the
        // same way.
        QCOMPARE(bool(note), t.delimiterNote);
        if (note)
            QCOMPARE(note->text(), QString("Please Note: CSV Delimiter must be a pipe {|}  "));
        auto *counter = w->findChild<QLabel *>("lblCnt");
        QCOMPARE(bool(counter), t.rowCounter);
        if (counter)
            QCOMPARE(counter->text(), QString("Importing : 0"));
        // Asks the member itself, apart from the window: row 3 of 10 gives "Importing : 3/10", or
        // an empty text where the form has no counter.
        const std::unique_ptr<RunMember> member = form->makeMember();
        QCOMPARE(member->rowCounter(3, 10), t.rowCounter ? QString("Importing : 3/10") : QString());

        // The clearing: two options, delete chosen, or one check box, unchecked,
        // as the catalogue says the window opens.
        auto *rbDelete = w->findChild<QRadioButton *>("rbDelete");
        auto *rbTruncate = w->findChild<QRadioButton *>("rbTruncate");
        auto *chkTruncate = w->findChild<QCheckBox *>("chkTruncate");
        // An empty delete caption marks the forms that can only truncate, IQC201 and IQC301; they
        // take the check box branch. Each branch also requires that the controls of the other are
        // absent.
        if (!t.deleteCaption.isEmpty()) {
            QVERIFY(rbDelete && rbTruncate && !chkTruncate);
            QCOMPARE(rbDelete->text(), t.deleteCaption);
            QCOMPARE(rbTruncate->text(), t.truncateCaption);
            QVERIFY(rbDelete->isChecked());
            QVERIFY(!rbTruncate->isChecked());
            QCOMPARE(form->clearings,
                     QList<ClearOption>({ ClearOption::None, ClearOption::Delete, ClearOption::Truncate }));
            QCOMPARE(form->defaultClearing, ClearOption::Delete);
        } else {
            QVERIFY(!rbDelete && !rbTruncate && chkTruncate);
            QCOMPARE(chkTruncate->text(), t.truncateCaption);
            QVERIFY(!chkTruncate->isChecked());
            QCOMPARE(form->clearings, QList<ClearOption>({ ClearOption::None, ClearOption::Truncate }));
            QCOMPARE(form->defaultClearing, ClearOption::None);
        }

        // The chooser's title; once a file is chosen, panel 1 says what
        // comes next.
        ws->dialogs().files << "/data/iq/" + form->layout.file;
        w->findChild<QAction *>("edCSVFileButton")->trigger();
        auto files = ws->dialogs().ofKind("file");
        QCOMPARE(files.size(), 1);
        QCOMPARE(files[0].title, t.dialogTitle);
        QCOMPARE(w->findChild<QLineEdit *>("edCSVFile")->text(), "/data/iq/" + form->layout.file);
        QCOMPARE(gStatusType1, QString("Info"));
        // For IQC100 the text ends in "then Import Grid (F10) converts it", since the caption of
        // the Process button differs between forms.
        QCOMPARE(gStatusMsg1, "Next: Load CSV File (F5) loads " + form->layout.file + "; then " + t.processCaption
                     + " (F10) converts it");
        // F5 is Load CSV File in every window: with no file named it opens
        // no chooser and says what comes first.
        w->findChild<QLineEdit *>("edCSVFile")->clear();
        // Bait: if F5 opened a chooser, it would take this name, the count of file dialogs would
        // become 2 and the field would no longer be empty.
        ws->dialogs().files << "/data/iq/again.txt";
        w->findChild<QAction *>("acImportCSV")->trigger();
        QCOMPARE(ws->dialogs().ofKind("file").size(), 1);
        QCOMPARE(w->findChild<QLineEdit *>("edCSVFile")->text(), QString());
        QVERIFY2(gStatusMsg1.startsWith("Choose the IQ export file first"), qPrintable(gStatusMsg1));
        // Process with nothing loaded: what to load first.
        w->findChild<QAction *>("acProcess")->trigger();
        QCOMPARE(gStatusType1, QString("Error"));
        QCOMPARE(gStatusMsg1, "No data loaded: load " + form->layout.file + " first (Load CSV File, F5)");
        // The check for loaded rows comes before the confirmation, so the operator is not asked
        // about an import that cannot start.
        QVERIFY(ws->dialogs().ofKind("question").isEmpty());
        // The grid's columns are headed by the field numbers.
        auto *grid = w->findChild<QTableView *>("grdImport");
        QVERIFY(grid->horizontalHeader()->isVisible());
        // Section 0 is headed "1", and this holds while no file is loaded.
        QCOMPARE(grid->model()->headerData(0, Qt::Horizontal).toString(), QString("1"));
    }

    // The rows the window says it loaded are the records the run's question
    // counts: a wholly empty line is none (and the load says it was left out).
    void loadedRowsAreTheRunsRecords()
    {
        QFETCH(QString, code);
        const FormSpec *form = findForm(code);
        QVERIFY(form && !form->samples.isEmpty());
        // A fixed date gives the sample the same content on every run.
        QList<QByteArray> lines = form->samples[0].content(QDate(2024, 3, 5)).split('\n');
        // Blank lines at the end, such as the empty piece that split leaves after a final newline,
        // are not records. Once they are gone, the number of lines is the number of records.
        while (!lines.isEmpty() && lines.last().trimmed().isEmpty())
            lines.removeLast();
        const qsizetype records = lines.size();
        // A lone carriage return is what an empty line of a CRLF file looks like after splitting
        // at the newline. The count was taken before this, so a sample of 3 records is written as
        // 4 lines and must load as 3.
        lines.insert(1, "\r");   // an empty line after the first record
        const QString path = ws->home() + form->layout.file;
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(lines.join('\n') + '\n');
        // Closing writes out the buffered data; the window opens the file by its path afterwards.
        f.close();

        std::unique_ptr<TMDIChildForm> child(formWindowFactory(*form)());
        auto *w = qobject_cast<TConversionWindow *>(child.get());
        w->show();
        // Sets the path directly, so no chooser takes part here.
        w->findChild<QLineEdit *>("edCSVFile")->setText(path);
        w->btnLoadCSVClick();
        QCOMPARE(gStatusMsg1, "Rows Imported : " + QString::number(records) + " (1 empty line left out)");
        // Answering No stops the run at its question, which is all this test needs: the text is
        // recorded and nothing is converted.
        ws->dialogs().answers = { false };
        w->dxProcessClick();
        QCOMPARE(w->lastOutcome(), RunSummary::Outcome::Declined);
        // Drops the first line of the question and keeps what follows up to the first semicolon;
        // for 3 records that part must read "3 records".
        QCOMPARE(ws->dialogs().ofKind("question").last().text.section('\n', 1).section(';', 0, 0),
                 QString::number(records) + " records");
    }
    // Qt Test looks for the data function by name, so this wrapper gives the test the same rows as
    // windows().
    void loadedRowsAreTheRunsRecords_data() { windows_data(); }
};

// Real widgets are shown here, so the test needs a full QApplication.
QTEST_MAIN(TestConversionWindows)

#include "tst_conversionwindows.moc"
