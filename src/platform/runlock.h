#pragma once
// One run at a time per database, across processes and workstations. A run
// that writes to a database holds that database's run lock exclusively for
// as long as it lasts; a run that reads another database (a conversion of
// the staging tables reads the staging database) holds that one's lock
// shared. Readers share; a writer excludes readers and writers. A claim that
// conflicts is refused at once.
//
// The lock belongs to the database, not to the name it was reached by. On
// the embedded engine it is an advisory lock (flock) on a file beside the
// database file's canonical path ("<canonical path>.runlock"): every name of
// the file (a symbolic link, a link to its folder, a relative path) comes to
// the same lock file, which stays beside the database where anybody looking
// at it finds it. It is taken on an open file of this process: the system
// drops it when the process ends, however it ends, so it never goes stale.
// Each holder writes who it is into that file (one line each: a writer
// alone, readers side by side), so that a refused run can name them. On SQL
// Server it is an application lock owned by the connection's session
// (sp_getapplock, Exclusive or Shared), which the server drops when the
// session ends; it belongs to the database on its server whatever the
// server is called.
#include <QString>

class DbConnection;

class RunLock
{
public:
    enum class Mode { Exclusive, Shared };

    RunLock() = default;
    ~RunLock();
    RunLock(const RunLock &) = delete;
    RunLock &operator=(const RunLock &) = delete;

    // Claims the lock of the database the connection is open on, naming the
    // holder with `holder`: exclusively to write, shared to read. False when
    // another run holds it in a mode that excludes this one: `heldBy` then
    // names the holders as they named themselves (or says that they cannot
    // be named), or gives the reason the lock could not be taken;
    // `heldByReaders` tells whether they are readers (shared holders).
    bool claim(DbConnection &connection, const QString &holder, QString *heldBy, Mode mode = Mode::Exclusive,
               bool *heldByReaders = nullptr);
    void release();
    bool held() const { return m_fd >= 0 || m_server != nullptr; }
    Mode mode() const { return m_mode; }

    // The lock file of an embedded database file: beside its canonical
    // path, the same for every name of the file.
    static QString lockFileOf(const QString &databaseFile);
    // Who holds the lock of an embedded database file, as the holders named
    // themselves ("; " between readers); empty when nobody holds it.
    static QString holderOf(const QString &databaseFile);
    // What the database is, whatever name it was reached by: the canonical
    // path of an embedded database file ("SQLITE:/data/company.db"), the
    // server and database of a SQL Server connection ("server/database",
    // lower case).
    static QString identityOf(const DbConnection &connection);

    // The SQL Server statements: claim without waiting (the batch's result
    // is sp_getapplock's status: 0 or 1 granted, below 0 refused), release,
    // and whether the lock could be had shared (1) or not (0), which tells a
    // refused writer whether readers or a writer hold it.
    static QString serverClaimSql(Mode mode = Mode::Exclusive);
    static QString serverReleaseSql();
    static QString serverSharedTestSql();

private:
    int m_fd = -1;
    Mode m_mode = Mode::Exclusive;
    QString m_file;            // the lock file held
    qint64 m_recordAt = -1;    // where this holder's line stands in it
    qint64 m_recordSize = 0;
    DbConnection *m_server = nullptr;
};
