#pragma once
// The text comparison of SQL Server's default collation on the embedded
// engine: case-insensitive (accent-sensitive) and blind to trailing blanks,
// so 'ABC' = 'abc  '; accented letters sort next to their base letter.
// Registered on every connection as CI_AS.
//
// No stored definition names it. Text columns are declared COLLATE NOCASE,
// SQLite's own collation, which the program never redefines: every index is
// ordered as any SQLite tool (the sqlite3 shell, DB Browser, Python) expects,
// so those tools open, query and write the files, and PRAGMA integrity_check
// says "ok" in them. There they compare as NOCASE does: case-insensitive for
// A-Z only, trailing blanks counting ('abc' <> 'abc  ', 'É' <> 'é', and 'É'
// sorts after 'z').
//
// The program's own statements name CI_AS where they compare or order text
// (sqlitecomparison.h), so its connections keep SQL Server's comparison. An
// index on a text column is in NOCASE order and so serves the stock tools,
// not those comparisons; a UNIQUE index on one tells keys apart as NOCASE
// does ('ABC' and 'abc  ' are two keys there).
//
// Files written before text columns were declared NOCASE name CI_AS in their
// schema: the program still reads and writes them, other tools cannot compare
// those columns ("no such collation sequence: CI_AS").
#include <QStringView>

struct sqlite3;

namespace SqliteCollation {

inline constexpr char kName[] = "CI_AS";
// The collation text columns are declared with.
inline constexpr char kColumnCollation[] = "NOCASE";

// <0, 0, >0 as SQL Server's default collation orders the two UTF-8 texts.
int compareUtf8(const char *a, int na, const char *b, int nb);

// Registers the collation on the connection; false with SQLite's error text.
bool install(sqlite3 *db, QString *error);

}
