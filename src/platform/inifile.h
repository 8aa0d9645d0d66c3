#pragma once
// A small INI file of our own: sections and keys matched without regard to
// case, values read exactly as written (a password with ";", "#", "=" or "%"
// comes through unchanged; only a pair of enclosing quotes is dropped, as the
// Windows profile routines do). Writing keeps every other line as it was.
#include <QString>
#include <QStringList>

class IniFile
{
public:
    // Reads the file; false when it does not exist or cannot be read.
    bool load(const QString &path);
    QString value(const QString &section, const QString &key, const QString &defaultValue = QString()) const;
    bool contains(const QString &section, const QString &key) const;
    void setValue(const QString &section, const QString &key, const QString &value);
    // Writes the file atomically; false when it cannot be written.
    bool save(const QString &path) const;

private:
    // Index of the section header line, or -1.
    int findSection(const QString &section) const;
    // Index of the key's line inside the section starting at header, or -1.
    int findKey(int header, const QString &key) const;
    int sectionEnd(int header) const;

    QStringList m_lines;
};
