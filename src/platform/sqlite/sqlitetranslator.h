#pragma once
// The rewrite of SQL Server statements into SQLite ones, on tokens. One
// statement gives one or more steps; the conversion and length rules of
// INSERT ... VALUES and UPDATE ... SET are applied when a table lookup is
// given (writes through SqliteDialect::exec).
#include "sqlitetokenizer.h"
#include <QString>
#include <functional>
#include <utility>
#include <vector>

namespace SqliteSchema {
struct TableInfo;
}

namespace SqliteTranslate {

struct Step
{
    enum Kind {
        Sql,            // run `sql` (or `view` when the source text needed no change)
        ResetSequence,  // run `sql` when the database has a sqlite_sequence table
        AlterColumn     // edit the stored table definition (SqliteSchema::alterColumn)
    };
    Kind kind = Sql;
    QString sql;
    QStringView view;
    QString table, column, type, collate;   // AlterColumn
    bool notNull = false;                    // AlterColumn

    QStringView text() const { return sql.isNull() ? view : QStringView(sql); }
};

struct Options
{
    // Finds a table's column types; empty (or nullptr results): no conversion rules.
    std::function<SqliteSchema::TableInfo *(QStringView table)> lookup;
    QString now;   // the current_timestamp literal; filled on first use
};

// The statements of the text as token ranges [first, last), split at ';'
// outside parentheses; empty statements are left out.
std::vector<std::pair<int, int>> statements(const SqliteSql::TokenList &tl);

// True for a schema change (CREATE, ALTER, DROP): cached table types are stale after it.
bool changesSchema(const SqliteSql::TokenList &tl, int b);

// Translates the statement [b, e) (not an IF) into steps. With a guard, an
// UPDATE, DELETE or single-row INSERT ... VALUES is made to run only when
// the guard condition holds. False with the server's error text when a value
// breaks a conversion or length rule.
bool translate(const SqliteSql::TokenList &tl, int b, int e, Options &options, std::vector<Step> &steps,
               QString *error, const QString &guard = QString());

// A plain INSERT [INTO] table (columns) VALUES (one row of literals, numbers
// or NULL): the values, after the conversion and length rules, as they are
// to be bound to "INSERT INTO table (columns) VALUES (?, ...)". Texts point
// into the statement's source or into `storage`.
struct BoundValue
{
    enum Kind : unsigned char { Text, Integer, Real, Null };
    Kind kind = Null;
    QStringView text;
    qint64 integer = 0;
    double real = 0;
};

struct InsertPlan
{
    SqliteSchema::TableInfo *table = nullptr;
    QString tableName;
    QStringView columnList;   // "( [a], [b] )" as written
    std::vector<BoundValue> values;
    std::vector<QString> storage;
};

// True when the statement [b, e) has that form and needs no other rewrite.
// False with *error empty for any other statement, or with the server's error
// text when a value breaks a conversion or length rule.
bool planInsert(const SqliteSql::TokenList &tl, int b, int e, Options &options, InsertPlan &plan, QString *error);

// IF [NOT] EXISTS (...) statement [ELSE statement]: the token ranges.
struct IfParts
{
    int condB = 0, condE = 0;
    int thenB = 0, thenE = 0;
    int elseB = -1, elseE = -1;
};
bool splitIf(const SqliteSql::TokenList &tl, int b, int e, IfParts &parts, QString *error);

// The IF condition, translated, as an SQLite expression.
QString condition(const SqliteSql::TokenList &tl, const IfParts &parts, Options &options);

}
