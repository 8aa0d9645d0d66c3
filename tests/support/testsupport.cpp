/*
 * Prepares the surroundings a test runs in and reads back what a run left behind. The scoped
 * objects and setters change process-wide state (dialog seam, program folder, settings file,
 * platform variable), so two of a kind alive at once would overwrite each other. The database
 * helpers open a short-lived connection per call, while programs run as child processes whose
 * result comes back as a ProgramRun. DemoCopy combines runProgram and copyTree: it makes a
 * workstation once, then replays it from a kept copy.
 */
#include "testsupport.h"
#include "session/commonfunctions.h"
#include "session/dialogseam.h"
#include "session/sessionstate.h"
#include "session/settings.h"

ScopedRecorder::ScopedRecorder() { installDialogSeam(this); }
// Runs before the base class is destroyed, so the seam is not left pointing at a dead recorder. It
// installs null, not whichever recorder was there before.
ScopedRecorder::~ScopedRecorder() { installDialogSeam(nullptr); }

TestHome::TestHome()
{
    sfg_SetProgramFolder(m_dir.path());
    sfg_InitGlobalVars();
}

// The body runs before m_dir deletes the folder, so the setting is cleared first.
TestHome::~TestHome() { sfg_SetProgramFolder(QString()); }

void useOffscreenPlatform()
{
    // Qt reads this when the application object is constructed, so the call has to come earlier. A
    // value already set wins.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

#include "platform/sqlite/sqlitedialect.h"
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTest>
#include <QUuid>

void runOnSqliteFile(const QString &path, const QStringList &statements)
{
    const QString name = "fixture-" + QUuid::createUuid().toString();
    {
        // The inner scope destroys db before removeDatabase, which must not run while a
        // QSqlDatabase or query still uses the connection.
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", name);
        db.setDatabaseName(path);
        QVERIFY2(db.open(), qPrintable(path));
        QString error;
        QVERIFY2(SqliteDialect::prepare(db, &error), qPrintable(error));
        for (const QString &s : statements)
            QVERIFY2(SqliteDialect::exec(db, s, &error), qPrintable(s + "\n" + error));
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
}

QByteArray errorBatch(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    QByteArray text = f.readAll();
    // Drops leading comment lines one by one: "-- a\r\n-- b\r\nGO" becomes "GO". A comment with no
    // line end after it leaves nothing, which also ends the loop.
    while (text.startsWith("-- ")) {
        const qsizetype end = text.indexOf("\r\n");
        text = end < 0 ? QByteArray() : text.mid(end + 2);
    }
    return text;
}

// A failed open or query gives an empty list, just as a query without rows does.
QStringList readColumn(const QString &path, const QString &sql)
{
    QStringList out;
    const QString name = "reader-" + QUuid::createUuid().toString();
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", name);
        db.setDatabaseName(path);
        if (db.open()) {
            QString error;
            SqliteDialect::prepare(db, &error);
            QSqlQuery q(db);
            if (SqliteDialect::select(q, sql, &error))
                while (q.next())
                    out.append(q.value(0).toString());
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return out;
}

// Trimming first keeps the final newline from yielding an empty last line; empty output gives an
// empty string.
QString ProgramRun::summary() const { return out.trimmed().split('\n').last(); }

QRegularExpressionMatch ProgramRun::runSummary() const
{
    // Anchored at the start only, so text after the seconds is accepted.
    static const QRegularExpression line("^form (\\w+), rows read (\\d+), rows written (\\d+), statements (\\d+), "
                                         "failures (\\d+), seconds \\d+\\.\\d\\d");
    return line.match(summary());
}

ProgramRun runProgram(const QString &program, const QStringList &arguments, const QString &password)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char *name : { "IQCONVERT_PASSWORD", "IQCONVERT_SETTINGS", "IQCONVERT_HOME" })
        env.remove(name);
    // An empty but non-null password still sets the variable, to an empty value.
    if (!password.isNull())
        env.insert("IQCONVERT_PASSWORD", password);
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(program, arguments);
    ProgramRun r;
    // Not started, or still running after two minutes: exit stays -1 and no output is kept.
    // Destroying p kills a process that is still running.
    if (!p.waitForFinished(120000))
        return r;
    r.exit = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromLocal8Bit(p.readAllStandardOutput());
    r.err = QString::fromLocal8Bit(p.readAllStandardError());
    return r;
}

ProgramRun runSqliteShell(const QString &database, const QString &sql)
{
    const QString shell = QStandardPaths::findExecutable("sqlite3");
    if (shell.isEmpty()) {
        ProgramRun missing;
        missing.err = "the sqlite3 shell is not installed (.ci/deps installs it)";
        return missing;
    }
    return runProgram(shell, { "-batch", "-bail", database, sql });
}

void useWorkstationSettings(const QString &folder, const QByteArray &keys)
{
    const QString path = QDir(folder).filePath("workstation.cnf");
    QFile ini(path);
    QVERIFY(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ini.write("[Common]\r\nConnector=SQLITE\r\nDBName=common.db\r\n[Local]\r\nConnector=SQLITE\r\nDBName=till.db\r\n"
              "[Till]\r\nCompany=01\r\nBranch=001\r\n[IQConvert]\r\n"
              + keys);
    ini.close();
    // Reading the settings also sets the workstation's company and branch;
    // the test's own stay.
    const QString co = gCO, branch = gBranch, key = gSessionKEY;
    sfg_SetSettingsFile(path);
    // Checked only after the globals are put back, because a failing QVERIFY returns at once and
    // would skip that.
    const bool read = sfg_ReadSysReg();
    gCO = co;
    gBranch = branch;
    gSessionKEY = key;
    QVERIFY(read);
}

namespace {

// Copies the folder `from` to `to` (made anew; none when `from` is not
// there), keeping every file's modification time: the run journal knows an
// input by it.
bool copyTree(const QString &from, const QString &to)
{
    // Clears files a test added, and QFile::copy refuses to overwrite an existing target.
    QDir(to).removeRecursively();
    if (!QFileInfo(from).isDir())
        return true;
    if (!QDir().mkpath(to))
        return false;
    const QDir source(from);
    for (const QFileInfo &entry : source.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)) {
        const QString target = to + '/' + entry.fileName();
        if (entry.isDir()) {
            if (!copyTree(entry.filePath(), target))
                return false;
            continue;
        }
        if (!QFile::copy(entry.filePath(), target))
            return false;
        QFile copied(target);
        // ReadWrite because opening with WriteOnly alone would truncate the fresh copy.
        if (!copied.open(QIODevice::ReadWrite)
            || !copied.setFileTime(entry.lastModified(), QFileDevice::FileModificationTime))
            return false;
    }
    return true;
}

}

DemoCopy::DemoCopy(const QString &program) : m_program(program) {}

bool DemoCopy::restore(QString *error, const Prepare &prepare)
{
    const QString kept = m_root.filePath("kept");
    // Once the copy exists, `prepare` is ignored.
    if (m_made) {
        if (copyTree(kept + "/demo", demo()) && copyTree(kept + "/home", home()))
            return true;
        *error = "cannot copy the demo back from " + kept;
        return false;
    }
    QDir(m_root.filePath("work")).removeRecursively();
    const ProgramRun made = runProgram(m_program, { "demo", demo() });
    if (made.exit != 0) {
        *error = made.err;
        return false;
    }
    if (prepare && !prepare(demo(), home(), error))
        return false;
    if (!copyTree(demo(), kept + "/demo") || !copyTree(home(), kept + "/home")) {
        *error = "cannot keep a copy of the demo in " + kept;
        return false;
    }
    // Set only after both copies succeed, so a failed first attempt is repeated from scratch by
    // the next call.
    m_made = true;
    return true;
}
