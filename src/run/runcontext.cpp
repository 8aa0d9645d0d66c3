#include "runcontext.h"
#include "login/systemcontext.h"
#include "session/commonfunctions.h"
#include "session/sessionstate.h"
#include <QElapsedTimer>

ServerToday::ServerToday(Reader read, Clock clock, qint64 refreshMs)
    : m_read(std::move(read))
    , m_clock(std::move(clock))
    , m_refreshMs(refreshMs)
{
    if (!m_clock) {
        auto timer = std::make_shared<QElapsedTimer>();
        timer->start();
        m_clock = [timer] { return timer->elapsed(); };
    }
}

QString ServerToday::date()
{
    const qint64 now = m_clock();
    if (!m_valid || now - m_readAt >= m_refreshMs) {
        QDateTime read;
        ++m_reads;
        if (!m_read(&read) || !read.isValid()) {
            m_valid = false;
            return QString();
        }
        // Kept as the wall-clock time it reads: no time zone moves it.
        m_server = QDateTime(read.date(), read.time(), Qt::UTC);
        m_readAt = now;
        m_valid = true;
    }
    return m_server.addMSecs(now - m_readAt).date().toString(QStringLiteral("yyyy/MM/dd"));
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
    auto today = std::make_shared<ServerToday>([](QDateTime *now) { return sfg_GetServerDateTime(now); });
    c.serverDate = [today] { return today->date(); };
    c.clockTime = [] { return sfg_Time(); };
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
