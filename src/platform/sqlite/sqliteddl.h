#pragma once
// Pieces of table definitions shared by the CREATE TABLE / ADD column
// translation and the ALTER COLUMN emulation: top-level lists, one column
// definition's parts, and the edit of a stored CREATE TABLE text.
#include "sqlitetokenizer.h"
#include <QString>
#include <utility>
#include <vector>

namespace SqliteDdl {

// [first, last) ranges of the comma-separated items at paren depth 0 in [b, e).
std::vector<std::pair<int, int>> splitTopLevel(const SqliteSql::TokenList &tl, int b, int e);

// One column definition: name, type, then constraints. Token indexes; -1 when
// the part is absent.
struct ColumnDef
{
    int name = -1;
    int typeFirst = -1, typeLast = -1;        // "nvarchar ( 50 )"
    int collate = -1;                          // the COLLATE word; its name follows
    int identityFirst = -1, identityLast = -1; // IDENTITY [(seed, step)]
    std::vector<std::pair<int, int>> nullability;   // NOT NULL / NULL, inclusive ranges
    std::vector<std::pair<int, int>> primaryKey;    // [CONSTRAINT n] PRIMARY KEY [CLUSTERED]
    std::vector<int> clustering;                    // CLUSTERED / NONCLUSTERED words
};
ColumnDef parseColumnDef(const SqliteSql::TokenList &tl, int b, int e);

// True for the words that open a table constraint rather than a column.
bool startsTableConstraint(const SqliteSql::TokenList &tl, int i);

// The declared collation for a SQL Server collation name, always one that
// every SQLite tool knows: case-insensitive ones (and CI_AS) become NOCASE,
// SQLite's own stay, the others compare exactly apart from trailing blanks
// (RTRIM).
QString mapCollation(const QString &name);

// [name] with ] doubled.
QString bracket(const QString &name);

// Rewrites the stored CREATE TABLE text `sql` so that `column` has the type
// `type` (SQLite text, e.g. "nvarchar(250)"), NOT NULL only when notNull,
// and the collation `collate` (empty: keep the column's own, or NOCASE for a
// text type). *oldType gets the column's declared type. False with the server's
// error text when the column is missing.
bool editColumnDefinition(const QString &sql, const QString &table, const QString &column, const QString &type,
                          bool notNull, const QString &collate, QString *newSql, QString *oldType,
                          QString *error);

}
