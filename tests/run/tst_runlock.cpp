// One run per database across processes: a run holds the run lock of the
// database it writes for as long as it lasts; a second run, in this process
// or another, is refused at once with the holder named and nothing cleared;
// the lock goes with the process that held it, however that ends.
#include "platform/dbconnection.h"
#include "platform/runlock.h"
#include "platform/sqllog.h"
#include "run/rowsource.h"
#include "run/runcontext.h"
#include "run/runcore.h"
#include "run/rundisplay.h"
#include "run/runjournal.h"
#include "run/runmember.h"
#include "session/batchtarget.h"
#include "session/commonfunctions.h"
#include "session/datamodules.h"
#include "session/sessionstate.h"
#include "testsupport.h"
#include <QProcess>
#include <QSqlQuery>
#include <QThread>
#include <atomic>
#include <thread>
#include <QtTest>

namespace {
struct Member : RunMember
{
    std::function<void()> onRow;
    QString formCode() const override { return "IQC101"; }
    QString confirmQuestion() const override { return "Import Test Rows ?"; }
    QString completionMessage() const override { return "Test Rows Imported"; }
    ClearingBatches clearingBatches(const RunContext &c) const override
    {
        return { { "TRUNCATE TABLE dbo.T1 " }, { "DELETE FROM T1  WHERE CO = " + sfg_Quoted(c.co) } };
    }
    RowResult rowBatches(const Row &row, RunContext &context, QList<RowBatch> &batches) override
    {
        if (onRow)
            onRow();
        batches << RowBatch{ { "INSERT INTO T1 ([CO], [Code]) VALUES (" + sfg_Quoted(context.co) + ", "
                               + sfg_Quoted(row.field(0)) + ")" } };
        return RowResult::write();
    }
};
}

class TestRunLock : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestHome> home;
    std::unique_ptr<ScopedRecorder> recorder;
    QString companyDb;

    QStringList codes() { return readColumn(companyDb, "SELECT Code FROM T1 ORDER BY RecID"); }
    RunSummary process(Member &member, const QStringList &codes, ClearOption clear = ClearOption::Delete)
    {
        QList<QStringList> rows;
        for (const QString &c : codes)
            rows << QStringList{ c };
        ListRows source(rows);
        BatchTarget company(BatchTarget::Database::Company);
        RunDisplay display;
        RunCore run(member, source, company, display);
        return run.process(clear);
    }

private slots:
    void init()
    {
        home = std::make_unique<TestHome>();
        recorder = std::make_unique<ScopedRecorder>();
        recorder->defaultAnswer = true;
        setEmbeddedDatabaseFolder(home->path());
        companyDb = home->path() + "company.db";
        runOnSqliteFile(companyDb, { "CREATE TABLE [dbo].[T1] ([RecID] int IDENTITY(1, 1) NOT NULL, "
                                     "[CO] nvarchar(10) NULL, [Code] nvarchar(10) NULL)",
                                     "INSERT INTO T1 ([CO], [Code]) VALUES ('01', 'KEEP')" });
        QVERIFY(TgData::instance().ConnectDB_SLV("SQLITE", "", "", "", "company.db"));
        gCO = "01";
        gPCName = "WS-07";
    }
    void cleanup()
    {
        TgData::instance().Salvern.close();
        recorder.reset();
        home.reset();
    }

    // Held by another run of this process (another connection to the same
    // file): refused before the source, the question and the clearing.
    void heldLockRefusesTheRun()
    {
        DbConnection other("other");
        QString error;
        QVERIFY2(other.open({ "SQLITE", "", companyDb, "", "" }, &error), qPrintable(error));
        RunLock held;
        QString heldBy;
        QVERIFY(held.claim(other, "IQC100 on WS-09 (process 4242)", &heldBy));
        QCOMPARE(RunLock::holderOf(companyDb), QString("IQC100 on WS-09 (process 4242)"));

        Member member;
        const RunSummary summary = process(member, { "A", "B" });
        QCOMPARE(summary.outcome, RunSummary::Outcome::Refused);
        QCOMPARE(summary.rowsWritten, qint64(0));
        QCOMPARE(codes(), QStringList{ "KEEP" });
        QVERIFY(recorder->ofKind("question").isEmpty());
        const auto messages = recorder->ofKind("message");
        QCOMPARE(messages.size(), 1);
        QVERIFY2(messages[0].text.startsWith("Another run is writing to the database company.db"
                                             ": IQC100 on WS-09 (process 4242). Nothing was changed"),
                 qPrintable(messages[0].text));

        // Released, the same run goes through and leaves the lock free.
        held.release();
        QCOMPARE(RunLock::holderOf(companyDb), QString());
        QCOMPARE(process(member, { "A", "B" }).outcome, RunSummary::Outcome::Completed);
        QCOMPARE(codes(), QStringList({ "A", "B" }));
        QCOMPARE(RunLock::holderOf(companyDb), QString());
    }

    // While a run goes it names itself in the lock.
    void runNamesItselfWhileItGoes()
    {
        Member member;
        QString seen;
        member.onRow = [&] { seen = RunLock::holderOf(companyDb); };
        QCOMPARE(process(member, { "A" }).outcome, RunSummary::Outcome::Completed);
        QVERIFY2(seen.startsWith("IQC101 on WS-07 (process " + QString::number(QCoreApplication::applicationPid())),
                 qPrintable(seen));
    }

    // A lock held by another process refuses the run; killed, that process
    // leaves nothing behind that would refuse the next run.
    void lockDiesWithItsProcess()
    {
        QProcess holder;
        // -o: the lock stays with flock itself, not with the command it runs.
        holder.start("flock", { "-o", RunLock::lockFileOf(companyDb), "sleep", "3" });
        QVERIFY(holder.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                DbConnection probe("probe");
                QString e;
                probe.open({ "SQLITE", "", companyDb, "", "" }, &e);
                RunLock l;
                return !l.claim(probe, "probe", &e);
            }(),
            5000);
        Member member;
        QCOMPARE(process(member, { "A" }).outcome, RunSummary::Outcome::Refused);
        QVERIFY(recorder->ofKind("message").value(0).text.contains(": another run. Nothing was changed"));
        holder.kill();
        QVERIFY(holder.waitForFinished());
        QCOMPARE(process(member, { "A" }).outcome, RunSummary::Outcome::Completed);
        QCOMPARE(codes(), QStringList{ "A" });
    }

    // A dry run writes nothing and takes no lock.
    void dryRunTakesNoLock()
    {
        DbConnection other("other");
        QString error;
        QVERIFY(other.open({ "SQLITE", "", companyDb, "", "" }, &error));
        RunLock held;
        QVERIFY(held.claim(other, "IQC100", &error));
        SqlLog::setDryRun(true);
        Member member;
        const RunSummary summary = process(member, { "A" });
        SqlLog::setDryRun(false);
        QCOMPARE(summary.outcome, RunSummary::Outcome::Completed);
        QCOMPARE(codes(), QStringList{ "KEEP" });
    }

    // A batch takes the write lock when its transaction begins: while
    // another connection (here on another thread) writes, the batch waits
    // for it instead of failing with "database is locked" halfway.
    void batchWaitsForAnotherWriter()
    {
        std::atomic<bool> locked = false;
        std::thread writer([&] {
            {
                QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "writer");
                db.setDatabaseName(companyDb);
                db.open();
                QSqlQuery q(db);
                q.exec("BEGIN IMMEDIATE");
                q.exec("INSERT INTO T1 (CO, Code) VALUES ('01', 'W')");
                locked = true;
                QThread::msleep(300);
                q.exec("COMMIT");
            }
            QSqlDatabase::removeDatabase("writer");
        });
        while (!locked)
            QThread::msleep(1);
        QString error;
        const bool ok = TgData::instance().Salvern.executeBatch(
            { "INSERT INTO T1 ([CO], [Code]) SELECT '01', 'B' + CAST(COUNT(*) AS nvarchar(5)) FROM T1" }, &error);
        writer.join();
        QVERIFY2(ok, qPrintable(error));
        QCOMPARE(codes(), QStringList({ "KEEP", "W", "B2" }));
    }

    // SQL Server: an application lock of the session, claimed without waiting.
    void serverStatements()
    {
        QCOMPARE(RunLock::serverClaimSql(),
                 QString("DECLARE @Granted int; EXEC @Granted = sp_getapplock @Resource = N'IQConvert.Run', "
                         "@LockMode = N'Exclusive', @LockOwner = N'Session', @LockTimeout = 0; SELECT @Granted"));
        QCOMPARE(RunLock::serverReleaseSql(),
                 QString("EXEC sp_releaseapplock @Resource = N'IQConvert.Run', @LockOwner = N'Session'"));
    }
};

QTEST_GUILESS_MAIN(TestRunLock)
#include "tst_runlock.moc"
