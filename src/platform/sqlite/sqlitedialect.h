#pragma once
// The embedded engine speaks the program's SQL Server text: each statement is
// rewritten at execution time into what SQLite understands, and SQLite is made
// to refuse what SQL Server refuses (conversions, lengths) and to compare text
// as SQL Server's default collation does.
#include "platform/sqltext/sqlstatement.h"
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>

struct sqlite3_stmt;

namespace SqliteDialect {

// Rewrites one SQL Server statement into the SQLite statements that do the
// same (usually one; TRUNCATE and IF EXISTS .. ELSE give two). A trailing
// " ;" is accepted. Text inside quoted literals is never changed.
// The conversion and length rules need the connection and are applied by
// exec() only. exec() also evaluates an IF condition once and runs the chosen
// branch, where this text form guards both branches with the condition; and
// ALTER COLUMN, which SQLite lacks, is carried out by exec() (this form shows
// the catalogue edit it makes through the connection's iqc_alter_column()).
QStringList translate(const QString &tsql);

// Prepares a freshly opened SQLite connection: WAL journal, the collation,
// the catalogue views and functions the translated text relies on.
bool prepare(QSqlDatabase &db, QString *error);

// Runs one write statement as SQL Server would; false with the error text.
// Tables created through here get SQL Server's types as declared types and
// SQLite's NOCASE collation on their text columns, so that any SQLite tool
// can query the file; the statements compare text with CI_AS
// (sqlitecollation.h). Runs inside the caller's transaction; a statement that
// becomes several runs whole or not at all.
bool exec(QSqlDatabase &db, const QString &tsql, QString *error);

// Runs one INSERT given as values, as exec() would run its text, with the
// same conversion and length rules and the same error texts; the values are
// bound to the statement prepared for the table and column list, never read
// back from text. An INSERT this path cannot bind (a table or column the
// connection lacks) runs as text.
bool insert(QSqlDatabase &db, const InsertShape &shape, const QStringList &values, QString *error);

// Opens a read on q (not forward-only unless set by the caller); false with
// the error text.
bool select(QSqlQuery &q, const QString &tsql, QString *error);

// Prepares on q a read that runs many times with other values: tsql is the
// query with each varying value written as the quoted literal of its mark
// ('mark', plain ASCII without trailing blanks). Value i (from 0) becomes
// three parameters of the translated statement: ?(3i+1) the value,
// ?(3i+2) the value without trailing blanks and ?(3i+3) that and '!' (the
// index range a read's col = 'x' is given; see boundsOf()). Bound so, the
// statement reads what the text with the value quoted in would, for values
// of plain ASCII (others are read as text). False with the error text when
// the text is no single read, or a mark's literal is found where no value
// can stand for it. The caller binds, steps and resets the statement
// (preparedStatement()).
bool prepareSelect(QSqlQuery &q, const QString &tsql, const QStringList &marks, QString *error);

// The statement the driver prepared for q on db; nullptr once it is gone
// (the driver finalizes its statements when the connection closes).
sqlite3_stmt *preparedStatement(const QSqlQuery &q, const QSqlDatabase &db);

// Whether a value can be bound to a statement of prepareSelect() (plain
// ASCII, no NUL); with its second and third parameters.
bool boundsOf(const QString &value, QString *from, QString *below);

// Forgets the column types read for the conversion rules. exec() does this
// after every CREATE, ALTER and DROP it runs; call it after changing a
// table's columns some other way on the same connection.
void forgetSchema(QSqlDatabase &db);

// The name of the collation the translated statements compare and order text
// with (case-insensitive, trailing blanks ignored): "CI_AS".
QString collationName();

}
