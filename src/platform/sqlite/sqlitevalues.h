#pragma once
// SQL Server's conversion and length rules on the values a statement writes:
// INSERT ... VALUES and UPDATE ... SET with quoted literals, checked against
// the declared types of the table's columns.
#include "sqliterewriter.h"

namespace SqliteTranslate {

// INSERT [INTO] table [(columns)] VALUES (...), (...): replaces literals the
// server would convert (*valuesTok gets the VALUES word, or stays -1). False
// with the server's error text when a value would be refused.
bool insertRules(const SqliteSql::TokenList &tl, int b, int e, Options &options, Rewriter &rw, QString *error,
                 int *valuesTok);

// UPDATE table SET col = 'x', ...: the same for the literal assignments.
bool updateRules(const SqliteSql::TokenList &tl, int b, int e, Options &options, Rewriter &rw, QString *error);

}
