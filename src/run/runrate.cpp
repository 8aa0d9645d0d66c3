/*
 * Works out rate, time left and display text afresh at each call, from the clock, the total and
 * the last count set. start comes first: before it the clock is invalid and seconds reads 0, which
 * also makes the rate 0.
 */
#include "runrate.h"

void RunRate::start(qint64 total)
{
    m_total = total;
    m_done = 0;
    m_clock.start();
}

double RunRate::seconds() const { return m_clock.isValid() ? m_clock.nsecsElapsed() / 1e9 : 0.0; }

double RunRate::rate() const
{
    const double s = seconds();
    return s > 0 ? m_done / s : 0.0;
}

double RunRate::secondsLeft() const
{
    if (m_total < 0 || m_done <= 0 || m_done >= m_total)
        return -1;
    // 200 of 1000 units in 10 s leave 10 * 800 / 200 = 40 s.
    return seconds() * double(m_total - m_done) / m_done;
}

QString RunRate::timeText() const
{
    if (finished())
        return ", " + duration(seconds()) + " elapsed";
    const double left = secondsLeft();
    return left >= 0 ? ", " + duration(left) + " left" : QString();
}

QString RunRate::rowsText() const
{
    return QString::number(m_done) + (m_total >= 0 ? "/" + QString::number(m_total) : QString()) + " rows, "
        + QString::number(qint64(rate())) + " rows/s" + timeText();
}

QString RunRate::duration(double seconds)
{
    // Rounds to the nearest second: 59.6 becomes 60 and reads "1:00".
    const qint64 s = qint64(seconds + 0.5);
    if (s >= 3600)
        return QString("%1:%2:%3").arg(s / 3600).arg(s / 60 % 60, 2, 10, QChar('0')).arg(s % 60, 2, 10, QChar('0'));
    return QString("%1:%2").arg(s / 60).arg(s % 60, 2, 10, QChar('0'));
}
