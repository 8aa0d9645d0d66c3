#pragma once
// The text comparison of SQL Server's default collation on the embedded
// engine: case-insensitive (accent-sensitive) and blind to trailing blanks,
// so 'ABC' = 'abc  '; accented letters sort next to their base letter.
// Registered on every connection as CI_AS; the CREATE TABLE and ADD column
// translations attach it to every text column, and the catalogue views use
// it for table and column names.
//
// A database file written this way names CI_AS in its schema. Opened without
// the collation (the sqlite3 shell, another tool), the file still opens, its
// schema reads, rows can be selected, counted and dumped, and tables without
// an index on a CI_AS column can be written. Anything that has to compare or
// sort a CI_AS column fails with "no such collation sequence: CI_AS":
// WHERE/JOIN/ORDER BY/GROUP BY on such a column, INSERT into a table with an
// index on one, CREATE INDEX on one, and PRAGMA integrity_check. Open the file
// through SqliteDialect::prepare to do those.
#include <QStringView>

struct sqlite3;

namespace SqliteCollation {

inline constexpr char kName[] = "CI_AS";

// <0, 0, >0 as SQL Server's default collation orders the two UTF-8 texts.
int compareUtf8(const char *a, int na, const char *b, int nb);

// Registers the collation on the connection; false with SQLite's error text.
bool install(sqlite3 *db, QString *error);

}
