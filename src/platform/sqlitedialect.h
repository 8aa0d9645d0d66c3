#pragma once
// The embedded engine speaks the program's SQL Server text: each statement is
// rewritten at execution time into what SQLite understands, and SQLite is made
// to refuse what SQL Server refuses (conversions, lengths) and to compare text
// as SQL Server's default collation does.
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>

namespace SqliteDialect {

// Rewrites one SQL Server statement into the SQLite statements that do the
// same (usually one; TRUNCATE and IF EXISTS .. ELSE give two). A trailing
// " ;" is accepted. Text inside quoted literals is never changed.
QStringList translate(const QString &tsql);

// Prepares a freshly opened SQLite connection: WAL journal, the collation,
// the catalogue views and functions the translated text relies on.
bool prepare(QSqlDatabase &db, QString *error);

// Runs one write statement as SQL Server would; false with the error text.
bool exec(QSqlDatabase &db, const QString &tsql, QString *error);

// Opens a read on q (not forward-only unless set by the caller); false with
// the error text.
bool select(QSqlQuery &q, const QString &tsql, QString *error);

}
