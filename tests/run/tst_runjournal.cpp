// The run journal: a run writes its start, its progress and its end into
// LOGS/RunJournal.txt; a run with a start and no end (its process gone) is
// the form's unfinished last run, told of when the form starts again.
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
#include <QCryptographicHash>
#include <QHostInfo>
#include <QTest>

namespace {
struct JournalMember : RunMember
{
    QString formCode() const override { return "IQC101"; }
    QString confirmQuestion() const override { return "Import Test Rows ?"; }
    QString completionMessage() const override { return "Test Rows Imported"; }
    Clearing clearing() const override { return { .emptied = { { "T1", true } } }; }
    RowResult rowBatches(const Row &row, RunContext &, QList<RowBatch> &batches) override
    {
        batches << RowBatch{ { "INSERT INTO T1 ([Code]) VALUES (" + sfg_Quoted(row.field(0)) + ")" } };
        return RowResult::write();
    }
};
}

class TestRunJournal : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestHome> home;
    std::unique_ptr<ScopedRecorder> recorder;

    void writeJournal(const QByteArray &text)
    {
        QDir().mkpath(gLogPath);
        QFile f(RunJournal::path());
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Append));
        f.write(text);
    }

private slots:
    void init()
    {
        home = std::make_unique<TestHome>();
        recorder = std::make_unique<ScopedRecorder>();
        recorder->defaultAnswer = true;
        gLogPath = home->path() + "LOGS/";
        setEmbeddedDatabaseFolder(home->path());
        runOnSqliteFile(home->path() + "company.db",
                        { "CREATE TABLE [dbo].[T1] ([RecID] int IDENTITY(1, 1) NOT NULL, [Code] nvarchar(10) NULL)" });
        QVERIFY(TgData::instance().ConnectDB_SLV("SQLITE", "", "", "", "company.db"));
    }
    void cleanup()
    {
        TgData::instance().Salvern.close();
        recorder.reset();
        home.reset();
    }

    // A run that ends leaves nothing to tell; one that started and never
    // ended (a dead process) is told, with the rows it had written.
    void unfinishedRunIsTold()
    {
        JournalMember member;
        ListRows rows({ { "A" }, { "B" } });
        BatchTarget company(BatchTarget::Database::Company);
        RunDisplay display;
        RunCore run(member, rows, company, display, RunContext::fromSession());
        run.setInputName("/data/DEPTMNTS.TXT");
        QCOMPARE(run.process(ClearOption::Truncate).outcome, RunSummary::Outcome::Completed);
        QFile f(RunJournal::path());
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QList<QByteArray> lines = f.readAll().trimmed().split('\n');
        QCOMPARE(lines.size(), 2);
        QVERIFY(lines[0].endsWith("\tstart\tIQC101\t0\ttruncate\t/data/DEPTMNTS.TXT"));
        QVERIFY(lines[1].endsWith("\tend\tIQC101\t2\tcompleted"));
        QVERIFY(!RunJournal::unfinished("IQC101"));
        QVERIFY(!scv_WarnUnfinishedRun("IQC101"));

        // A process that is gone (no such process id on this machine).
        const QByteArray id = QHostInfo::localHostName().toUtf8() + ":999999999:1";
        writeJournal("2024/03/05 10:00:00\t" + id + "\tstart\tIQC101\t0\tdelete\t/data/DEPTMNTS.TXT\n"
                     "2024/03/05 10:00:05\t" + id + "\trows\tIQC101\t1200\n");
        const std::optional<UnfinishedRun> last = RunJournal::unfinished("IQC101");
        QVERIFY(last);
        QCOMPARE(last->rowsWritten, qint64(1200));
        QCOMPARE(last->clearing, QString("delete"));
        QVERIFY(!RunJournal::unfinished("IQC100"));
        QVERIFY(scv_WarnUnfinishedRun("IQC101"));
        QCOMPARE(recorder->ofKind("message").value(0).text,
                 QString("The last run of IQC101 did not finish: it started 2024/03/05 10:00:00 on /data/DEPTMNTS.TXT "
                         "(clearing delete) and had written at least 1200 rows when it stopped.\nRun it again with "
                         "clearing (delete or truncate) to repair it; a run without clearing writes those rows a "
                         "second time."));

        // The next run that ends settles it.
        ListRows again({ { "C" } });
        RunCore rerun(member, again, company, display, RunContext::fromSession());
        QCOMPARE(rerun.process(ClearOption::Truncate).outcome, RunSummary::Outcome::Completed);
        QVERIFY(!RunJournal::unfinished("IQC101"));
    }

    // What a run imported is found again for the same bytes in the same
    // database and company, until a run of the form clears it away.
    void importsAreFoundUntilCleared_data()
    {
        QTest::addColumn<QByteArray>("journal");
        QTest::addColumn<QString>("when");   // of the import found; empty: none
        const QByteArray db = "SQLITE:/data/company.db\tcompany.db\t";
        const QByteArray a = "\tD.TXT\t742\tabc\n";
        const QByteArray b = "\tE.TXT\t742\tdef\n";
        const QByteArray first = "2026/12/14 08:03:11\th:1:1\timported\tIQC201\t13\tnone\t" + db + "01" + a;
        QTest::newRow("imported") << first << "2026/12/14 08:03:11";
        QTest::newRow("imported twice: the last")
            << first + "2026/12/14 09:00:00\th:1:2\timported\tIQC201\t13\tnone\t" + db + "01" + a
            << "2026/12/14 09:00:00";
        QTest::newRow("no rows written") << QByteArray("2026/12/14 08:03:11\th:1:1\timported\tIQC201\t0\tnone\t" + db + "01" + a)
                                         << QString();
        QTest::newRow("another form") << QByteArray(first).replace("IQC201", "IQC301") << QString();
        QTest::newRow("another database") << QByteArray(first).replace("/data/company.db", "/data/other.db") << QString();
        QTest::newRow("another company") << QByteArray(first).replace("\t01\t", "\t02\t") << QString();
        QTest::newRow("other bytes") << QByteArray(first).replace("abc", "abd") << QString();
        QTest::newRow("truncated since")
            << first + "2026/12/14 09:00:00\th:1:2\timported\tIQC201\t5\ttruncate\t" + db + "02" + b << QString();
        QTest::newRow("the company's rows deleted since")
            << first + "2026/12/14 09:00:00\th:1:2\timported\tIQC201\t5\tdelete\t" + db + "01" + b << QString();
        // Its clearing commits with its first rows: a clearing run that wrote none cleared nothing.
        QTest::newRow("a clearing run that wrote nothing")
            << first + "2026/12/14 09:00:00\th:1:2\timported\tIQC201\t0\tdelete\t" + db + "01" + b
            << "2026/12/14 08:03:11";
        QTest::newRow("another company's rows deleted since")
            << first + "2026/12/14 09:00:00\th:1:2\timported\tIQC201\t5\tdelete\t" + db + "02" + b
            << "2026/12/14 08:03:11";
        QTest::newRow("imported again by a clearing run")
            << first + "2026/12/14 09:00:00\th:1:2\timported\tIQC201\t13\ttruncate\t" + db + "01" + a
            << "2026/12/14 09:00:00";
    }
    void importsAreFoundUntilCleared()
    {
        QFETCH(QByteArray, journal);
        QFETCH(QString, when);
        writeJournal(journal);
        InputPrint print;
        print.name = "D.TXT";
        print.size = 742;
        print.hash = "abc";
        const std::optional<PastImport> past = RunJournal::lastImport("IQC201", "SQLITE:/data/company.db", "01", print);
        QCOMPARE(past ? past->when : QString(), when);
        if (past) {
            QCOMPARE(past->rowsWritten, qint64(13));
            QCOMPARE(past->databaseName, QString("company.db"));
        }
    }

    // A run records the file it read; the same file again without clearing
    // is asked about (No: nothing written), with clearing it is not.
    void runRecordsItsFile()
    {
        const QString file = home->path() + "DEPTMNTS.TXT";
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("A\r\nB\r\n");
        f.close();
        const InputPrint print = InputPrint::ofFile(file);
        QCOMPARE(print.size, qint64(6));
        QCOMPARE(print.hash, QString(QCryptographicHash::hash("A\r\nB\r\n", QCryptographicHash::Sha1).toHex()));
        const auto runOnce = [&](ClearOption clear) {
            JournalMember member;
            ListRows rows({ { "A" }, { "B" } });
            BatchTarget company(BatchTarget::Database::Company);
            RunDisplay display;
            RunCore run(member, rows, company, display, RunContext::fromSession());
            run.setInputName(file);
            return run.process(clear).outcome;
        };
        QCOMPARE(runOnce(ClearOption::None), RunSummary::Outcome::Completed);
        recorder->answers = { false };
        QCOMPARE(runOnce(ClearOption::None), RunSummary::Outcome::Declined);
        QCOMPARE(readColumn(home->path() + "company.db", "SELECT count(*) FROM T1"), QStringList{ "2" });
        const int questions = int(recorder->ofKind("question").size());
        QCOMPARE(runOnce(ClearOption::Truncate), RunSummary::Outcome::Completed);
        QCOMPARE(int(recorder->ofKind("question").size()), questions + 1);   // the run's own question alone
        QCOMPARE(readColumn(home->path() + "company.db", "SELECT count(*) FROM T1"), QStringList{ "2" });
    }

    // A run still going in another process of this machine is not unfinished.
    void runningProcessIsNotUnfinished()
    {
        const QByteArray id = QHostInfo::localHostName().toUtf8() + ":1:1";   // init is always running
        writeJournal("2024/03/05 10:00:00\t" + id + "\tstart\tIQC101\t0\tdelete\tF\n");
        QVERIFY(!RunJournal::unfinished("IQC101"));
    }
};

QTEST_GUILESS_MAIN(TestRunJournal)
#include "tst_runjournal.moc"
