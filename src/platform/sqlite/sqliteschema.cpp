/*
 * Keeps a cache of table descriptions for each connection and emulates ALTER COLUMN by editing a
 * table's stored definition. A lookup takes the cache lock and reads the database only when the
 * table is not yet known for that connection. The ALTER COLUMN path bypasses the cache: it reads
 * the definition from sqlite_master, has SqliteDdl edit it, checks type compatibility and the
 * existing rows, and only then writes. It ends by dropping the connection's cached tables, so
 * pointers obtained from a lookup before it must not be used after it.
 */
#include "sqliteschema.h"
#include "sqliteddl.h"
#include "sqliteraw.h"
#include <QMutex>
#include <memory>

namespace SqliteSchema {

namespace {

using Tables = QHash<QString, std::shared_ptr<TableInfo>>;

QMutex &cacheLock()
{
    static QMutex m;
    return m;
}

// Callers hold cacheLock() while they touch this map. The key is the handle's address, so a later
// connection at the same address would find the old entries unless forget() had run for it.
QHash<sqlite3 *, Tables> &cache()
{
    static QHash<sqlite3 *, Tables> c;
    return c;
}

std::shared_ptr<TableInfo> load(sqlite3 *db, const QString &name)
{
    // An unknown table gives no rows rather than an error, so both cases end in nullptr. ORDER BY
    // cid makes a position in columns the table's own column order.
    QList<QVariantList> rows;
    if (!SqliteRaw::rows(db, u"SELECT name, type, pk FROM pragma_table_info(?1) ORDER BY cid", { name }, &rows,
                         nullptr)
        || rows.isEmpty())
        return nullptr;
    auto t = std::make_shared<TableInfo>();
    // This is the caller's spelling of the name, which may differ in case from the stored one.
    t->name = name;
    int keys = 0;
    int key = -1;
    for (const QVariantList &r : rows) {
        ColumnInfo c;
        c.name = r.value(0).toString();
        const QString declared = r.value(1).toString();
        c.type = SqliteTypes::parseDeclared(declared);
        if (r.value(2).toInt() > 0) {
            ++keys;
            if (declared.compare(QLatin1String("INTEGER"), Qt::CaseInsensitive) == 0)
                key = int(t->columns.size());
        }
        // The index is taken before push_back, so it is the position the column is about to get.
        t->byLowerName.insert(c.name.toLower(), int(t->columns.size()));
        t->columns.push_back(std::move(c));
    }
    // A composite key has no identity even if one part is INTEGER: with two key columns keys is 2
    // and identity stays -1. A single key of another declared type also leaves -1, through key.
    if (keys == 1)
        t->identity = key;
    return t;
}

// The queries passed here select the constant 1, so a valid value means that a row matched. The
// return value only tells whether the query ran; found is left alone on failure.
bool exists(sqlite3 *db, const QString &sql, QString *error, bool *found)
{
    QVariant v;
    if (!SqliteRaw::value(db, sql, {}, &v, error))
        return false;
    *found = v.isValid();
    return true;
}

}

TableInfo *table(sqlite3 *db, QStringView name)
{
    // Lower-casing lets Users and USERS share one entry.
    const QString key = name.toString().toLower();
    QMutexLocker lock(&cacheLock());
    Tables &tables = cache()[db];
    auto it = tables.constFind(key);
    if (it != tables.constEnd())
        return it->get();
    std::shared_ptr<TableInfo> t = load(db, name.toString());
    // A miss is not remembered, so a table created later is found by the next lookup.
    if (!t)
        return nullptr;
    tables.insert(key, t);
    // The cache keeps ownership; the pointer is good only until forget() runs for this connection.
    return t.get();
}

void forget(sqlite3 *db)
{
    QMutexLocker lock(&cacheLock());
    cache().remove(db);
}

bool alterColumn(sqlite3 *db, const QString &table, const QString &column, const QString &type, bool notNull,
                 const QString &collate, QString *error)
{
    QList<QVariantList> found;
    if (!SqliteRaw::rows(db, u"SELECT name, sql FROM main.sqlite_master WHERE type = 'table' AND name = ?1 COLLATE NOCASE",
                         { table }, &found, error))
        return false;
    if (found.isEmpty()) {
        *error = QStringLiteral("Cannot find the object \"%1\" because it does not exist or you do not have permissions.")
                     .arg(table);
        return false;
    }
    // The lookup above ignores case but the UPDATE below compares exactly, so it needs the stored
    // spelling.
    const QString realName = found.first().value(0).toString();
    const QString sql = found.first().value(1).toString();
    QString newSql, oldTypeText;
    if (!SqliteDdl::editColumnDefinition(sql, realName, column, type, notNull, collate, &newSql, &oldTypeText, error))
        return false;

    using SqliteTypes::Kind;
    const SqliteTypes::ColumnType oldType = SqliteTypes::parseDeclared(oldTypeText);
    const SqliteTypes::ColumnType newType = SqliteTypes::parseDeclared(type);
    auto isText = [](const SqliteTypes::ColumnType &t) {
        return t.kind == Kind::Text || t.kind == Kind::FixedText || t.kind == Kind::LongText;
    };
    const bool identity = oldTypeText.compare(QLatin1String("INTEGER"), Qt::CaseInsensitive) == 0
        && sql.contains(QLatin1String("AUTOINCREMENT"), Qt::CaseInsensitive);
    // An identity column accepts only its own type again. Others may change between text types,
    // between integer types, or within one base type, such as a new length.
    const bool compatible = identity ? oldTypeText.compare(type, Qt::CaseInsensitive) == 0
        : (isText(oldType) && isText(newType)) || oldType.base == newType.base
            || (oldType.kind == Kind::Int && newType.kind == Kind::Int);
    if (!compatible) {
        *error = QStringLiteral("ALTER TABLE ALTER COLUMN cannot change column '%1' of table '%2' from %3 to %4 "
                                "on the embedded database.")
                     .arg(column, realName, oldTypeText, type);
        return false;
    }

    // The rows must fit the new definition, as SQL Server checks them.
    const QString t = SqliteDdl::bracket(realName);
    const QString c = SqliteDdl::bracket(column);
    bool bad = false;
    // Only a shrinking limit needs a scan: from 50 to 20 looks for values longer than 20, from 20
    // to 50 looks for nothing. A negative length counts as no limit.
    if (isText(newType) && newType.length >= 0
        && (oldType.length < 0 || oldType.length > newType.length)) {
        if (!exists(db, QStringLiteral("SELECT 1 FROM %1 WHERE length(%2) > %3 LIMIT 1").arg(t, c).arg(newType.length),
                    error, &bad))
            return false;
        if (bad) {
            *error = QStringLiteral("String or binary data would be truncated.");
            return false;
        }
    }
    // A scan is needed if either bound tightens. Going from -32768..32767 to 0..255 tightens both,
    // so values below 0 or above 255 are searched for.
    if (oldType.kind == Kind::Int && newType.kind == Kind::Int
        && (newType.min > oldType.min || newType.max < oldType.max)) {
        if (!exists(db, QStringLiteral("SELECT 1 FROM %1 WHERE %2 < %3 OR %2 > %4 LIMIT 1").arg(t, c)
                            .arg(newType.min).arg(newType.max),
                    error, &bad))
            return false;
        if (bad) {
            *error = QStringLiteral("Arithmetic overflow error converting expression to data type %1.").arg(newType.base);
            return false;
        }
    }
    if (notNull) {
        if (!exists(db, QStringLiteral("SELECT 1 FROM %1 WHERE %2 IS NULL LIMIT 1").arg(t, c), error, &bad))
            return false;
        if (bad) {
            *error = QStringLiteral("Cannot insert the value NULL into column '%1', table '%2'; column does not "
                                    "allow nulls. UPDATE fails.")
                         .arg(column, realName);
            return false;
        }
    }

    // This comes after the row checks, so an unchanged definition is still refused when the rows
    // break it.
    if (newSql == sql)
        return true;

    // Edit the stored definition and bump the schema cookie, so that this and
    // every other connection reads the table again (and a rollback restores it).
    QVariant version;
    if (!SqliteRaw::value(db, u"PRAGMA schema_version", {}, &version, error))
        return false;
    QVariant none;
    // The chain stops at the first failure, so the version is raised only after the definition was
    // written.
    bool ok = SqliteRaw::run(db, u"PRAGMA writable_schema=ON", error)
        && SqliteRaw::value(db, u"UPDATE main.sqlite_master SET sql = ?1 WHERE type = 'table' AND name = ?2",
                            { newSql, realName }, &none, error)
        && SqliteRaw::run(db, QStringLiteral("PRAGMA schema_version = %1").arg(version.toLongLong() + 1), error);
    // Switching writable_schema off is tried even after a failure, with its own error text so that
    // the first error is not overwritten.
    QString offError;
    const bool off = SqliteRaw::run(db, u"PRAGMA writable_schema=OFF", &offError);
    if (ok && !off) {
        *error = offError;
        ok = false;
    }
    // The table's indexes are in the order of the column's old collation:
    // built again, or every tool's integrity check would find them out of order.
    if (ok && !collate.isEmpty())
        ok = SqliteRaw::run(db, QStringLiteral("REINDEX %1").arg(t), error);
    // Done on failure too, so the next lookup reads the table from the database again.
    forget(db);
    return ok;
}

}
