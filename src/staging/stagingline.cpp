/*
 * Splits an export line into fields: "A|B"|C gives three, A, B and C.
 */
#include "stagingline.h"

QStringList splitStagingLine(const QString &line)
{
    if (!line.contains(QLatin1Char('"')))
        return line.split(QLatin1Char('|'));
    QString bare = line;
    bare.remove(QLatin1Char('"'));
    return bare.split(QLatin1Char('|'));
}
