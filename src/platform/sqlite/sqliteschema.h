#pragma once
// What the embedded engine knows of a connection's tables for the conversion
// and length rules: each table's columns with their declared SQL Server types,
// read once from pragma_table_info and kept per connection until a schema
// change goes through SqliteDialect (or the connection is prepared again),
// together with the table's prepared INSERT statements. Also the ALTER
// COLUMN emulation, which edits a table's stored definition.
#include "sqlitetypes.h"
#include <QHash>
#include <QSqlQuery>
#include <memory>
#include <QString>
#include <QStringView>
#include <vector>

struct sqlite3;

namespace SqliteSchema {

struct ColumnInfo
{
    QString name;
    SqliteTypes::ColumnType type;
};

struct TableInfo
{
    QString name;
    std::vector<ColumnInfo> columns;
    QHash<QString, int> byLowerName;
    int identity = -1;   // the INTEGER PRIMARY KEY column (the IDENTITY), or -1

    // The last INSERT column list seen for this table (its text) and the
    // column index of each entry (-1: unknown name): repeated INSERTs of one
    // conversion reuse it instead of looking every name up again.
    QString lastList;
    std::vector<int> lastListColumns;
    // Per entry of that list, the last template value (InsertShape) checked
    // against the column's conversion rules and what the check gave
    // (SqliteTypes::Outcome, -1 for none yet): a row's value that is the
    // template's own text is not checked again.
    struct CheckedValue
    {
        QString value;
        int outcome = -1;
        QString out;
    };
    std::vector<CheckedValue> lastListChecks;

    // Prepared "INSERT INTO table (list) VALUES (?, ...)" per column list,
    // most recently used first: repeated INSERTs bind their values instead of
    // having SQLite compile every statement again.
    struct PreparedInsert
    {
        QString list;
        std::unique_ptr<QSqlQuery> query;
    };
    std::vector<PreparedInsert> preparedInserts;

    int column(const QString &name) const { return byLowerName.value(name.toLower(), -1); }
};

// The table's description, or nullptr when the connection has no such table.
TableInfo *table(sqlite3 *db, QStringView name);

// Drops what is known of the connection's tables.
void forget(sqlite3 *db);

// ALTER TABLE table ALTER COLUMN column type [COLLATE c] [NULL | NOT NULL]:
// checks the existing rows as SQL Server would (a narrower text that cuts
// data, NULLs in a column made NOT NULL), then rewrites the declared type in
// the stored table definition. Asking for what the column already is changes
// nothing. Runs inside the caller's transaction; false with the error text.
bool alterColumn(sqlite3 *db, const QString &table, const QString &column, const QString &type, bool notNull,
                 const QString &collate, QString *error);

}
