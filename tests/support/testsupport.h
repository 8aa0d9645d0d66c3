#pragma once
// Shared pieces of the tests: a recording dialog seam installed for the test's
// lifetime and a fresh program folder.
#include "session/recordingdialogs.h"
#include <QRegularExpressionMatch>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>

// Installs a RecordingDialogs for its lifetime and removes it afterwards.
class ScopedRecorder : public RecordingDialogs
{
public:
    ScopedRecorder();
    ~ScopedRecorder() override;
};

// A temporary program folder; sfg_InitGlobalVars runs against it.
class TestHome
{
public:
    TestHome();
    ~TestHome();
    QString path() const { return m_dir.path() + '/'; }

private:
    QTemporaryDir m_dir;
};

// Lets the test executables run headless without the environment variable.
void useOffscreenPlatform();

// Creates (or extends) a SQLite database file by running SQL Server text
// through the embedded engine, as the program itself would.
void runOnSqliteFile(const QString &path, const QStringList &statements);
// A program run to its end: the exit status (-1 when it did not start or did
// not end normally), standard output and standard error; summary() is the
// last line of the output.
struct ProgramRun
{
    int exit = -1;
    QString out;
    QString err;
    QString summary() const;
    // The summary of a command that runs a form, matched: captures 1 to 5
    // are the form, rows read, rows written, statements and failures.
    QRegularExpressionMatch runSummary() const;
};
// Runs the program without the IQCONVERT_ variables of this environment; a
// null password leaves IQCONVERT_PASSWORD unset.
ProgramRun runProgram(const QString &program, const QStringList &arguments, const QString &password = QString());

// Writes and reads a workstation settings file in `folder` (workstation.cnf:
// common.db and till.db of that folder, company 01, branch 001) whose
// [IQConvert] section holds `keys` ("Key=value" lines); the session's
// company, branch and session key stay as they were.
void useWorkstationSettings(const QString &folder, const QByteArray &keys);

// Reads one column of every row of a query on a SQLite file, as text.
QStringList readColumn(const QString &path, const QString &sql);

// A SQL error file without the comment lines above its batch (when and where
// it failed, the error): the batch as it was sent. Empty when it is missing.
QByteArray errorBatch(const QString &path);

// Runs SQL on a database file in the stock sqlite3 shell (installed with the
// build dependencies), which knows nothing of the program; exit -1 with a
// message when the shell is missing.
ProgramRun runSqliteShell(const QString &database, const QString &sql);

// A demo workstation the program makes once per test class and every test
// gets back as it was: the first restore() runs "iqconvert demo" in
// demo(), then `prepare` (the runs every test starts from), and keeps a copy
// of demo() and home(); each later restore() puts the copy back at the same
// paths (the settings file names the demo's folder), file times included.
class DemoCopy
{
public:
    explicit DemoCopy(const QString &program);
    using Prepare = std::function<bool(const QString &demo, const QString &home, QString *error)>;
    // False with `error` when the demo or the preparation failed.
    bool restore(QString *error, const Prepare &prepare = {});
    QString demo() const { return m_root.filePath("work/demo"); }
    QString home() const { return m_root.filePath("work/home"); }

private:
    QString m_program;
    QTemporaryDir m_root;
    bool m_made = false;
};
