#pragma once
// The one way the program builds an INSERT: a table, its columns in statement
// order and a value for each, every value a quoted literal (sfg_Quoted) once
// rendered:
//
//     INSERT INTO table ( [a], [b] ) VALUES ( 'x','y')
//
// A statement is built as values (SqlStatement); the text up to the values is
// the same for every row of a table: it is made once per builder, with the
// column list. A statement whose column list has a fixed text of its own gives
// that text instead; it must name the same columns in the same order (checked
// when the first statement is built).
#include "platform/sqltext/sqlstatement.h"
#include <QString>
#include <QStringList>
#include <initializer_list>
#include <memory>

struct SqlValue
{
    const char *column;
    QString text;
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
    mutable std::shared_ptr<const InsertShape> m_shape;
};

// The bracketed names of a column list text ("[CO], [DeptCode]" gives CO and
// DeptCode), in order.
QStringList bracketedNames(const QString &text);
