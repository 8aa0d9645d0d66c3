#include "runlock.h"
#include "dbconnection.h"
#include "sqllog.h"
#include <QFileInfo>
#include <QSqlQuery>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {
// The name the application lock goes by in each database.
const QString kResource = QStringLiteral("IQConvert.Run");

QString readHolder(int fd)
{
    QByteArray text(4096, Qt::Uninitialized);
    const ssize_t n = ::pread(fd, text.data(), text.size(), 0);
    return n > 0 ? QString::fromUtf8(text.left(n)).trimmed() : QString();
}
}

RunLock::~RunLock() { release(); }

QString RunLock::lockFileOf(const QString &databaseFile) { return databaseFile + QStringLiteral(".runlock"); }

QString RunLock::serverClaimSql()
{
    return "DECLARE @Granted int; EXEC @Granted = sp_getapplock @Resource = N'" + kResource
        + "', @LockMode = N'Exclusive', @LockOwner = N'Session', @LockTimeout = 0; SELECT @Granted";
}

QString RunLock::serverReleaseSql()
{
    return "EXEC sp_releaseapplock @Resource = N'" + kResource + "', @LockOwner = N'Session'";
}

QString RunLock::holderOf(const QString &databaseFile)
{
    const QByteArray path = QFile::encodeName(lockFileOf(databaseFile));
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return QString();
    QString holder;
    // An open file description of our own: free means nobody holds it.
    if (::flock(fd, LOCK_SH | LOCK_NB) == 0)
        ::flock(fd, LOCK_UN);
    else
        holder = readHolder(fd);
    ::close(fd);
    return holder;
}

bool RunLock::claim(DbConnection &connection, const QString &holder, QString *heldBy)
{
    release();
    if (!connection.isOpen()) {
        if (heldBy)
            *heldBy = "the database " + connection.databaseName() + " is not open";
        return false;
    }
    if (!connection.isSqlite()) {
        QSqlQuery q(connection.database());
        SqlLog::read(connection.name(), connection.databaseName(), serverClaimSql());
        if (!q.exec(serverClaimSql()) || !q.next()) {
            if (heldBy)
                *heldBy = "the run lock could not be taken: " + databaseErrorText(q.lastError());
            return false;
        }
        if (q.value(0).toInt() < 0) {
            if (heldBy)
                *heldBy = QStringLiteral("another run on this database (SQL Server application lock ") + kResource + ")";
            return false;
        }
        m_server = &connection;
        return true;
    }

    const QString file = lockFileOf(connection.database().databaseName());
    const int fd = ::open(QFile::encodeName(file).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) {
        if (heldBy)
            *heldBy = "the run lock " + file + " cannot be opened: " + QString::fromLocal8Bit(strerror(errno));
        return false;
    }
    // flock belongs to this open file description: a second claim in this
    // process is refused as one in another process is, and the lock goes
    // when the descriptor is closed or the process ends.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int why = errno;
        if (heldBy) {
            const QString name = readHolder(fd);
            *heldBy = why == EWOULDBLOCK ? (name.isEmpty() ? QStringLiteral("another run") : name)
                                         : "the run lock " + file + " cannot be taken: "
                                               + QString::fromLocal8Bit(strerror(why));
        }
        ::close(fd);
        return false;
    }
    const QByteArray text = holder.toUtf8() + '\n';
    if (::ftruncate(fd, 0) != 0 || ::pwrite(fd, text.constData(), text.size(), 0) != text.size()) {
        // The lock holds all the same; only its name may be missing.
    }
    m_fd = fd;
    return true;
}

void RunLock::release()
{
    if (m_fd >= 0) {
        // The name goes first, so that nobody reads a released holder.
        if (::ftruncate(m_fd, 0) != 0) {
        }
        ::flock(m_fd, LOCK_UN);
        ::close(m_fd);
        m_fd = -1;
    }
    if (m_server) {
        if (m_server->isOpen()) {
            QSqlQuery q(m_server->database());
            SqlLog::read(m_server->name(), m_server->databaseName(), serverReleaseSql());
            q.exec(serverReleaseSql());
        }
        m_server = nullptr;
    }
}
