#include "stagednumbers.h"
#include <QDate>
#include <QLocale>
#include <QRegularExpression>

namespace Staged {

QString genDate(const QString &text)
{
    const QString d = text.left(10);
    return d.left(4) + "/" + d.mid(5, 2) + "/" + d.right(2);
}

QString iqDate(const QString &text)
{
    const QString d = text.left(10);
    return d.left(4) + "-" + d.mid(5, 2) + "-" + d.right(2);
}

QString isoDay(const QString &text)
{
    static const QRegularExpression shape(QStringLiteral("^(\\d{4})[/-](\\d{2})[/-](\\d{2})$"));
    const QRegularExpressionMatch m = shape.match(text.trimmed());
    if (!m.hasMatch())
        return QString();
    const QDate day(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    return day.isValid() ? day.toString(QStringLiteral("yyyy-MM-dd")) : QString();
}

QString dayExpression(const QString &column)
{
    return "REPLACE(SUBSTRING(" + column + ", 1, 10), '/', '-')";
}

bool number(const QString &text, double *value)
{
    static const QRegularExpression plain(QStringLiteral("^[-+]?(\\d+\\.?\\d*|\\.\\d+)([eE][-+]?\\d+)?$"));
    const QString t = text.trimmed();
    if (!plain.match(t).hasMatch())
        return false;
    bool ok = false;
    *value = QLocale::c().toDouble(t, &ok);
    return ok;
}

bool wholeNumber(const QString &text, qint64 *value)
{
    static const QRegularExpression whole(QStringLiteral("^[-+]?\\d+$"));
    const QString t = text.trimmed();
    if (!whole.match(t).hasMatch())
        return false;
    bool ok = false;
    *value = t.toLongLong(&ok);
    return ok;
}

}
