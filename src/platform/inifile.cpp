/*
 * Keeps an ini file as a list of trimmed lines, and searches that list on each call instead of
 * building a map. Comments, blank lines and the order of entries therefore survive an edit. load()
 * replaces the list, setValue() changes it in memory only, and save() writes it out as UTF-8
 * whatever the encoding read.
 */
#include "inifile.h"
#include "textencoding.h"
#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>

namespace {
bool isHeader(const QString &line) { return line.startsWith('[') && line.contains(']'); }

QString headerName(const QString &line) { return line.mid(1, line.indexOf(']') - 1).trimmed(); }

// The key of a "key=value" line, or an empty text for other lines.
QString keyOf(const QString &line)
{
    if (line.startsWith(';') || isHeader(line))
        return QString();
    const qsizetype eq = line.indexOf('=');
    // A line such as "=x" has no key, hence eq > 0.
    return eq > 0 ? line.left(eq).trimmed() : QString();
}

QString decode(const QByteArray &bytes)
{
    // Byte order marks decide first. UTF-8 is tried before Windows-1252 because it rejects foreign
    // bytes, while the ANSI page would accept UTF-8 and garble it.
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(bytes.mid(3));
    if (bytes.startsWith("\xFF\xFE"))
        return QStringDecoder(QStringDecoder::Utf16LE)(bytes.mid(2));
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8(bytes);
    if (!utf8.hasError())
        return text;
    // Files written by the Windows setup tools are in the ANSI code page.
    return decodeWindows1252(bytes);
}
}

bool IniFile::load(const QString &path)
{
    m_lines.clear();
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    QString text = decode(f.readAll());
    text.replace("\r\n", "\n");
    m_lines = text.split('\n');
    for (QString &line : m_lines)
        line = line.trimmed();
    // The final line break leaves one empty entry after the split; save() adds the break again, so
    // repeated saving does not lengthen the file.
    if (!m_lines.isEmpty() && m_lines.last().isEmpty())
        m_lines.removeLast();
    return true;
}

int IniFile::findSection(const QString &section) const
{
    for (int i = 0; i < m_lines.size(); ++i)
        if (isHeader(m_lines[i]) && headerName(m_lines[i]).compare(section.trimmed(), Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

int IniFile::sectionEnd(int header) const
{
    int i = header + 1;
    while (i < m_lines.size() && !isHeader(m_lines[i]))
        ++i;
    return i;
}

// The key must not be empty, as keyOf() returns an empty text for comments and blank lines.
int IniFile::findKey(int header, const QString &key) const
{
    const int end = sectionEnd(header);
    for (int i = header + 1; i < end; ++i)
        if (keyOf(m_lines[i]).compare(key.trimmed(), Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

bool IniFile::contains(const QString &section, const QString &key) const
{
    const int header = findSection(section);
    return header >= 0 && findKey(header, key) >= 0;
}

QString IniFile::value(const QString &section, const QString &key, const QString &defaultValue) const
{
    const int header = findSection(section);
    const int line = header >= 0 ? findKey(header, key) : -1;
    if (line < 0)
        return defaultValue;
    // Only the first equals sign divides: a=b=c gives b=c. A key with nothing after it gives an
    // empty text, not the default.
    QString v = m_lines[line].mid(m_lines[line].indexOf('=') + 1).trimmed();
    if (v.size() >= 2 && ((v.startsWith('"') && v.endsWith('"')) || (v.startsWith('\'') && v.endsWith('\''))))
        v = v.mid(1, v.size() - 2);
    return v;
}

void IniFile::setValue(const QString &section, const QString &key, const QString &value)
{
    const QString line = key + "=" + value;
    int header = findSection(section);
    if (header < 0) {
        if (!m_lines.isEmpty() && !m_lines.last().isEmpty())
            m_lines.append(QString());
        m_lines.append("[" + section + "]");
        m_lines.append(line);
        return;
    }
    const int at = findKey(header, key);
    if (at >= 0) {
        m_lines[at] = line;
        return;
    }
    // After the section's last non-empty line.
    int end = sectionEnd(header);
    // Stepping back over blank lines keeps the gap before the next section below the new entry.
    while (end > header + 1 && m_lines[end - 1].isEmpty())
        --end;
    m_lines.insert(end, line);
}

bool IniFile::save(const QString &path) const
{
    // QSaveFile replaces the target only in commit(), which fails after a write error, so the
    // earlier file then stays whole.
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    f.write(m_lines.join("\r\n").toUtf8());
    f.write("\r\n");
    return f.commit();
}
