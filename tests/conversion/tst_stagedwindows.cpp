// The windows of the staging conversions under the offscreen platform:
// their controls as they open (counts, the earliest date, the document type,
// the truncation box), Process through the window (the time started, the
// counter), and a date the box cannot read refused before anything runs;
// every staged form's window built from its description, its buttons
// choosing the member's document types by their command-line names.
#include "companyworkstation.h"
#include "shell/childwindowregistry.h"
#include "conversion/frmiqc140.h"
#include "conversion/frmiqc150.h"
#include "conversion/frmiqc410.h"
#include "conversion/conversionforms.h"
#include "conversion/formcatalogue.h"
#include "conversion/stagedwindow.h"
#include "session/sessionstate.h"
#include "session/statuspanelbar.h"
#include <QCheckBox>
#include <QDir>
#include <QRegularExpression>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

// Drives the staging windows through their child controls, found by object name, with a new
// workstation and the same few seeded staging rows for each test. A test opens a window, sets its
// controls, calls dxProcessClick() and then compares the window's last summary, the dialogs
// recorded by the workstation and the rows in the company tables. The user's replies are scripted
// in ws->dialogs().answers and are set before the click that needs them. Most expected numbers
// come from the rows inserted in init(), so a change there reaches nearly every test.
class TestStagedWindows : public QObject
{
    Q_OBJECT

    std::unique_ptr<CompanyWorkstation> ws;

    // Shows the window and runs the event loop once, so that events queued by show() are delivered
    // before the caller's first check. The caller owns the window.
    static std::unique_ptr<TStagedWindow> open(const StagedForm &form)
    {
        auto w = std::make_unique<TStagedWindow>(form);
        w->show();
        QTest::qWait(0);
        return w;
    }
    // Gives null when the window has no child of that name and type. Most callers dereference the
    // result at once, so a renamed control crashes the test; everyStagedForm() uses the null to
    // check that a control is absent. Asking for QWidget matches any control of that name,
    // whatever its class.
    template <class T>
    static T *child(QWidget *w, const char *name)
    {
        return w->findChild<T *>(name);
    }

private slots:
    void init()
    {
        ws = std::make_unique<CompanyWorkstation>();
        QVERIFY(ws->ready());
        // G1 is a receipt with one item line, R2 a return without one, and I1 an invoice without
        // dates. The two INVDATE values use different separators on purpose of comparison: as
        // plain text '2024-02-20' sorts before '2024/02/10', because '-' comes before '/',
        // although it is the later day.
        ws->execStaging({ "INSERT INTO IQInvoices ([NUMBER], ACCNUM, DOCUMENT, DOCTYPE, INVDATE, TOTAL, TOTALVAT, "
                          "Created) VALUES ('1', 'S1', 'G1', 'G', '2024-02-20', '10', '0', '2024-02-20 10:00:00')",
                          "INSERT INTO IQInvoices ([NUMBER], ACCNUM, DOCUMENT, DOCTYPE, INVDATE, TOTAL, TOTALVAT, "
                          "Created) VALUES ('2', 'S1', 'R2', 'R', '2024/02/10', '-10', '0', '2024-02-10 10:00:00')",
                          "INSERT INTO IQInvoices (DOCUMENT, DOCTYPE) VALUES ('I1', 'I')",
                          "INSERT INTO IQInvItems (ACCNUM, DOCUMENT, PARTNO, QTY, PRICEEXC, PRICEINC, LINETOTALEXCL, "
                          "LINETOTALINCL, VATRate) VALUES ('S1', 'G1', 'P1', '1', '10', '10', '10', '10', '0')",
                          "INSERT INTO IQStocTran (CODE, TXDATE) VALUES ('P1', '2024/03/01')",
                          "INSERT INTO IQSales (SALENUM) VALUES ('1')" });
    }
    // QtTest calls this after each test and each data row, also after a failure. The windows are
    // locals of the tests, so they are gone before the workstation is destroyed.
    void cleanup() { ws.reset(); }

    void receipts()
    {
        const auto w = open(GRVImport::description());
        QCOMPARE(w->windowTitle(), QString("Import Stock Receipts (GRVs) / Supplier Returns"));
        QCOMPARE(w->StatusBar1()->panelText(0), QString("IQC140"));
        QCOMPARE(child<QLineEdit>(w.get(), "edHdrCnt")->text(), QString("2"));   // the receipt and the return
        // The date of R2, the earlier of the two counted documents, shown with slashes. A minimum
        // taken over the INVDATE text would give G1's day, 2024/02/20, instead.
        QCOMPARE(child<QLineEdit>(w.get(), "edStartDate")->text(), QString("2024/02/10"));
        QVERIFY(child<QRadioButton>(w.get(), "rbALL")->isChecked());
        QVERIFY(child<QCheckBox>(w.get(), "chkTruncate")->isChecked());
        QCOMPARE(child<QCheckBox>(w.get(), "chkTruncate")->text(), QString("Trucate Doument Tables before Importing"));
        // The text before any run. The real start time cannot be predicted, so after Process the
        // test checks only that this text has gone.
        QCOMPARE(child<QLabel>(w.get(), "lblTimeStarted")->text(), QString("Time Started : 99:99:99"));

        w->dxProcessClick();
        QCOMPARE(w->lastSummary().outcome, RunSummary::Outcome::Completed);
        // Both documents are gone through, as the counter's 2/2 shows, but one row is written:
        // only G1 has a line in IQInvItems.
        QCOMPARE(w->lastSummary().rowsWritten, qint64(1));
        QVERIFY(child<QLabel>(w.get(), "lblTimeStarted")->text() != "Time Started : 99:99:99");
        QCOMPARE(child<QLabel>(w.get(), "lblCnt")->text(), QString("Processing Documents : 2/2"));
        // The question as the window asks it, then what is at stake.
        QCOMPARE(ws->dialogs().ofKind("question").value(0).text,
                 QString("Begin Process ?\n2 records; STKGRVHead and STKGRVDetl are emptied first (the rows of every company)"));

        // A date the box cannot read: nothing runs, nothing is cleared.
        child<QLineEdit>(w.get(), "edStartDate")->setText("20/02/2024");
        w->dxProcessClick();
        QCOMPARE(ws->dialogs().ofKind("error").size(), 1);
        // The truncation box is still ticked, so a clearing before the date check would show here
        // as a lost row.
        QCOMPARE(ws->rows("SELECT count(*) FROM STKGRVHead"), QStringList{ "1" });
    }

    void stockTransactions()
    {
        const auto w = open(STKTxanImport::description());
        QCOMPARE(w->windowTitle(), QString("Stock Transaction Import"));
        QCOMPARE(child<QLabel>(w.get(), "lblRecs")->text(), QString("Records Found : 1"));
        // Unlike the receipts window, this one opens with truncation off, so a run adds to the
        // rows already in STKTxan.
        QVERIFY(!child<QCheckBox>(w.get(), "chkTruncate")->isChecked());
        w->dxProcessClick();
        QCOMPARE(w->lastSummary().outcome, RunSummary::Outcome::Completed);
        QCOMPARE(ws->rows("SELECT StockCode FROM STKTxan"), QStringList{ "P1" });
    }

    // The same staging rows converted again without clearing: the window
    // asks first; No leaves the company database as it was, Yes writes them
    // a second time. With truncation it does not ask.
    void stockTransactionsAgainAsked()
    {
        // The folder is made before the first run, whose import the later clicks must find
        // remembered. mkpath() also succeeds when the folder is already there.
        QDir().mkpath(gLogPath);
        const auto w = open(STKTxanImport::description());
        w->dxProcessClick();
        QCOMPARE(w->lastSummary().outcome, RunSummary::Outcome::Completed);
        // Questions accumulate over the runs, so later checks compare with a count taken
        // beforehand rather than with a fixed number.
        const qsizetype asked = ws->dialogs().ofKind("question").size();

        // One refusal is enough: "Imported Before" comes ahead of "Begin Process ?", and declining
        // it ends the run with a single new question.
        ws->dialogs().answers = { false };
        w->dxProcessClick();
        QCOMPARE(w->lastSummary().outcome, RunSummary::Outcome::Declined);
        QCOMPARE(ws->rows("SELECT count(*) FROM STKTxan"), QStringList{ "1" });
        const auto questions = ws->dialogs().ofKind("question");
        QCOMPARE(questions.size(), asked + 1);
        QCOMPARE(questions.last().title, QString("Imported Before"));
        // The time of the first import varies, so digits stand in for it. The anchors make the
        // rest of the text match in full, including the singular "1 row".
        QVERIFY2(QRegularExpression("^IQStocTran was imported into company\\.db on \\d{4}/\\d\\d/\\d\\d "
                                    "\\d\\d:\\d\\d:\\d\\d \\(1 row written\\)\\.\nImport it a second time\\?$")
                     .match(questions.last().text)
                     .hasMatch(),
                 qPrintable(questions.last().text));

        // Two replies, one for "Imported Before" and one for "Begin Process ?".
        ws->dialogs().answers = { true, true };
        w->dxProcessClick();
        QCOMPARE(w->lastSummary().outcome, RunSummary::Outcome::Completed);
        QCOMPARE(ws->rows("SELECT count(*) FROM STKTxan"), QStringList{ "2" });

        // Changed staging rows are new; so is a run that clears first.
        ws->execStaging({ "INSERT INTO IQStocTran (CODE, TXDATE) VALUES ('P2', '2024/03/02')" });
        ws->dialogs().answers = { true };
        w->dxProcessClick();
        QCOMPARE(w->lastSummary().outcome, RunSummary::Outcome::Completed);
        // The whole staging table is converted again, not just the new row: the 2 rows already
        // there plus P1 and P2 make 4.
        QCOMPARE(ws->rows("SELECT count(*) FROM STKTxan"), QStringList{ "4" });
        child<QCheckBox>(w.get(), "chkTruncate")->setChecked(true);
        const qsizetype before = ws->dialogs().ofKind("question").size();
        ws->dialogs().answers = { true };
        w->dxProcessClick();
        QCOMPARE(w->lastSummary().outcome, RunSummary::Outcome::Completed);
        QCOMPARE(ws->dialogs().ofKind("question").size(), before + 1);   // "Begin Process ?" alone
        // The 4 earlier rows are cleared, and P1 and P2 are written once.
        QCOMPARE(ws->rows("SELECT count(*) FROM STKTxan"), QStringList{ "2" });
    }

    // Each staged form of the catalogue: its window holds the controls its
    // description names; the command line offers the same document types,
    // the window's choice at open first; each button chooses its type.
    void everyStagedForm()
    {
        QStringList codes;
        for (const FormSpec &spec : scv_Forms()) {
            // Only staged forms have a factory for a staged run; the other catalogue entries are
            // passed over.
            if (!spec.makeStagedRun)
                continue;
            codes << spec.code;
            // This run and the window's member are separate objects. Both are checked against the
            // same description, which is what keeps the command line and the window in step.
            const std::unique_ptr<StagedRun> run = spec.makeStagedRun();
            // The factory returns a more general window pointer. The cast holds only because
            // entries with makeStagedRun build a TStagedWindow.
            const auto window = std::unique_ptr<TStagedWindow>(static_cast<TStagedWindow *>(formWindowFactory(spec)()));
            const StagedForm &form = window->member().form();
            QCOMPARE(form.code, spec.code);
            QCOMPARE(run->formCode(), spec.code);
            window->show();
            QTest::qWait(0);
            QCOMPARE(window->windowTitle(), spec.caption);
            QCOMPARE(window->StatusBar1()->panelText(0), spec.code);
            QCOMPARE(child<QLabel>(window.get(), "lblInfo")->text(), form.text);
            for (const StagedForm::Count &count : form.counts)
                QVERIFY2(count.box ? child<QWidget>(window.get(), qPrintable(count.name))->inherits("QLineEdit")
                                   : child<QWidget>(window.get(), qPrintable(count.name))->inherits("QLabel"),
                         qPrintable(spec.code + " " + count.name));
            // The box must exist exactly when the description asks for a date, so a missing
            // control is a valid result here.
            QCOMPARE(child<QLineEdit>(window.get(), "edStartDate") != nullptr, form.fromDate);
            QCOMPARE(run->takesFromDate(), form.fromDate);
            QCOMPARE(child<QCheckBox>(window.get(), "chkTruncate")->text(), form.truncateCaption);
            QCOMPARE(child<QCheckBox>(window.get(), "chkTruncate")->isChecked(), spec.defaultClearing == ClearOption::Truncate);
            QCOMPARE(child<QLabel>(window.get(), "lblTimeStarted") != nullptr, form.timeStarted);

            QStringList names;
            for (const StagedForm::DocumentType &type : form.documentTypes)
                names << type.name;
            // The description lists the type chosen at open last, while the command line offers it
            // first: A, B, C becomes C, A, B. The check for an empty list is needed because
            // takeLast() must not be called on one.
            if (!names.isEmpty())
                names.prepend(names.takeLast());
            QCOMPARE(run->documentTypes(), names);
            for (const StagedForm::DocumentType &type : form.documentTypes) {
                auto *button = child<QRadioButton>(window.get(), qPrintable(type.button));
                QVERIFY2(button, qPrintable(spec.code + " " + type.button));
                QCOMPARE(button->text(), type.caption);
                // Compares addresses, so the loop variable has to stay a reference into the list;
                // a copy would never equal the last element.
                QCOMPARE(button->isChecked(), &type == &form.documentTypes.last());
            }
            // A second loop, because choosing a button changes which one is checked, and the state
            // at open must be verified for all of them first.
            for (const StagedForm::DocumentType &type : form.documentTypes) {
                auto *button = child<QRadioButton>(window.get(), qPrintable(type.button));
                // Chosen, then a date that is none: the choice reaches the
                // member, nothing runs.
                button->setChecked(true);
                // The text has the right shape but month 13 does not exist. Each form with
                // document types is expected to have the date box too.
                child<QLineEdit>(window.get(), "edStartDate")->setText("2024/13/01");
                const qsizetype errors = ws->dialogs().ofKind("error").size();
                window->dxProcessClick();
                QCOMPARE(window->member().documentType(), type.name);
                QCOMPARE(ws->dialogs().ofKind("error").size(), errors + 1);
                QCOMPARE(ws->dialogs().ofKind("error").last().text,
                         QString("Extract from... : 2024/13/01 is not a date (yyyy/mm/dd)"));
                QCOMPARE(window->lastSummary().rowsRead, qint64(0));
            }
        }
        // Pins the staged forms and their catalogue order, so a new one has to be added here. It
        // also fails if the loop skipped every entry.
        QCOMPARE(codes, (QStringList{ "IQC140", "IQC150", "IQC410" }));
    }

    // What a window counts is what its run takes: the boxes (or the label)
    // add up to the records of the run's question and to the total of its
    // counter, for each document type and date chosen.
    void countsAgreeWithTheRun_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("button");   // the document type chosen; empty: as the window opens
        QTest::addColumn<QString>("from");     // the date typed; empty: as the window opens
        QTest::addColumn<QList<qint64>>("counts");
        QTest::newRow("receipts and returns") << "IQC140" << "" << "" << QList<qint64>{ 2 };
        QTest::newRow("receipts") << "IQC140" << "rbGRVs" << "" << QList<qint64>{ 1 };
        QTest::newRow("returns") << "IQC140" << "rbReturns" << "" << QList<qint64>{ 1 };
        // G1 of 20 February is kept and R2 of 10 February falls before the date.
        QTest::newRow("receipts and returns from a date") << "IQC140" << "" << "2024/02/15" << QList<qint64>{ 1 };
        QTest::newRow("stock transactions") << "IQC150" << "" << "" << QList<qint64>{ 1 };
        // Sales 1 (no sale type) and 2 (a credit sale, added here).
        QTest::newRow("invoices and sales") << "IQC410" << "" << "" << QList<qint64>{ 1, 2 };
        // I1 is no credit note, so the invoice count is 0. Of the sales, only number 2, with type
        // CSR, is counted.
        QTest::newRow("credit notes") << "IQC410" << "rbCRNotes" << "" << QList<qint64>{ 0, 1 };
    }
    void countsAgreeWithTheRun()
    {
        QFETCH(QString, code);
        QFETCH(QString, button);
        QFETCH(QString, from);
        QFETCH(QList<qint64>, counts);
        // Added before the window opens, so that its counts include it, and here rather than in
        // init(), because invoices() expects a single sale.
        ws->execStaging({ "INSERT INTO IQSales (SALENUM, SALETYPE) VALUES ('2', 'CSR')" });
        const FormSpec *spec = findForm(code);
        QVERIFY(spec);
        const auto w = std::unique_ptr<TStagedWindow>(static_cast<TStagedWindow *>(formWindowFactory(*spec)()));
        w->show();
        QTest::qWait(0);
        if (!button.isEmpty()) {
            QVERIFY2(child<QRadioButton>(w.get(), qPrintable(button)), qPrintable(button));
            child<QRadioButton>(w.get(), qPrintable(button))->setChecked(true);
        }
        if (!from.isEmpty()) {
            auto *date = child<QLineEdit>(w.get(), "edStartDate");
            date->setText(from);
            // setText() does not send editingFinished, which Qt emits when a user leaves the box
            // or presses Enter, so the test sends it itself.
            emit date->editingFinished();
        }
        QList<qint64> shown;
        for (const StagedForm::Count &count : w->member().form().counts) {
            QWidget *control = child<QWidget>(w.get(), qPrintable(count.name));
            // A box holds the bare number; a label ends with it, so the last word is taken:
            // "Records Found : 1" gives "1".
            const QString text = qobject_cast<QLineEdit *>(control) ? static_cast<QLineEdit *>(control)->text()
                                                                    : static_cast<QLabel *>(control)->text().section(' ', -1);
            shown << text.toLongLong();
        }
        QCOMPARE(shown, counts);
        qint64 sum = 0;
        for (qint64 n : counts)
            sum += n;

        ws->dialogs().answers = { false };   // the question is enough
        w->dxProcessClick();
        const auto questions = ws->dialogs().ofKind("question");
        if (sum == 0) {
            QCOMPARE(w->lastSummary().outcome, RunSummary::Outcome::NoData);
            return;
        }
        QCOMPARE(w->lastSummary().outcome, RunSummary::Outcome::Declined);
        // Takes the second line of the question up to the semicolon: "Begin Process ?\n2 records;
        // STKGRVHead and ..." gives "2 records".
        QCOMPARE(questions.last().text.section('\n', 1).section(';', 0, 0),
                 QString::number(sum) + (sum == 1 ? " record" : " records"));
        ws->dialogs().answers = { true };
        w->dxProcessClick();
        QCOMPARE(w->lastSummary().rowsRead, sum);
        // The counter is checked only when the run took rows. The slash in front keeps a total of
        // 12 from passing for 2.
        if (w->lastSummary().rowsTaken > 0)
            QVERIFY2(child<QLabel>(w.get(), "lblCnt")->text().endsWith("/" + QString::number(sum)),
                     qPrintable(child<QLabel>(w.get(), "lblCnt")->text()));
    }

    void invoices()
    {
        const auto w = open(InvoiceImport::description());
        QCOMPARE(w->windowTitle(), QString("Import Invoices / Credit Notes"));
        // Of the three seeded IQInvoices rows only I1 counts here; G1 and R2 belong to the
        // receipts window.
        QCOMPARE(child<QLineEdit>(w.get(), "edIQInvoices")->text(), QString("1"));
        QCOMPARE(child<QLineEdit>(w.get(), "edIQSales")->text(), QString("1"));
        // Neither I1 nor the seeded sale has a date, so there is no earliest one to show, and the
        // dates of G1 and R2 must not appear.
        QVERIFY(child<QLineEdit>(w.get(), "edStartDate")->text().isEmpty());
        QVERIFY(child<QRadioButton>(w.get(), "rbALL")->isChecked());
        QVERIFY(child<QCheckBox>(w.get(), "chkTruncate")->isChecked());
    }
};

// The windows are real widgets and need a QApplication, which this macro creates;
// QTEST_GUILESS_MAIN would not.
QTEST_MAIN(TestStagedWindows)
#include "tst_stagedwindows.moc"
