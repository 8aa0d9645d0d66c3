// The run core on its own: confirmation, clearing batch, row loop, progress
// and messages, one run at a time, and the summary it returns, checked
// against the rows of a real SQLite company database. A small member writes
// each row's first field into T1.
#include "conversion/conversionforms.h"
#include "run/rowsource.h"
#include "run/runcontext.h"
#include "run/runcore.h"
#include "run/rundisplay.h"
#include "run/runguard.h"
#include "run/runrate.h"
#include "run/runmember.h"
#include "platform/sqllog.h"
#include "session/batchtarget.h"
#include "session/commonfunctions.h"
#include "session/datamodules.h"
#include "session/sessionstate.h"
#include "testsupport.h"
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <functional>

namespace {
struct ShownRun : RunDisplay
{
    QStringList messages;   // "kind: text", and "reset"
    QList<int> progress;
    QStringList counters;
    bool percent = false;
    int pumps = 0;
    std::function<void()> onPump;

    int cancelAt = 0;       // asked to stop before this row (0: never)
    int asked = 0;          // times the run asked whether it was cancelled
    int rowsSeen = 0;
    qint64 totalSeen = 0;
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
    void rowsDone(qint64 done, qint64 total) override
    {
        rowsSeen = int(done);
        totalSeen = total;
    }
    // Asked once before every row.
    bool cancelled() override { return cancelAt > 0 && ++asked >= cancelAt; }
};

struct CoreMember : RunMember
{
    // "TRUNCATE TABLE dbo.T1 ", "DELETE FROM T1  WHERE CO = '01'" for the session's company 01.
    Clearing clears{ .emptied = { { "T1", true } }, .deleted = { { "T1", true } } };
    bool counter = true;
    bool extraFailingBatch = false;   // a second batch per row that fails without stopping the run
    int perBatch = 1;
    bool wordsItsEnd = false;         // a final message of its own when rows failed
    int beforeRunCalls = 0;
    QList<qint64> failed;             // rows told of as failed

    QString formCode() const override { return "IQC200"; }
    QString confirmQuestion() const override { return "Import Test Rows ?"; }
    QString completionMessage() const override { return "Test Rows Imported"; }
    QString rowCounter(qint64 row, qint64 total) const override
    {
        return counter ? "Importing : " + QString::number(row) + "/" + QString::number(total) : QString();
    }
    int rowsPerBatch() const override { return perBatch; }
    Clearing clearing() const override { return clears; }
    bool beforeRun(RunContext &) override
    {
        ++beforeRunCalls;
        return true;
    }
    // "SKIP" is left out, "BAD" refused; anything else goes into T1.
    RowResult rowBatches(const Row &row, RunContext &context, QList<RowBatch> &batches) override
    {
        if (row.field(0) == "SKIP")
            return RowResult::skip();
        if (row.field(0) == "BAD")
            return RowResult::reject("bad row");
        batches << RowBatch{ { "INSERT INTO T1 ([CO], [Code]) VALUES (" + sfg_Quoted(context.co) + ", "
                               + sfg_Quoted(row.field(0)) + ")" },
                             true };
        if (extraFailingBatch)
            batches << RowBatch{ { "INSERT INTO NoSuchTable ([Code]) VALUES ('x')" }, false };
        return RowResult::write();
    }
    void rowFailed(qint64 number, const QString &) override { failed << number; }
    RunMessage finalMessage(const RunSummary &summary) const override
    {
        if (!wordsItsEnd || summary.rowsFailed == 0)
            return RunMember::finalMessage(summary);
        return { "Error", QString("%1 of %2 rows failed").arg(summary.rowsFailed).arg(summary.rowsRead) };
    }
};

// Rows of one field each.
QList<QStringList> records(const QStringList &codes)
{
    QList<QStringList> rows;
    for (const QString &c : codes)
        rows << QStringList{ c };
    return rows;
}
}

class TestRunCore : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestHome> home;
    std::unique_ptr<ScopedRecorder> recorder;
    QString companyDb;

    QStringList codes() { return readColumn(companyDb, "SELECT Code FROM T1 ORDER BY RecID"); }

private slots:
    void init()
    {
        home = std::make_unique<TestHome>();
        recorder = std::make_unique<ScopedRecorder>();
        recorder->defaultAnswer = true;
        setEmbeddedDatabaseFolder(home->path());
        companyDb = home->path() + "company.db";
        runOnSqliteFile(companyDb, {
            "CREATE TABLE [dbo].[T1] ([RecID] int IDENTITY(1, 1) NOT NULL, [CO] nvarchar(10) NULL, "
            "[Code] nvarchar(10) NULL)",
            "CREATE UNIQUE INDEX T1Code ON T1 (Code)",
            "INSERT INTO T1 ([CO], [Code]) VALUES ('02', 'OTHER')",
        });
        QVERIFY(TgData::instance().ConnectDB_SLV("SQLITE", "", "", "", "company.db"));
        gSQL.clear();
    }
    void cleanup()
    {
        TgData::instance().Close_Query_SLV();
        TgData::instance().Salvern.close();
        recorder.reset();
        home.reset();
    }

    // The context of the runs: company 01 on the program folder of the test.
    static RunContext context()
    {
        RunContext c = RunContext::fromSession();
        c.co = "01";
        return c;
    }

    // The rows of a list through the core into T1 of the company database.
    RunSummary process(CoreMember &member, const QList<QStringList> &rows, ShownRun &display, ClearOption clear)
    {
        ListRows source(rows);
        BatchTarget company(BatchTarget::Database::Company);
        RunCore run(member, source, company, display, context());
        return run.process(clear);
    }

    // With no records, Process says so and changes nothing: no question, no
    // clearing, no row.
    void noRecordsChangesNothing_data()
    {
        QTest::addColumn<int>("clear");
        QTest::newRow("truncate chosen") << int(ClearOption::Truncate);
        QTest::newRow("delete chosen") << int(ClearOption::Delete);
    }
    void noRecordsChangesNothing()
    {
        QFETCH(int, clear);
        CoreMember member;
        ShownRun display;
        QCOMPARE(process(member, {}, display, ClearOption(clear)).outcome, RunSummary::Outcome::NoData);
        QCOMPARE(display.messages, QStringList({ "reset", "Error: No data loaded" }));
        QVERIFY(recorder->ofKind("question").isEmpty());
        QCOMPARE(member.beforeRunCalls, 0);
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
        CoreMember member;
        ShownRun display;
        const RunSummary summary = process(member, records, display, ClearOption::None);
        QCOMPARE(summary.outcome, RunSummary::Outcome::Completed);
        QCOMPARE(summary.rowsWritten, qint64(records.size()));
        QStringList expected{ "OTHER" };
        for (const QStringList &r : records)
            expected << r[0];
        QCOMPARE(codes(), expected);

        const auto questions = recorder->ofKind("question");
        QCOMPARE(questions.size(), 1);
        QCOMPARE(questions[0].title, QString("Import CSV File"));
        QCOMPARE(questions[0].text.section('\n', 0, 0), QString("Import Test Rows ?"));
        QCOMPARE(member.beforeRunCalls, 1);
        QCOMPARE(display.messages,
                 QStringList({ "reset", "Info: Importing CSV Data.....", "reset", "Msg: Test Rows Imported" }));
    }

    // Under the member's question, a second line: the records to write and
    // what is cleared before them.
    void questionSaysWhatIsAtStake_data()
    {
        QTest::addColumn<int>("clear");
        // The tables deleted from, and whether the delete takes the stock branch's rows only.
        QTest::addColumn<QStringList>("deleted");
        QTest::addColumn<bool>("byBranch");
        QTest::addColumn<QString>("line");
        const QStringList company{ "T1" };
        QTest::newRow("delete") << int(ClearOption::Delete) << company << false
                                << "3 records; the rows of company 01, in T1, are deleted first";
        QTest::newRow("delete of a branch")
            << int(ClearOption::Delete) << QStringList{ "sTKMaster", "STKPrice" } << true
            << "3 records; the rows of company 01, branch 001, in sTKMaster and STKPrice, are deleted first";
        QTest::newRow("truncate") << int(ClearOption::Truncate) << company << false
                                  << "3 records; T1 is emptied first (the rows of every company)";
        QTest::newRow("nothing") << int(ClearOption::None) << company << false
                                 << "3 records; nothing is cleared first";
    }
    void questionSaysWhatIsAtStake()
    {
        QFETCH(int, clear);
        QFETCH(QStringList, deleted);
        QFETCH(bool, byBranch);
        QFETCH(QString, line);
        recorder->defaultAnswer = false;
        CoreMember member;
        member.clears.deleted.clear();
        for (const QString &table : deleted)
            member.clears.deleted << ClearedTable{ table, true };
        member.clears.branch = byBranch ? Clearing::Branch::Stock : Clearing::Branch::None;
        ShownRun display;
        ListRows source(records({ "A", "B", "C" }));
        BatchTarget company(BatchTarget::Database::Company);
        RunContext session = context();
        session.stkBranch = "001";
        RunCore run(member, source, company, display, session);
        QCOMPARE(run.process(ClearOption(clear)).outcome, RunSummary::Outcome::Declined);
        QCOMPARE(recorder->ofKind("question").value(0).text, "Import Test Rows ?\n" + line);
        QCOMPARE(codes(), QStringList({ "OTHER" }));
    }

    void answeringNoDoesNothing()
    {
        recorder->defaultAnswer = false;
        CoreMember member;
        ShownRun display;
        QCOMPARE(process(member, records({ "A" }), display, ClearOption::Truncate).outcome,
                 RunSummary::Outcome::Declined);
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
        runOnSqliteFile(companyDb, { "INSERT INTO T1 ([CO], [Code]) VALUES ('01', 'OLD')" });
        CoreMember member;
        ShownRun display;
        QCOMPARE(process(member, records({ "A", "B" }), display, ClearOption(clear)).outcome,
                 RunSummary::Outcome::Completed);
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
        CoreMember member;
        member.clears.emptied = { { "T1", true }, { "NoSuchTable", true } };
        member.clears.deleted = { { "NoSuchTable", true } };
        ShownRun display;
        const RunSummary summary = process(member, records({ "A", "B" }), display, ClearOption(clear));
        QCOMPARE(summary.outcome, RunSummary::Outcome::ClearingFailed);
        QCOMPARE(summary.failures(), qint64(1));
        QCOMPARE(summary.rowsWritten, qint64(0));
        QCOMPARE(recorder->ofKind("error").size(), 1);
        QCOMPARE(recorder->ofKind("error")[0].errorNo, QString("900001"));
        QCOMPARE(codes(), QStringList({ "OTHER" }));   // the truncate batch rolled back as a whole
        QVERIFY(display.messages.isEmpty());
        QVERIFY(gSQL.isEmpty());
    }

    // A row that fails stops the loop: earlier rows stay, no completion
    // message, the progress bar keeps its place.
    void failedRowStopsTheLoop()
    {
        CoreMember member;
        ShownRun display;
        const RunSummary summary = process(member, records({ "A", "B", "A", "C" }), display, ClearOption::None);
        QCOMPARE(summary.outcome, RunSummary::Outcome::Stopped);
        QCOMPARE(codes(), QStringList({ "OTHER", "A", "B" }));
        QCOMPARE(recorder->ofKind("error").size(), 1);
        QCOMPARE(display.messages.last(), QString("Info: Importing CSV Data....."));
        QCOMPARE(display.progress.last(), 75);
        QVERIFY(display.percent);
        QCOMPARE(display.counters.last(), QString("Importing : 3/4"));
        QCOMPARE(member.failed, QList<qint64>{ 3 });
    }

    // A batch marked as not stopping the run only loses itself.
    void failureThatDoesNotStop()
    {
        CoreMember member;
        member.extraFailingBatch = true;
        ShownRun display;
        QCOMPARE(process(member, records({ "A", "B" }), display, ClearOption::None).outcome,
                 RunSummary::Outcome::Completed);
        QCOMPARE(codes(), QStringList({ "OTHER", "A", "B" }));
        QCOMPARE(recorder->ofKind("error").size(), 2);
        QCOMPARE(display.messages.last(), QString("Msg: Test Rows Imported"));
    }

    // A member may word the end of a run that took every row: its own kind
    // and text once rows failed, the completion message otherwise.
    void memberWordsTheEnd_data()
    {
        QTest::addColumn<QStringList>("codes");
        QTest::addColumn<QString>("last");
        QTest::newRow("every row written") << QStringList{ "A", "B" } << "Msg: Test Rows Imported";
        QTest::newRow("a row refused") << QStringList{ "A", "BAD", "B" } << "Error: 1 of 3 rows failed";
    }
    void memberWordsTheEnd()
    {
        QFETCH(QStringList, codes);
        QFETCH(QString, last);
        CoreMember member;
        member.wordsItsEnd = true;
        ShownRun display;
        QCOMPARE(process(member, records(codes), display, ClearOption::None).outcome, RunSummary::Outcome::Completed);
        QCOMPARE(display.messages.last(), last);
        QCOMPARE(display.progress.last(), 0);
        QVERIFY(!display.percent);
    }

    // What the summary says is what the database holds: a completed run, a
    // run stopped by a failed batch, a run whose failed batches do not stop
    // it, and rows left out or refused by the member.
    void summaryCounts_data()
    {
        QTest::addColumn<QStringList>("codes");
        QTest::addColumn<bool>("extraFailing");
        QTest::addColumn<int>("clear");
        QTest::addColumn<int>("outcome");
        QTest::addColumn<QString>("counts");   // read written skipped failed statements failures
        QTest::addColumn<QList<qint64>>("failedRows");
        QTest::addColumn<int>("inT1");   // this company's rows in T1 afterwards
        QTest::newRow("completed, deleting first")
            << QStringList{ "A", "B", "C" } << false << int(ClearOption::Delete)
            << int(RunSummary::Outcome::Completed) << "3 3 0 0 4 0" << QList<qint64>{} << 3;
        QTest::newRow("stopped by the third row")
            << QStringList{ "A", "B", "A", "C" } << false << int(ClearOption::None)
            << int(RunSummary::Outcome::Stopped) << "4 2 0 1 3 1" << QList<qint64>{ 3 } << 2;
        // Each row's first batch goes in, its second fails: no row went
        // through whole.
        QTest::newRow("failed batches that do not stop")
            << QStringList{ "A", "B" } << true << int(ClearOption::None) << int(RunSummary::Outcome::Completed)
            << "2 0 0 2 4 2" << QList<qint64>{ 1, 2 } << 2;
        QTest::newRow("skipped and refused rows")
            << QStringList{ "A", "SKIP", "BAD", "B" } << false << int(ClearOption::None)
            << int(RunSummary::Outcome::Completed) << "4 2 1 1 2 1" << QList<qint64>{ 3 } << 2;
    }
    void summaryCounts()
    {
        QFETCH(QStringList, codes);
        QFETCH(bool, extraFailing);
        QFETCH(int, clear);
        QFETCH(int, outcome);
        QFETCH(QString, counts);
        QFETCH(QList<qint64>, failedRows);
        QFETCH(int, inT1);
        CoreMember member;
        member.extraFailingBatch = extraFailing;
        ShownRun display;
        const RunSummary s = process(member, records(codes), display, ClearOption(clear));
        QCOMPARE(int(s.outcome), outcome);
        QCOMPARE(QString("%1 %2 %3 %4 %5 %6")
                     .arg(s.rowsRead)
                     .arg(s.rowsWritten)
                     .arg(s.rowsSkipped)
                     .arg(s.rowsFailed)
                     .arg(s.statements)
                     .arg(s.failures()),
                 counts);
        QCOMPARE(s.failedRows, failedRows);
        QCOMPARE(s.form, QString("IQC200"));
        QCOMPARE(readColumn(companyDb, "SELECT COUNT(*) FROM T1 WHERE CO = '01'"), QStringList{ QString::number(inT1) });
        QVERIFY(s.line().startsWith("form IQC200, rows read " + QString::number(s.rowsRead) + ", rows written "
                                    + QString::number(s.rowsWritten) + ", statements "));
    }

    // Members that send several rows a batch: a batch is all or nothing, a
    // failed batch ends the run, the batches before it stay and the rows
    // after it are never sent.
    void severalRowsABatch()
    {
        CoreMember member;
        member.perBatch = 1000;
        QStringList codes;
        for (int i = 1; i <= 2500; ++i)
            codes << "R" + QString::number(i);
        codes[1500] = "R1";   // a second R1 in the second batch: the unique index refuses it
        ShownRun display;
        const RunSummary s = process(member, records(codes), display, ClearOption::Truncate);
        QCOMPARE(s.outcome, RunSummary::Outcome::Stopped);
        QCOMPARE(s.rowsWritten, qint64(1000));
        QCOMPARE(s.rowsFailed, qint64(1000));
        QCOMPARE(s.failedRows.first(), qint64(1001));
        QCOMPARE(s.statements, qint64(1 + 2000));   // the truncate, then two batches of 1000
        QCOMPARE(readColumn(companyDb, "SELECT COUNT(*) FROM T1"), QStringList{ "1000" });
        QCOMPARE(readColumn(companyDb, "SELECT MAX(RecID) FROM T1"), QStringList{ "1000" });
        QCOMPARE(recorder->ofKind("error").size(), 1);

        // The last batch may be short.
        runOnSqliteFile(companyDb, { "DELETE FROM T1" });
        CoreMember whole;
        whole.perBatch = 1000;
        ShownRun other;
        const RunSummary all = process(whole, records(codes.mid(0, 1500)), other, ClearOption::None);
        QCOMPARE(all.outcome, RunSummary::Outcome::Completed);
        QCOMPARE(all.rowsWritten, qint64(1500));
        QCOMPARE(all.statements, qint64(1500));
    }

    // Members that size their own batches: the truncation commits with the
    // first batch that commits. A failure in the first batch leaves the
    // table as it was; a failure in the second keeps the first batch, the
    // truncation with it. All or nothing keeps nothing of a run that fails.
    void severalRowsABatchClearing_data()
    {
        QTest::addColumn<int>("failingRow");   // from 1
        QTest::addColumn<bool>("allOrNothing");
        QTest::addColumn<QStringList>("kept");   // count and the first code
        QTest::newRow("first batch fails") << 500 << false << QStringList{ "1", "OTHER" };
        QTest::newRow("second batch fails") << 1500 << false << QStringList{ "1000", "R1" };
        QTest::newRow("all or nothing, second batch fails") << 1500 << true << QStringList{ "1", "OTHER" };
        QTest::newRow("all or nothing, none fails") << 0 << true << QStringList{ "2500", "R1" };
    }
    void severalRowsABatchClearing()
    {
        QFETCH(int, failingRow);
        QFETCH(bool, allOrNothing);
        QFETCH(QStringList, kept);
        CoreMember member;
        member.perBatch = 1000;
        QStringList codes;
        for (int i = 1; i <= 2500; ++i)
            codes << "R" + QString::number(i);
        if (failingRow > 0)
            codes[failingRow - 1] = "R1";   // the unique index refuses a second R1
        ShownRun display;
        ListRows source(records(codes));
        BatchTarget company(BatchTarget::Database::Company);
        RunCore run(member, source, company, display, context());
        run.setAllOrNothing(allOrNothing);
        const RunSummary s = run.process(ClearOption::Truncate);
        QCOMPARE(s.outcome, failingRow > 0 ? RunSummary::Outcome::Stopped : RunSummary::Outcome::Completed);
        QCOMPARE(s.rowsWritten, kept[1] == "OTHER" ? qint64(0) : kept[0].toLongLong());
        QCOMPARE(readColumn(companyDb, "SELECT COUNT(*) FROM T1"), QStringList{ kept[0] });
        QCOMPARE(this->codes().value(0), kept[1]);
        QCOMPARE(display.rowsSeen, int(s.rowsWritten));   // the last progress: what was written
    }

    // A dry run says what it would write, not that anything was imported.
    void dryRunSaysWouldWrite()
    {
        SqlLog::setDryRun(true);
        CoreMember member;
        ShownRun display;
        const RunSummary s = process(member, records({ "A", "B", "BAD" }), display, ClearOption::Truncate);
        SqlLog::setDryRun(false);
        QCOMPARE(s.outcome, RunSummary::Outcome::Completed);
        QCOMPARE(display.messages.last(), QString("Msg: Dry run: would write 2 of 3 records, 1 refused; nothing was changed"));
        QVERIFY(s.line().startsWith("form IQC200, rows read 3, would write 2, statements "));
        QVERIFY(s.line().endsWith(", dry run: nothing changed"));
        QCOMPARE(codes(), QStringList({ "OTHER" }));
    }

    // A run asked to stop between rows keeps the rows before (asked while
    // the third row goes, it stops before the fourth).
    void cancelledBetweenRows()
    {
        CoreMember member;
        ShownRun display;
        display.cancelAt = 4;
        const RunSummary s = process(member, records({ "A", "B", "C", "D" }), display, ClearOption::None);
        QCOMPARE(s.outcome, RunSummary::Outcome::Cancelled);
        QCOMPARE(s.rowsWritten, qint64(3));
        QCOMPARE(codes(), QStringList({ "OTHER", "A", "B", "C" }));
        QVERIFY(!display.messages.contains("Msg: Test Rows Imported"));
    }

    // A cancelled run keeps whole what was written (the open commit group
    // committed; all or nothing: nothing), and says so, with the rows it went
    // through and the records of the input; the last progress is what stays.
    void cancelledRunSaysWhatItKept_data()
    {
        QTest::addColumn<bool>("allOrNothing");
        QTest::addColumn<int>("commitRows");   // rows per commit group
        QTest::addColumn<QStringList>("input");
        QTest::addColumn<int>("cancelAt");
        QTest::addColumn<QStringList>("kept");
        QTest::addColumn<QString>("text");
        QStringList many;
        for (int i = 1; i <= 2500; ++i)
            many << "R" + QString::number(i);
        QStringList manyKept{ "OTHER" };
        for (int i = 1; i <= 2300; ++i)
            manyKept << "R" + QString::number(i);
        QTest::newRow("rows kept") << false << 1000 << many << 2301 << manyKept
                                   << "Cancelled after 2,300 of 2,500 rows; the rows written are kept";
        QTest::newRow("a refused row") << false << 1 << QStringList{ "A", "BAD", "C", "D" } << 4
                                       << QStringList{ "OTHER", "A", "C" }
                                       << "Cancelled after 3 of 4 rows; the 2 rows written are kept";
        QTest::newRow("before the first row") << false << 1 << QStringList{ "A", "B" } << 1 << QStringList{ "OTHER" }
                                              << "Cancelled after 0 of 2 rows; nothing was written";
        QTest::newRow("all or nothing") << true << 1000 << many << 2301 << QStringList{ "OTHER" }
                                        << "Cancelled after 2,300 of 2,500 rows; nothing was written (all or nothing)";
    }
    void cancelledRunSaysWhatItKept()
    {
        QFETCH(bool, allOrNothing);
        QFETCH(int, commitRows);
        QFETCH(QStringList, input);
        QFETCH(int, cancelAt);
        QFETCH(QStringList, kept);
        QFETCH(QString, text);
        CoreMember member;
        ShownRun display;
        display.cancelAt = cancelAt;
        ListRows source(records(input));
        BatchTarget company(BatchTarget::Database::Company);
        RunCore run(member, source, company, display, context());
        CommitPolicy policy;
        policy.rows = commitRows;
        run.setCommitPolicy(policy);
        run.setAllOrNothing(allOrNothing);
        const RunSummary s = run.process(ClearOption::None);
        QCOMPARE(s.outcome, RunSummary::Outcome::Cancelled);
        QCOMPARE(codes(), kept);
        QCOMPARE(s.rowsWritten, qint64(kept.size() - 1));
        QCOMPARE(s.statusText(), text);
        QCOMPARE(display.rowsSeen, int(s.rowsWritten));
        QCOMPARE(display.totalSeen, qint64(input.size()));
    }

    // The display is brought up to date for the first row, then at most once
    // an interval, and for the state the run ends in, whatever the number of
    // rows; asked to, after every row.
    void displayFollowsTheClockNotTheRows_data()
    {
        QTest::addColumn<int>("interval");
        QTest::addColumn<QStringList>("counters");
        QTest::addColumn<QList<int>>("bar");
        QTest::addColumn<int>("updates");
        QStringList everyRow;
        QList<int> everyBar{ 0 };
        for (int i = 1; i <= 400; ++i) {
            everyRow << "Importing : " + QString::number(i) + "/400";
            everyBar << i / 4;
        }
        everyRow << "Importing : 400/400";   // the end
        everyBar << 100 << 0;
        QTest::newRow("an hour") << 3600 * 1000 << QStringList{ "Importing : 1/400", "Importing : 400/400" }
                                 << QList<int>{ 0, 0, 100, 0 } << 2;
        QTest::newRow("every row") << 0 << everyRow << everyBar << 401;
    }
    void displayFollowsTheClockNotTheRows()
    {
        QFETCH(int, interval);
        QFETCH(QStringList, counters);
        QFETCH(QList<int>, bar);
        QFETCH(int, updates);
        CoreMember member;
        ShownRun display;
        QStringList input;
        for (int i = 1; i <= 400; ++i)
            input << "R" + QString::number(i);
        ListRows source(records(input));
        BatchTarget company(BatchTarget::Database::Company);
        RunCore run(member, source, company, display, context());
        run.setDisplayInterval(interval);
        QCOMPARE(run.process(ClearOption::None).outcome, RunSummary::Outcome::Completed);
        QCOMPARE(run.displayUpdates(), qint64(updates));
        QCOMPARE(display.counters, counters);
        QCOMPARE(display.progress, bar);
        QCOMPARE(display.pumps, updates + 2);   // and at the start and the end
        QCOMPARE(display.rowsSeen, 400);
        QCOMPARE(codes().size(), 401);
    }

    // The progress text every display shows (the command line's line, the
    // run windows' line): rows done of the total, the rate, the time left
    // or, when done, the time it took; without a total, no time left.
    void progressText()
    {
        QCOMPARE(RunRate::duration(5.4), QString("0:05"));
        QCOMPARE(RunRate::duration(754), QString("12:34"));
        QCOMPARE(RunRate::duration(3723), QString("1:02:03"));
        RunRate rate;
        rate.start(1000);
        QCOMPARE(rate.secondsLeft(), -1.0);   // nothing done: no time left can be told
        QVERIFY(QRegularExpression("^0/1000 rows, \\d+ rows/s$").match(rate.rowsText()).hasMatch());
        rate.setDone(250);
        QVERIFY2(QRegularExpression("^250/1000 rows, \\d+ rows/s, \\d+:\\d\\d left$").match(rate.rowsText()).hasMatch(),
                 qPrintable(rate.rowsText()));
        QVERIFY(rate.secondsLeft() >= 0 && rate.secondsLeft() <= 3 * rate.seconds() + 0.001);
        rate.setDone(1000);
        QVERIFY2(QRegularExpression("^1000/1000 rows, \\d+ rows/s, \\d+:\\d\\d elapsed$").match(rate.rowsText()).hasMatch(),
                 qPrintable(rate.rowsText()));
        RunRate unknown;
        unknown.start(-1);
        unknown.setDone(7);
        QVERIFY2(QRegularExpression("^7 rows, \\d+ rows/s$").match(unknown.rowsText()).hasMatch(), qPrintable(unknown.rowsText()));
    }

    // The statements are stamped with the context given to the run, not with
    // the session.
    void contextOfTheRun()
    {
        CoreMember member;
        ShownRun display;
        ListRows source(records({ "A" }));
        BatchTarget company(BatchTarget::Database::Company);
        RunContext context = RunContext::fixed("2024/03/05", "10:11:12");
        context.co = "07";
        RunCore run(member, source, company, display, context);
        QCOMPARE(run.process(ClearOption::None).outcome, RunSummary::Outcome::Completed);
        QCOMPARE(readColumn(companyDb, "SELECT CO FROM T1 WHERE Code = 'A'"), QStringList{ "07" });
    }

    void progressAndRowCounter()
    {
        CoreMember member;
        ShownRun display;
        QStringList codes;
        for (int i = 1; i <= 10; ++i)
            codes << "R" + QString::number(i);
        QList<int> seenAtRow;   // the bar as each row's messages run
        display.onPump = [&] {
            if (!display.progress.isEmpty())
                seenAtRow << display.progress.last();
        };
        {
            // Shown after every row.
            ListRows source(records(codes));
            BatchTarget company(BatchTarget::Database::Company);
            RunCore run(member, source, company, display, context());
            run.setDisplayInterval(0);
            QCOMPARE(run.process(ClearOption::None).outcome, RunSummary::Outcome::Completed);
        }
        QCOMPARE(display.counters.size(), 11);   // and once more for the end
        QCOMPARE(display.counters.first(), QString("Importing : 1/10"));
        QCOMPARE(display.counters.last(), QString("Importing : 10/10"));
        QCOMPARE(seenAtRow, QList<int>({ 0, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 100, 0 }));
        QCOMPARE(display.progress.last(), 0);
        QVERIFY(!display.percent);

        // Without a counter the window's label is left alone.
        CoreMember quiet;
        quiet.counter = false;
        ShownRun other;
        runOnSqliteFile(companyDb, { "DELETE FROM T1" });
        QCOMPARE(process(quiet, records(codes), other, ClearOption::None).outcome, RunSummary::Outcome::Completed);
        QVERIFY(other.counters.isEmpty());
    }

    // While a run lets the window messages through, nothing starts another
    // run, and the main window can ask before it closes.
    void oneRunAtATime()
    {
        QSignalSpy busy(RunGuard::notifier(), &RunGuardNotifier::busyChanged);
        CoreMember member;
        ShownRun display;
        QList<int> nested;
        bool askedDuringRun = false;
        display.onPump = [&] {
            if (!nested.isEmpty())
                return;
            QVERIFY(scv_RunInProgress());
            QCOMPARE(RunGuard::owner(), QString("IQC200"));
            CoreMember other;
            ShownRun otherDisplay;
            nested << int(process(other, records({ "A", "B" }), otherDisplay, ClearOption::Truncate).outcome);
            askedDuringRun = scv_RefuseWhileRunning();
        };
        QCOMPARE(process(member, records({ "A", "B" }), display, ClearOption::None).outcome,
                 RunSummary::Outcome::Completed);
        QCOMPARE(nested, QList<int>({ int(RunSummary::Outcome::Refused) }));
        QVERIFY(askedDuringRun);
        QCOMPARE(recorder->ofKind("question").size(), 1);   // only the first run asked
        QCOMPARE(recorder->ofKind("message").size(), 1);
        QCOMPARE(recorder->ofKind("message")[0].text, scv_RunInProgressMessage());
        QCOMPARE(codes(), QStringList({ "OTHER", "A", "B" }));

        QVERIFY(!scv_RunInProgress());
        QVERIFY(!scv_RefuseWhileRunning());
        QCOMPARE(recorder->ofKind("message").size(), 1);
        QCOMPARE(busy.size(), 2);
        QCOMPARE(busy[0][0].toBool(), true);
        QCOMPARE(busy[1][0].toBool(), false);
    }

    // Today's date on the server without a read for every row: read once,
    // then moved on by the workstation's clock, read again after a minute;
    // the day changes at the server's midnight.
    void serverDateOncePerMinute()
    {
        qint64 clock = 0;
        int reads = 0;
        QDateTime server(QDate(2024, 3, 5), QTime(23, 59, 30));
        ServerToday today(
            [&](QDateTime *now) {
                ++reads;
                *now = server.addMSecs(clock);   // the server's clock runs with ours
                return true;
            },
            [&] { return clock; });
        QCOMPARE(today.date(), QString("2024/03/05"));
        QCOMPARE(reads, 1);
        clock = 29000;
        QCOMPARE(today.date(), QString("2024/03/05"));
        clock = 30000;   // the server's midnight
        QCOMPARE(today.date(), QString("2024/03/06"));
        QCOMPARE(reads, 1);
        clock = 60000;
        QCOMPARE(today.date(), QString("2024/03/06"));
        QCOMPARE(reads, 2);

        // A server date that cannot be read gives no date, and the next row
        // asks again.
        ServerToday failing([&](QDateTime *) { return false; }, [&] { return clock; });
        QCOMPARE(failing.date(), QString());
        QCOMPARE(failing.date(), QString());
        QCOMPARE(failing.reads(), 2);
    }

    // The workstation's time of a row: the local clock read once a second at
    // most, the seconds in between counted by the monotonic clock; midnight
    // wraps to 00:00:00.
    void workstationTimeOncePerSecond()
    {
        qint64 clock = 0;
        const QDateTime local(QDate(2024, 3, 5), QTime(23, 59, 58, 600));
        WorkstationTime time([&] { return local.addMSecs(clock); }, [&] { return clock; });
        QCOMPARE(time.time(), QString("23:59:58"));
        clock = 399;
        QCOMPARE(time.time(), QString("23:59:58"));
        QCOMPARE(time.reads(), 1);
        clock = 400;
        QCOMPARE(time.time(), QString("23:59:59"));
        QCOMPARE(time.reads(), 1);
        clock = 1400;   // read again: the local midnight
        QCOMPARE(time.time(), QString("00:00:00"));
        QCOMPARE(time.reads(), 2);

        // A clock put back (or a zone change) shows at the next read.
        WorkstationTime moved([&] { return clock < 5000 ? local : local.addSecs(-3600); }, [&] { return clock; });
        clock = 0;
        QCOMPARE(moved.time(), QString("23:59:58"));
        clock = 5000;
        QCOMPARE(moved.time(), QString("22:59:58"));
    }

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
        QTest::newRow("IQC101, company only") << "IQC101" << QStringList{ "TRUNCATE TABLE dbo.STKDept " }
                                              << QStringList{ "DELETE FROM STKDept  WHERE CO = 'O''1'" };
        QTest::newRow("IQC200")
            << "IQC200"
            << QStringList{ "TRUNCATE TABLE dbo.DEBMaster ", "TRUNCATE TABLE dbo.DEBBalance",
                            "TRUNCATE TABLE dbo.DEBTxan" }
            << QStringList{ "DELETE FROM DEBMaster  WHERE CO = 'O''1' AND Branch = '0''2'",
                            "DELETE FROM DEBBalance WHERE CO = 'O''1' AND Branch = '0''2'",
                            "DELETE FROM DEBTxan WHERE CO = 'O''1' AND Branch = '0''2'" };
        QTest::newRow("IQC201, truncate only") << "IQC201" << QStringList{ "TRUNCATE TABLE dbo.DEBTxan " }
                                               << QStringList{};
        // Both clearings also remove the earlier take-on rows of this
        // company and branch.
        const QString takeOns = "DELETE FROM CRDTxans WHERE CO = 'O''1' AND Branch = '0''2' AND TxTp = 'CRDTKO' "
                                "AND DocNo = '999999'";
        QTest::newRow("IQC300")
            << "IQC300"
            << QStringList{ "TRUNCATE TABLE dbo.CRDMaster ", "TRUNCATE TABLE dbo.CRDBalances",
                            "TRUNCATE TABLE dbo.CRDBranchInfo", takeOns }
            << QStringList{ "DELETE FROM CRDMaster  WHERE CO = 'O''1' AND Branch = '0''2'",
                            "DELETE FROM CRDBalances WHERE CO = 'O''1' AND Branch = '0''2'",
                            "DELETE FROM CRDBranchInfo WHERE CO = 'O''1' AND Branch = '0''2'", takeOns };
        QTest::newRow("IQC301, truncate only") << "IQC301" << QStringList{ "TRUNCATE TABLE dbo.CRDTxans " }
                                               << QStringList{};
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

QTEST_GUILESS_MAIN(TestRunCore)
#include "tst_runcore.moc"
