#pragma once
// The one way the program builds an INSERT: a table, its columns in statement
// order and a value for each, every value a quoted literal (sfg_Quoted) once
// rendered:
//
//     INSERT INTO table ( [a], [b] ) VALUES ( 'x','y')
//
// A statement is built as values (SqlStatement); the text up to the values is
// the same for every row of a table: it is made once per builder, with the
// column list. So is a template row, the first one built: a later row's
// value that is the template's own text (a literal of the call, the run's
// company) is not rendered again (InsertShape). A statement whose column list has a fixed text of its own gives
// that text instead; it must name the same columns in the same order (checked
// when the first statement is built).
#include "platform/sqltext/sqlstatement.h"
#include <QString>
#include <QStringList>
#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

// A column's value. One written as a literal where the statement is built
// ({ "Units", "1" }) is made into text once per builder and column, and is
// the same shared text in every row.
struct SqlValue
{
    SqlValue(const char *column, const QString &text) : column(column), text(text) {}
    SqlValue(const char *column, QString &&text) : column(column), text(std::move(text)) {}
    template <size_t N>
    SqlValue(const char *column, const char (&literal)[N]) : column(column), literal(literal)
    {
    }

    const char *column;
    QString text;
    const char *literal = nullptr;
};

class InsertBuilder
{
public:
    explicit InsertBuilder(const char *table);
    // A fixed column list, values given by position.
    InsertBuilder(const char *table, const QStringList &columns);
    // The whole text up to the first value, as written for this table.
    static InsertBuilder withFixedHead(const char *table, const QString &head);

    SqlStatement build(std::initializer_list<SqlValue> values) const;
    // Values in the order of the fixed column list (as many as it has).
    SqlStatement build(const QStringList &values) const;
    SqlStatement build(QStringList &&values) const;

    // The column names in statement order (once a statement has been built,
    // or from the fixed list).
    QStringList columns() const { return m_shape ? m_shape->columns : QStringList(); }

private:
    void makeShape(const QStringList &columns) const;

    QString m_table;
    QString m_fixedHead;
    mutable std::shared_ptr<InsertShape> m_shape;
    mutable bool m_templated = false;
    // Per column, the literal its value was written as, made into text.
    mutable std::vector<std::pair<const char *, QString>> m_literals;
};

// The bracketed names of a column list text ("[CO], [DeptCode]" gives CO and
// DeptCode), in order.
QStringList bracketedNames(const QString &text);
