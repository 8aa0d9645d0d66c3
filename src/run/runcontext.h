#pragma once
// What the statements of a run are stamped with, taken from the session when
// the run starts, so that building a row's statements reads no session field
// (and a test can build them from a context of its own): the company and the
// branches of the rows, the session's accounting period, the user and
// workstation of the audit columns, the program's version, and the dates and
// times of the run and of each row.
#include <QDateTime>
#include <QString>
#include <functional>
#include <memory>

class DbConnection;

// Today's date on the server, read when first asked and again at most every
// `refreshMs` milliseconds; in between the server's time is moved on by the
// workstation's clock, so each call gives the date a read at that moment
// would give (the day changes at the server's midnight) without a round trip
// for every row.
class ServerToday
{
public:
    using Reader = std::function<bool(QDateTime *now)>;   // false: could not be read (shown)
    using Clock = std::function<qint64()>;                // milliseconds, only ever forward

    explicit ServerToday(Reader read, Clock clock = Clock(), qint64 refreshMs = 60000);

    // "yyyy/mm/dd"; empty when the server's date could not be read.
    QString date();
    int reads() const { return m_reads; }

private:
    Reader m_read;
    Clock m_clock;
    qint64 m_refreshMs;
    QDateTime m_server;    // as last read, a wall-clock time
    qint64 m_readAt = 0;   // m_clock() when it was read
    bool m_valid = false;
    int m_reads = 0;
    QDate m_day;           // the day `m_dayText` shows
    QString m_dayText;
};

// The workstation's time of day, "HH:mm:ss", for the rows of a run. Every
// read of the local clock makes the C library look at the time-zone file
// again, which took a fifth of a department conversion; so the clock is read
// at most once a second and moved on by the monotonic clock in between (the
// text a read at that moment would give, to the millisecond).
class WorkstationTime
{
public:
    using Reader = std::function<QDateTime()>;   // the local wall clock
    using Clock = ServerToday::Clock;

    explicit WorkstationTime(Reader read = Reader(), Clock clock = Clock(), qint64 refreshMs = 1000);

    QString time();
    int reads() const { return m_reads; }

private:
    Reader m_read;
    Clock m_clock;
    qint64 m_refreshMs;
    qint64 m_localMs = 0;       // the wall clock as last read, as milliseconds of a UTC clock
    qint64 m_readAt = 0;        // m_clock() when it was read
    bool m_valid = false;
    int m_reads = 0;
    qint64 m_textSecond = -1;   // the second `m_text` shows
    QString m_text;
};

struct RunContext
{
    QString co;          // the session company
    QString branch;      // the logged-in branch
    QString stkBranch;   // where the branch keeps its stock,
    QString debBranch;   // its debtors
    QString crdBranch;   // and its creditors
    int ap = 0;          // the session's accounting period
    QString apFrom;      // its first day ("yyyy/mm/dd")
    QString userCode;
    QString defAccount;    // the user's default account
    QString defSalesRep;   // and sales representative
    QString pcName;
    QString version;
    DbConnection *company = nullptr;
    DbConnection *staging = nullptr;

    // Taken once, when a member asks (takeRunStamp): the server's date and
    // the workstation's time.
    QString runDate;
    QString runTime;
    // Taken for a row (stampRow).
    QString rowDate;
    QString rowTime;

    // Today's date on the server ("yyyy/mm/dd"; empty when it cannot be read,
    // the reason having been shown) and the workstation's time ("hh:mm:ss").
    std::function<QString()> serverDate;
    std::function<QString()> clockTime;

    // The session as it stands: the server's date read at most once a
    // minute (ServerToday), the time from the workstation's clock.
    static RunContext fromSession();
    // A context with fixed dates and times, for building statements by hand.
    static RunContext fixed(const QString &date, const QString &time);

    // False when the server's date could not be read.
    bool takeRunStamp();
    bool stampRow();
};
