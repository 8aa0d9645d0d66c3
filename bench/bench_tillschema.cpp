// The till schema upgrade of an empty SQLite till database through the
// login's till step (catalogue reads, one transaction per change, the version
// recorded), and the same step at the next login, when nothing is due. Next
// to it, in the same run, the sqlite3 shell running the same DDL, translated
// for SQLite, in one go (one transaction) on a fresh file.
//
//   bench_tillschema [folder]
#include "benchsupport.h"
#include "benchworkstation.h"
#include "platform/sqllog.h"
#include "platform/sqlite/sqlitedialect.h"
#include "session/commonfunctions.h"
#include "session/datamodules.h"
#include "session/sessionstate.h"
#include "tillschema/tillschemastep.h"
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <cstdio>

namespace {
// An empty till database, connected as the login connects it.
bool freshTill(const QString &folder, const QString &name)
{
    if (!Bench::build(folder + "/" + name, {}))
        return false;
    gLocConnector = "SQLITE";
    gLocDBName = name;
    return TtData::instance().ConnectDB_TIL();
}

double timedCheck(TillSchemaReport *report)
{
    gTillDBVersion = "14.08.41";
    QElapsedTimer t;
    t.start();
    slic_TillSchemaCheck();
    const double seconds = t.nsecsElapsed() / 1e9;
    *report = tb_LastTillSchemaReport();
    return seconds;
}

// The statements of a log sent to the till database: reads and changes.
void statementsOf(const QString &log, QStringList *reads, QStringList *changes)
{
    QFile f(log);
    if (!f.open(QIODevice::ReadOnly))
        return;
    QStringList *into = nullptr;
    QString pending;
    for (const QString &line : QString::fromUtf8(f.readAll()).split("\r\n")) {
        if (line.startsWith("-- ")) {
            into = !line.contains(" on SalvernTILL") ? nullptr : line.startsWith("-- read") ? reads : changes;
        } else if (line == "GO" || line.isEmpty()) {
            continue;
        } else if (into) {
            pending += (pending.isEmpty() ? "" : "\n") + line;
            if (line.endsWith(" ;")) {
                into->append(pending);
                pending.clear();
            }
        }
    }
}

// The shell's script: the changes as the program's engine runs them, without
// the comparison collation only the program's connections know (the tables'
// own columns are declared with collations the shell knows) and without the
// catalogue edits of ALTER COLUMN (which use a function of the program's own).
QByteArray shellScript(const QStringList &changes, int *left)
{
    static const QRegularExpression collate("\\s+COLLATE\\s+\"?CI_AS\"?", QRegularExpression::CaseInsensitiveOption);
    QByteArray script = ".bail on\nPRAGMA journal_mode=WAL;\nPRAGMA synchronous=NORMAL;\nBEGIN;\n";
    *left = 0;
    for (const QString &change : changes) {
        const QStringList sqlite = SqliteDialect::translate(change);
        if (sqlite.join(' ').contains("iqc_alter_column")) {
            ++*left;
            continue;
        }
        for (QString s : sqlite)
            script += s.remove(collate).toUtf8() + ";\n";
    }
    return script + "COMMIT;\n";
}

}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir tmp;
    const QString folder = argc > 1 ? QString(argv[1]) : tmp.path();

    RecordingDialogs dialogs;
    if (!Bench::openCompany(folder, dialogs) || !freshTill(folder, "till.db"))
        return 1;

    // The first login's step: the whole upgrade.
    TillSchemaReport first, second;
    const double firstSeconds = timedCheck(&first);
    const qint64 peak = Bench::peakKiB();
    if (!first.succeeded() || first.tally.tablesCreated != 157) {
        std::fprintf(stderr, "the upgrade did not succeed: %s\n", qPrintable(first.summary()));
        return 1;
    }
    // The next login's step: the version is current.
    const double secondSeconds = timedCheck(&second);
    if (second.due)
        return 1;

    // Untimed: the same upgrade on another empty file, logged, for the
    // statements and the shell's script.
    const QString log = folder + "/upgrade.sql";
    SqlLog::open(log);
    TillSchemaReport logged;
    if (!freshTill(folder, "till-logged.db"))
        return 1;
    timedCheck(&logged);
    SqlLog::close();
    QStringList reads, changes;
    statementsOf(log, &reads, &changes);
    int left = 0;
    const double shellSeconds = Bench::shellRun(folder + "/shell.db", shellScript(changes, &left));
    TtData::instance().SalvernTILL.close();

    const qint64 statements = reads.size() + changes.size();
    std::printf("till schema upgrade of an empty database, through the login's step\n");
    std::printf("  %s\n", qPrintable(first.summary()));
    std::printf("  %.3f s, %lld statements (%lld catalogue reads, %lld changes, one transaction each)\n",
                firstSeconds, statements, qint64(reads.size()), qint64(changes.size()));
    std::printf("next login's step (version current): %.4f s, %.4f of the first\n", secondSeconds,
                secondSeconds / firstSeconds);
    std::printf("sqlite3 shell, the %lld changes translated, one transaction: %.3f s (%d widenings left out: "
                "they edit the catalogue through the program's own function)\n",
                qint64(changes.size() - left), shellSeconds, left);
    std::printf("upgrade / shell time  %.2f\n", shellSeconds > 0 ? firstSeconds / shellSeconds : 0.0);
    Bench::report("till schema upgrade, empty database", statements, firstSeconds, shellSeconds, peak);
    Bench::report("till check, next login / first", 1, secondSeconds, firstSeconds, peak);
    installDialogSeam(nullptr);
    return shellSeconds > 0 ? 0 : 1;
}
