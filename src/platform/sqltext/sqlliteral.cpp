/*
 * Turns a value into a single-quoted SQL literal, copying whole runs of characters between quotes
 * instead of one character at a time.
 */
#include "sqlliteral.h"

QString sfg_Quoted(const QString &value)
{
    // On the hot path of every conversion: one allocation, one pass.
    QString out;
    out.reserve(value.size() + 2);
    out += QLatin1Char('\'');
    const QChar *begin = value.constData();
    const QChar *end = begin + value.size();
    const QChar *run = begin;
    for (const QChar *p = begin; p != end; ++p) {
        if (*p == QLatin1Char('\'')) {
            // The run ends with the quote just found and the next append doubles it: O'Brien
            // becomes 'O''Brien'.
            out.append(run, p - run + 1);
            out += QLatin1Char('\'');
            run = p + 1;
        }
    }
    out.append(run, end - run);
    out += QLatin1Char('\'');
    return out;
}
