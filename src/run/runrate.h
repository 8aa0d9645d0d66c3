#pragma once
// The arithmetic of a run's progress, as every display shows it: units done
// of a total, the rate since the start and the time left. The command line's
// progress line and the run windows both read it.
#include <QElapsedTimer>
#include <QString>

class RunRate
{
public:
    // Starts the clock for a step of total units (-1 when unknown).
    void start(qint64 total);
    void setDone(qint64 done) { m_done = done; }
    bool started() const { return m_clock.isValid(); }

    qint64 done() const { return m_done; }
    qint64 total() const { return m_total; }
    // Seconds since the start.
    double seconds() const;
    // Units a second since the start (0 before any time has passed).
    double rate() const;
    // Seconds left at the rate so far; -1 when that cannot be told (nothing
    // done yet, no total, or every unit done).
    double secondsLeft() const;
    bool finished() const { return m_total >= 0 && m_done >= m_total; }

    // "1234/5000 rows, 812 rows/s, 0:05 left"; "5000/5000 rows, 812 rows/s,
    // 0:06 elapsed" when every row is done; "1234 rows, 812 rows/s" without a total.
    QString rowsText() const;
    // The end of rowsText after the rate: ", 0:05 left", ", 0:06 elapsed", or nothing.
    QString timeText() const;

    // "0:05", "12:34", "1:02:03".
    static QString duration(double seconds);

private:
    QElapsedTimer m_clock;
    qint64 m_total = -1;
    qint64 m_done = 0;
};
