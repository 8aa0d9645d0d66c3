#include "sysjsonparser.h"
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {
// Positions inside a text already known to be valid JSON.
qsizetype skipSpace(const QByteArray &s, qsizetype i)
{
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t' || s[i] == '\n' || s[i] == '\r'))
        ++i;
    return i;
}

// The end (one past the closing quote) of the string starting at i.
qsizetype skipString(const QByteArray &s, qsizetype i)
{
    for (++i; i < s.size(); ++i) {
        if (s[i] == '\\')
            ++i;
        else if (s[i] == '"')
            return i + 1;
    }
    return s.size();
}

// The end of the value starting at i: a string, a nested object or array,
// or a literal (number, true, false, null).
qsizetype skipValue(const QByteArray &s, qsizetype i)
{
    if (s[i] == '"')
        return skipString(s, i);
    if (s[i] == '{' || s[i] == '[') {
        int depth = 0;
        while (i < s.size()) {
            const char c = s[i];
            if (c == '"') {
                i = skipString(s, i);
                continue;
            }
            if (c == '{' || c == '[')
                ++depth;
            else if ((c == '}' || c == ']') && --depth == 0)
                return i + 1;
            ++i;
        }
        return i;
    }
    while (i < s.size() && s[i] != ',' && s[i] != '}' && s[i] != ' ' && s[i] != '\t' && s[i] != '\n'
           && s[i] != '\r')
        ++i;
    return i;
}

// One JSON value read on its own.
QJsonValue decode(const QByteArray &value)
{
    return QJsonDocument::fromJson("[" + value + "]").array().at(0);
}

QString textOf(const QByteArray &raw)
{
    const QJsonValue v = decode(raw);
    switch (v.type()) {
    case QJsonValue::Bool:
        return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QJsonValue::String:
        return v.toString();
    case QJsonValue::Double:
        return QString::fromLatin1(raw);   // as the gateway wrote it: 1 stays "1", 1.0 stays "1.0"
    case QJsonValue::Null:
        return QString();
    default:
        return QString::fromUtf8(raw);
    }
}
}

QString sj_Parse_Tag(const QString &xJSON, const QString &xTag)
{
    QByteArray s;
    s.reserve(xJSON.size());
    for (const QChar c : xJSON)
        s.append(c.unicode() < 128 ? char(c.unicode()) : '?');

    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(s, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return QString();

    // The object is valid: walk its top-level members in the order written,
    // so that of two members of the same name the first counts.
    qsizetype i = skipSpace(s, 0) + 1;   // past "{"
    while (true) {
        i = skipSpace(s, i);
        if (i >= s.size() || s[i] != '"')
            return QString();
        const qsizetype nameEnd = skipString(s, i);
        const QString name = decode(s.mid(i, nameEnd - i)).toString();
        i = skipSpace(s, nameEnd) + 1;   // past ":"
        i = skipSpace(s, i);
        const qsizetype valueEnd = skipValue(s, i);
        if (name == xTag)
            return textOf(s.mid(i, valueEnd - i));
        i = skipSpace(s, valueEnd);
        if (i >= s.size() || s[i] != ',')
            return QString();
        ++i;
    }
}
