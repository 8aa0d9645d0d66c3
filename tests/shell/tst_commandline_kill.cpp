// A conversion killed while it runs: the program is started on a stock file
// of a few thousand items and killed (SIGKILL) once rows have been
// committed. With commit groups a row's batches commit together, so every
// item in the database has its master, its prices and its balance, and the
// items present are the first ones of the file, in order. A second run that
// clears first completes.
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

private slots:
    void killedRunLeavesWholeRows()
    {
        QTemporaryDir dir;
        const QString demo = dir.filePath("demo");
        const QString home = dir.filePath("home");
        const ProgramRun made = runProgram(IQC_PROGRAM, { "demo", demo });
        QVERIFY2(made.exit == 0, qPrintable(made.err));
        const QString companyDb = demo + "/company.db";

        QFile sample(demo + "/samples/STOCK.TXT");
        QVERIFY(sample.open(QIODevice::ReadOnly));
        QStringList codes;
        QList<int> prices;
        const QString file = dir.filePath("MANY.TXT");
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(manyItems(sample.readAll(), 6000, &codes, &prices));
        out.close();

        const QStringList arguments{ "convert", "IQC100", file, "--clear", "truncate", "--settings",
                                     demo + "/workstation.cnf", "--home", home, "--user", "DEMO" };
        // Killed six times at different moments, each time once some
        // groups are committed and long before the end.
        for (int delay : { 20, 60, 120, 200, 300, 450 }) {
            runOnSqliteFile(companyDb, { "DELETE FROM STKMaster", "DELETE FROM STKPrice", "DELETE FROM STKBalance" });
            QProcess p;
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert("IQCONVERT_PASSWORD", "DEMO");
            p.setProcessEnvironment(env);
            p.start(IQC_PROGRAM, arguments);
            QVERIFY(p.waitForStarted());
            QElapsedTimer waited;
            waited.start();
            while (waited.elapsed() < 60000 && p.state() == QProcess::Running
                   && readColumn(companyDb, "SELECT COUNT(*) FROM STKMaster").value(0).toLongLong() == 0)
                QThread::msleep(10);
            QThread::msleep(delay);
            QVERIFY2(p.state() == QProcess::Running, "the run ended before it could be killed: make the file larger");
            p.kill();
            QVERIFY(p.waitForFinished());

            const QStringList masters = readColumn(companyDb, "SELECT StockCode FROM STKMaster ORDER BY RecID");
            QVERIFY(masters.size() > 0);
            QVERIFY2(masters.size() < codes.size(), "the run was not interrupted");
            QCOMPARE(masters, codes.mid(0, masters.size()));   // a prefix of the file
            QCOMPARE(readColumn(companyDb, "SELECT StockCode FROM STKBalance ORDER BY RecID"), masters);
            int expectedPrices = 0;
            for (int i = 0; i < masters.size(); ++i)
                expectedPrices += prices[i];
            QCOMPARE(readColumn(companyDb, "SELECT COUNT(*) FROM STKPrice").value(0).toInt(), expectedPrices);
            QCOMPARE(readColumn(companyDb, "PRAGMA integrity_check"), QStringList{ "ok" });
        }

        // Cleared and run again, the whole file goes in.
        const ProgramRun again = runProgram(IQC_PROGRAM, arguments, "DEMO");
        QVERIFY2(again.exit == 0, qPrintable(again.err));
        QCOMPARE(readColumn(companyDb, "SELECT COUNT(*) FROM STKMaster").value(0).toInt(), codes.size());
    }
};

QTEST_GUILESS_MAIN(TestKilledRun)
#include "tst_commandline_kill.moc"
