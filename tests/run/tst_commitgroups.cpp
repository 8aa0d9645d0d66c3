// Commit groups: the batches of a run go in groups, one transaction per
// group, and a failed batch rolls its group back, the batches before it go
// again one transaction each and the failed one alone is reported. Every run
// must leave exactly what the same run at one transaction per batch leaves,
// row by row, with the error file holding the failed batch only.
#include "platform/readquery.h"
#include "platform/sqllog.h"
#include "run/commitpolicy.h"
#include "run/rowsource.h"
#include "run/runcontext.h"
#include "run/runcore.h"
#include "run/rundisplay.h"
#include "run/runmember.h"
#include "session/batchtarget.h"
#include "session/commonfunctions.h"
#include "session/datamodules.h"
#include "session/sessionstate.h"
#include "session/settings.h"
#include "testsupport.h"
#include <QElapsedTimer>
#include <algorithm>
#include <QThread>
#include <QTest>
#include <functional>

namespace {
// Each row writes two batches, its code into T1 and into T2: a row is
// whole when both are there. "DUP" codes clash with the unique index of T1.
struct CommitMember : RunMember
{
    bool stops = true;
    int sleepMs = 0;
    bool readsBack = false;   // each row first reads what the run wrote before it
    QStringList seen;         // what those reads found
    std::function<void()> beforeRow;
    QString formCode() const override { return "IQC200"; }
    QString confirmQuestion() const override { return QString(); }
    QString completionMessage() const override { return "Done"; }
    Clearing clearing() const override { return { .emptied = { { "T1" }, { "T2" } } }; }
    RowResult rowBatches(const Row &row, RunContext &, QList<RowBatch> &batches) override
    {
        if (beforeRow)
            beforeRow();
        if (sleepMs)
            QThread::msleep(sleepMs);
        if (readsBack) {
            ReadQuery q(&TgData::instance().Salvern);
            q.add("SELECT COUNT(*) AS N FROM T2");
            seen << (q.open() ? q.text("N") : "read failed: " + q.lastError());
        }
        if (row.field(0) == "SKIP")
            return RowResult::skip();
        if (row.field(0) == "REJECT")
            return RowResult::reject("refused");
        const QString code = sfg_Quoted(row.field(0));
        // "FAIL": the first batch names no table; "FAIL2": the second.
        const QString t2 = row.field(0) == "FAIL" ? "NoSuchTable" : "T2";
        const QString t1 = row.field(0) == "FAIL2" ? "NoSuchTable" : "T1";
        batches << RowBatch{ { "INSERT INTO " + t2 + " ([Code]) VALUES (" + code + ")" }, stops };
        batches << RowBatch{ { "INSERT INTO " + t1 + " ([Code], [Note]) VALUES (" + code + ", 'a')",
                               "INSERT INTO " + t1 + " ([Code], [Note]) VALUES (" + code + " + 'x', 'b')" },
                             stops };
        return RowResult::write();
    }
};

struct Watch : RunDisplay
{
    std::function<void(qint64)> onRow;
    int cancelAfter = -1;   // rows taken before the run is asked to stop
    int taken = 0;
    void setRowCounter(const QString &) override {}
    void setProgress(int) override {}
    bool cancelled() override { return cancelAfter >= 0 && taken++ >= cancelAfter; }
    void rowsDone(qint64 done, qint64) override
    {
        if (onRow)
            onRow(done);
    }
};

QList<QStringList> rowsOf(const QStringList &codes)
{
    QList<QStringList> rows;
    for (const QString &c : codes)
        rows << QStringList{ c };
    return rows;
}
}

class TestCommitGroups : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestHome> home;
    std::unique_ptr<ScopedRecorder> recorder;

    QString db(const QString &name) { return home->path() + name; }
    // A fresh company database file, connected.
    void connect(const QString &name)
    {
        TgData::instance().Salvern.close();
        runOnSqliteFile(db(name), {
            "CREATE TABLE [dbo].[T1] ([RecID] int IDENTITY(1, 1) NOT NULL, [Code] nvarchar(20) NULL, [Note] nvarchar(5) NULL)",
            "CREATE UNIQUE INDEX T1Code ON T1 (Code)",
            "CREATE TABLE [dbo].[T2] ([RecID] int IDENTITY(1, 1) NOT NULL, [Code] nvarchar(20) NULL)",
        });
        QVERIFY(TgData::instance().ConnectDB_SLV("SQLITE", "", "", "", name));
    }
    RunSummary run(CommitMember &member, const QStringList &codes, CommitPolicy policy, RunDisplay *display = nullptr)
    {
        ListRows source(rowsOf(codes));
        BatchTarget company(BatchTarget::Database::Company);
        RunDisplay quiet;
        RunCore core(member, source, company, display ? *display : quiet, RunContext::fromSession());
        core.setCommitPolicy(policy);
        return core.process(ClearOption::Truncate);
    }
    // Rows a run finds: "OLD" in both tables.
    void addOldRows(const QString &name)
    {
        runOnSqliteFile(db(name), { "INSERT INTO T1 ([Code], [Note]) VALUES ('OLD', 'o')",
                                    "INSERT INTO T2 ([Code]) VALUES ('OLD')" });
    }
    static QStringList oldRows() { return { "1:OLD:o", "1:OLD" }; }
    QStringList contents(const QString &name)
    {
        return readColumn(db(name), "SELECT CAST(RecID AS TEXT) || ':' || Code || ':' || Note FROM T1 ORDER BY RecID")
            + readColumn(db(name), "SELECT CAST(RecID AS TEXT) || ':' || Code FROM T2 ORDER BY RecID");
    }
    // The failed batch (without the heading of when and why it failed).
    QByteArray errorFile() { return errorBatch(gSQLPath + "SQLError-Salvern.TXT"); }

private slots:
    void init()
    {
        home = std::make_unique<TestHome>();
        recorder = std::make_unique<ScopedRecorder>();
        recorder->defaultAnswer = true;
        setEmbeddedDatabaseFolder(home->path());
    }
    void cleanup()
    {
        TgData::instance().Salvern.close();
        recorder.reset();
        home.reset();
    }

    // Groups of four rows; the failing row stands first, in the middle or
    // last in its group; the member stops on a failure or goes on.
    // Groups of four rows; the failing row stands first, in the middle or
    // last in its group; the member stops on a failure or goes on. The
    // group's batches wait and go together (the whole group in one round
    // trip, or a round trip every few rows), so a failure shows only later:
    // at the commit, at a later row's round trip, or when a later row reads.
    // Rows after the failing one (taken, refused, skipped) must come out as
    // they do at one transaction per batch.
    void sameAsOneTransactionPerBatch_data()
    {
        QTest::addColumn<int>("failingRow");   // from 1; 0: none fails
        QTest::addColumn<bool>("stops");
        QTest::addColumn<int>("tripChars");    // the round trip's bound
        QTest::addColumn<bool>("readsBack");
        const struct
        {
            const char *name;
            int chars;
            bool reads;
        } trips[] = { { "one round trip a group", 1 << 20, false },
                      { "a round trip every few rows", 300, false },
                      { "each row reads what was written", 1 << 20, true } };
        for (const auto &trip : trips) {
            for (bool stops : { true, false }) {
                const QString how = QString(stops ? "stops" : "goes on") + ", " + trip.name;
                const auto add = [&](const char *where, int row) {
                    QTest::newRow(qPrintable(QString(where) + ", " + how)) << row << stops << trip.chars << trip.reads;
                };
                add("no failure", 0);
                add("first of a group", 5);
                add("middle of a group", 6);
                add("last of a group", 8);
                add("followed by a refused row", 10);
            }
        }
    }
    void sameAsOneTransactionPerBatch()
    {
        QFETCH(int, failingRow);
        QFETCH(bool, stops);
        QFETCH(int, tripChars);
        QFETCH(bool, readsBack);
        QStringList codes;
        for (int i = 1; i <= 12; ++i)
            codes << "C" + QString::number(i);
        // After the failing row: a row refused and one skipped.
        codes[10] = "REJECT";
        codes[8] = "SKIP";
        if (failingRow > 0)
            codes[failingRow - 1] = "C2";   // its second batch clashes with row 2

        // The yardstick: one transaction per batch.
        connect("alone.db");
        CommitMember alone;
        alone.stops = stops;
        alone.readsBack = readsBack;
        const RunSummary expected = run(alone, codes, CommitPolicy::perBatch());
        const QByteArray expectedError = errorFile();
        QFile::remove(gSQLPath + "SQLError-Salvern.TXT");
        const auto expectedErrors = recorder->ofKind("error");
        recorder->entries.clear();

        connect("groups.db");
        TgData::instance().Salvern.setRoundTripChars(tripChars);
        CommitMember grouped;
        grouped.stops = stops;
        grouped.readsBack = readsBack;
        const RunSummary got = run(grouped, codes, CommitPolicy{ 4, 1000000 });
        TgData::instance().Salvern.setRoundTripChars(DbConnection::kRoundTripChars);

        QCOMPARE(contents("groups.db"), contents("alone.db"));
        QCOMPARE(got.outcome, expected.outcome);
        QCOMPARE(got.rowsWritten, expected.rowsWritten);
        QCOMPARE(got.failedRows, expected.failedRows);
        QCOMPARE(got.failedBatches, expected.failedBatches);
        QCOMPARE(got.rowsTaken, expected.rowsTaken);
        QCOMPARE(got.rowsSkipped, expected.rowsSkipped);
        QCOMPARE(got.rowsRejected, expected.rowsRejected);
        QCOMPARE(got.statements, expected.statements);
        QCOMPARE(got.stopReason, expected.stopReason);
        QCOMPARE(errorFile(), expectedError);
        QCOMPARE(recorder->ofKind("error").size(), expectedErrors.size());
        // Each read saw what one transaction per batch had left; a run that
        // stopped found the failure at the read of the row after it.
        QCOMPARE(grouped.seen.mid(0, alone.seen.size()), alone.seen);
        QVERIFY(grouped.seen.size() - alone.seen.size() <= 1);
        if (failingRow > 0) {
            QVERIFY(errorFile().contains("VALUES ('C2', 'a')"));
            QCOMPARE(errorFile().count("INSERT"), 2);   // the failed batch alone
            QVERIFY(!errorFile().contains("T2"));
        }
    }

    // The SQL log writes one GO per round trip, and the summary counts
    // them: a group's rows go in few round trips.
    void roundTripsCounted_data()
    {
        QTest::addColumn<int>("commitRows");
        QTest::addColumn<int>("tripChars");
        QTest::addColumn<int>("atMost");   // round trips of the rows (BEGIN, batches, COMMIT)
        QTest::newRow("one round trip a group") << 20 << (1 << 20) << 3 * 3;
        QTest::newRow("bound by size") << 20 << 2000 << 3 * 9;
        QTest::newRow("one transaction per batch") << 0 << (1 << 20) << 60 * 2;
    }
    void roundTripsCounted()
    {
        QFETCH(int, commitRows);
        QFETCH(int, tripChars);
        QFETCH(int, atMost);
        connect("trips.db");
        TgData::instance().Salvern.setRoundTripChars(tripChars);
        const QString log = db("trips.sql");
        QVERIFY(SqlLog::open(log));
        QStringList codes;
        for (int i = 1; i <= 60; ++i)
            codes << "C" + QString::number(i);
        CommitMember member;
        const RunSummary s = run(member, codes, CommitPolicy{ commitRows, 1000000 });
        SqlLog::close();
        TgData::instance().Salvern.setRoundTripChars(DbConnection::kRoundTripChars);
        QCOMPARE(s.rowsWritten, qint64(60));
        QCOMPARE(readColumn(db("trips.db"), "SELECT COUNT(*) FROM T1"), QStringList{ "120" });
        QFile f(log);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QList<QByteArray> lines = f.readAll().split('\n');
        const qint64 gos = std::count_if(lines.begin(), lines.end(), [](const QByteArray &l) { return l.trimmed() == "GO"; });
        QCOMPARE(s.roundTrips, gos);
        QVERIFY(s.line().contains(", round trips " + QString::number(gos)));
        QVERIFY2(s.roundTrips <= atMost + 4, qPrintable(QString::number(s.roundTrips)));   // + the clearing's
        // The same count without a log.
        connect("trips2.db");
        TgData::instance().Salvern.setRoundTripChars(tripChars);
        CommitMember again;
        const RunSummary unlogged = run(again, codes, CommitPolicy{ commitRows, 1000000 });
        TgData::instance().Salvern.setRoundTripChars(DbConnection::kRoundTripChars);
        QCOMPARE(unlogged.roundTrips, s.roundTrips);
    }

    // The clearing commits with the first rows that commit, never alone: a
    // run that commits no row leaves the old rows; after that, what stays is
    // what one transaction per batch leaves. Each case runs with commit
    // groups and with one transaction per batch, which must agree.
    void clearingCommitsWithTheFirstRows_data()
    {
        QTest::addColumn<QStringList>("codes");
        QTest::addColumn<bool>("stops");
        QTest::addColumn<int>("cancelAfter");
        QTest::addColumn<int>("outcome");
        QTest::addColumn<QStringList>("contents");   // T1 then T2 (RecID:Code[:Note])
        QTest::addColumn<int>("written");
        const QStringList old = oldRows();
        QTest::newRow("first row fails") << QStringList{ "FAIL", "A", "B" } << true << -1
                                         << int(RunSummary::Outcome::Stopped) << old << 0;
        QTest::newRow("every row refused") << QStringList{ "REJECT", "REJECT" } << true << -1
                                           << int(RunSummary::Outcome::Completed) << old << 0;
        QTest::newRow("cancelled before the first row") << QStringList{ "A", "B" } << true << 0
                                                        << int(RunSummary::Outcome::Cancelled) << old << 0;
        QTest::newRow("refused, then a row that fails")
            << QStringList{ "REJECT", "FAIL", "A" } << true << -1 << int(RunSummary::Outcome::Stopped) << old << 0;
        // The rows before the failure, the clearing with them.
        QTest::newRow("third row fails")
            << QStringList{ "A", "B", "FAIL", "C" } << true << -1 << int(RunSummary::Outcome::Stopped)
            << QStringList{ "1:A:a", "2:Ax:b", "3:B:a", "4:Bx:b", "1:A", "2:B" } << 2;
        // Batches are kept as one transaction each keeps them: the first
        // row's first batch commits, and the clearing with it.
        QTest::newRow("first row's second batch fails")
            << QStringList{ "FAIL2", "A" } << true << -1 << int(RunSummary::Outcome::Stopped)
            << QStringList{ "1:FAIL2" } << 0;
        QTest::newRow("first row fails, the run goes on")
            << QStringList{ "FAIL", "A" } << false << -1 << int(RunSummary::Outcome::Completed)
            << QStringList{ "1:FAIL:a", "2:FAILx:b", "3:A:a", "4:Ax:b", "1:A" } << 1;
    }
    void clearingCommitsWithTheFirstRows()
    {
        QFETCH(QStringList, codes);
        QFETCH(bool, stops);
        QFETCH(int, cancelAfter);
        QFETCH(int, outcome);
        QFETCH(QStringList, contents);
        QFETCH(int, written);
        RunSummary byPolicy[2];
        const CommitPolicy policies[2] = { CommitPolicy::perBatch(), CommitPolicy{ 4, 1000000 } };
        for (int p = 0; p < 2; ++p) {
            const QString name = p == 0 ? "alone.db" : "groups.db";
            connect(name);
            addOldRows(name);
            CommitMember member;
            member.stops = stops;
            Watch watch;
            watch.cancelAfter = cancelAfter;
            byPolicy[p] = run(member, codes, policies[p], &watch);
            QCOMPARE(int(byPolicy[p].outcome), outcome);
            QCOMPARE(this->contents(name), contents);
            QCOMPARE(byPolicy[p].rowsWritten, qint64(written));
            QCOMPARE(readColumn(db(name), "PRAGMA integrity_check"), QStringList{ "ok" });
        }
        QCOMPARE(byPolicy[1].rowsWritten, byPolicy[0].rowsWritten);
        QCOMPARE(byPolicy[1].failedRows, byPolicy[0].failedRows);
        QCOMPARE(byPolicy[1].failures(), byPolicy[0].failures());
        QCOMPARE(byPolicy[1].statements, byPolicy[0].statements);
        // The error file holds the failed batch alone, never the clearing.
        if (codes.contains("FAIL") || codes.contains("FAIL2")) {
            QVERIFY(errorFile().contains("NoSuchTable"));
            QVERIFY(!errorFile().contains("TRUNCATE"));
        }
    }

    // All or nothing: one transaction for the run, committed when every row
    // was written. A failed batch (whether or not it would stop the run), a
    // refused row or a cancel leaves the old rows; a run that goes through
    // replaces them. Groups or not make no difference.
    void allOrNothing_data()
    {
        QTest::addColumn<QStringList>("codes");
        QTest::addColumn<bool>("stops");
        QTest::addColumn<int>("cancelAfter");
        QTest::addColumn<bool>("grouped");
        QTest::addColumn<int>("outcome");
        QTest::addColumn<bool>("replaced");
        for (bool grouped : { false, true }) {
            const QString how = grouped ? ", groups of 4" : ", one transaction per batch";
            QTest::newRow(qPrintable("goes through" + how))
                << QStringList{ "A", "B", "C", "D", "E", "F" } << true << -1 << grouped
                << int(RunSummary::Outcome::Completed) << true;
            QTest::newRow(qPrintable("sixth row fails" + how))
                << QStringList{ "A", "B", "C", "D", "E", "FAIL" } << true << -1 << grouped
                << int(RunSummary::Outcome::Stopped) << false;
            QTest::newRow(qPrintable("a batch fails that would not stop the run" + how))
                << QStringList{ "A", "FAIL", "B" } << false << -1 << grouped << int(RunSummary::Outcome::Stopped)
                << false;
            QTest::newRow(qPrintable("a row refused" + how))
                << QStringList{ "A", "REJECT", "B" } << true << -1 << grouped << int(RunSummary::Outcome::Stopped)
                << false;
            QTest::newRow(qPrintable("cancelled after five rows" + how))
                << QStringList{ "A", "B", "C", "D", "E", "F" } << true << 5 << grouped
                << int(RunSummary::Outcome::Cancelled) << false;
        }
    }
    void allOrNothing()
    {
        QFETCH(QStringList, codes);
        QFETCH(bool, stops);
        QFETCH(int, cancelAfter);
        QFETCH(bool, grouped);
        QFETCH(int, outcome);
        QFETCH(bool, replaced);
        connect("whole.db");
        addOldRows("whole.db");
        CommitMember member;
        member.stops = stops;
        Watch watch;
        watch.cancelAfter = cancelAfter;
        qint64 seenCommitted = 0;   // what another connection sees while the run goes
        member.beforeRow = [&] {
            seenCommitted = std::max(seenCommitted, readColumn(db("whole.db"), "SELECT COUNT(*) FROM T2 WHERE Code <> 'OLD'").value(0).toLongLong());
        };
        CommitPolicy policy = grouped ? CommitPolicy{ 2, 1000000 } : CommitPolicy::perBatch();
        policy.allOrNothing = true;
        const RunSummary s = run(member, codes, policy, &watch);
        QCOMPARE(int(s.outcome), outcome);
        QCOMPARE(seenCommitted, qint64(0));
        const QStringList t2 = readColumn(db("whole.db"), "SELECT Code FROM T2 ORDER BY RecID");
        const QStringList t1 = readColumn(db("whole.db"), "SELECT Code FROM T1 ORDER BY RecID");
        if (replaced) {
            QCOMPARE(t2, codes);
            QCOMPARE(t1.size(), 2 * codes.size());
            QCOMPARE(s.rowsWritten, qint64(codes.size()));
        } else {
            QCOMPARE(t1, QStringList{ "OLD" });
            QCOMPARE(t2, QStringList{ "OLD" });
            QCOMPARE(s.rowsWritten, qint64(0));
            QVERIFY(!s.stopReason.isEmpty() || s.outcome == RunSummary::Outcome::Cancelled);
        }
        if (codes.contains("FAIL")) {
            QCOMPARE(s.failedBatches, qint64(1));
            QVERIFY(errorFile().contains("NoSuchTable"));
            QVERIFY(!errorFile().contains("TRUNCATE"));
        }
        QCOMPARE(readColumn(db("whole.db"), "PRAGMA integrity_check"), QStringList{ "ok" });
    }

    // The rows written are the rows committed: what a run shows as done is
    // always in the database already.
    void progressCountsCommittedRows()
    {
        connect("c.db");
        QStringList codes;
        for (int i = 1; i <= 30; ++i)
            codes << "C" + QString::number(i);
        CommitMember member;
        Watch watch;
        qint64 shownBeyondCommitted = 0;
        watch.onRow = [&](qint64 done) {
            const qint64 committed = readColumn(db("c.db"), "SELECT COUNT(*) FROM T2").value(0).toLongLong();
            if (done > committed)
                ++shownBeyondCommitted;
        };
        const RunSummary s = run(member, codes, CommitPolicy{ 7, 1000000 }, &watch);
        QCOMPARE(s.rowsWritten, qint64(30));
        QCOMPARE(shownBeyondCommitted, qint64(0));
    }

    // A group is also closed by time: rows come slowly, the group closes
    // after CommitMillis; with a long time and many rows nothing is
    // committed before the end.
    void groupClosedByTime_data()
    {
        QTest::addColumn<int>("millis");
        QTest::addColumn<bool>("committedDuringRun");
        QTest::newRow("closed by time") << 5 << true;
        QTest::newRow("closed at the end") << 1000000 << false;
    }
    void groupClosedByTime()
    {
        QFETCH(int, millis);
        QFETCH(bool, committedDuringRun);
        connect("t.db");
        CommitMember member;
        member.sleepMs = 10;
        // What another connection sees of T2 while the rows are built.
        qint64 seenCommitted = 0;
        member.beforeRow = [&] {
            seenCommitted = std::max(seenCommitted, readColumn(db("t.db"), "SELECT COUNT(*) FROM T2").value(0).toLongLong());
        };
        const RunSummary s = run(member, { "A", "B", "C", "D", "E", "F" }, CommitPolicy{ 1000, millis });
        QCOMPARE(s.rowsWritten, qint64(6));
        QCOMPARE(seenCommitted > 0, committedDuringRun);
        QCOMPARE(readColumn(db("t.db"), "SELECT COUNT(*) FROM T1"), QStringList{ "12" });
    }

    // CommitRows 0: one transaction per batch, as the execute routine
    // always sends them; read from the workstation settings.
    void commitRowsZero()
    {
        const auto readSettings = [this](const QByteArray &text) {
            const QString cnf = db("ws.cnf");
            QFile f(cnf);
            f.open(QIODevice::WriteOnly | QIODevice::Truncate);
            f.write("[Common]\r\nConnector=SQLITE\r\nDBName=common.db\r\n" + text);
            f.close();
            sfg_SetSettingsFile(cnf);
            return sfg_ReadSysReg();
        };
        QVERIFY(readSettings("[IQConvert]\r\nCommitRows=0\r\nCommitMillis=250\r\nAllOrNothing=1\r\n"));
        const CommitPolicy p = CommitPolicy::fromSettings();
        QCOMPARE(p.rows, 0);
        QCOMPARE(p.millis, 250);
        QVERIFY(!p.grouping());
        QVERIFY(p.allOrNothing);

        // Not set, or not a whole number: the defaults.
        QVERIFY(readSettings("[IQConvert]\r\nCommitRows=lots\r\n"));
        QCOMPARE(CommitPolicy::fromSettings().rows, 500);
        QCOMPARE(CommitPolicy::fromSettings().millis, 1000);
        QVERIFY(!CommitPolicy::fromSettings().allOrNothing);
        sfg_SetSettingsFile(QString());
    }
};

QTEST_GUILESS_MAIN(TestCommitGroups)
#include "tst_commitgroups.moc"
