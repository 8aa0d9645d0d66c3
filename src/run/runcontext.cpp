#include "runcontext.h"
#include "login/lookups.h"
#include "login/sessionview.h"
#include "login/sysparams.h"
#include "login/vatrates.h"
#include "session/commonfunctions.h"
#include "session/datamodules.h"
#include "session/settings.h"
#include <QElapsedTimer>

namespace {

ServerToday::Clock monotonicClock()
{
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
            m_valid = false;
            return QString();
        }
        // Kept as the wall-clock time it reads: no time zone moves it.
        m_server = QDateTime(read.date(), read.time(), Qt::UTC);
        m_readAt = now;
        m_valid = true;
    }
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
    const qint64 second = ms >= 0 ? ms / 1000 : (ms - 999) / 1000;
    if (second != m_textSecond) {
        const qint64 ofDay = ((second % 86400) + 86400) % 86400;
        m_text = QTime(0, 0).addSecs(int(ofDay)).toString(QStringLiteral("HH:mm:ss"));
        m_textSecond = second;
    }
    return m_text;
}

RunContext RunContext::fromSession() { return of(SessionView::current()); }

RunContext RunContext::of(const SessionView &session)
{
    RunContext c;
    static_cast<SessionView &>(c) = session;
    auto today = std::make_shared<ServerToday>([](QDateTime *now) { return sfg_GetServerDateTime(now); });
    c.serverDate = [today] { return today->date(); };
    auto clock = std::make_shared<WorkstationTime>();
    c.clockTime = [clock] { return clock->time(); };

    c.company = &TgData::instance().Salvern;
    c.staging = &TnData::instance().SalvernVPN;

    c.commit = CommitPolicy::fromSettings();
    c.stokvelPswd = sfg_WorkstationSetting("IQConvert", "StokvelPswd", QStringLiteral("0"));
    c.eCommPswd = sfg_WorkstationSetting("IQConvert", "ECommPswd", QStringLiteral("0"));
    c.param = [](const QString &scope, int number) { return sfslv_GetParam(scope, number); };

    const QString co = session.co;
    const QString suite = session.suite;
    c.findPeriod = [co](const QString &date, int *ap) { return sld_FindPeriodOf(co, date, ap); };
    c.txDescription = [suite](const QString &txTp) { return sld_GetTxDescOf(suite, txTp); };
    c.vatRateOn = [](const QString &vatCode, const QString &date) { return sfslv_VATRateOn(vatCode, date); };
    c.vatRate = [](const QString &vatCode) { return sfslv_GetVATRate(vatCode, QString()); };
    return c;
}

RunContext RunContext::fixed(const QString &date, const QString &time)
{
    RunContext c;
    c.serverDate = [date] { return date; };
    c.clockTime = [time] { return time; };
    c.param = [](const QString &, int) { return QString(); };
    c.findPeriod = [](const QString &, int *ap) {
        *ap = 0;
        return true;
    };
    c.txDescription = [](const QString &) { return QString(); };
    c.vatRateOn = [](const QString &, const QString &) { return 0.0; };
    c.vatRate = [](const QString &) { return 0.0; };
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
