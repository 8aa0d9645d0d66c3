/*
 * Runs SQL text directly on the sqlite3 handle held by a Qt connection. handle() hands out that
 * pointer; run(), value() and rows() take it, pass their text through keepNulls(), then prepare,
 * step and finalize before they return, so no statement outlives a call. value() and rows() share
 * prepareOne() for the binds and columnValue() for the results, and use just the first statement
 * of their text, while run() goes on until the text is used up.
 */
#include "sqliteraw.h"
#include <QSqlDriver>
#include <algorithm>
#include <sqlite3.h>

namespace SqliteRaw {

namespace {

// The message belongs to the connection and later calls on it replace it, so it is copied into a
// QString before the failed statement is finalized.
QString lastError(sqlite3 *db) { return QString::fromUtf8(sqlite3_errmsg(db)); }

// Goes by the storage class of the value at hand, not by the column's declared type, so one column
// can give different QVariant types from row to row.
QVariant columnValue(sqlite3_stmt *st, int c)
{
    switch (sqlite3_column_type(st, c)) {
    case SQLITE_INTEGER:
        return QVariant(qint64(sqlite3_column_int64(st, c)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(st, c));
    case SQLITE_NULL:
        return QVariant();
    case SQLITE_BLOB:
        // The explicit byte count keeps zero bytes inside a blob; texts below are read the same
        // way.
        return QByteArray(static_cast<const char *>(sqlite3_column_blob(st, c)), sqlite3_column_bytes(st, c));
    default:
        return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, c)),
                                 sqlite3_column_bytes(st, c));
    }
}

// Prepares the first statement of sql with the binds.
sqlite3_stmt *prepareOne(sqlite3 *db, QStringView sql, const QStringList &binds, QString *error)
{
    const QByteArray utf8 = keepNulls(sql).toUtf8();
    sqlite3_stmt *st = nullptr;
    if (sqlite3_prepare_v2(db, utf8.constData(), int(utf8.size()), &st, nullptr) != SQLITE_OK) {
        if (error)
            *error = lastError(db);
        return nullptr;
    }
    // Parameters count from 1, the list from 0. st is null here when the text held only blanks or
    // comments.
    for (int i = 0; st && i < binds.size(); ++i) {
        const QByteArray b = binds.at(i).toUtf8();
        // SQLITE_TRANSIENT makes SQLite take its own copy; b is gone at the end of each round,
        // before the statement is stepped.
        sqlite3_bind_text(st, i + 1, b.constData(), int(b.size()), SQLITE_TRANSIENT);
    }
    // SQLite reports success for an empty text and gives no statement. Setting an error here lets
    // the callers treat nullptr as failure in every case.
    if (!st && error)
        *error = QStringLiteral("No statement to run.");
    return st;
}

}

sqlite3 *handle(const QSqlDatabase &db)
{
    if (!db.isOpen() || !db.driver())
        return nullptr;
    const QVariant v = db.driver()->handle();
    // The type name is checked before the cast because another driver's handle() holds a pointer
    // of another type.
    if (!v.isValid() || qstrcmp(v.typeName(), "sqlite3*") != 0)
        return nullptr;
    // The variant stores the pointer itself, hence the extra level of indirection. The connection
    // keeps ownership: the caller must not close the handle.
    return *static_cast<sqlite3 *const *>(v.constData());
}

QString keepNulls(QStringView sql)
{
    if (!sql.contains(QChar(0)))
        return sql.toString();
    QString out;
    out.reserve(sql.size() + 32);
    const qsizetype n = sql.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = sql[i];
        // Comments and quoted names are stepped over whole, since an apostrophe in them, as in "--
        // don't", would otherwise be taken for the start of a literal.
        if (c == u'-' && i + 1 < n && sql[i + 1] == u'-') {
            // A line comment: to the end of the line.
            const qsizetype end = sql.indexOf(u'\n', i);
            const qsizetype stop = end < 0 ? n : end;
            out += sql.mid(i, stop - i);
            i = stop;
            continue;
        }
        if (c == u'/' && i + 1 < n && sql[i + 1] == u'*') {
            const qsizetype end = sql.indexOf(u"*/", i + 2);
            const qsizetype stop = end < 0 ? n : end + 2;
            out += sql.mid(i, stop - i);
            i = stop;
            continue;
        }
        if (c == u'"' || c == u'[' || c == u'`') {
            // A quoted name, copied as it stands.
            const QChar close = c == u'[' ? QChar(u']') : c;
            qsizetype j = i + 1;
            while (j < n) {
                if (sql[j] == close) {
                    // Doubled " and ` stand for the character itself and do not end the name; a ]
                    // ends it at once.
                    if (close != u']' && j + 1 < n && sql[j + 1] == close) {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            // Without a closing quote j is n, and the bound keeps the copy inside the text.
            const qsizetype stop = std::min(n, j + 1);
            out += sql.mid(i, stop - i);
            i = stop;
            continue;
        }
        if (c != u'\'') {
            out += c;
            ++i;
            continue;
        }
        // A literal: find its end ('' inside it is a quote).
        qsizetype j = i + 1;
        bool nul = false;
        while (j < n) {
            if (sql[j] == u'\'') {
                if (j + 1 < n && sql[j + 1] == u'\'') {
                    j += 2;
                    continue;
                }
                break;
            }
            nul = nul || sql[j].unicode() == 0;
            ++j;
        }
        const qsizetype stop = std::min(n, j + 1);
        if (!nul) {
            out += sql.mid(i, stop - i);
        } else {
            QString inner = sql.mid(i + 1, j - i - 1).toString();
            // Doubled quotes in inner stay doubled, so each piece is still a valid literal. The
            // parentheses keep the joined value one operand, for instance before a COLLATE, which
            // binds tighter than ||.
            inner.replace(QChar(0), QStringLiteral("'||char(0)||'"));
            out += QStringLiteral("('") + inner + QStringLiteral("')");
        }
        i = stop;
    }
    return out;
}

bool run(sqlite3 *db, QStringView sql, QString *error)
{
    // p, end and tail all point into this buffer, so it has to live until the loop is done.
    const QByteArray utf8 = keepNulls(sql).toUtf8();
    const char *p = utf8.constData();
    const char *const end = p + utf8.size();
    while (p < end) {
        sqlite3_stmt *st = nullptr;
        const char *tail = nullptr;
        if (sqlite3_prepare_v2(db, p, int(end - p), &st, &tail) != SQLITE_OK) {
            if (error)
                *error = lastError(db);
            return false;
        }
        if (!st)
            break;   // only blanks or comments were left
        int rc;
        // Rows are thrown away, but the statement must be stepped to SQLITE_DONE to have run
        // completely.
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        }
        if (rc != SQLITE_DONE) {
            if (error)
                *error = lastError(db);
            sqlite3_finalize(st);
            // Statements before the failing one have already run and are not undone here; that is
            // left to the caller's transaction.
            return false;
        }
        sqlite3_finalize(st);
        p = tail;
    }
    return true;
}

bool value(sqlite3 *db, QStringView sql, const QStringList &binds, QVariant *out, QString *error)
{
    *out = QVariant();
    sqlite3_stmt *st = prepareOne(db, sql, binds, error);
    if (!st)
        return false;
    const int rc = sqlite3_step(st);
    // A NULL in the column also gives an invalid QVariant, so the caller cannot tell it from a
    // missing row; both return true.
    if (rc == SQLITE_ROW)
        *out = columnValue(st, 0);
    const bool ok = rc == SQLITE_ROW || rc == SQLITE_DONE;
    if (!ok && error)
        *error = lastError(db);
    sqlite3_finalize(st);
    return ok;
}

bool rows(sqlite3 *db, QStringView sql, const QStringList &binds, QList<QVariantList> *out, QString *error)
{
    out->clear();
    sqlite3_stmt *st = prepareOne(db, sql, binds, error);
    if (!st)
        return false;
    const int columns = sqlite3_column_count(st);
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        QVariantList row;
        row.reserve(columns);
        for (int c = 0; c < columns; ++c)
            row.append(columnValue(st, c));
        out->append(row);
    }
    // Any other code means the read broke off; out then still holds the rows read before it.
    const bool ok = rc == SQLITE_DONE;
    if (!ok && error)
        *error = lastError(db);
    sqlite3_finalize(st);
    return ok;
}

}
