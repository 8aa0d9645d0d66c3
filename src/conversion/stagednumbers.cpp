/*
 * Turns staging text into dates and numbers, and looks for header keys that occur twice. genDate
 * and iqDate only cut at fixed positions, so their text should have passed a check such as datesOf
 * first, while the number readers match a strict shape before they convert. The checks report
 * failure through their return value, some with a message for the caller; headersOnce shows the
 * error itself. NamedDocuments collects the documents a run left out and words them for a message
 * or a summary.
 */
#include "stagednumbers.h"
#include "platform/readquery.h"
#include "run/fieldreader.h"
#include "run/runsummary.h"
#include "session/commonfunctions.h"
#include <QDate>
#include <QLocale>
#include <QRegularExpression>

namespace Staged {

QString genDate(const QString &text)
{
    // "2026-12-01 08:30" is cut to "2026-12-01" and becomes "2026/12/01". Nothing is validated: an
    // empty text gives "//".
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
    // The shape ends after the day, so a date with a time is refused here although calendarDate
    // accepts it.
    static const QRegularExpression shape(QStringLiteral("^(\\d{4})[/-](\\d{2})[/-](\\d{2})$"));
    const QRegularExpressionMatch m = shape.match(text.trimmed());
    if (!m.hasMatch())
        return QString();
    const QDate day(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    return day.isValid() ? day.toString(QStringLiteral("yyyy-MM-dd")) : QString();
}

QString dayExpression(const QString &column)
{
    // Year-first text with one separator sorts in calendar order, so plain text comparison works.
    return "REPLACE(SUBSTRING(" + column + ", 1, 10), '/', '-')";
}

bool calendarDate(const QString &text)
{
    // The end is \z and not $, which would also match before a final newline and let that
    // character through.
    static const QRegularExpression shape(QStringLiteral(
        "^([0-9]{4})[/-]([0-9]{2})[/-]([0-9]{2})(?:[ T]([0-9]{2}):([0-9]{2})(?::([0-9]{2})(?:\\.[0-9]{1,7})?)?(?: ?[AaPp][Mm])?)? *\\z"));
    const QRegularExpressionMatch m = shape.match(text);
    if (!m.hasMatch())
        return false;
    if (!QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt()).isValid())
        return false;
    if (m.captured(4).isEmpty())
        return true;
    // Missing seconds are an empty capture, which converts to 0 and passes.
    return m.captured(4).toInt() < 24 && m.captured(5).toInt() < 60 && m.captured(6).toInt() < 60;
}

bool datesOf(const FieldReader &row, const QStringList &columns, QString *bad)
{
    for (const QString &column : columns) {
        const QString text = row.raw(column);
        if (!calendarDate(text)) {
            *bad = column + " " + shown(text) + " is not a date (yyyy/mm/dd)";
            return false;
        }
    }
    return true;
}

QString shown(const QString &text)
{
    QString out;
    // The cut to 40 comes before escaping, so the quoted result can be longer: a tab alone becomes
    // the four characters \x09.
    for (QChar c : text.left(40)) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            out += QStringLiteral("\\x") + QString::number(c.unicode(), 16).rightJustified(2, QChar('0')).toUpper();
        else
            out += c;
    }
    return '"' + out + (text.size() > 40 ? QStringLiteral("...") : QString()) + '"';
}

bool number(const QString &text, double *value)
{
    static const QRegularExpression plain(QStringLiteral("^[-+]?(\\d+\\.?\\d*|\\.\\d+)([eE][-+]?\\d+)?$"));
    const QString t = text.trimmed();
    if (!plain.match(t).hasMatch())
        return false;
    // "1e999" has the right shape but overflows, so ok turns false; *value has been overwritten by
    // then.
    bool ok = false;
    *value = QLocale::c().toDouble(t, &ok);
    return ok;
}

bool numberIn(const QString &text, const QString &column, double *value, QString *bad)
{
    if (number(text, value))
        return true;
    *bad = column + " holds no number";
    return false;
}

bool wholeNumber(const QString &text, qint64 *value)
{
    static const QRegularExpression whole(QStringLiteral("^[-+]?\\d+$"));
    const QString t = text.trimmed();
    if (!whole.match(t).hasMatch())
        return false;
    // Digits beyond the 64-bit range pass the shape and fail here.
    bool ok = false;
    *value = t.toLongLong(&ok);
    return ok;
}

// Each key's names and expressions must be equally long and in the same order: the expressions are
// the first result columns, and the count is read from the column just after them. The search
// stops at the first key with a duplicate, and the ORDER BY settles which duplicate TOP(1)
// reports.
bool findTwice(DbConnection &connection, const QString &from, const QList<HeaderKey> &keys, QString *found)
{
    found->clear();
    for (const HeaderKey &key : keys) {
        const QString columns = key.expressions.join(", ");
        ReadQuery q(&connection);
        q.add("SELECT TOP(1) " + columns + ", COUNT(*) AS Times FROM " + from);
        q.add(" GROUP BY " + columns + " HAVING COUNT(*) > 1 ORDER BY " + columns);
        if (!q.open()) {
            *found = q.lastError();
            return false;
        }
        if (!q.eof()) {
            QStringList parts;
            for (int i = 0; i < key.names.size(); ++i)
                parts << key.names[i] + " " + shown(q.valueAt(i).toString());
            *found = "the header " + parts.join(", ") + " occurs " + q.valueAt(int(key.names.size())).toString()
                + " times";
            q.close();
            return true;
        }
        q.close();
    }
    return true;
}

bool headersOnce(DbConnection &connection, const QString &table, const QString &from, const QList<HeaderKey> &keys,
                 const QString &unit, const QString &routine)
{
    QString twice;
    if (!findTwice(connection, from, keys, &twice)) {
        sfg_ErrorDlg("999999", "SQL Error on Table: " + table + " :-\r" + twice, unit, routine);
        return false;
    }
    if (!twice.isEmpty()) {
        sfg_ErrorDlg("999999", table + ": " + twice + ". Nothing was changed.", unit, routine);
        return false;
    }
    return true;
}

void NamedDocuments::add(const QString &name)
{
    // Counts every document, though only the first kListed names are kept. After 25 additions
    // there are 20 names, and addNotes closes with "... and 5 more".
    ++count;
    if (names.size() < kListed)
        names << name;
}

QString NamedDocuments::message() const
{
    if (count == 0)
        return QString();
    return " : " + QString::number(count) + " " + what + " (" + names.join(", ")
        + (count > names.size() ? QStringLiteral(", ...") : QString()) + ")";
}

void NamedDocuments::addNotes(RunSummary &summary) const
{
    summary.notes << what + ": " + QString::number(count);
    for (const QString &n : names)
        summary.notes << "  " + n;
    if (count > names.size())
        summary.notes << "  ... and " + QString::number(count - names.size()) + " more";
}

}
