// The check of the target: each table and column a form writes, its kind
// and width, and the rights a form's clearing needs.
#include "migrationparts.h"
#include "platform/dbconnection.h"
#include "platform/readquery.h"
#include "platform/sqltext/sqlliteral.h"
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <algorithm>

using namespace MigrationParts;

// Compares what a form is about to write with what the target database can take, and lists the
// mismatches as reasons. The two query builders feed readTargetTableNow, whose result
// readTargetTable keeps in a cache shared by the whole process. checkForm sets the learned writes
// of a step against those cached tables, then looks at the tables the step clears first. checkPlan
// empties the cache before it runs checkForm over the steps, so a table used by several steps is
// read once per plan.
QString checkColumnsSql(const QString &table)
{
    return "SELECT COLUMN_NAME, DATA_TYPE, CHARACTER_MAXIMUM_LENGTH FROM INFORMATION_SCHEMA.[COLUMNS] "
           "WHERE TABLE_NAME = "
        + sfg_Quoted(table) + " ORDER BY ORDINAL_POSITION";
}

// Asks for the rights by the name "dbo." + table. Truncating is tested through the ALTER right, as
// SQL Server has no separate permission for it.
QString checkRightsSql(const QString &table)
{
    const QString object = sfg_Quoted("dbo." + table);
    return "SELECT HAS_PERMS_BY_NAME(" + object + ", 'OBJECT', 'INSERT') AS CanInsert, HAS_PERMS_BY_NAME(" + object
        + ", 'OBJECT', 'DELETE') AS CanDelete, HAS_PERMS_BY_NAME(" + object + ", 'OBJECT', 'ALTER') AS CanTruncate";
}

namespace {
// Sorts a declared type into number or text. A width is stored just for the non-numbers, and a
// width of 0 later means that no limit is tested.
TargetColumn columnOf(const QString &type, int length)
{
    static const QStringList numbers{ "int", "bigint", "smallint", "tinyint", "bit", "float", "real", "decimal",
                                      "numeric", "money", "smallmoney", "integer", "double" };
    TargetColumn c;
    const QString t = type.trimmed().toLower();
    // Keeps the first word before any bracket, so "DECIMAL(10, 2)" becomes "decimal" and "int
    // identity" becomes "int"; both then match the list.
    const QString base = t.section('(', 0, 0).trimmed().section(' ', 0, 0);
    c.number = numbers.contains(base);
    if (!c.number) {
        c.width = length;
    }
    return c;
}
}

namespace {
// The tables read since the cache was last forgotten: the schema holds still
// while a migration or a check runs.
QHash<QString, TargetTable> &targetCache()
{
    static QHash<QString, TargetTable> cache;
    return cache;
}
TargetTable readTargetTableNow(DbConnection *db, const QString &table);
}

// A table that was not found is cached as well, so one created since goes on reading as missing
// until this is called.
void forgetTargetTables() { targetCache().clear(); }

TargetTable readTargetTable(DbConnection *db, const QString &table)
{
    // Tested ahead of the cache, so a closed connection neither gets an old answer nor stores an
    // empty one.
    if (!db || !db->isOpen())
        return TargetTable();
    // The connection and database names keep apart tables of the same name in the staging and
    // company databases. The upper case lets two spellings of one table share an entry.
    const QString key = db->name() + '\t' + db->databaseName() + '\t' + table.toUpper();
    auto it = targetCache().constFind(key);
    if (it != targetCache().cend())
        return *it;
    const TargetTable t = readTargetTableNow(db, table);
    targetCache().insert(key, t);
    return t;
}

namespace {
TargetTable readTargetTableNow(DbConnection *db, const QString &table)
{
    TargetTable t;
    if (!db || !db->isOpen())
        return t;
    // Columns are keyed in upper case, so a lookup must use toUpper() too; names keeps the
    // spelling the database gave.
    const auto add = [&](const QString &name, const TargetColumn &c) {
        t.columns.insert(name.toUpper(), c);
        t.names.insert(name.toUpper(), name);
    };
    ReadQuery columns(db);
    columns.add(checkColumnsSql(table));
    if (!columns.open())
        return t;
    while (!columns.eof()) {
        // CHARACTER_MAXIMUM_LENGTH is -1 for max, NULL for numbers.
        add(columns.text("COLUMN_NAME"),
            columnOf(columns.text("DATA_TYPE"), std::max(0, columns.value("CHARACTER_MAXIMUM_LENGTH").toInt())));
        columns.next();
    }
    columns.close();
    // No separate query asks whether the table exists: a table with no column rows counts as
    // missing.
    t.exists = !t.columns.isEmpty();
    if (db->isSqlite()) {
        // The embedded engine has no users: the rights are the file's, and a
        // file that cannot be written takes nothing.
        const QString file = embeddedDatabasePath(db->databaseName());
        t.canInsert = t.canDelete = t.canTruncate = QFileInfo(file).isWritable();
        return t;
    }
    ReadQuery rights(db);
    rights.add(checkRightsSql(table));
    // HAS_PERMS_BY_NAME gives NULL for an object it cannot resolve. toInt() turns that into 0, so
    // just a plain 1 grants a right.
    if (rights.open() && !rights.eof()) {
        t.canInsert = rights.value("CanInsert").toInt() == 1;
        t.canDelete = rights.value("CanDelete").toInt() == 1;
        t.canTruncate = rights.value("CanTruncate").toInt() == 1;
    }
    rights.close();
    return t;
}

}

// Takes the table names out of the SQL the member would run to clear, so there is no second list
// to keep in step with it.
QStringList clearedTables(const MigrationStep &step, const RunContext &context)
{
    if (step.clear == ClearOption::None)
        return {};
    const std::unique_ptr<RunMember> member = step.form->makeMember();
    QStringList tables;
    for (const QString &s : member->clearingBatches(context).of(step.clear)) {
        // "DELETE FROM dbo.[Orders]" and "truncate table Orders" both capture Orders. match()
        // returns the first hit, so each batch yields one table at most.
        static const QRegularExpression name("(?:TRUNCATE\\s+TABLE|DELETE\\s+FROM)\\s+(?:dbo\\.)?\\[?(\\w+)",
                                             QRegularExpression::CaseInsensitiveOption);
        const QRegularExpressionMatch m = name.match(s);
        if (m.hasMatch())
            tables << m.captured(1);
    }
    return tables;
}

// Gathers the reasons instead of stopping at the first, so one pass shows what has to be put
// right. Only an unreadable input ends it early, as there are then no columns to compare.
FormCheck checkForm(const MigrationStep &step, const WrittenInput &writes, RunContext &context)
{
    FormCheck check;
    check.form = step.form->code;
    check.checked = true;
    if (!writes.read) {
        check.reasons << "the input cannot be read: " + writes.error;
        return check;
    }
    DbConnection *db = targetOf(step, context);
    // The trailing space belongs to the messages: "but sales.txt record 7" with a file, "but
    // record 7" without one.
    const QString file = step.file.isEmpty() ? QString() : QFileInfo(step.file).fileName() + " ";
    for (auto t = writes.columns.cbegin(); t != writes.columns.cend(); ++t) {
        const TargetTable target = readTargetTable(db, t.key());
        if (!target.exists) {
            check.reasons << "table " + t.key() + " is missing";
            // Without this each column of a missing table would be reported as missing too.
            continue;
        }
        if (!target.canInsert)
            check.reasons << "no right to insert into " + t.key();
        for (auto c = t->cbegin(); c != t->cend(); ++c) {
            const auto col = target.columns.constFind(c.key().toUpper());
            if (col == target.columns.cend()) {
                check.reasons << "column " + t.key() + "." + c.key() + " is missing";
                continue;
            }
            // A number column is judged by whether a text was learned for it, a text column by its
            // width. With a width of 30, a widest value of 42 gives a reason and one of 30 does
            // not. Columns declared max arrive here with width 0, because their -1 was raised to
            // 0, and pass at any length.
            if (col->number && !c->text.isEmpty())
                check.reasons << QString("column %1.%2 holds numbers, but %3record %4 writes the text '%5' into it")
                                     .arg(t.key(), c.key(), file)
                                     .arg(c->textRow)
                                     .arg(c->text.left(40));
            else if (!col->number && col->width > 0 && c->widest > col->width)
                check.reasons << QString("column %1.%2 holds %3 characters, but %4record %5 writes %6")
                                     .arg(t.key(), c.key())
                                     .arg(col->width)
                                     .arg(file)
                                     .arg(c->widestRow)
                                     .arg(c->widest);
        }
    }
    // Cleared tables need their own pass, since a step may clear a table it writes no column to.
    // The right asked for follows the way of clearing: truncate and delete are not interchangeable
    // here.
    for (const QString &table : clearedTables(step, context)) {
        const TargetTable target = readTargetTable(db, table);
        if (!target.exists)
            check.reasons << "table " + table + " (cleared first) is missing";
        else if (step.clear == ClearOption::Truncate && !target.canTruncate)
            check.reasons << "no right to truncate " + table;
        else if (step.clear == ClearOption::Delete && !target.canDelete)
            check.reasons << "no right to delete from " + table;
    }
    return check;
}

// Gives one result per step in plan order; a step with reasons does not keep the later ones from
// being checked.
QList<FormCheck> checkPlan(const MigrationPlan &plan, RunContext &context)
{
    forgetTargetTables();
    QList<FormCheck> checks;
    for (const MigrationStep &step : plan.steps)
        checks << checkForm(step, learnWrites(step, context, 1, WrittenTally::Keep::Columns), context);
    return checks;
}
