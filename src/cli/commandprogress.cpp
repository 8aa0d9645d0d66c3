/*
 * Turns a step's begin, advance and finish calls into output on a stdio stream: a bar redrawn in
 * place on a terminal, plain lines elsewhere. begin() resets the counts and the clock, advance()
 * updates them and limits how often something is written, and finish() writes the last state and
 * leaves the object idle until the next begin(). The RunRate is fed the same counts and supplies
 * the rate and the time left.
 */
#include "commandprogress.h"
#include <unistd.h>

namespace {
constexpr qint64 kRedrawMs = 100;   // a terminal bar is drawn at most this often
constexpr int kBarWidth = 30;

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
    // A step still going is closed first, so its last state is written with its own label and
    // counts before they are overwritten.
    finish();
    m_label = label;
    m_total = total;
    m_done = 0;
    m_unit = unit;
    m_active = true;
    m_clock.start();
    m_rate.start(total);
    m_lastDrawMs = 0;
    if (m_terminal)
        drawBar();
}

void CommandProgress::advance(qint64 done)
{
    if (!m_active)
        return;
    m_done = done;
    m_rate.setDone(done);
    const qint64 now = m_clock.elapsed();
    if (m_terminal) {
        // Reaching the total gets past the time limit, so the full bar shows even when the last
        // calls come close together.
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
    m_rate.setDone(m_total);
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
    if (m_unit == Unit::Rows)
        return m_rate.rowsText();
    return mebibytes(m_done) + "/" + mebibytes(m_total) + " MiB, " + mebibytes(qint64(m_rate.rate())) + " MiB/s"
        + m_rate.timeText();
}

void CommandProgress::drawBar()
{
    m_lastDrawMs = m_clock.elapsed();
    // With 1234 of 5000 done this gives 1234 * 30 / 5000 = 7 marks, and 24 percent below. The qMin
    // keeps a count beyond the total from overfilling the bar; a total of 0 shows as full and
    // avoids the division.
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
