#pragma once
// Progress of a command on standard error. On a terminal: one bar redrawn in
// place, with the count, the rate and the time left. Otherwise (a log file, a
// pipe): a line every few seconds, and one when the step ends. Messages get a
// line of their own; the bar is drawn again below them.
#include "run/runrate.h"
#include <QElapsedTimer>
#include <QString>
#include <cstdio>

class CommandProgress
{
public:
    enum class Unit { Rows, Bytes };

    // Writes to stream; a terminal when the stream is one.
    explicit CommandProgress(std::FILE *stream = stderr);
    ~CommandProgress();

    // A step of total units under a label ("IQC101", "Loading DEPTMNTS.TXT").
    void begin(const QString &label, qint64 total, Unit unit);
    // Units done so far.
    void advance(qint64 done);
    // Ends the step: its last state on a line of its own. Nothing when no
    // step is going.
    void finish();
    // Ends the step with every unit done.
    void complete();
    bool active() const { return m_active; }

    // A line of its own (a message, an error).
    void message(const QString &text);

    // Seconds between lines when the stream is no terminal.
    void setLineInterval(double seconds) { m_intervalMs = qint64(seconds * 1000); }
    bool terminal() const { return m_terminal; }

    // The state as shown: "1234/5000 rows, 812 rows/s, 0:05 left".
    QString stateText() const;

private:
    void drawBar();
    void clearBar();
    void write(const QString &text);

    std::FILE *m_stream;
    bool m_terminal = false;
    bool m_active = false;
    bool m_barShown = false;
    QString m_label;
    qint64 m_total = 0;
    qint64 m_done = 0;
    Unit m_unit = Unit::Rows;
    RunRate m_rate;            // the count, the rate and the time left
    QElapsedTimer m_clock;     // since the step began
    qint64 m_lastDrawMs = 0;
    qint64 m_intervalMs = 5000;
};
