// iqconvert upgrade-till run as its own program against a demo workstation:
// the first login upgrades the new till database, the next has nothing to do,
// --force upgrades again, a dry run writes nothing, a failing step exits 1
// and leaves the version for the next login, refused logins and wrong usage.
#include "testsupport.h"
#include "tsqlforms.h"
#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QThread>
#include <cmath>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QTest>

namespace {
using Run = ProgramRun;

Run program(const QStringList &arguments, const QString &password = "DEMO")
{
    return runProgram(IQC_PROGRAM, arguments, password);
}

QString summary(int tables, int added, int widened, int dropped, int indexes, int failures, const QString &version,
                int keys = 0)
{
    return QString("tables created %1, keys repaired %8, columns added %2, columns widened %3, columns dropped %4, "
                   "indexes created %5, failures %6, version recorded %7")
        .arg(tables).arg(added).arg(widened).arg(dropped).arg(indexes).arg(failures).arg(version).arg(keys);
}
}

class TestUpgradeTillCommand : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dir;
    DemoCopy demoCopy{ IQC_PROGRAM };
    QString demo, settings, home, till;

    QStringList upgrade(const QStringList &more = {}) const
    {
        return QStringList{ "upgrade-till", "--settings", settings, "--home", home, "--user", "DEMO" } + more;
    }
    QStringList versions() const { return readColumn(till, "SELECT DBVersion FROM SYSTillControl"); }
    // What the till database holds: its tables, its indexes (keys among
    // them), names in lower case and sorted, and the tables without a key.
    struct Schema
    {
        QStringList tables, indexes;
        int keys = 0;
    };
    Schema schema() const
    {
        Schema s;
        for (const QString &t : readColumn(till, "SELECT lower(name) FROM sqlite_master WHERE type = 'table' "
                                                 "AND name NOT LIKE 'sqlite~_%' ESCAPE '~' ORDER BY 1"))
            s.tables << t;
        s.indexes = readColumn(till, "SELECT lower(name) FROM sqlite_master WHERE type = 'index' "
                                     "AND name NOT LIKE 'sqlite~_%' ESCAPE '~' ORDER BY 1");
        s.keys = readColumn(till, "SELECT COUNT(*) FROM INFORMATION_SCHEMA.TABLE_CONSTRAINTS "
                                  "WHERE CONSTRAINT_TYPE = 'PRIMARY KEY'").value(0).toInt();
        return s;
    }
    // The change statements of a log sent to the till database; fails the
    // test when a statement is no T-SQL of the upgrade's forms.
    QStringList tillChanges(const QString &log) const
    {
        QFile f(log);
        if (!f.open(QIODevice::ReadOnly))
            return { "no log" };
        QString error;
        QStringList changes;
        for (const TsqlForms::Batch &b : TsqlForms::batches(QString::fromUtf8(f.readAll()), &error)) {
            if (!b.header.contains(" on SalvernTILL"))
                continue;
            for (const QString &s : b.statements) {
                if (!TsqlForms::isTillStatement(s))
                    return { "not T-SQL of the upgrade: " + s };
                if (b.header.startsWith("-- batch"))
                    changes << s;
            }
        }
        return error.isEmpty() ? changes : QStringList{ error };
    }

private slots:
    void init()
    {
        dir = std::make_unique<QTemporaryDir>();
        demo = demoCopy.demo();
        home = demoCopy.home();
        QString error;
        QVERIFY2(demoCopy.restore(&error), qPrintable(error));
        settings = demo + "/workstation.cnf";
        till = demo + "/till.db";
    }
    void cleanup() { dir.reset(); }

    // The demo's first login creates the schema without a window and records
    // the version; the next login sends no change statement to the till
    // database; --force runs the upgrade again.
    void firstLoginThenNothingThenForced()
    {
        const Run first = program(upgrade());
        QVERIFY2(first.exit == 0, qPrintable(first.err));
        QCOMPARE(first.summary(), summary(157, 36, 6, 0, 204, 0, "14.08.41"));
        QVERIFY2(first.out.contains("Till database: version 0.0.0 recorded, program version 14.08.41"),
                 qPrintable(first.out));
        QVERIFY2(!first.err.contains("error "), qPrintable(first.err));   // silent: no window
        QVERIFY2(first.err.contains("step 5 of 5: creating indexes 204 of 204"), qPrintable(first.err));
        QCOMPARE(versions(), QStringList{ "14.08.41" });

        const QString log = dir->filePath("next.sql");
        const Run next = program(upgrade({ "--sql-log", log }));
        QVERIFY2(next.exit == 0, qPrintable(next.err));
        QCOMPARE(next.summary(), summary(0, 0, 0, 0, 0, 0, "none"));
        QVERIFY2(next.out.contains("The till database is at version 14.08.41: nothing to upgrade"), qPrintable(next.out));
        QCOMPARE(tillChanges(log), QStringList());

        const Run forced = program(upgrade({ "--force" }));
        QVERIFY2(forced.exit == 0, qPrintable(forced.err));
        QCOMPARE(forced.summary(), summary(1, 0, 3, 0, 2, 0, "14.08.41"));
        QVERIFY(forced.out.contains("(upgrade forced)"));
    }

    // The dry run logs the change statements, executes none of them and
    // records no version; the whole text is SQL Server's.
    void dryRun()
    {
        const QString log = dir->filePath("dry.sql");
        const Run r = program(upgrade({ "--dry-run", "--sql-log", log }));
        QVERIFY2(r.exit == 0, qPrintable(r.err));
        QVERIFY2(r.summary().endsWith("version recorded none, dry run: nothing written"), qPrintable(r.out));
        const QStringList changes = tillChanges(log);
        QCOMPARE(changes.filter(QRegularExpression("^CREATE TABLE")).size(), 157);
        QCOMPARE(changes.filter("INTO SYSTillControl").size(), 0);
        QCOMPARE(readColumn(till, "SELECT name FROM sqlite_master"), QStringList());
    }

    // A step that fails: exit 1, no version; once the cause is gone the next
    // login completes the upgrade.
    void failingStepExitsOne()
    {
        runOnSqliteFile(till, { "CREATE VIEW SYSTax AS SELECT 1 AS SeqNo" });
        const Run r = program(upgrade());
        QCOMPARE(r.exit, 1);
        QCOMPARE(r.summary(), summary(156, 36, 6, 0, 204, 5, "none"));   // the view takes no key either
        QVERIFY2(r.err.contains("error 900001 in DataTIL, til_ExecSQL"), qPrintable(r.err));
        QVERIFY(QFile::exists(home + "/SQL/SQLError-TIL.TXT"));
        QCOMPARE(versions(), QStringList());

        runOnSqliteFile(till, { "DROP VIEW SYSTax" });
        const Run again = program(upgrade());
        QVERIFY2(again.exit == 0, qPrintable(again.err));
        QCOMPARE(again.summary(), summary(2, 0, 3, 0, 2, 0, "14.08.41"));
        QCOMPARE(versions(), QStringList{ "14.08.41" });
    }

    // Two programs logging in at once on a new workstation: one upgrades,
    // the other waits for it and then finds nothing to do.
    void twoProgramsAtOnce()
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove("IQCONVERT_SETTINGS");
        env.remove("IQCONVERT_HOME");
        env.insert("IQCONVERT_PASSWORD", "DEMO");
        QProcess a, b;
        for (QProcess *p : { &a, &b }) {
            p->setProcessEnvironment(env);
            p->start(IQC_PROGRAM, upgrade());
        }
        QStringList summaries;
        for (QProcess *p : { &a, &b }) {
            QVERIFY(p->waitForFinished(120000));
            QCOMPARE(p->exitCode(), 0);
            summaries << QString::fromLocal8Bit(p->readAllStandardOutput()).trimmed().split('\n').last();
        }
        summaries.sort();
        QCOMPARE(summaries, (QStringList{ summary(0, 0, 0, 0, 0, 0, "none"), summary(157, 36, 6, 0, 204, 0, "14.08.41") }));
        QCOMPARE(versions(), QStringList{ "14.08.41" });
    }

    // A program killed between making the upgrade's lock file and writing
    // its name in it leaves an empty file: an old one holds nobody back.
    void namelessLockIsStale()
    {
        const QByteArray key = QFileInfo(till).absoluteFilePath().toLower().toUtf8();
        const QString lockPath = QDir(QDir::tempPath()).filePath(
            "iqconvert-till-" + QString::fromLatin1(QCryptographicHash::hash(key, QCryptographicHash::Sha1).toHex().left(16))
            + ".lock");
        QFile lock(lockPath);
        QVERIFY(lock.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QVERIFY(lock.setFileTime(QDateTime::currentDateTime().addSecs(-60), QFileDevice::FileModificationTime));
        lock.close();
        const Run r = program(upgrade());
        QFile::remove(lockPath);
        QVERIFY2(r.exit == 0, qPrintable(r.out + r.err));
        QVERIFY(!r.err.contains("waiting for another program"));
        QCOMPARE(versions(), QStringList{ "14.08.41" });
    }

    // upgrade-till killed (SIGKILL) at moments spread over the first upgrade
    // of an empty till database (every third kill: over a forced upgrade of
    // a current one): the file stays intact, no table is without its key and
    // no current version is recorded while anything is missing; then an
    // upgrade completes, and every table has its key and every index is
    // there. IQC_KILLS kills (CI: 3; tools/killharness.sh till runs longer
    // passes).
    void killedUpgradeConverges()
    {
        const int kills = qEnvironmentVariableIsSet("IQC_KILLS") ? qEnvironmentVariableIntValue("IQC_KILLS") : 3;
        const QString empty = dir->filePath("empty-till.db");
        QVERIFY(QFile::copy(till, empty));
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove("IQCONVERT_SETTINGS");
        env.remove("IQCONVERT_HOME");
        env.insert("IQCONVERT_PASSWORD", "DEMO");

        // The whole schema, and how long a whole run takes (to spread the kills over).
        QElapsedTimer clock;
        clock.start();
        const Run whole = program(upgrade());
        const qint64 runMs = clock.elapsed();
        QVERIFY2(whole.exit == 0, qPrintable(whole.err));
        const Schema full = schema();
        QCOMPARE(full.keys, int(full.tables.size()));
        const QString current = dir->filePath("current-till.db");
        QVERIFY(QFile::copy(till, current));
        clock.restart();
        const Run forcedRun = program(upgrade({ "--force" }));
        const qint64 forcedMs = clock.elapsed();
        QVERIFY2(forcedRun.exit == 0, qPrintable(forcedRun.err));

        int killed = 0, finished = 0;
        for (int k = 0; k < kills; ++k) {
            const bool forced = k % 3 == 2;
            QVERIFY(QFile::remove(till));
            QVERIFY(QFile::copy(forced ? current : empty, till));
            // Moments spread over the run (login included), never twice the same.
            const double at = std::fmod(0.5 + k * 0.6180339887, 1.0);
            QProcess p;
            p.setProcessEnvironment(env);
            p.start(IQC_PROGRAM, upgrade(forced ? QStringList{ "--force" } : QStringList()));
            QVERIFY(p.waitForStarted());
            QThread::msleep(qint64(at * (forced ? forcedMs : runMs)));
            if (p.state() == QProcess::Running) {
                p.kill();
                ++killed;
            } else {
                ++finished;
            }
            QVERIFY(p.waitForFinished());
            QCOMPARE(readColumn(till, "PRAGMA integrity_check"), QStringList{ "ok" });
            const Schema left = schema();
            if (versions() != QStringList{ "0.0.0" } && !versions().isEmpty()) {   // a version only with the whole schema
                QCOMPARE(versions(), QStringList{ "14.08.41" });
                QCOMPARE(left.tables, full.tables);
                QCOMPARE(left.indexes, full.indexes);
            }
            QCOMPARE(left.keys, int(left.tables.size()));   // no table without its key

            const Run again = program(upgrade());
            QVERIFY2(again.exit == 0, qPrintable(again.out + again.err));
            QCOMPARE(versions(), QStringList{ "14.08.41" });
            const Schema done = schema();
            QCOMPARE(done.tables, full.tables);
            QCOMPARE(done.indexes, full.indexes);
            QCOMPARE(done.keys, int(done.tables.size()));
            QCOMPARE(readColumn(till, "PRAGMA integrity_check"), QStringList{ "ok" });
        }
        qInfo("%d kills of upgrade-till over runs of %lld ms (forced: %lld ms): %d killed, %d had finished", kills,
              runMs, forcedMs, killed, finished);
    }

    void refusedAndWrongUsage()
    {
        Run r = program(upgrade(), "WRONG");
        QCOMPARE(r.exit, 3);
        QVERIFY2(r.err.contains("Password INVALID"), qPrintable(r.err));
        r = program(upgrade({ "extra" }));
        QCOMPARE(r.exit, 2);
        QVERIFY2(r.err.contains("too many arguments: extra"), qPrintable(r.err));
        r = program(upgrade({ "--clear", "none" }));
        QCOMPARE(r.exit, 2);
        QVERIFY2(r.err.contains("--clear is not an option of upgrade-till"), qPrintable(r.err));
        r = program({ "upgrade-till", "--help" });
        QCOMPARE(r.exit, 0);
        QVERIFY(r.out.startsWith("usage: iqconvert upgrade-till [--force] [options]"));
    }
};

QTEST_GUILESS_MAIN(TestUpgradeTillCommand)
#include "tst_commandline_upgradetill.moc"
