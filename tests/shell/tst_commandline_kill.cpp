// Runs killed while they go, and two runs at once. The program is started on
// a stock file of a few thousand items and killed (SIGKILL) at spread-out
// moments: before its first batch (at the login or the clearing), inside a
// commit group and between groups. After every kill the database passes its
// integrity check, every item in it has its master, its prices and its
// balance (a row's batches commit together), the items present are the
// first ones of the file, in order, and the next start of the form says that
// the last run did not finish. A second run that clears first completes.
//
// The number of kills is IQC_KILLS (6 when not set; tools/killharness.sh
// runs a longer pass).
#include "testsupport.h"
#include <QElapsedTimer>
#include <QProcess>
#include <QThread>
#include <QtTest>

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
}

class TestKilledRun : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;
    QString demo, home, companyDb, file;
    QStringList codes;
    QList<int> prices;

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
    qint64 masterCount() const { return readColumn(companyDb, "SELECT COUNT(*) FROM STKMaster").value(0).toLongLong(); }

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
        out.write(manyItems(sample.readAll(), 6000, &codes, &prices));
    }

    void killedRunLeavesWholeRows()
    {
        const int kills = qEnvironmentVariableIsSet("IQC_KILLS") ? qEnvironmentVariableIntValue("IQC_KILLS") : 6;
        runOnSqliteFile(companyDb, { "DELETE FROM STKMaster", "DELETE FROM STKPrice", "DELETE FROM STKBalance" });
        int early = 0, late = 0;
        for (int k = 0; k < kills; ++k) {
            // Every third kill comes early: at the login, the clearing or
            // the first batch; the others once groups have been committed,
            // at moments spread over the first seconds of the rows.
            const bool killEarly = k % 3 == 0;
            const int delay = killEarly ? (k * 53) % 400 : 20 + (k * 97) % 500;
            // An early kill finds the rows a killed run left (and may stop
            // their truncation); a late one starts from empty tables, so that
            // the first rows show when the run has begun.
            if (!killEarly)
                runOnSqliteFile(companyDb, { "DELETE FROM STKMaster", "DELETE FROM STKPrice", "DELETE FROM STKBalance" });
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
        QVERIFY(first.readAllStandardOutput().contains("rows written 6000"));
        QCOMPARE(masterCount(), qint64(codes.size()));
        QCOMPARE(readColumn(companyDb, "SELECT StockCode FROM STKMaster ORDER BY RecID"), codes);
    }
};

QTEST_GUILESS_MAIN(TestKilledRun)
#include "tst_commandline_kill.moc"
