// Every input saved under fuzz/regressions/<target>/ (the seeds, and each
// input a fuzzer ever crashed on, kept once fixed) goes through its fuzz
// target again: none may crash, hang or trip a check.
#include "../../fuzz/fuzztargets.cpp"
#include <QDirIterator>
#include <QTest>

class TestFuzzRegressions : public QObject
{
    Q_OBJECT

    static QString folder() { return QDir::cleanPath(QFileInfo(__FILE__).absolutePath() + "/../../fuzz/regressions"); }

private slots:
    void inputs_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("file");
        int count = 0;
        const FuzzTargets::Target *targets = FuzzTargets::all(&count);
        for (int i = 0; i < count; ++i) {
            QDirIterator it(folder() + "/" + targets[i].name, QDir::Files);
            while (it.hasNext()) {
                const QString file = it.next();
                QTest::newRow(qPrintable(QString(targets[i].name) + "/" + QFileInfo(file).fileName()))
                    << QString(targets[i].name) << file;
            }
        }
    }
    void inputs()
    {
        QFETCH(QString, target);
        QFETCH(QString, file);
        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        int count = 0;
        const FuzzTargets::Target *targets = FuzzTargets::all(&count);
        for (int i = 0; i < count; ++i)
            if (target == targets[i].name)
                targets[i].run(bytes);
    }

    // Each target has at least its seeds.
    void everyTargetHasInputs()
    {
        int count = 0;
        const FuzzTargets::Target *targets = FuzzTargets::all(&count);
        QCOMPARE(count, 5);
        for (int i = 0; i < count; ++i)
            QVERIFY2(!QDir(folder() + "/" + targets[i].name).isEmpty(), targets[i].name);
    }
};

QTEST_GUILESS_MAIN(TestFuzzRegressions)
#include "tst_fuzzregressions.moc"
