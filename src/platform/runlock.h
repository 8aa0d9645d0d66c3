#pragma once
// One run at a time per database, across processes and workstations. A run
// that writes to a database holds that database's run lock for as long as it
// lasts; a second run, in this or any other process, is refused at once.
//
// On the embedded engine the lock is an advisory lock on a file beside the
// database ("<database>.runlock"), taken on an open file of this process:
// the system drops it when the process ends, however it ends, so it never
// goes stale. The holder writes who it is into that file, so that a refused
// run can name it. On SQL Server it is an application lock owned by the
// connection's session (sp_getapplock), which the server drops when the
// session ends.
#include <QString>

class DbConnection;

class RunLock
{
public:
    RunLock() = default;
    ~RunLock();
    RunLock(const RunLock &) = delete;
    RunLock &operator=(const RunLock &) = delete;

    // Claims the lock of the database the connection is open on, naming the
    // holder with `holder`. False when another run holds it: `heldBy` then
    // names that run as it named itself (or says that it cannot be named),
    // or gives the reason the lock could not be taken.
    bool claim(DbConnection &connection, const QString &holder, QString *heldBy);
    void release();
    bool held() const { return m_fd >= 0 || m_server != nullptr; }

    // The lock file of an embedded database file.
    static QString lockFileOf(const QString &databaseFile);
    // Who holds the lock of an embedded database file, as the holder named
    // itself; empty when nobody holds it.
    static QString holderOf(const QString &databaseFile);

    // The SQL Server statements: claim without waiting (the batch's result
    // is sp_getapplock's status: 0 or 1 granted, below 0 refused) and
    // release.
    static QString serverClaimSql();
    static QString serverReleaseSql();

private:
    int m_fd = -1;
    DbConnection *m_server = nullptr;
};
