#include "runlock.h"
#include "dbconnection.h"
#include "sqllog.h"
#include <QCoreApplication>
#include <QFileInfo>
#include <QSqlQuery>
#include <QStringList>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {
// The name the application lock goes by in each database.
const QString kResource = QStringLiteral("IQConvert.Run");

QString thisHost()
{
    char name[256] = {};
    if (::gethostname(name, sizeof name - 1) != 0)
        return QStringLiteral("localhost");
    return QString::fromLocal8Bit(name);
}

// One line of the lock file: "X" (writer) or "S" (reader), host, process,
// the holder's name. A holder that let go has blanked its line.
struct Record
{
    bool shared = false;
    QString name;
};

// The holders' lines that still stand: a line of a process of this machine
// that is gone (killed before it could blank its line) does not count.
QList<Record> readRecords(int fd)
{
    QByteArray text;
    char piece[4096];
    for (off_t at = 0;;) {
        const ssize_t n = ::pread(fd, piece, sizeof piece, at);
        if (n <= 0)
            break;
        text.append(piece, n);
        at += n;
        if (text.size() > (1 << 20))
            break;
    }
    const QString host = thisHost();
    QList<Record> records;
    for (const QByteArray &raw : text.split('\n')) {
        const QStringList p = QString::fromUtf8(raw).split('\t');
        if (p.size() < 4 || (p[0] != "X" && p[0] != "S"))
            continue;
        if (p[1] == host) {
            const qint64 pid = p[2].toLongLong();
            if (pid <= 0 || (::kill(pid_t(pid), 0) != 0 && errno != EPERM))
                continue;
        }
        records << Record{ p[0] == "S", p.mid(3).join('\t').trimmed() };
    }
    return records;
}

// The names of the holders of one kind ("; " between them).
QString namesOf(const QList<Record> &records, bool shared)
{
    QStringList names;
    for (const Record &r : records)
        if (r.shared == shared && !r.name.isEmpty() && !names.contains(r.name))
            names << r.name;
    return names.join("; ");
}

QString flat(QString text)
{
    for (QChar &c : text)
        if (c == '\t' || c == '\n' || c == '\r')
            c = ' ';
    return text;
}
}

RunLock::~RunLock() { release(); }

QString RunLock::lockFileOf(const QString &databaseFile)
{
    const QFileInfo info(databaseFile);
    const QString canonical = info.canonicalFilePath();
    return (canonical.isEmpty() ? info.absoluteFilePath() : canonical) + QStringLiteral(".runlock");
}

QString RunLock::identityOf(const DbConnection &connection)
{
    if (connection.isSqlite()) {
        const QFileInfo info(connection.database().databaseName());
        const QString canonical = info.canonicalFilePath();
        return "SQLITE:" + (canonical.isEmpty() ? info.absoluteFilePath() : canonical);
    }
    return connection.host().toLower() + '/' + connection.databaseName().toLower();
}

QString RunLock::serverClaimSql(Mode mode)
{
    return "DECLARE @Granted int; EXEC @Granted = sp_getapplock @Resource = N'" + kResource + "', @LockMode = N'"
        + (mode == Mode::Shared ? "Shared" : "Exclusive") + "', @LockOwner = N'Session', @LockTimeout = 0; SELECT @Granted";
}

QString RunLock::serverReleaseSql()
{
    return "EXEC sp_releaseapplock @Resource = N'" + kResource + "', @LockOwner = N'Session'";
}

QString RunLock::serverSharedTestSql()
{
    return "SELECT APPLOCK_TEST(N'public', N'" + kResource + "', N'Shared', N'Session')";
}

QString RunLock::holderOf(const QString &databaseFile)
{
    const QByteArray path = QFile::encodeName(lockFileOf(databaseFile));
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return QString();
    // An open file description of our own: shared granted means no writer
    // holds it (a writer's line is then one it could not blank), refused
    // means one does (readers' lines are then stale).
    bool writer = false;
    if (::flock(fd, LOCK_SH | LOCK_NB) == 0)
        ::flock(fd, LOCK_UN);
    else
        writer = true;
    const QString names = namesOf(readRecords(fd), !writer);
    ::close(fd);
    return names;
}

bool RunLock::claim(DbConnection &connection, const QString &holder, QString *heldBy, Mode mode, bool *heldByReaders)
{
    release();
    if (heldByReaders)
        *heldByReaders = false;
    if (!connection.isOpen()) {
        if (heldBy)
            *heldBy = "the database " + connection.databaseName() + " is not open";
        return false;
    }
    if (!connection.isSqlite()) {
        QSqlQuery q(connection.database());
        const QString claimSql = serverClaimSql(mode);
        SqlLog::read(connection.name(), connection.databaseName(), claimSql);
        if (!q.exec(claimSql) || !q.next()) {
            if (heldBy)
                *heldBy = "the run lock could not be taken: " + databaseErrorText(q.lastError());
            return false;
        }
        if (q.value(0).toInt() < 0) {
            // A writer refused: by readers when the lock could be had shared.
            bool readers = false;
            if (mode == Mode::Exclusive) {
                QSqlQuery test(connection.database());
                SqlLog::read(connection.name(), connection.databaseName(), serverSharedTestSql());
                readers = test.exec(serverSharedTestSql()) && test.next() && test.value(0).toInt() == 1;
            }
            if (heldByReaders)
                *heldByReaders = readers;
            if (heldBy)
                *heldBy = QStringLiteral("another run on this database (SQL Server application lock ") + kResource
                    + (readers ? ", shared" : "") + ")";
            return false;
        }
        m_server = &connection;
        m_mode = mode;
        return true;
    }

    const QString file = lockFileOf(connection.database().databaseName());
    // Appending: readers add their lines side by side without a lock of
    // their own on the file's text.
    const int fd = ::open(QFile::encodeName(file).constData(), O_RDWR | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
    if (fd < 0) {
        if (heldBy)
            *heldBy = "the run lock " + file + " cannot be opened: " + QString::fromLocal8Bit(strerror(errno));
        return false;
    }
    // flock belongs to this open file description: a second claim in this
    // process is refused as one in another process is, and the lock goes
    // when the descriptor is closed or the process ends.
    if (::flock(fd, (mode == Mode::Shared ? LOCK_SH : LOCK_EX) | LOCK_NB) != 0) {
        const int why = errno;
        if (why == EWOULDBLOCK) {
            const QList<Record> records = readRecords(fd);
            // A reader is refused by a writer only; a writer by either.
            QString names = namesOf(records, false);
            bool readers = false;
            if (names.isEmpty() && mode == Mode::Exclusive) {
                names = namesOf(records, true);
                readers = !names.isEmpty();
            }
            if (heldByReaders)
                *heldByReaders = readers;
            if (heldBy)
                *heldBy = names.isEmpty() ? QStringLiteral("another run") : names;
        } else if (heldBy) {
            *heldBy = "the run lock " + file + " cannot be taken: " + QString::fromLocal8Bit(strerror(why));
        }
        ::close(fd);
        return false;
    }
    // A writer is alone: whatever lines stand are of holders gone.
    if (mode == Mode::Exclusive && ::ftruncate(fd, 0) != 0) {
    }
    const QByteArray line = (mode == Mode::Shared ? "S\t" : "X\t") + thisHost().toUtf8() + '\t'
        + QByteArray::number(QCoreApplication::applicationPid()) + '\t' + flat(holder).toUtf8() + '\n';
    if (::write(fd, line.constData(), line.size()) == line.size()) {
        const off_t end = ::lseek(fd, 0, SEEK_CUR);
        m_recordAt = end - line.size();
        m_recordSize = line.size();
    }
    // Else the lock holds all the same; only its name may be missing.
    m_fd = fd;
    m_file = file;
    m_mode = mode;
    return true;
}

void RunLock::release()
{
    if (m_fd >= 0) {
        // The name goes first, so that nobody reads a released holder.
        if (m_mode == Mode::Exclusive) {
            if (::ftruncate(m_fd, 0) != 0) {
            }
        } else if (m_recordAt >= 0) {
            // Other readers' lines stay: this one is blanked in place (the
            // file is open for appending, so through a descriptor of its own).
            const int w = ::open(QFile::encodeName(m_file).constData(), O_WRONLY | O_CLOEXEC);
            if (w >= 0) {
                const QByteArray blank(m_recordSize - 1, ' ');
                if (::pwrite(w, blank.constData(), blank.size(), m_recordAt) != blank.size()) {
                }
                ::close(w);
            }
        }
        ::flock(m_fd, LOCK_UN);
        ::close(m_fd);
        m_fd = -1;
        m_recordAt = -1;
        m_recordSize = 0;
        m_file.clear();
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
