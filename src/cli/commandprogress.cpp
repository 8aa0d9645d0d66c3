#include "commandprogress.h"
#include <unistd.h>

namespace {
constexpr qint64 kRedrawMs = 100;   // a terminal bar is drawn at most this often
constexpr int kBarWidth = 30;

QString duration(double seconds)
{
    const qint64 s = qint64(seconds + 0.5);
    if (s >= 3600)
        return QString("%1:%2:%3").arg(s / 3600).arg(s / 60 % 60, 2, 10, QChar('0')).arg(s % 60, 2, 10, QChar('0'));
    return QString("%1:%2").arg(s / 60).arg(s % 60, 2, 10, QChar('0'));
}

QString mebibytes(qint64 bytes) { return QString::number(bytes / (1024.0 * 1024.0), 'f', 1); }
}

CommandProgress::CommandProgress(std::FILE *stream)
    : m_stream(stream)
    , m_terminal(isatty(fileno(stream)) == 1)
{
}

CommandProgress::~CommandProgress() { finish(); }

void CommandProgress::write(const QString &text)
{
    std::fputs(text.toLocal8Bit().constData(), m_stream);
    std::fflush(m_stream);
}

void CommandProgress::begin(const QString &label, qint64 total, Unit unit)
{
    finish();
    m_label = label;
    m_total = total;
    m_done = 0;
    m_unit = unit;
    m_active = true;
    m_clock.start();
    m_lastDrawMs = 0;
    if (m_terminal)
        drawBar();
}

void CommandProgress::advance(qint64 done)
{
    if (!m_active)
        return;
    m_done = done;
    const qint64 now = m_clock.elapsed();
    if (m_terminal) {
        if (now - m_lastDrawMs >= kRedrawMs || done >= m_total)
            drawBar();
    } else if (now - m_lastDrawMs >= m_intervalMs) {
        m_lastDrawMs = now;
        write(m_label + ": " + stateText() + "\n");
    }
}

void CommandProgress::finish()
{
    if (!m_active)
        return;
    if (m_terminal) {
        drawBar();
        write("\n");
        m_barShown = false;
    } else {
        write(m_label + ": " + stateText() + "\n");
    }
    m_active = false;
}

void CommandProgress::complete()
{
    if (!m_active)
        return;
    m_done = m_total;
    finish();
}

void CommandProgress::message(const QString &text)
{
    clearBar();
    write(text + "\n");
    if (m_active && m_terminal)
        drawBar();
}

QString CommandProgress::stateText() const
{
    const double seconds = m_clock.isValid() ? m_clock.nsecsElapsed() / 1e9 : 0.0;
    const double rate = seconds > 0 ? m_done / seconds : 0.0;
    QString text;
    if (m_unit == Unit::Bytes)
        text = mebibytes(m_done) + "/" + mebibytes(m_total) + " MiB, " + mebibytes(qint64(rate)) + " MiB/s";
    else
        text = QString::number(m_done) + "/" + QString::number(m_total) + " rows, " + QString::number(qint64(rate))
            + " rows/s";
    if (m_done >= m_total)
        text += ", " + duration(seconds) + " elapsed";
    else if (m_done > 0)
        text += ", " + duration(seconds * double(m_total - m_done) / m_done) + " left";
    return text;
}

void CommandProgress::drawBar()
{
    m_lastDrawMs = m_clock.elapsed();
    const int filled = m_total > 0 ? int(qMin<qint64>(m_done, m_total) * kBarWidth / m_total) : kBarWidth;
    const int percent = m_total > 0 ? int(qMin<qint64>(m_done, m_total) * 100 / m_total) : 100;
    const QString bar = QString(filled, QChar('#')) + QString(kBarWidth - filled, QChar('.'));
    write("\r\033[K" + m_label + " [" + bar + "] " + QString::number(percent).rightJustified(3) + "%  " + stateText());
    m_barShown = true;
}

void CommandProgress::clearBar()
{
    if (!m_barShown)
        return;
    write("\r\033[K");
    m_barShown = false;
}
