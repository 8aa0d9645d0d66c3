#pragma once
// Direct calls on the sqlite3 handle of a QSQLITE connection: the translated
// statements run here (faster than a QSqlQuery per statement, and they take
// part in the transaction the caller opened on the same connection).
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <QVariant>

struct sqlite3;

namespace SqliteRaw {

// The connection's sqlite3 handle, or nullptr when it is not an open QSQLITE one.
sqlite3 *handle(const QSqlDatabase &db);

// The text SQLite is given for sql: a NUL character inside a quoted literal
// would end the statement there (SQLite reads a literal only up to a NUL), so
// each such literal becomes the same value spelled with char(0):
// 'a<NUL>b' -> ('a'||char(0)||'b'). Nothing else changes; the text is returned
// as it is when it holds no NUL.
QString keepNulls(QStringView sql);

// Runs every statement of the text, stepping through any rows; false with
// SQLite's error text.
bool run(sqlite3 *db, QStringView sql, QString *error);

// The first column of the first row (invalid QVariant when there is no row),
// with the texts bound to ?1, ?2, ...; false with SQLite's error text.
bool value(sqlite3 *db, QStringView sql, const QStringList &binds, QVariant *out, QString *error);

// All rows as lists of column values, with binds as above.
bool rows(sqlite3 *db, QStringView sql, const QStringList &binds, QList<QVariantList> *out, QString *error);

}
