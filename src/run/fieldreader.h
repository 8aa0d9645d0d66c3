#pragma once
// How the conversions read the fields of an input row: text cut to a column's
// length (trimmed or as it stands), a number through sfg_IsNumeric (0 for
// anything that is not a plain number), or the raw text. By position, or by
// column name for the rows of a query.
#include "rowsource.h"

// The first `length` characters of text; a character that needs two UTF-16
// units (an emoji) is never cut in half: it goes whole or not at all.
QString cutText(const QString &text, int length);

class FieldReader
{
public:
    explicit FieldReader(const Row &row) : m_row(row) {}

    // As it stands.
    QString raw(int i) const { return m_row.field(i); }
    // Leading and trailing blanks removed.
    QString text(int i) const { return m_row.field(i).trimmed(); }
    // Trimmed, then cut to length.
    QString text(int i, int length) const { return cutText(text(i), length); }
    // Cut to length as it stands.
    QString raw(int i, int length) const { return cutText(raw(i), length); }
    // The trimmed field as a number.
    double number(int i) const;
    // The field as a number as it stands (blanks around it make it 0).
    double rawNumber(int i) const;

    // The same by column name.
    QString raw(const QString &name) const { return m_row.field(name); }
    QString text(const QString &name) const { return raw(name).trimmed(); }
    QString text(const QString &name, int length) const { return cutText(text(name), length); }
    double number(const QString &name) const;

    const Row &row() const { return m_row; }

private:
    const Row &m_row;
};
