#pragma once
// What a run needs, built once where the run is started (the window, the
// command) and handed to the run core, so that neither the core nor a member
// reads a session field (and a test can run from a context of its own): the
// company and the branches of the rows, the session's accounting period, the
// user and workstation of the audit columns, the program's version, the
// dates and times of the run and of each row, the databases, the folders the
// run writes to, the settings its member takes and the look-ups it asks.
#include "commitpolicy.h"
#include "login/sessionview.h"
#include <QDateTime>
#include <QString>
#include <functional>
#include <memory>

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

class DbConnection;

// The session's fields (the company, the branches, the period, the user,
// the workstation, the program's version and folders) and what a run adds.
struct RunContext : SessionView
{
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

    // The company database, which the conversions write, and the staging
    // database, which the loaders write and the staged conversions read.
    DbConnection *company = nullptr;
    DbConnection *staging = nullptr;

    // The program's folders of the session (sqlPath, tempPath, logPath):
    // a failed batch of the company database is saved under SQL, one of the
    // staging database under temp, with the loaders' lists of lines not
    // loaded; the run journal is kept under logs. Empty: nothing is written.

    // The settings the members take: how batches are committed, the
    // passwords given to new stokvel and e-commerce debtors ([IQConvert]
    // StokvelPswd, ECommPswd), and a system parameter of the session by
    // scope and number ("CRD", 20; empty when none).
    CommitPolicy commit;
    QString stokvelPswd = QStringLiteral("0");
    QString eCommPswd = QStringLiteral("0");
    std::function<QString(const QString &scope, int number)> param;

    // The look-ups, for the session's company: the accounting period of a
    // date (false when the look-up failed, shown; *ap 0 for a date in no
    // period), the description of a transaction type, the rate of a VAT code
    // on a date ("yyyy/mm/dd") and as it stands today on the server.
    std::function<bool(const QString &date, int *ap)> findPeriod;
    std::function<QString(const QString &txTp)> txDescription;
    std::function<double(const QString &vatCode, const QString &date)> vatRateOn;
    std::function<double(const QString &vatCode)> vatRate;

    // The session as it stands: the server's date read at most once a
    // minute (ServerToday), the time from the workstation's clock, the
    // session's connections and folders, the workstation's settings, the
    // look-ups on the session's databases.
    static RunContext fromSession();
    // The same for a session given (SessionView::current(): the one logged in).
    static RunContext of(const SessionView &session);
    // A context with fixed dates and times, for building statements by hand:
    // no databases, folders or look-ups (a period look-up finds none, a
    // description is empty, a rate 0), the default settings.
    static RunContext fixed(const QString &date, const QString &time);

    // False when the server's date could not be read.
    bool takeRunStamp();
    bool stampRow();
};
