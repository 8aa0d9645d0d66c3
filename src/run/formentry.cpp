/*
 * Fills the date placeholders of a sample's bytes relative to a given day, and turns clearing
 * choices into names and back. The lookup by name compares with the names the other direction
 * gives, so both share one spelling.
 */
#include "formentry.h"
#include <QFile>
#include <QRegularExpression>

QByteArray FormSample::content(const QDate &today) const
{
    QFile file(resource);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    QByteArray bytes = file.readAll();
    if (!bytes.contains("{{DATE"))
        return bytes;
    // The placeholders are ASCII, and so are the dates they become: the
    // file's own encoding is left as it is around them.
    static const QRegularExpression date(QStringLiteral("\\{\\{DATE([+-]\\d+)?\\|([^}]*)\\}\\}"));
    // Latin-1 maps each byte to one character and back, so the bytes around the placeholders come
    // through unchanged whatever their encoding.
    const QString text = QString::fromLatin1(bytes);
    QString out;
    qsizetype at = 0;
    for (auto it = date.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        out += text.mid(at, m.capturedStart() - at);
        // Without an offset the capture is empty and counts as 0; "-30" on 31 March lands on 1
        // March.
        out += today.addDays(m.captured(1).toInt()).toString(m.captured(2));
        at = m.capturedEnd();
    }
    out += text.mid(at);
    return out.toLatin1();
}

QString clearingName(ClearOption clear)
{
    switch (clear) {
    case ClearOption::None:
        return QStringLiteral("none");
    case ClearOption::Delete:
        return QStringLiteral("delete");
    case ClearOption::Truncate:
        return QStringLiteral("truncate");
    }
    return QString();
}

// Case matters, and a valid name the form does not list gives nothing.
std::optional<ClearOption> clearingOf(const FormSpec &form, const QString &name)
{
    for (ClearOption c : form.clearings)
        if (clearingName(c) == name)
            return c;
    return std::nullopt;
}

QStringList clearingNames(const FormSpec &form)
{
    QStringList names;
    for (ClearOption c : form.clearings)
        names << clearingName(c);
    return names;
}
