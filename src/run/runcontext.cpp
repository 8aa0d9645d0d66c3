/*
 * Supplies the dates, times and session values that a run stamps on its rows. Both clock classes
 * keep one real reading and add the monotonic time elapsed since, reading again once the refresh
 * interval has passed. A context reaches them through two function members, which the stamp
 * methods call to fill the run's or the row's fields.
 */
#include "runcontext.h"
#include "login/systemcontext.h"
#include "session/commonfunctions.h"
#include "session/datamodules.h"
#include "session/sessionstate.h"
#include <QElapsedTimer>

namespace {

ServerToday::Clock monotonicClock()
{
    // The returned function shares ownership of the timer, so copies of it count from the same
    // start.
    auto timer = std::make_shared<QElapsedTimer>();
    timer->start();
    return [timer] { return timer->elapsed(); };
}

} // namespace

ServerToday::ServerToday(Reader read, Clock clock, qint64 refreshMs)
    : m_read(std::move(read))
    , m_clock(clock ? std::move(clock) : monotonicClock())
    , m_refreshMs(refreshMs)
{
}

QString ServerToday::date()
{
    const qint64 now = m_clock();
    if (!m_valid || now - m_readAt >= m_refreshMs) {
        QDateTime read;
        ++m_reads;
        if (!m_read(&read) || !read.isValid()) {
            // A failed read drops the earlier one too, so the next call tries the server again.
            m_valid = false;
            return QString();
        }
        // Kept as the wall-clock time it reads: no time zone moves it.
        m_server = QDateTime(read.date(), read.time(), Qt::UTC);
        m_readAt = now;
        m_valid = true;
    }
    // A read at 23:59:50 asked again 15 seconds later gives 00:00:05, hence the next day's date
    // without a new read.
    const QDate day = m_server.addMSecs(now - m_readAt).date();
    if (day != m_day) {
        m_day = day;
        m_dayText = day.toString(QStringLiteral("yyyy/MM/dd"));
    }
    return m_dayText;
}

WorkstationTime::WorkstationTime(Reader read, Clock clock, qint64 refreshMs)
    : m_read(read ? std::move(read) : Reader([] { return QDateTime::currentDateTime(); }))
    , m_clock(clock ? std::move(clock) : monotonicClock())
    , m_refreshMs(refreshMs)
{
}

QString WorkstationTime::time()
{
    const qint64 now = m_clock();
    if (!m_valid || now - m_readAt >= m_refreshMs) {
        const QDateTime local = m_read();
        ++m_reads;
        // The wall-clock reading as if it were UTC: plain arithmetic, no zone.
        m_localMs = QDateTime(local.date(), local.time(), Qt::UTC).toMSecsSinceEpoch();
        m_readAt = now;
        m_valid = true;
    }
    const qint64 ms = m_localMs + (now - m_readAt);
    // Rounds down for times before 1970 as well, where plain division would round towards zero:
    // -1500 ms gives second -2.
    const qint64 second = ms >= 0 ? ms / 1000 : (ms - 999) / 1000;
    if (second != m_textSecond) {
        // The second remainder step keeps the result within 0 to 86399: second -2 becomes 86398,
        // shown as 23:59:58.
        const qint64 ofDay = ((second % 86400) + 86400) % 86400;
        m_text = QTime(0, 0).addSecs(int(ofDay)).toString(QStringLiteral("HH:mm:ss"));
        m_textSecond = second;
    }
    return m_text;
}

RunContext RunContext::fromSession()
{
    RunContext c;
    c.co = gCO;
    c.branch = gBranch;
    c.stkBranch = gStkBranch;
    c.debBranch = gDebBranch;
    c.crdBranch = gCrdBranch;
    c.ap = gAP;
    c.apFrom = gAPFrom;
    c.userCode = gUserCode;
    c.defAccount = gDefAccount;
    c.defSalesRep = gDefSalesRep;
    c.pcName = gPCName;
    c.version = gVersion;
    c.company = &TgData::instance().Salvern;
    c.staging = &TnData::instance().SalvernVPN;
    // Held by shared pointer so that copies of the context use one cached reading.
    auto today = std::make_shared<ServerToday>([](QDateTime *now) { return sfg_GetServerDateTime(now); });
    c.serverDate = [today] { return today->date(); };
    auto clock = std::make_shared<WorkstationTime>();
    c.clockTime = [clock] { return clock->time(); };
    return c;
}

RunContext RunContext::fixed(const QString &date, const QString &time)
{
    RunContext c;
    c.serverDate = [date] { return date; };
    c.clockTime = [time] { return time; };
    return c;
}

bool RunContext::takeRunStamp()
{
    // Without a date function the date stays empty and the result is false; a missing time does
    // not fail the stamp.
    runDate = serverDate ? serverDate() : QString();
    runTime = clockTime ? clockTime() : QString();
    return !runDate.isEmpty();
}

bool RunContext::stampRow()
{
    rowDate = serverDate ? serverDate() : QString();
    rowTime = clockTime ? clockTime() : QString();
    return !rowDate.isEmpty();
}
