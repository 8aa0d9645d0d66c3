// Runs killed while they go, and two runs at once. Three kinds of run are
// started on generated input and killed (SIGKILL) at spread-out moments:
// before their first batch (at the login, the counting or the clearing),
// inside a commit group or a batch, and between them. After every kill the
// database passes its integrity check and holds whole rows, a prefix of the
// input in order, and the next start of the form says that the last run did
// not finish; a run that clears first then completes. A run killed before
// its first commit leaves the rows it found: its clearing commits with its
// first rows.
//   - a conversion of a stock file of a few thousand items: every item in the
//     company has its master, its prices and its balance (a row's batches
//     commit together);
//   - a staging load of a stock transaction file: the lines in the staging
//     table are the first lines of the file;
//   - the staged conversion of those stock transactions: the transactions
//     written are whole batches of 1000, the first ones in load order.
//
// Runs at once that must not be: a second run on the company file under
// another name of it, a conversion of the staging tables while a load fills
// them, a load while a conversion reads them: each refused at once.
//
// The number of kills of each kind is IQC_KILLS (when not set: 6 of the
// conversion, 3 of each other kind; tools/killharness.sh runs longer passes).
#include "testsupport.h"
#include <QElapsedTimer>
#include <QProcess>
#include <QThread>
#include <functional>
#include <QTest>

namespace {
// Items of the sample, again and again under new codes: each line's code
// (field 0) made unique, its prices as the sample has them.
QByteArray manyItems(const QByteArray &sample, int count, QStringList *codes, QList<int> *prices)
{
    QList<QByteArray> lines;
    for (const QByteArray &line : sample.split('\n'))
        if (!line.trimmed().isEmpty())
            lines << line.trimmed();
    QByteArray out;
    for (int i = 0; i < count; ++i) {
        QList<QByteArray> fields = lines[i % lines.size()].split('|');
        fields[0] = "K" + QByteArray::number(i + 1);
        int levels = 0;
        for (int level = 1; level <= 10; ++level)
            levels += fields.value(22 + level).trimmed().toDouble() > 0 ? 1 : 0;
        *codes << QString::fromLatin1(fields[0]);
        *prices << levels;
        out += fields.join('|') + "\r\n";
    }
    return out;
}

// Stock transactions of the sample, again and again: each line's number
// (field 0) and reference (field 3) made unique.
QByteArray manyTransactions(const QByteArray &sample, int count, QStringList *numbers, QStringList *references)
{
    QList<QByteArray> lines;
    for (const QByteArray &line : sample.split('\n'))
        if (!line.trimmed().isEmpty())
            lines << line.trimmed();
    QByteArray out;
    for (int i = 0; i < count; ++i) {
        QList<QByteArray> fields = lines[i % lines.size()].split('|');
        fields[0] = QByteArray::number(900000 + i);
        fields[3] = "T" + QByteArray::number(i + 1);
        *numbers << QString::fromLatin1(fields[0]);
        *references << QString::fromLatin1(fields[3]);
        out += fields.join('|') + "\r\n";
    }
    return out;
}

// Kills of a kind: IQC_KILLS, or the short pass of CI.
int killsOf(int ciPass)
{
    return qEnvironmentVariableIsSet("IQC_KILLS") ? qEnvironmentVariableIntValue("IQC_KILLS") : ciPass;
}

// The moment of kill k: every third comes early, `delay` milliseconds after
// the start (the login, the counting, the clearing or the first batch); the
// others `delay` milliseconds after the first rows have shown, spread over
// the rows.
struct KillMoment
{
    bool early;
    int delay;
};
KillMoment killMoment(int k, int spread)
{
    if (k % 3 == 0)
        return { true, (k * 53) % 400 };
    return { false, 20 + (k * 97) % spread };
}
}

class TestKilledRun : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;
    QString demo, home, companyDb, stagingDb, file, transactionsFile;
    QStringList codes;
    QList<int> prices;
    QStringList transactionNumbers, transactionReferences;

    QStringList arguments(const QString &input, const QString &clear = "truncate") const
    {
        return { "convert", "IQC100", input, "--clear", clear, "--settings", demo + "/workstation.cnf",
                 "--home", home, "--user", "DEMO" };
    }
    void start(QProcess &p, const QStringList &args) const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("IQCONVERT_PASSWORD", "DEMO");
        p.setProcessEnvironment(env);
        p.start(IQC_PROGRAM, args);
    }
    QStringList command(const QStringList &words) const
    {
        return words + QStringList{ "--settings", demo + "/workstation.cnf", "--home", home, "--user", "DEMO" };
    }
    qint64 masterCount() const { return readColumn(companyDb, "SELECT COUNT(*) FROM STKMaster").value(0).toLongLong(); }
    qint64 count(const QString &db, const QString &table) const
    {
        return readColumn(db, "SELECT COUNT(*) FROM " + table).value(0).toLongLong();
    }

    // Starts the program and kills it at the moment given: early ones from
    // the start, the others once rowsShown() is true.
    void killAt(const QStringList &args, const KillMoment &moment, const std::function<bool()> &rowsShown)
    {
        QProcess p;
        start(p, args);
        QVERIFY(p.waitForStarted());
        QElapsedTimer waited;
        waited.start();
        if (!moment.early)
            while (waited.elapsed() < 60000 && p.state() == QProcess::Running && !rowsShown())
                QThread::msleep(5);
        QThread::msleep(moment.delay);
        QVERIFY2(p.state() == QProcess::Running, "the run ended before it could be killed: make the input larger");
        p.kill();
        QVERIFY(p.waitForFinished());
    }

    // Whole rows, a prefix of the file, an intact file.
    void checkWholePrefix()
    {
        QCOMPARE(readColumn(companyDb, "PRAGMA integrity_check"), QStringList{ "ok" });
        const QStringList masters = readColumn(companyDb, "SELECT StockCode FROM STKMaster ORDER BY RecID");
        QVERIFY2(masters.size() < codes.size(), "the run was not interrupted");
        QCOMPARE(masters, codes.mid(0, masters.size()));   // a prefix of the file
        QCOMPARE(readColumn(companyDb, "SELECT StockCode FROM STKBalance ORDER BY RecID"), masters);
        int expectedPrices = 0;
        for (int i = 0; i < masters.size(); ++i)
            expectedPrices += prices[i];
        QCOMPARE(readColumn(companyDb, "SELECT COUNT(*) FROM STKPrice").value(0).toInt(), expectedPrices);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        demo = dir.filePath("demo");
        home = dir.filePath("home");
        const ProgramRun made = runProgram(IQC_PROGRAM, { "demo", demo });
        QVERIFY2(made.exit == 0, qPrintable(made.err));
        companyDb = demo + "/company.db";

        QFile sample(demo + "/samples/STOCK.TXT");
        QVERIFY(sample.open(QIODevice::ReadOnly));
        file = dir.filePath("MANY.TXT");
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(manyItems(sample.readAll(), 12000, &codes, &prices));

        stagingDb = demo + "/staging.db";
        QFile transactions(demo + "/samples/IQSTOCTRAN.TXT");
        QVERIFY(transactions.open(QIODevice::ReadOnly));
        transactionsFile = dir.filePath("STOCTRAN.TXT");
        QFile many(transactionsFile);
        QVERIFY(many.open(QIODevice::WriteOnly));
        many.write(manyTransactions(transactions.readAll(), 60000, &transactionNumbers, &transactionReferences));
    }

    void killedRunLeavesWholeRows()
    {
        const int kills = killsOf(6);
        runOnSqliteFile(companyDb, { "DELETE FROM STKMaster", "DELETE FROM STKPrice", "DELETE FROM STKBalance" });
        int early = 0, late = 0;
        for (int k = 0; k < kills; ++k) {
            // Every third kill comes early: at the login, the clearing or
            // the first batch; the others once groups have been committed,
            // at moments spread over the first seconds of the rows.
            const KillMoment moment = killMoment(k, 300);
            const bool killEarly = moment.early;
            const int delay = moment.delay;
            // An early kill finds the rows a killed run left (and may stop
            // their truncation); a late one starts from empty tables, so that
            // the first rows show when the run has begun.
            if (!killEarly)
                runOnSqliteFile(companyDb, { "DELETE FROM STKMaster", "DELETE FROM STKPrice", "DELETE FROM STKBalance" });
            const qint64 before = masterCount();
            QProcess p;
            start(p, arguments(file));
            QVERIFY(p.waitForStarted());
            QElapsedTimer waited;
            waited.start();
            if (!killEarly)
                // Rows have come.
                while (waited.elapsed() < 60000 && p.state() == QProcess::Running && masterCount() == 0)
                    QThread::msleep(5);
            QThread::msleep(delay);
            QVERIFY2(p.state() == QProcess::Running, "the run ended before it could be killed: make the file larger");
            p.kill();
            QVERIFY(p.waitForFinished());
            ++(killEarly ? early : late);
            checkWholePrefix();
            // The truncation commits with the first rows: a run killed
            // before them leaves the rows it found.
            QVERIFY2(before == 0 || masterCount() > 0, "a killed run left the tables cleared and empty");
        }
        qInfo("%d kills: %d early (login, clearing, first batch), %d among the rows", kills, early, late);

        // Cleared and run again, the whole file goes in; the start tells of
        // the run that did not finish.
        const ProgramRun again = runProgram(IQC_PROGRAM, arguments(file), "DEMO");
        QVERIFY2(again.exit == 0, qPrintable(again.err));
        if (kills > 0)
            QVERIFY2(again.err.contains("The last run of IQC100 did not finish"), qPrintable(again.err));
        QCOMPARE(masterCount(), qint64(codes.size()));
        QCOMPARE(readColumn(companyDb, "PRAGMA integrity_check"), QStringList{ "ok" });

        // Finished, it is not told again.
        const ProgramRun third = runProgram(IQC_PROGRAM, arguments(demo + "/samples/STOCK.TXT", "delete"), "DEMO");
        QCOMPARE(third.exit, 0);
        QVERIFY(!third.err.contains("did not finish"));
    }

    // A staging load killed: the staging file is intact and its lines are
    // the first ones of the file, in order (each line is its own row; a
    // group of lines commits whole or not at all).
    void killedLoadLeavesFirstLines()
    {
        const int kills = killsOf(3);
        const QStringList load = command({ "load", "IQC122", transactionsFile, "--clear", "truncate" });
        // The first lines of the file, as an earlier load left them: a load
        // killed before its first commit leaves them there.
        QStringList firstLines{ "DELETE FROM IQStocTran" };
        for (int i = 0; i < 10; ++i)
            firstLines << "INSERT INTO IQStocTran ([NUMBER], [REFERENCE]) VALUES ('" + transactionNumbers[i] + "', '"
                    + transactionReferences[i] + "')";
        runOnSqliteFile(stagingDb, firstLines);
        int early = 0, late = 0;
        qint64 kept = 0;
        for (int k = 0; k < kills; ++k) {
            const KillMoment moment = killMoment(k, 900);
            if (!moment.early)
                runOnSqliteFile(stagingDb, { "DELETE FROM IQStocTran" });
            const qint64 before = count(stagingDb, "IQStocTran");
            killAt(load, moment, [&] { return count(stagingDb, "IQStocTran") > 0; });
            if (QTest::currentTestFailed())
                return;
            ++(moment.early ? early : late);

            QCOMPARE(readColumn(stagingDb, "PRAGMA integrity_check"), QStringList{ "ok" });
            const QStringList numbers = readColumn(stagingDb, "SELECT [NUMBER] FROM IQStocTran ORDER BY RecID");
            QVERIFY2(numbers.size() < transactionNumbers.size(), "the load was not interrupted");
            QCOMPARE(numbers, transactionNumbers.mid(0, numbers.size()));
            QCOMPARE(readColumn(stagingDb, "SELECT REFERENCE FROM IQStocTran ORDER BY RecID"),
                     transactionReferences.mid(0, numbers.size()));
            QVERIFY2(before == 0 || !numbers.isEmpty(), "a killed load left the table emptied");
            kept += numbers.size();
        }
        qInfo("%d kills of the load: %d early (login, counting, clearing), %d among the lines; %lld lines kept in all",
              kills, early, late, kept);

        // Cleared and loaded again, the whole file goes in; the start tells
        // of the load that did not finish.
        const ProgramRun again = runProgram(IQC_PROGRAM, load, "DEMO");
        QVERIFY2(again.exit == 0, qPrintable(again.err));
        if (kills > 0)
            QVERIFY2(again.err.contains("The last run of IQC122 did not finish"), qPrintable(again.err));
        QCOMPARE(readColumn(stagingDb, "SELECT [NUMBER] FROM IQStocTran ORDER BY RecID"), transactionNumbers);
        QCOMPARE(readColumn(stagingDb, "PRAGMA integrity_check"), QStringList{ "ok" });
    }

    // The stock transactions of the staging table converted and killed: the
    // company file is intact, the transactions written are whole batches of
    // 1000 and the first ones in load order.
    void killedProcessLeavesWholeBatches()
    {
        const int kills = killsOf(3);
        const qint64 total = transactionReferences.size();
        if (count(stagingDb, "IQStocTran") != total) {
            const ProgramRun loaded = runProgram(
                IQC_PROGRAM, command({ "load", "IQC122", transactionsFile, "--clear", "truncate" }), "DEMO");
            QVERIFY2(loaded.exit == 0, qPrintable(loaded.err));
        }
        QCOMPARE(count(stagingDb, "IQStocTran"), total);
        const QStringList process = command({ "process", "IQC150", "--clear", "truncate" });
        runOnSqliteFile(companyDb, { "DELETE FROM STKTxan" });
        int early = 0, late = 0;
        qint64 kept = 0;
        for (int k = 0; k < kills; ++k) {
            const KillMoment moment = killMoment(k, 500);
            if (!moment.early)
                runOnSqliteFile(companyDb, { "DELETE FROM STKTxan" });
            const qint64 before = count(companyDb, "STKTxan");
            killAt(process, moment, [&] { return count(companyDb, "STKTxan") > 0; });
            if (QTest::currentTestFailed())
                return;
            ++(moment.early ? early : late);

            QCOMPARE(readColumn(companyDb, "PRAGMA integrity_check"), QStringList{ "ok" });
            const QStringList written = readColumn(companyDb, "SELECT DocNo FROM STKTxan ORDER BY RecID");
            QVERIFY2(written.size() < total, "the conversion was not interrupted");
            QVERIFY2(written.size() % 1000 == 0, qPrintable(QString::number(written.size()) + " transactions"));
            QVERIFY2(before == 0 || !written.isEmpty(), "a killed conversion left the table emptied");
            QCOMPARE(written, transactionReferences.mid(0, written.size()));
            kept += written.size();
        }
        qInfo("%d kills of the staged conversion: %d early (login, counting, clearing), %d among the batches; "
              "%lld transactions kept in all",
              kills, early, late, kept);

        const ProgramRun again = runProgram(IQC_PROGRAM, process, "DEMO");
        QVERIFY2(again.exit == 0, qPrintable(again.err));
        if (kills > 0)
            QVERIFY2(again.err.contains("The last run of IQC150 did not finish"), qPrintable(again.err));
        QCOMPARE(readColumn(companyDb, "SELECT DocNo FROM STKTxan ORDER BY RecID"), transactionReferences);
        QCOMPARE(readColumn(companyDb, "PRAGMA integrity_check"), QStringList{ "ok" });
    }

    // Two runs at once on one database: the second is refused at once,
    // naming the first, and changes nothing; the first writes all its rows.
    void secondRunIsRefused()
    {
        runOnSqliteFile(companyDb, { "DELETE FROM STKMaster", "DELETE FROM STKPrice", "DELETE FROM STKBalance" });
        QProcess first;
        start(first, arguments(file));
        QVERIFY(first.waitForStarted());
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < 60000 && first.state() == QProcess::Running && masterCount() == 0)
            QThread::msleep(5);
        QVERIFY2(first.state() == QProcess::Running, "the first run ended too soon: make the file larger");

        const ProgramRun second = runProgram(IQC_PROGRAM, arguments(demo + "/samples/STOCK.TXT", "delete"), "DEMO");
        QCOMPARE(second.exit, 1);
        QVERIFY2(second.err.contains("Another run is writing to the database company.db: IQC100 on "),
                 qPrintable(second.err));
        QVERIFY(second.err.contains("Nothing was changed"));

        QVERIFY(first.waitForFinished(120000));
        QCOMPARE(first.exitCode(), 0);
        QVERIFY(first.readAllStandardOutput().contains("rows written " + QByteArray::number(codes.size())));
        QCOMPARE(masterCount(), qint64(codes.size()));
        QCOMPARE(readColumn(companyDb, "SELECT StockCode FROM STKMaster ORDER BY RecID"), codes);
    }

    // One company file reached under two names (a link to the demo's
    // folder, whose settings name the databases relative to it): the run
    // through the second name is refused as one through the same name.
    void secondRunUnderAnotherNameIsRefused()
    {
        const QString linked = dir.filePath("linked");
        QVERIFY(QFile::exists(linked) || QFile::link(demo, linked));
        runOnSqliteFile(companyDb, { "DELETE FROM STKMaster", "DELETE FROM STKPrice", "DELETE FROM STKBalance" });
        QProcess first;
        start(first, arguments(file));
        QVERIFY(first.waitForStarted());
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < 60000 && first.state() == QProcess::Running && masterCount() == 0)
            QThread::msleep(5);
        QVERIFY2(first.state() == QProcess::Running, "the first run ended too soon: make the file larger");

        QStringList other = arguments(demo + "/samples/STOCK.TXT", "delete");
        other[other.indexOf("--settings") + 1] = linked + "/workstation.cnf";
        const ProgramRun second = runProgram(IQC_PROGRAM, other, "DEMO");
        QCOMPARE(second.exit, 1);
        QVERIFY2(second.err.contains("Another run is writing to the database company.db: IQC100 on "),
                 qPrintable(second.err));

        QVERIFY(first.waitForFinished(120000));
        QCOMPARE(first.exitCode(), 0);
        QCOMPARE(readColumn(companyDb, "SELECT StockCode FROM STKMaster ORDER BY RecID"), codes);
    }

    // A conversion of the staging tables started while a load fills them is
    // refused at once (it would convert the lines committed so far) and
    // writes nothing; the load goes on to its end.
    void processRefusedWhileLoadRuns()
    {
        runOnSqliteFile(stagingDb, { "DELETE FROM IQStocTran" });
        runOnSqliteFile(companyDb, { "DELETE FROM STKTxan" });
        QProcess load;
        start(load, command({ "load", "IQC122", transactionsFile, "--clear", "truncate" }));
        QVERIFY(load.waitForStarted());
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < 60000 && load.state() == QProcess::Running && count(stagingDb, "IQStocTran") == 0)
            QThread::msleep(5);
        QVERIFY2(load.state() == QProcess::Running, "the load ended too soon: make the file larger");

        const ProgramRun process = runProgram(IQC_PROGRAM, command({ "process", "IQC150", "--clear", "truncate" }), "DEMO");
        QCOMPARE(process.exit, 1);
        QVERIFY2(process.err.contains("Another run is loading the staging database staging.db: IQC122 on "),
                 qPrintable(process.err));
        QVERIFY2(process.err.contains("Nothing was changed; run IQC150 again when it has finished."), qPrintable(process.err));
        QCOMPARE(count(companyDb, "STKTxan"), qint64(0));

        QVERIFY(load.waitForFinished(120000));
        QCOMPARE(load.exitCode(), 0);
        QCOMPARE(count(stagingDb, "IQStocTran"), qint64(transactionNumbers.size()));
    }

    // A load started while a conversion reads the staging tables is refused
    // at once, naming the reader; the conversion converts every row.
    void loadRefusedWhileProcessReads()
    {
        const qint64 total = transactionReferences.size();
        if (count(stagingDb, "IQStocTran") != total) {
            const ProgramRun loaded = runProgram(
                IQC_PROGRAM, command({ "load", "IQC122", transactionsFile, "--clear", "truncate" }), "DEMO");
            QVERIFY2(loaded.exit == 0, qPrintable(loaded.err));
        }
        runOnSqliteFile(companyDb, { "DELETE FROM STKTxan" });
        QProcess process;
        start(process, command({ "process", "IQC150", "--clear", "truncate" }));
        QVERIFY(process.waitForStarted());
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < 60000 && process.state() == QProcess::Running && count(companyDb, "STKTxan") == 0)
            QThread::msleep(5);
        QVERIFY2(process.state() == QProcess::Running, "the conversion ended too soon: make the input larger");

        const ProgramRun load = runProgram(
            IQC_PROGRAM, command({ "load", "IQC122", demo + "/samples/IQSTOCTRAN.TXT", "--clear", "truncate" }), "DEMO");
        QCOMPARE(load.exit, 1);
        QVERIFY2(load.err.contains("Another run is reading the staging database staging.db: IQC150 on "),
                 qPrintable(load.err));
        QVERIFY2(load.err.contains("Nothing was changed; run IQC122 again when it has finished."), qPrintable(load.err));

        QVERIFY(process.waitForFinished(120000));
        QCOMPARE(process.exitCode(), 0);
        QCOMPARE(count(stagingDb, "IQStocTran"), total);
        QCOMPARE(readColumn(companyDb, "SELECT DocNo FROM STKTxan ORDER BY RecID"), transactionReferences);
    }
};

QTEST_GUILESS_MAIN(TestKilledRun)
#include "tst_commandline_kill.moc"
