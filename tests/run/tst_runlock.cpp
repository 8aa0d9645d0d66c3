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
#include <QTest>

namespace {
struct LockMember : RunMember
{
    std::function<void()> onRow;
    DbConnection *source = nullptr;   // the database it reads from, held shared
    DbConnection *readsFrom(const RunContext &) const override { return source; }
    QString formCode() const override { return "IQC101"; }
    QString confirmQuestion() const override { return "Import Test Rows ?"; }
    QString completionMessage() const override { return "Test Rows Imported"; }
    Clearing clearing() const override { return { .emptied = { { "T1", true } }, .deleted = { { "T1", true } } }; }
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
    RunSummary process(LockMember &member, const QStringList &codes, ClearOption clear = ClearOption::Delete)
    {
        QList<QStringList> rows;
        for (const QString &c : codes)
            rows << QStringList{ c };
        ListRows source(rows);
        BatchTarget company(BatchTarget::Database::Company);
        RunDisplay display;
        // Company 01 on workstation WS-07.
        RunContext context = RunContext::fromSession();
        context.co = "01";
        context.pcName = "WS-07";
        RunCore run(member, source, company, display, context);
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
    }
    void cleanup()
    {
        TnData::instance().SalvernVPN.close();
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

        LockMember member;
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
        LockMember member;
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
        // It holds the lock until it is killed below: a busy machine may take
        // seconds between its claim and the refused run.
        holder.start("flock", { "-o", RunLock::lockFileOf(companyDb), "sleep", "30" });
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
        LockMember member;
        QCOMPARE(process(member, { "A" }).outcome, RunSummary::Outcome::Refused);
        QVERIFY(recorder->ofKind("message").value(0).text.contains(": another run. Nothing was changed"));
        holder.kill();
        QVERIFY(holder.waitForFinished());
        QCOMPARE(process(member, { "A" }).outcome, RunSummary::Outcome::Completed);
        QCOMPARE(codes(), QStringList{ "A" });
    }

    // The lock belongs to the file, not to the name it is reached by: a
    // symbolic link to the file, or to its folder, comes to the same lock.
    void oneFileUnderTwoNames_data()
    {
        QTest::addColumn<bool>("linkFolder");
        QTest::newRow("link to the file") << false;
        QTest::newRow("link to its folder") << true;
    }
    void oneFileUnderTwoNames()
    {
        QFETCH(bool, linkFolder);
        const QString other = linkFolder ? home->path() + "linked/company.db" : home->path() + "alias.db";
        QVERIFY(QFile::link(linkFolder ? home->path() : companyDb, linkFolder ? home->path() + "linked" : other));
        QCOMPARE(RunLock::lockFileOf(other), RunLock::lockFileOf(companyDb));
        DbConnection alias("alias");
        QString error;
        QVERIFY2(alias.open({ "SQLITE", "", other, "", "" }, &error), qPrintable(error));
        QCOMPARE(RunLock::identityOf(alias), RunLock::identityOf(TgData::instance().Salvern));
        RunLock held;
        QVERIFY(held.claim(alias, "IQC100 on WS-09 (process 4242)", &error));
        QCOMPARE(RunLock::holderOf(companyDb), QString("IQC100 on WS-09 (process 4242)"));

        LockMember member;
        QCOMPARE(process(member, { "A" }).outcome, RunSummary::Outcome::Refused);
        QCOMPARE(codes(), QStringList{ "KEEP" });
        QVERIFY2(recorder->ofKind("message").value(0).text.startsWith(
                     "Another run is writing to the database company.db: IQC100 on WS-09 (process 4242). Nothing was "
                     "changed; run IQC101 again when it has finished."),
                 qPrintable(recorder->ofKind("message").value(0).text));
        held.release();
        QCOMPARE(process(member, { "A" }).outcome, RunSummary::Outcome::Completed);
    }

    // Readers share the lock; a writer has it alone. A refused claim names
    // the holders that refuse it and tells whether they read.
    void readersShareWritersExclude_data()
    {
        QTest::addColumn<bool>("firstShared");
        QTest::addColumn<bool>("secondShared");
        QTest::addColumn<bool>("granted");
        QTest::addColumn<bool>("byReaders");
        QTest::newRow("reader, reader") << true << true << true << false;
        QTest::newRow("reader, writer") << true << false << false << true;
        QTest::newRow("writer, reader") << false << true << false << false;
        QTest::newRow("writer, writer") << false << false << false << false;
    }
    void readersShareWritersExclude()
    {
        QFETCH(bool, firstShared);
        QFETCH(bool, secondShared);
        QFETCH(bool, granted);
        QFETCH(bool, byReaders);
        const auto mode = [](bool shared) { return shared ? RunLock::Mode::Shared : RunLock::Mode::Exclusive; };
        DbConnection a("a"), b("b");
        QString error;
        QVERIFY(a.open({ "SQLITE", "", companyDb, "", "" }, &error));
        QVERIFY(b.open({ "SQLITE", "", companyDb, "", "" }, &error));
        RunLock first, second;
        QVERIFY(first.claim(a, "FIRST", &error, mode(firstShared)));
        QString heldBy;
        bool readers = !byReaders;
        QCOMPARE(second.claim(b, "SECOND", &heldBy, mode(secondShared), &readers), granted);
        if (granted) {
            QCOMPARE(RunLock::holderOf(companyDb), QString("FIRST; SECOND"));
            // One reader lets go: the other still holds, and names itself alone.
            first.release();
            QCOMPARE(RunLock::holderOf(companyDb), QString("SECOND"));
            RunLock writer;
            QVERIFY(!writer.claim(a, "WRITER", &heldBy, RunLock::Mode::Exclusive, &readers));
            QCOMPARE(heldBy, QString("SECOND"));
            QVERIFY(readers);
            second.release();
            QVERIFY(writer.claim(a, "WRITER", &heldBy));
            QCOMPARE(RunLock::holderOf(companyDb), QString("WRITER"));
        } else {
            QCOMPARE(heldBy, QString("FIRST"));
            QCOMPARE(readers, byReaders);
            first.release();
            QVERIFY(second.claim(b, "SECOND", &heldBy, mode(secondShared)));
            QCOMPARE(RunLock::holderOf(companyDb), QString("SECOND"));
        }
        second.release();
        QCOMPARE(RunLock::holderOf(companyDb), QString());
    }

    // A run holds the database its member reads from shared: refused while
    // a load writes it, it keeps a load out while it reads.
    void runHoldsItsSourceShared()
    {
        const QString stagingDb = home->path() + "staging.db";
        runOnSqliteFile(stagingDb, { "CREATE TABLE [dbo].[S1] ([RecID] int IDENTITY(1, 1) NOT NULL, [Code] nvarchar(10) NULL)" });
        QVERIFY(TnData::instance().ConnectDB_VPN("SQLITE", "", "", "", "staging.db"));
        DbConnection loader("loader");
        QString error;
        QVERIFY(loader.open({ "SQLITE", "", stagingDb, "", "" }, &error));
        RunLock load;
        QVERIFY(load.claim(loader, "IQC122 on WS-09 (process 4242)", &error));

        LockMember member;
        member.source = &TnData::instance().SalvernVPN;
        QCOMPARE(process(member, { "A" }).outcome, RunSummary::Outcome::Refused);
        QCOMPARE(codes(), QStringList{ "KEEP" });
        QCOMPARE(recorder->ofKind("message").value(0).text,
                 QString("Another run is loading the staging database staging.db: IQC122 on WS-09 (process 4242). "
                         "Nothing was changed; run IQC101 again when it has finished."));
        // Refused on what it reads, it let go of what it would have written.
        QCOMPARE(RunLock::holderOf(companyDb), QString());
        load.release();

        // While the run goes, a load is refused, naming the reader; another
        // reader is not.
        bool loadRefused = false, readerLetIn = false;
        QString named;
        member.onRow = [&] {
            RunLock l, r;
            bool readers = false;
            loadRefused = !l.claim(loader, "IQC122", &named, RunLock::Mode::Exclusive, &readers) && readers;
            QString e;
            readerLetIn = r.claim(loader, "IQC410", &e, RunLock::Mode::Shared);
        };
        QCOMPARE(process(member, { "A" }).outcome, RunSummary::Outcome::Completed);
        QVERIFY(loadRefused);
        QVERIFY(readerLetIn);
        QVERIFY2(named.startsWith("IQC101 on WS-07 (process "), qPrintable(named));
        QCOMPARE(RunLock::holderOf(stagingDb), QString());
        QVERIFY(load.claim(loader, "IQC122", &error));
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
        LockMember member;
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
        QCOMPARE(RunLock::serverClaimSql(RunLock::Mode::Exclusive), RunLock::serverClaimSql());
        // Readers share it.
        QCOMPARE(RunLock::serverClaimSql(RunLock::Mode::Shared),
                 QString("DECLARE @Granted int; EXEC @Granted = sp_getapplock @Resource = N'IQConvert.Run', "
                         "@LockMode = N'Shared', @LockOwner = N'Session', @LockTimeout = 0; SELECT @Granted"));
        QCOMPARE(RunLock::serverReleaseSql(),
                 QString("EXEC sp_releaseapplock @Resource = N'IQConvert.Run', @LockOwner = N'Session'"));
        // A refused writer asks whether readers hold it.
        QCOMPARE(RunLock::serverSharedTestSql(),
                 QString("SELECT APPLOCK_TEST(N'public', N'IQConvert.Run', N'Shared', N'Session')"));
    }
};

QTEST_GUILESS_MAIN(TestRunLock)
#include "tst_runlock.moc"
