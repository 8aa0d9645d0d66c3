// The run of a conversion window without its window: confirmation, clearing
// batch, row loop, progress and messages, and one run at a time, against a
// real SQLite company database. A small member writes each record's first
// field into T1.
#include "conversion/clearingbatches.h"
#include "conversion/conversionmember.h"
#include "conversion/conversionrun.h"
#include "conversion/exporttable.h"
#include "conversion/runguard.h"
#include "session/commonfunctions.h"
#include "session/datamodules.h"
#include "session/sessionstate.h"
#include "testsupport.h"
#include <QSignalSpy>
#include <QtTest>
#include <functional>

namespace {
// Each inner list becomes one record: its fields go in as UTF-8 bytes, each closed by endField,
// and endRecord closes the record after its last field. Records may differ in width, so { { "A" },
// { "B", "x" } } gives a record of one field and then one of two.
ExportTable tableOf(const QList<QStringList> &records)
{
    ExportTable t;
    for (const QStringList &r : records) {
        for (const QString &f : r) {
            // The pointer belongs to a temporary byte array that lives only until this call
            // returns, and the length is in bytes, not characters.
            t.appendToField(f.toUtf8().constData(), f.toUtf8().size());
            t.endField();
        }
        t.endRecord();
    }
    return t;
}

// Keeps what a run tells its display so a test can compare it afterwards. Resets and messages
// share one list, which preserves their order relative to each other.
struct ShownRun : RunDisplay
{
    QStringList messages;   // "kind: text", and "reset"
    QList<int> progress;
    QStringList counters;
    bool percent = false;
    int pumps = 0;
    // Called from processMessages, so while process() is still under way. A test uses it to read
    // the display in mid-run or to try a second run from inside the first.
    std::function<void()> onPump;

    void resetMessage() override { messages << "reset"; }
    void showMessage(const QString &kind, const QString &text) override { messages << kind + ": " + text; }
    void setProgress(int p) override { progress << p; }
    void setPercentShown(bool on) override { percent = on; }
    void setRowCounter(const QString &text) override { counters << text; }
    void processMessages() override
    {
        ++pumps;
        if (onPump)
            onPump();
    }
};

// Turns each record into one INSERT. The fields are switches that a test sets before process(),
// because the overrides read them when the run asks.
struct Member : ConversionMember
{
    // Written for SQL Server, though the test database is SQLite; the truncate row of
    // clearingRunsBeforeTheRows expects it to empty T1 all the same.
    QStringList truncate{ "TRUNCATE TABLE dbo.T1 " };
    // Takes company 01 only. The rows this member inserts carry '01', while the row seeded in init
    // carries '02' and survives.
    QStringList remove{ "DELETE FROM T1  WHERE CO = '01'" };
    bool counter = true;
    bool extraFailingBatch = false;   // a second batch per row that fails without stopping the run
    int beforeRunCalls = 0;

    QString formCode() const override { return "IQC200"; }
    QString confirmQuestion() const override { return "Import Test Rows ?"; }
    QString completionMessage() const override { return "Test Rows Imported"; }
    bool hasRowCounter() const override { return counter; }
    // Both members are string lists, so the order here matters: swapped, it would still compile
    // and a delete would empty the whole table.
    ClearingBatches clearingBatches() const override { return { truncate, remove }; }
    void beforeRun() override { ++beforeRunCalls; }
    bool rowBatches(const ExportTable &grid, int row, QList<RowBatch> &batches) override
    {
        // cell takes the field first and the row second. The SQL around sfg_Quoted has no quotes
        // of its own, so the function must supply them. The flag true makes a failure of this
        // batch stop the run.
        batches << RowBatch{ { "INSERT INTO T1 ([CO], [Code]) VALUES ('01', " + sfg_Quoted(grid.cell(0, row)) + ")" },
                             true };
        // NoSuchTable is not in the database, so this batch fails for each row; its flag false
        // lets the loop go on.
        if (extraFailingBatch)
            batches << RowBatch{ { "INSERT INTO NoSuchTable ([Code]) VALUES ('x')" }, false };
        return true;
    }
};
}

// Qt Test calls init and cleanup around each test function, and around each data row of one, so
// every case starts from a new database holding the single row OTHER.
class TestConversionRun : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestHome> home;
    // Collects the questions, messages and errors that would otherwise be dialogs, and answers the
    // questions with defaultAnswer.
    std::unique_ptr<ScopedRecorder> recorder;
    QString companyDb;

    // RecID grows with each insert, so the list comes back in the order of writing and a
    // comparison checks the order as well as the contents.
    QStringList codes() { return readColumn(companyDb, "SELECT Code FROM T1 ORDER BY RecID"); }

private slots:
    void init()
    {
        home = std::make_unique<TestHome>();
        recorder = std::make_unique<ScopedRecorder>();
        // Yes by default, so a run gets past its confirmation; answeringNoDoesNothing turns this
        // off.
        recorder->defaultAnswer = true;
        // Has to precede ConnectDB_SLV, which is given only the bare name company.db while the
        // file is created under the home folder.
        setEmbeddedDatabaseFolder(home->path());
        companyDb = home->path() + "company.db";
        // The unique index is what makes a row fail on demand: a second 'A' breaks it. The seeded
        // row belongs to company 02, which tells a delete for company 01 from a truncate.
        runOnSqliteFile(companyDb, {
            "CREATE TABLE [dbo].[T1] ([RecID] int IDENTITY(1, 1) NOT NULL, [CO] nvarchar(10) NULL, "
            "[Code] nvarchar(10) NULL)",
            "CREATE UNIQUE INDEX T1Code ON T1 (Code)",
            "INSERT INTO T1 ([CO], [Code]) VALUES ('02', 'OTHER')",
        });
        QVERIFY(TgData::instance().ConnectDB_SLV("SQLITE", "", "", "", "company.db"));
        // A global that outlives a test; failedClearingStopsTheRun checks that it is empty, so
        // text left by an earlier step would spoil that check.
        gSQL.clear();
    }
    void cleanup()
    {
        // The query and then the connection are closed before home is released, because the open
        // database file lies in that folder.
        TgData::instance().Close_Query_SLV();
        TgData::instance().Salvern.close();
        recorder.reset();
        home.reset();
    }

    // With no records, Process says so and changes nothing: no question, no
    // clearing, no row.
    void noRecordsChangesNothing_data()
    {
        // The option travels as an int, which Qt Test can store without any registration, and is
        // cast back when process is called.
        QTest::addColumn<int>("clear");
        QTest::newRow("truncate chosen") << int(ClearOption::Truncate);
        QTest::newRow("delete chosen") << int(ClearOption::Delete);
    }
    void noRecordsChangesNothing()
    {
        QFETCH(int, clear);
        Member member;
        ShownRun display;
        const ExportTable empty;
        ConversionRun run(member, empty, display);
        QCOMPARE(run.process(ClearOption(clear)), ConversionRun::Outcome::NoData);
        QCOMPARE(display.messages, QStringList({ "reset", "Error: No data loaded" }));
        QVERIFY(recorder->ofKind("question").isEmpty());
        QCOMPARE(member.beforeRunCalls, 0);
        // OTHER is of company 02, so the truncate row is the case that would lose it if clearing
        // ran before the check for records.
        QCOMPARE(codes(), QStringList({ "OTHER" }));
    }

    // One or two records convert like any other number.
    void fewRecordsConvert_data()
    {
        QTest::addColumn<QList<QStringList>>("records");
        QTest::newRow("one") << QList<QStringList>{ { "A" } };
        QTest::newRow("two") << QList<QStringList>{ { "A" }, { "B", "x" } };
    }
    void fewRecordsConvert()
    {
        QFETCH(QList<QStringList>, records);
        Member member;
        ShownRun display;
        const ExportTable grid = tableOf(records);
        ConversionRun run(member, grid, display);
        QCOMPARE(run.process(ClearOption::None), ConversionRun::Outcome::Completed);
        QCOMPARE(run.rowsDone(), int(records.size()));
        // OTHER was inserted in init and nothing is cleared, so it comes first. Only the first
        // field of a record is written: { "B", "x" } adds B and the x is dropped.
        QStringList expected{ "OTHER" };
        for (const QStringList &r : records)
            expected << r[0];
        QCOMPARE(codes(), expected);

        const auto questions = recorder->ofKind("question");
        QCOMPARE(questions.size(), 1);
        QCOMPARE(questions[0].title, QString("Import CSV File"));
        QCOMPARE(questions[0].text, QString("Import Test Rows ?"));
        QCOMPARE(member.beforeRunCalls, 1);
        // The second reset takes away the importing text before the completion message is shown.
        QCOMPARE(display.messages,
                 QStringList({ "reset", "Info: Importing CSV Data.....", "reset", "Msg: Test Rows Imported" }));
    }

    void answeringNoDoesNothing()
    {
        recorder->defaultAnswer = false;
        Member member;
        ShownRun display;
        const ExportTable grid = tableOf({ { "A" } });
        ConversionRun run(member, grid, display);
        // The question is put before beforeRun, the clearing and the first reset, so a No leaves
        // no trace in the table or on the display, even with truncate chosen.
        QCOMPARE(run.process(ClearOption::Truncate), ConversionRun::Outcome::Declined);
        QCOMPARE(codes(), QStringList({ "OTHER" }));
        QVERIFY(display.messages.isEmpty());
        QCOMPARE(member.beforeRunCalls, 0);
    }

    void clearingRunsBeforeTheRows_data()
    {
        QTest::addColumn<int>("clear");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("delete: the company's rows") << int(ClearOption::Delete) << QStringList{ "OTHER", "A", "B" };
        QTest::newRow("truncate: every row") << int(ClearOption::Truncate) << QStringList{ "A", "B" };
        QTest::newRow("none") << int(ClearOption::None) << QStringList{ "OTHER", "OLD", "A", "B" };
    }
    void clearingRunsBeforeTheRows()
    {
        QFETCH(int, clear);
        QFETCH(QStringList, expected);
        // Company 01 this time, and written after OTHER. Delete removes OLD alone, truncate
        // removes both, and no clearing keeps both.
        runOnSqliteFile(companyDb, { "INSERT INTO T1 ([CO], [Code]) VALUES ('01', 'OLD')" });
        Member member;
        ShownRun display;
        const ExportTable grid = tableOf({ { "A" }, { "B" } });
        ConversionRun run(member, grid, display);
        QCOMPARE(run.process(ClearOption(clear)), ConversionRun::Outcome::Completed);
        // Order shows here too: A and B are also company 01, so a clearing that ran after the rows
        // would have removed them.
        QCOMPARE(codes(), expected);
    }

    // A clearing batch that fails ends the run before any row is written; its
    // error has been shown by the execute routine.
    void failedClearingStopsTheRun_data()
    {
        QTest::addColumn<int>("clear");
        QTest::newRow("delete") << int(ClearOption::Delete);
        QTest::newRow("truncate") << int(ClearOption::Truncate);
    }
    void failedClearingStopsTheRun()
    {
        QFETCH(int, clear);
        Member member;
        // The first statement would succeed and the second fails. Only a rollback of the whole
        // batch can bring OTHER back.
        member.truncate = { "TRUNCATE TABLE dbo.T1 ", "TRUNCATE TABLE dbo.NoSuchTable " };
        member.remove = { "DELETE FROM NoSuchTable  WHERE CO = '01'" };
        ShownRun display;
        const ExportTable grid = tableOf({ { "A" }, { "B" } });
        ConversionRun run(member, grid, display);
        QCOMPARE(run.process(ClearOption(clear)), ConversionRun::Outcome::ClearingFailed);
        QCOMPARE(recorder->ofKind("error").size(), 1);
        QCOMPARE(recorder->ofKind("error")[0].errorNo, QString("900001"));
        QCOMPARE(codes(), QStringList({ "OTHER" }));   // the truncate batch rolled back as a whole
        // Even the importing text is absent, so the display is first touched after the clearing
        // has succeeded.
        QVERIFY(display.messages.isEmpty());
        QVERIFY(gSQL.isEmpty());
    }

    // A row that fails stops the loop: earlier rows stay, no completion
    // message, the progress bar keeps its place.
    void failedRowStopsTheLoop()
    {
        Member member;
        ShownRun display;
        // The third record repeats A and breaks the unique index; C after it is not tried.
        const ExportTable grid = tableOf({ { "A" }, { "B" }, { "A" }, { "C" } });
        ConversionRun run(member, grid, display);
        QCOMPARE(run.process(ClearOption::None), ConversionRun::Outcome::Stopped);
        QCOMPARE(run.rowsDone(), 2);
        QCOMPARE(codes(), QStringList({ "OTHER", "A", "B" }));
        QCOMPARE(recorder->ofKind("error").size(), 1);
        QCOMPARE(display.messages.last(), QString("Info: Importing CSV Data....."));
        // The bar follows the row being tried, not the rows done: row 3 of 4 gives 3 * 100 / 4 =
        // 75, while rowsDone stays at 2. The counter reads 3/4 for the same reason.
        QCOMPARE(display.progress.last(), 75);
        QVERIFY(display.percent);
        QCOMPARE(display.counters.last(), QString("Importing : 3/4"));
    }

    // A batch marked as not stopping the run only loses itself.
    void failureThatDoesNotStop()
    {
        Member member;
        member.extraFailingBatch = true;
        ShownRun display;
        const ExportTable grid = tableOf({ { "A" }, { "B" } });
        ConversionRun run(member, grid, display);
        QCOMPARE(run.process(ClearOption::None), ConversionRun::Outcome::Completed);
        QCOMPARE(codes(), QStringList({ "OTHER", "A", "B" }));
        // One error for each of the two rows. The INSERT before it is a batch of its own, so it
        // stays written when the second batch fails.
        QCOMPARE(recorder->ofKind("error").size(), 2);
        QCOMPARE(display.messages.last(), QString("Msg: Test Rows Imported"));
    }

    void progressAndRowCounter()
    {
        Member member;
        ShownRun display;
        // Ten records make each row worth exactly ten percent, so the expected values need no
        // rounding.
        QList<QStringList> records;
        for (int i = 1; i <= 10; ++i)
            records << QStringList{ "R" + QString::number(i) };
        const ExportTable grid = tableOf(records);
        QList<int> seenAtRow;   // the bar as each row's messages run
        // Pumps before the first setProgress are skipped, since there is no value to read yet.
        display.onPump = [&] {
            if (!display.progress.isEmpty())
                seenAtRow << display.progress.last();
        };
        ConversionRun run(member, grid, display);
        QCOMPARE(run.process(ClearOption::None), ConversionRun::Outcome::Completed);
        QCOMPARE(display.counters.size(), 10);
        QCOMPARE(display.counters.first(), QString("Importing : 1/10"));
        QCOMPARE(display.counters.last(), QString("Importing : 10/10"));
        // Twelve pumps with a value on the bar: 0 before the first row, 10 to 100 for rows 1 to
        // 10, and 0 once the run has finished and put the bar back.
        QCOMPARE(seenAtRow, QList<int>({ 0, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 0 }));
        QCOMPARE(display.progress.last(), 0);
        QVERIFY(!display.percent);

        // Without a counter the window's label is left alone.
        Member quiet;
        quiet.counter = false;
        ShownRun other;
        // R1 to R10 are still in T1 from the first run; without this the unique index would reject
        // the first row of the second.
        runOnSqliteFile(companyDb, { "DELETE FROM T1" });
        ConversionRun second(quiet, grid, other);
        QCOMPARE(second.process(ClearOption::None), ConversionRun::Outcome::Completed);
        QVERIFY(other.counters.isEmpty());
    }

    // While a run lets the window messages through, nothing starts another
    // run, and the main window can ask before it closes.
    void oneRunAtATime()
    {
        // Created before the run, so that the signal sent when the run begins is caught as well.
        QSignalSpy busy(RunGuard::notifier(), &RunGuardNotifier::busyChanged);
        Member member;
        ShownRun display;
        const ExportTable grid = tableOf({ { "A" }, { "B" } });
        QList<int> nested;
        bool askedDuringRun = false;
        // Acts on the first pump only: once nested holds an outcome, later pumps return at once. A
        // QVERIFY or QCOMPARE that fails in here leaves just the lambda; the test is marked as
        // failed, but the outer run carries on.
        display.onPump = [&] {
            if (!nested.isEmpty())
                return;
            QVERIFY(scv_RunInProgress());
            QCOMPARE(RunGuard::owner(), QString("IQC200"));
            Member other;
            ShownRun otherDisplay;
            ConversionRun second(other, grid, otherDisplay);
            // Truncate is chosen on purpose: had this run gone ahead, OTHER would be missing from
            // the final list. It is refused although its member has the same form code as the
            // running one.
            nested << int(second.process(ClearOption::Truncate));
            askedDuringRun = scv_RefuseWhileRunning();
        };
        ConversionRun run(member, grid, display);
        QCOMPARE(run.process(ClearOption::None), ConversionRun::Outcome::Completed);
        QCOMPARE(nested, QList<int>({ int(ConversionRun::Outcome::Refused) }));
        QVERIFY(askedDuringRun);
        QCOMPARE(recorder->ofKind("question").size(), 1);   // only the first run asked
        // The refused run and the call to scv_RefuseWhileRunning together leave exactly one
        // message.
        QCOMPARE(recorder->ofKind("message").size(), 1);
        QCOMPARE(recorder->ofKind("message")[0].text, scv_RunInProgressMessage());
        QCOMPARE(codes(), QStringList({ "OTHER", "A", "B" }));

        QVERIFY(!scv_RunInProgress());
        // With no run under way the same call returns false and shows nothing, so the message
        // count below stays at 1.
        QVERIFY(!scv_RefuseWhileRunning());
        QCOMPARE(recorder->ofKind("message").size(), 1);
        // Busy on and busy off, both from the outer run; the refused one sends no signal.
        QCOMPARE(busy.size(), 2);
        QCOMPARE(busy[0][0].toBool(), true);
        QCOMPARE(busy[1][0].toBool(), false);
    }

    // The texts are compared character for character, including double and trailing blanks.
    // Company O'1 and branch 0'2 show that a quote inside a value is doubled: O'1 becomes 'O''1'.
    void clearingBatchTexts_data()
    {
        QTest::addColumn<QString>("formCode");
        QTest::addColumn<QStringList>("truncate");
        QTest::addColumn<QStringList>("remove");
        QTest::newRow("IQC100, STKMaster as the table is named")
            << "IQC100"
            << QStringList{ "TRUNCATE TABLE dbo.STKMaster ", "TRUNCATE TABLE dbo.STKPrice ",
                            "TRUNCATE TABLE dbo.STKBalance " }
            << QStringList{ "DELETE FROM STKMaster  WHERE CO = 'O''1' AND Branch = '0''2'",
                            "DELETE FROM STKPrice  WHERE CO = 'O''1' AND Branch = '0''2'",
                            "DELETE FROM STKBalance  WHERE CO = 'O''1' AND Branch = '0''2'" };
        // The delete for STKDept is limited by company alone, where the other deletes listed here
        // also name the branch.
        QTest::newRow("IQC101, company only") << "IQC101" << QStringList{ "TRUNCATE TABLE dbo.STKDept " }
                                              << QStringList{ "DELETE FROM STKDept  WHERE CO = 'O''1'" };
        QTest::newRow("IQC200")
            << "IQC200"
            << QStringList{ "TRUNCATE TABLE dbo.DEBMaster ", "TRUNCATE TABLE dbo.DEBBalance",
                            "TRUNCATE TABLE dbo.DEBTxan" }
            << QStringList{ "DELETE FROM DEBMaster  WHERE CO = 'O''1' AND Branch = '0''2'",
                            "DELETE FROM DEBBalance WHERE CO = 'O''1' AND Branch = '0''2'",
                            "DELETE FROM DEBTxan WHERE CO = 'O''1' AND Branch = '0''2'" };
        // An empty second list means that this form has no delete by company.
        QTest::newRow("IQC201, truncate only") << "IQC201" << QStringList{ "TRUNCATE TABLE dbo.DEBTxan " }
                                               << QStringList{};
        QTest::newRow("IQC300")
            << "IQC300"
            << QStringList{ "TRUNCATE TABLE dbo.CRDMaster ", "TRUNCATE TABLE dbo.CRDBalances",
                            "TRUNCATE TABLE dbo.CRDBranchInfo" }
            << QStringList{ "DELETE FROM CRDMaster  WHERE CO = 'O''1' AND Branch = '0''2'",
                            "DELETE FROM CRDBalances WHERE CO = 'O''1' AND Branch = '0''2'",
                            "DELETE FROM CRDBranchInfo WHERE CO = 'O''1' AND Branch = '0''2'" };
        QTest::newRow("IQC301, truncate only") << "IQC301" << QStringList{ "TRUNCATE TABLE dbo.CRDTxans " }
                                               << QStringList{};
        // An unknown form code gives two empty lists instead of an error.
        QTest::newRow("not a conversion window") << "IQC150" << QStringList{} << QStringList{};
    }
    void clearingBatchTexts()
    {
        QFETCH(QString, formCode);
        QFETCH(QStringList, truncate);
        QFETCH(QStringList, remove);
        const ClearingBatches b = scv_ClearingBatches(formCode, "O'1", "0'2");
        QCOMPARE(b.truncate, truncate);
        QCOMPARE(b.remove, remove);
    }
};

// Starts a QCoreApplication without a GUI, which is enough because the run talks to a RunDisplay
// and not to widgets.
QTEST_GUILESS_MAIN(TestConversionRun)
#include "tst_conversionrun.moc"
