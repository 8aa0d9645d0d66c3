// How a statement runs on SQLite: its text is split into tokens once. A plain
// one-row INSERT of literals (what the conversions send by the million) is
// checked against the table's declared types and its values are bound to a
// statement prepared once per table and column list. Anything else is
// rewritten on tokens (SqliteTranslate) and run on the connection's handle;
// an IF reads its condition and runs one branch; ALTER COLUMN edits the stored
// table definition (SqliteSchema).
#include "sqlitedialect.h"
#include "platform/sqltext/sqlliteral.h"
#include "sqlitecollation.h"
#include "sqliteddl.h"
#include "sqliteraw.h"
#include "sqliteschema.h"
#include "sqlitetokenizer.h"
#include "sqlitetranslator.h"
#include "sqlitetypes.h"
#include <QSqlError>
#include <QSqlResult>
#include <algorithm>
#include <sqlite3.h>

using namespace SqliteSql;
using SqliteTranslate::Step;

namespace {

// The catalogue as SQL Server shows it, per connection (TEMP), over the main
// database. Names compare as the server compares them.
const char *const kCatalogue[] = {
    "DROP VIEW IF EXISTS temp.INFORMATION_SCHEMA_TABLES",
    "CREATE TEMP VIEW INFORMATION_SCHEMA_TABLES AS "
    "SELECT 'main' AS TABLE_CATALOG, 'dbo' AS TABLE_SCHEMA, m.name COLLATE CI_AS AS TABLE_NAME, "
    "CASE m.type WHEN 'view' THEN 'VIEW' ELSE 'BASE TABLE' END AS TABLE_TYPE "
    "FROM main.sqlite_master AS m "
    "WHERE m.type IN ('table', 'view') AND m.name NOT LIKE 'sqlite~_%' ESCAPE '~'",
    "DROP VIEW IF EXISTS temp.INFORMATION_SCHEMA_COLUMNS",
    "CREATE TEMP VIEW INFORMATION_SCHEMA_COLUMNS AS "
    "SELECT 'main' AS TABLE_CATALOG, 'dbo' AS TABLE_SCHEMA, m.name COLLATE CI_AS AS TABLE_NAME, "
    "p.name COLLATE CI_AS AS COLUMN_NAME, p.cid + 1 AS ORDINAL_POSITION, p.dflt_value AS COLUMN_DEFAULT, "
    "CASE WHEN p.\"notnull\" OR p.pk THEN 'NO' ELSE 'YES' END AS IS_NULLABLE, "
    "iqc_data_type(p.type) AS DATA_TYPE, iqc_char_length(p.type) AS CHARACTER_MAXIMUM_LENGTH "
    "FROM main.sqlite_master AS m JOIN pragma_table_info(m.name, 'main') AS p "
    "WHERE m.type IN ('table', 'view') AND m.name NOT LIKE 'sqlite~_%' ESCAPE '~'",
    // The primary keys and unique constraints, one row each. A key added to a
    // table (ADD CONSTRAINT ... PRIMARY KEY) is held as a unique index; the
    // one on the identity column (the rowid) is the table's primary key.
    "DROP VIEW IF EXISTS temp.INFORMATION_SCHEMA_TABLE_CONSTRAINTS",
    "CREATE TEMP VIEW INFORMATION_SCHEMA_TABLE_CONSTRAINTS AS "
    "SELECT 'main' AS CONSTRAINT_CATALOG, 'dbo' AS CONSTRAINT_SCHEMA, i.name COLLATE CI_AS AS CONSTRAINT_NAME, "
    "'main' AS TABLE_CATALOG, 'dbo' AS TABLE_SCHEMA, m.name COLLATE CI_AS AS TABLE_NAME, "
    "CASE WHEN i.origin = 'pk' OR ((SELECT COUNT(*) FROM pragma_index_info(i.name, 'main')) = 1 "
    "AND (SELECT x.cid FROM pragma_index_info(i.name, 'main') AS x) IN "
    "(SELECT p.cid FROM pragma_table_info(m.name, 'main') AS p WHERE p.pk = 1 AND upper(p.type) = 'INTEGER')) "
    "THEN 'PRIMARY KEY' ELSE 'UNIQUE' END AS CONSTRAINT_TYPE, 'NO' AS IS_DEFERRABLE, 'NO' AS INITIALLY_DEFERRED "
    "FROM main.sqlite_master AS m JOIN pragma_index_list(m.name, 'main') AS i "
    "WHERE m.type = 'table' AND m.name NOT LIKE 'sqlite~_%' ESCAPE '~' AND i.\"unique\" = 1",
    // SysIndexes: one row per index; the name test of the schema upgrade.
    "DROP VIEW IF EXISTS temp.sysindexes",
    "CREATE TEMP VIEW sysindexes AS "
    "SELECT m.name COLLATE CI_AS AS name, m.tbl_name COLLATE CI_AS AS tbl_name "
    "FROM main.sqlite_master AS m WHERE m.type = 'index'",
};

QString argText(sqlite3_value *v)
{
    return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_value_text(v)), sqlite3_value_bytes(v));
}

void resultVariant(sqlite3_context *ctx, const QVariant &v)
{
    if (v.isNull()) {
        sqlite3_result_null(ctx);
    } else if (v.typeId() == QMetaType::Int) {
        sqlite3_result_int(ctx, v.toInt());
    } else {
        const QByteArray u = v.toString().toUtf8();
        sqlite3_result_text(ctx, u.constData(), int(u.size()), SQLITE_TRANSIENT);
    }
}

// iqc_data_type(declared type): DATA_TYPE of INFORMATION_SCHEMA.COLUMNS.
void fnDataType(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    resultVariant(ctx, SqliteTypes::dataType(argText(argv[0])));
}

// iqc_char_length(declared type): CHARACTER_MAXIMUM_LENGTH (-1 for max).
void fnCharLength(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    resultVariant(ctx, SqliteTypes::characterMaximumLength(argText(argv[0])));
}

// iqc_alter_column(sql, table, column, type, not null, collation): the table
// definition with the column's new type (what ALTER COLUMN writes).
void fnAlterColumn(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    QString newSql, oldType, error;
    if (!SqliteDdl::editColumnDefinition(argText(argv[0]), argText(argv[1]), argText(argv[2]), argText(argv[3]),
                                         sqlite3_value_int(argv[4]) != 0, argText(argv[5]), &newSql, &oldType,
                                         &error)) {
        const QByteArray u = error.toUtf8();
        sqlite3_result_error(ctx, u.constData(), int(u.size()));
        return;
    }
    resultVariant(ctx, newSql);
}

bool installFunctions(sqlite3 *h, QString *error)
{
    const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    const bool ok = sqlite3_create_function_v2(h, "iqc_data_type", 1, flags, nullptr, fnDataType, nullptr, nullptr, nullptr) == SQLITE_OK
        && sqlite3_create_function_v2(h, "iqc_char_length", 1, flags, nullptr, fnCharLength, nullptr, nullptr, nullptr) == SQLITE_OK
        && sqlite3_create_function_v2(h, "iqc_alter_column", 6, flags, nullptr, fnAlterColumn, nullptr, nullptr, nullptr) == SQLITE_OK;
    if (!ok && error)
        *error = QString::fromUtf8(sqlite3_errmsg(h));
    return ok;
}

sqlite3 *openHandle(const QSqlDatabase &db, QString *error)
{
    sqlite3 *h = SqliteRaw::handle(db);
    if (!h && error)
        *error = QStringLiteral("The connection is not an open SQLite connection.");
    return h;
}

bool runStep(sqlite3 *h, const Step &s, QString *error)
{
    switch (s.kind) {
    case Step::Sql:
        return SqliteRaw::run(h, s.text(), error);
    case Step::ResetSequence: {
        QVariant seq;
        if (!SqliteRaw::value(h, u"SELECT 1 FROM main.sqlite_master WHERE type = 'table' AND name = 'sqlite_sequence'",
                              {}, &seq, error))
            return false;
        return !seq.isValid() || SqliteRaw::run(h, s.text(), error);
    }
    case Step::AlterColumn:
        return SqliteSchema::alterColumn(h, s.table, s.column, s.type, s.notNull, s.collate, error);
    }
    return false;
}

QString errorText(const QSqlError &e) { return e.databaseText().isEmpty() ? e.text() : e.databaseText(); }

// The sqlite3_stmt of a query the driver prepared (nullptr once the driver
// finalized it, as it does for all its queries when the connection closes).
sqlite3_stmt *statementOf(const QSqlQuery &q, const QSqlDatabase &db)
{
    const QSqlResult *r = q.result();
    if (!r || q.driver() != db.driver())
        return nullptr;
    const QVariant v = r->handle();
    if (!v.isValid() || qstrcmp(v.typeName(), "sqlite3_stmt*") != 0)
        return nullptr;
    return *static_cast<sqlite3_stmt *const *>(v.constData());
}

// The table's prepared INSERT for a column list (its text, as keyed and as
// written after the table name). The driver prepares it (and so finalizes it
// when the connection closes); the values are bound and the statement stepped
// by the caller.
sqlite3_stmt *preparedInsert(QSqlDatabase &db, SqliteSchema::TableInfo *table, const QString &tableName,
                             const QString &key, const QString &columnList, size_t count, QString *error)
{
    auto &cache = table->preparedInserts;
    sqlite3_stmt *st = nullptr;
    for (size_t i = 0; i < cache.size(); ++i) {
        if (cache[i].list != key)
            continue;
        st = statementOf(*cache[i].query, db);
        if (!st) {
            cache.erase(cache.begin() + qsizetype(i));
            break;
        }
        std::rotate(cache.begin(), cache.begin() + qsizetype(i), cache.begin() + qsizetype(i) + 1);
        return st;
    }
    QString marks;
    marks.reserve(qsizetype(count) * 3);
    for (size_t i = 0; i < count; ++i)
        marks += i ? QLatin1String(", ?") : QLatin1String("?");
    auto query = std::make_unique<QSqlQuery>(db);
    const QString sql = QStringLiteral("INSERT INTO ") + SqliteDdl::bracket(tableName) + u' ' + columnList
        + QStringLiteral(" VALUES ( ") + marks + QStringLiteral(" )");
    if (!query->prepare(sql)) {
        if (error)
            *error = errorText(query->lastError());
        return nullptr;
    }
    st = statementOf(*query, db);
    if (!st) {
        if (error)
            *error = QStringLiteral("The INSERT statement could not be prepared.");
        return nullptr;
    }
    cache.insert(cache.begin(), { key, std::move(query) });
    if (cache.size() > 8)
        cache.pop_back();
    return st;
}

// Steps a bound INSERT once; its bindings are cleared (nothing may point into
// the caller's values once they are gone).
bool stepInsert(sqlite3 *h, sqlite3_stmt *st, QString *error)
{
    const int rc = sqlite3_step(st);
    const bool ok = rc == SQLITE_DONE || rc == SQLITE_ROW;
    if (!ok && error)
        *error = QString::fromUtf8(sqlite3_errmsg(h));
    sqlite3_reset(st);
    sqlite3_clear_bindings(st);
    return ok;
}

// Binds a text; never a null pointer: that would bind NULL instead of ''.
void bindText(sqlite3_stmt *st, int n, QStringView text)
{
    static const char16_t empty[] = u"";
    sqlite3_bind_text16(st, n, text.data() ? static_cast<const void *>(text.data()) : empty, int(text.size() * 2),
                        SQLITE_STATIC);
}

// Runs the plan on the table's prepared INSERT for that column list, bound
// straight from the statement's text.
bool runPlannedInsert(sqlite3 *h, QSqlDatabase &db, const SqliteTranslate::InsertPlan &plan, QString *error)
{
    const QString list = plan.columnList.toString();
    sqlite3_stmt *st = preparedInsert(db, plan.table, plan.tableName, list, list, plan.values.size(), error);
    if (!st)
        return false;
    for (size_t i = 0; i < plan.values.size(); ++i) {
        const SqliteTranslate::BoundValue &v = plan.values[i];
        const int n = int(i) + 1;
        switch (v.kind) {
        case SqliteTranslate::BoundValue::Text:
            bindText(st, n, v.text);
            break;
        case SqliteTranslate::BoundValue::Integer:
            sqlite3_bind_int64(st, n, v.integer);
            break;
        case SqliteTranslate::BoundValue::Real:
            sqlite3_bind_double(st, n, v.real);
            break;
        case SqliteTranslate::BoundValue::Null:
            sqlite3_bind_null(st, n);
            break;
        }
    }
    return stepInsert(h, st, error);
}

bool runStatement(QSqlDatabase &db, sqlite3 *h, const TokenList &tl, int b, int e, SqliteTranslate::Options &o,
                  QString *error)
{
    // The usual statement of a conversion: one row of literals (which
    // compares nothing, whatever else the text holds).
    if ((tl.interest & ~unsigned(HasNString | HasDbo | HasCompare)) == 0 && isWord(tl, b, "INSERT")) {
        SqliteTranslate::InsertPlan plan;
        QString planError;
        if (SqliteTranslate::planInsert(tl, b, e, o, plan, &planError))
            return runPlannedInsert(h, db, plan, error);
        if (!planError.isEmpty()) {
            if (error)
                *error = planError;
            return false;
        }
    }
    if (isWord(tl, b, "IF")) {
        // The condition is read once; only the chosen branch runs.
        SqliteTranslate::IfParts p;
        if (!SqliteTranslate::splitIf(tl, b, e, p, error))
            return false;
        QVariant holds;
        const QString test = QStringLiteral("SELECT CASE WHEN ") + SqliteTranslate::condition(tl, p, o)
            + QStringLiteral(" THEN 1 ELSE 0 END");
        if (!SqliteRaw::value(h, test, {}, &holds, error))
            return false;
        if (holds.toInt() == 1)
            return runStatement(db, h, tl, p.thenB, p.thenE, o, error);
        return p.elseB < 0 || runStatement(db, h, tl, p.elseB, p.elseE, o, error);
    }
    std::vector<Step> steps;
    if (!SqliteTranslate::translate(tl, b, e, o, steps, error))
        return false;
    // A statement that became several runs whole or not at all, as on the server.
    const bool several = steps.size() > 1 || (steps.size() == 1 && steps.front().kind != Step::Sql);
    if (several && !SqliteRaw::run(h, u"SAVEPOINT iqc_statement", error))
        return false;
    bool ok = true;
    for (const Step &s : steps) {
        if (!(ok = runStep(h, s, error)))
            break;
    }
    if (several) {
        QString ignored;
        if (!ok)
            SqliteRaw::run(h, u"ROLLBACK TO iqc_statement", &ignored);
        if (!SqliteRaw::run(h, u"RELEASE iqc_statement", ok ? error : &ignored))
            ok = false;
    }
    if (SqliteTranslate::changesSchema(tl, b))
        SqliteSchema::forget(h);
    return ok;
}

void appendSteps(const std::vector<Step> &steps, QStringList *out)
{
    for (const Step &s : steps) {
        if (s.kind != Step::AlterColumn) {
            out->append(s.text().toString());
            continue;
        }
        out->append(QStringLiteral("PRAGMA writable_schema=ON"));
        out->append(QStringLiteral("UPDATE main.sqlite_master SET sql = iqc_alter_column(sql, %1, %2, %3, %4, %5) "
                                   "WHERE type = 'table' AND name = %1 COLLATE NOCASE")
                        .arg(sfg_Quoted(s.table), sfg_Quoted(s.column), sfg_Quoted(s.type),
                             s.notNull ? QStringLiteral("1") : QStringLiteral("0"), sfg_Quoted(s.collate)));
        out->append(QStringLiteral("PRAGMA writable_schema=RESET"));
        if (!s.collate.isEmpty())
            out->append(QStringLiteral("REINDEX ") + SqliteDdl::bracket(s.table));
    }
}

}

namespace SqliteDialect {

QStringList translate(const QString &tsql)
{
    TokenList tl;
    tokenize(tsql, tl);
    SqliteTranslate::Options o;
    QStringList out;
    for (const auto &[b, e] : SqliteTranslate::statements(tl)) {
        std::vector<Step> steps;
        QString error;
        if (isWord(tl, b, "IF")) {
            SqliteTranslate::IfParts p;
            if (!SqliteTranslate::splitIf(tl, b, e, p, &error)) {
                out.append(textOf(tl, b, e - 1).toString());
                continue;
            }
            const QString cond = SqliteTranslate::condition(tl, p, o);
            SqliteTranslate::translate(tl, p.thenB, p.thenE, o, steps, &error, u'(' + cond + u')');
            if (p.elseB >= 0)
                SqliteTranslate::translate(tl, p.elseB, p.elseE, o, steps, &error,
                                           QStringLiteral("NOT (") + cond + u')');
        } else {
            SqliteTranslate::translate(tl, b, e, o, steps, &error);
        }
        appendSteps(steps, &out);
    }
    return out;
}

bool prepare(QSqlDatabase &db, QString *error)
{
    sqlite3 *h = openHandle(db, error);
    if (!h)
        return false;
    // The column widening edits the stored table definition (writable_schema).
    sqlite3_db_config(h, SQLITE_DBCONFIG_DEFENSIVE, 0, nullptr);
    sqlite3_busy_timeout(h, 5000);
    // From 3.38 SQLite may prefilter the lookups of a join with a Bloom
    // filter that hashes a text byte by byte, whatever the comparison's
    // collation: 'abc' and 'ABC  ' would never meet, equal as they are to
    // CI_AS. The filter is turned off on the program's connections (the
    // test-control call is how SQLite turns single optimisations off; the
    // bits are its SQLITE_BloomFilter and SQLITE_BloomPulldown).
    if (sqlite3_libversion_number() >= 3038000)
        sqlite3_test_control(SQLITE_TESTCTRL_OPTIMIZATIONS, h, 0x00080000u | 0x00100000u);
    SqliteSchema::forget(h);
    if (!SqliteCollation::install(h, error) || !installFunctions(h, error))
        return false;
    if (!SqliteRaw::run(h, u"PRAGMA journal_mode=WAL", error)
        || !SqliteRaw::run(h, u"PRAGMA synchronous=NORMAL", error))
        return false;
    for (const char *sql : kCatalogue) {
        if (!SqliteRaw::run(h, QString::fromLatin1(sql), error))
            return false;
    }
    return true;
}

bool exec(QSqlDatabase &db, const QString &tsql, QString *error)
{
    sqlite3 *h = openHandle(db, error);
    if (!h)
        return false;
    // The token list keeps its storage from one statement to the next: a
    // conversion sends millions of statements.
    static thread_local TokenList tl;
    tokenize(tsql, tl);
    SqliteTranslate::Options o;
    o.lookup = [h](QStringView table) { return SqliteSchema::table(h, table); };
    for (const auto &[b, e] : SqliteTranslate::statements(tl)) {
        if (!runStatement(db, h, tl, b, e, o, error))
            return false;
    }
    return true;
}

bool insert(QSqlDatabase &db, const InsertShape &shape, const QStringList &values, QString *error)
{
    sqlite3 *h = openHandle(db, error);
    if (!h)
        return false;
    SqliteSchema::TableInfo *table = SqliteSchema::table(h, shape.table);
    if (!table || values.size() != shape.columns.size())
        return exec(db, SqlStatement(std::make_shared<InsertShape>(shape), values).text(), error);
    // The column of each value, remembered per table for its last column list.
    const auto sameText = [](const QString &a, const QString &b) {
        return a.constData() == b.constData() && a.size() == b.size();
    };
    if (!sameText(table->lastList, shape.head) && table->lastList != shape.head) {
        std::vector<int> cols;
        cols.reserve(size_t(shape.columns.size()));
        for (const QString &c : shape.columns)
            cols.push_back(table->column(c));
        table->lastList = shape.head;
        table->lastListColumns = std::move(cols);
        table->lastListChecks.assign(size_t(shape.columns.size()), {});
    }
    const std::vector<int> &columns = table->lastListColumns;
    if (std::find(columns.begin(), columns.end(), -1) != columns.end())
        return exec(db, SqlStatement(std::make_shared<InsertShape>(shape), values).text(), error);   // SQLite says which

    // The server's conversion and length rules, on each value as it is.
    using SqliteTypes::Kind;
    static thread_local std::vector<QString> replaced;
    static thread_local std::vector<qsizetype> replacedAt;
    replaced.clear();
    replacedAt.clear();
    using TableInfoChecks = SqliteSchema::TableInfo;
    const bool withTemplate = shape.templateValues.size() == values.size()
        && table->lastListChecks.size() == size_t(values.size());
    for (qsizetype i = 0; i < values.size(); ++i) {
        const SqliteTypes::ColumnType &type = table->columns[size_t(columns[size_t(i)])].type;
        const QString &value = values[i];
        if (type.kind == Kind::Other || type.kind == Kind::LongText
            || (type.kind == Kind::Text && (type.length < 0 || value.size() <= type.length)))
            continue;
        QString out;
        SqliteTypes::Outcome outcome;
        TableInfoChecks::CheckedValue *memo = nullptr;
        if (withTemplate && sameText(value, shape.templateValues[i]))
            memo = &table->lastListChecks[size_t(i)];
        if (memo && memo->outcome >= 0 && sameText(memo->value, value)) {
            outcome = SqliteTypes::Outcome(memo->outcome);
            out = memo->out;
        } else {
            outcome = SqliteTypes::convertLiteral(type, value, &out);
            if (memo)
                *memo = { value, int(outcome), out };
        }
        switch (outcome) {
        case SqliteTypes::Outcome::Keep:
            break;
        case SqliteTypes::Outcome::Replace:
            // A quoted replacement is a text, an unquoted one a number that
            // the column's affinity reads as the literal would be.
            if (out.startsWith(u'\''))
                out = out.mid(1, out.size() - 2).replace(QLatin1String("''"), QLatin1String("'"));
            replaced.push_back(std::move(out));
            replacedAt.push_back(i);
            break;
        case SqliteTypes::Outcome::Error:
            if (error)
                *error = out;
            return false;
        }
    }
    // The table's name and column list as SQL Server wrote them.
    const qsizetype open = shape.head.indexOf(u'(');
    const qsizetype close = shape.head.lastIndexOf(u')');
    if (open < 0 || close < open)
        return exec(db, SqlStatement(std::make_shared<InsertShape>(shape), values).text(), error);
    sqlite3_stmt *st = preparedInsert(db, table, shape.table, shape.head, shape.head.mid(open, close - open + 1),
                                      size_t(values.size()), error);
    if (!st)
        return false;
    size_t next = 0;
    for (qsizetype i = 0; i < values.size(); ++i) {
        if (next < replacedAt.size() && replacedAt[next] == i)
            bindText(st, int(i) + 1, replaced[next++]);
        else
            bindText(st, int(i) + 1, values[i]);
    }
    return stepInsert(h, st, error);
}

namespace {
// A read's text as one SQLite query; false with the error when it is not one.
bool oneQuery(const QString &tsql, std::vector<Step> &steps, QString *error)
{
    TokenList tl;
    tokenize(tsql, tl);
    const auto list = SqliteTranslate::statements(tl);
    SqliteTranslate::Options o;
    QString translateError;
    if (list.size() != 1 || isWord(tl, list.front().first, "IF")
        || !SqliteTranslate::translate(tl, list.front().first, list.front().second, o, steps, &translateError)
        || steps.size() != 1 || steps.front().kind != Step::Sql) {
        if (error)
            *error = translateError.isEmpty() ? QStringLiteral("A read must be one query.") : translateError;
        return false;
    }
    return true;
}
}

bool select(QSqlQuery &q, const QString &tsql, QString *error)
{
    std::vector<Step> steps;
    if (!oneQuery(tsql, steps, error))
        return false;
    if (!q.exec(SqliteRaw::keepNulls(steps.front().text()))) {
        if (error) {
            const QSqlError e = q.lastError();
            *error = errorText(e);
        }
        return false;
    }
    return true;
}

bool prepareSelect(QSqlQuery &q, const QString &tsql, const QStringList &marks, QString *error)
{
    std::vector<Step> steps;
    if (!oneQuery(tsql, steps, error))
        return false;
    QString sql = steps.front().text().toString();
    // Each mark's literals: the value where it stood; and where the read's
    // equality got its index range (col >= 'x' ... col < 'x!'), the bounds.
    for (qsizetype i = 0; i < marks.size(); ++i) {
        const QString literal = sfg_Quoted(marks[i]);
        const QString below = sfg_Quoted(marks[i] + u'!');
        const QString from = QStringLiteral(">= ") + literal;
        const auto param = [i](int k) { return u'?' + QString::number(3 * i + k); };
        const qsizetype belowAt = sql.indexOf(below);
        if (belowAt >= 0) {
            const qsizetype fromAt = sql.indexOf(from);
            if (sql.indexOf(below, belowAt + 1) >= 0 || fromAt < 0 || sql.indexOf(from, fromAt + 1) >= 0) {
                if (error)
                    *error = QStringLiteral("The range of value %1 of the read is not one.").arg(i + 1);
                return false;
            }
            sql.replace(belowAt, below.size(), param(3));
            sql.replace(sql.indexOf(from) + 3, literal.size(), param(2));
        }
        const qsizetype at = sql.indexOf(literal);
        if (at < 0 || sql.indexOf(literal, at + 1) >= 0) {
            if (error)
                *error = QStringLiteral("The value %1 of the read is not one literal.").arg(i + 1);
            return false;
        }
        sql.replace(at, literal.size(), param(1));
    }
    if (!q.prepare(SqliteRaw::keepNulls(sql))) {
        if (error)
            *error = errorText(q.lastError());
        return false;
    }
    return true;
}

sqlite3_stmt *preparedStatement(const QSqlQuery &q, const QSqlDatabase &db) { return statementOf(q, db); }

bool boundsOf(const QString &value, QString *from, QString *below)
{
    for (const QChar c : value)
        if (c.unicode() >= 0x80 || c.unicode() == 0)
            return false;
    qsizetype end = value.size();
    while (end > 0 && value[end - 1] == u' ')
        --end;
    *from = value.left(end);
    *below = *from + u'!';
    return true;
}

void forgetSchema(QSqlDatabase &db)
{
    if (sqlite3 *h = SqliteRaw::handle(db))
        SqliteSchema::forget(h);
}

QString collationName() { return QString::fromLatin1(SqliteCollation::kName); }

}
