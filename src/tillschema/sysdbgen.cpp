/*
 * Brings the till database's schema to a wanted state one step at a time. Each step first looks in
 * the catalogue, returns true if nothing needs doing, and otherwise builds SQL text and hands it
 * to execute, which runs it as one batch and counts the result. This makes the steps repeatable.
 * All lookups share one load query, so a row found by one is gone after the next lookup or change
 * and must be read before either. The counts gather in one tally that callers read and reset
 * through sdb_Tally.
 */
#include "sysdbgen.h"
#include "login/reportedquery.h"
#include "session/commonfunctions.h"
#include "session/batchtarget.h"
#include "session/datamodules.h"

namespace {
// Shared by all the functions here, which only add to it; nothing in them sets it back to zero.
// The counters for each kind of change count batches, while statements counts single statements:
// creating one table adds 1 to tablesCreated and 2 to statements.
SchemaTally g_tally;

// For values compared in a WHERE clause or used as a default. Names inside square brackets need
// bracketed instead, because the closing bracket, not the quote, ends them.
QString q(const QString &v) { return sfg_Quoted(v); }

// [name] with ] doubled (a constraint name read from the server's catalogue).
QString bracketed(const QString &name) { return "[" + QString(name).replace("]", "]]") + "]"; }

// Returns the same query object at each call. Opening it for a new lookup replaces the previous
// row, so two lookups can't be held side by side.
ReadQuery &loadQuery() { return TtData::instance().tLoadQuery1; }

// Runs the statements as one batch on the till database. The catalogue row
// has been read: an open read would keep the embedded engine from dropping.
bool execute(const QStringList &statements, int SchemaTally::*counter)
{
    // After this the caller can't read the row any more, which is why sdb_DropColumn copies the
    // constraint name into a string before it calls execute.
    loadQuery().close();
    if (!sdb_Execute(statements)) {
        // A failed batch counts as one failure however many statements it held, and neither
        // statements nor the counter of its kind moves, since the whole batch was rolled back.
        ++g_tally.failures;
        return false;
    }
    // Counts what the batch held: 2 for a new table with its key, and 1 or 2 for a dropped column,
    // depending on whether a default constraint went with it.
    g_tally.statements += int(statements.size());
    // The caller picks the counter by a pointer to member, such as &SchemaTally::keysRepaired, so
    // one function serves each kind of change.
    ++(g_tally.*counter);
    return true;
}

// The comparison is exact and minds upper and lower case: "VARCHAR" doesn't match "varchar". In
// sdb_AddColumn such a type would match no list and be sent as it stands, without length or
// default.
bool oneOf(const QString &type, std::initializer_list<const char *> names)
{
    for (const char *n : names)
        if (type == QLatin1String(n))
            return true;
    return false;
}
}

// Returns the counters themselves, not a copy. Assigning a fresh SchemaTally resets them; a caller
// that wants to compare before and after must copy the struct first.
SchemaTally &sdb_Tally() { return g_tally; }

// Neither closes the load query nor touches the tally. The functions here therefore go through
// execute, which does both around this call; a direct caller has to see to them itself if it needs
// them.
bool sdb_Execute(const QStringList &statements)
{
    QStringList batch;
    batch.reserve(statements.size());
    for (const QString &statement : statements)
        batch << statement + " ;";
    return BatchTarget(BatchTarget::Database::Till).execute(batch);
}

// An empty result and a failed query both return false, and only the failures count tells them
// apart. After a failed lookup the functions that create or add go on to try their change, while
// those that drop or alter return true without one.
bool sdb_Local_Query(const QString &xSQL)
{
    ReadQuery &query = loadQuery();
    // The report texts are the same for every lookup, so they don't show which function's query
    // failed.
    if (!openReported(query, { xSQL },
                      { "999999", "SQL Error on Main DB: SysIndexes", "SysFuncSalvern, SysFuncSalvern, SysFuncGlobal",
                        "sfg_DropIndex" })) {
        // Lookups count here and changes in execute, so a failed lookup followed by a failed
        // change adds 2 to failures.
        ++g_tally.failures;
        return false;
    }
    return !query.eof();
}

// Matches on the name alone, without the schema. On SQL Server this catalogue view lists views as
// well as tables, so a view of that name also counts as found.
bool sdb_FindTable(const QString &xTable)
{
    return sdb_Local_Query("SELECT * FROM INFORMATION_SCHEMA.[TABLES] " + QString(" WHERE TABLE_NAME = ") + q(xTable));
}

// Selects the whole row so that sdb_AlterColumn can take the type and length from it without a
// second query. The names are compared as given, without the trimming that sdb_FindPrimaryKey
// does.
bool sdb_FindColumn(const QString &xTable, const QString &xColumn)
{
    return sdb_Local_Query("SELECT * FROM INFORMATION_SCHEMA.[COLUMNS] " + QString(" WHERE TABLE_NAME = ") + q(xTable)
                           + " AND COLUMN_NAME = " + q(xColumn));
}

// Tests the constraint type and not the name "_idx00", because a table can have only one primary
// key: adding ours beside a key of another name would fail.
bool sdb_FindPrimaryKey(const QString &xTable)
{
    return sdb_Local_Query("SELECT * FROM INFORMATION_SCHEMA.[TABLE_CONSTRAINTS] " + QString(" WHERE TABLE_NAME = ")
                           + q(xTable.trimmed()) + " AND CONSTRAINT_TYPE = 'PRIMARY KEY'");
}

// Only builds text. For DEBMaster the constraint is named [DEBMaster_idx00]. The table must
// already have a RecID column that is not nullable, or SQL Server refuses the key. The name is
// trimmed once at the top so that the table and the constraint name agree.
QString sdb_PrimaryKeyStatement(const QString &xTable)
{
    const QString table = xTable.trimmed();
    return "ALTER TABLE [dbo].[" + table + "] " + " ADD CONSTRAINT [" + table + "_idx00] PRIMARY KEY ([RecID])";
}

// When the table exists, xCreateSQL isn't used and the columns aren't compared with it. A column
// added to a table's definition later therefore reaches existing databases only through
// sdb_AddColumn.
bool sdb_CreateTable(const QString &xTable, const QString &xCreateSQL)
{
    if (sdb_FindTable(xTable)) {
        if (sdb_FindPrimaryKey(xTable))
            return true;
        // A table without its key: a program ended between the two
        // statements (before they ran together), or the key was dropped.
        return execute({ sdb_PrimaryKeyStatement(xTable) }, &SchemaTally::keysRepaired);
    }
    // The table and its key in one transaction: both or neither.
    return execute({ xCreateSQL, sdb_PrimaryKeyStatement(xTable) }, &SchemaTally::tablesCreated);
}

bool sdb_DropTable(const QString &xTable)
{
    if (!sdb_FindTable(xTable))
        return true;
    return execute({ "DROP TABLE [" + xTable + "]" }, &SchemaTally::tablesDropped);
}

// Adding a NOT NULL column to a table that already has rows works only with a default, which SQL
// Server then fills into those rows. That is why each type list below pairs the two. An existing
// column isn't compared with the type, length or default asked for.
bool sdb_AddColumn(const QString &xTable, const QString &xColumn, const QString &xType, const QString &xLength,
                   const QString &xDefault)
{
    if (sdb_FindColumn(xTable, xColumn))
        return true;
    // Stays as it is for a type in none of the lists. The lists have no type in common, so at most
    // one of the three tests replaces it.
    QString definition = xType;
    // A default of blanks only counts as no default, but any other default is passed on untrimmed,
    // with its leading and trailing blanks. The length is pasted in as text, so "max" works as
    // well as "50".
    if (oneOf(xType, { "varchar", "nvarchar", "char" }))
        definition = xType + "(" + xLength + ")" + " NOT NULL DEFAULT ("
            + q(xDefault.trimmed().isEmpty() ? QString() : xDefault) + ") ";
    if (oneOf(xType, { "ntext", "text", "image" }))
        definition = xType + " NOT NULL DEFAULT (" + "''" + ") ";
    // Length and default are ignored for numbers: "float" becomes "float NOT NULL DEFAULT (0)". A
    // bare decimal or numeric means (18,0) to SQL Server, which keeps no digits after the point.
    if (oneOf(xType, { "float", "int", "smallint", "bigint", "decimal", "tinyint", "smallmoney", "money", "numeric" }))
        definition = xType + " NOT NULL DEFAULT (0)";
    return execute({ "ALTER TABLE [dbo].[" + xTable + "] " + "ADD [" + xColumn + "] " + definition },
                   &SchemaTally::columnsAdded);
}

// An absent column is not added here; that is sdb_AddColumn's work, and this function just returns
// true.
bool sdb_AlterColumn(const QString &xTable, const QString &xColumn, const QString &xType, const QString &xLength)
{
    if (!sdb_FindColumn(xTable, xColumn))
        return true;
    // This is the row sdb_FindColumn has just left open. No other lookup may come between the two,
    // or the type and length would be read from the wrong result.
    const ReadQuery &row = loadQuery();
    if (row.text("DATA_TYPE") != xType)
        return true;   // never changes a column's type
    // Tests for a different length, not a smaller one. A column of 50 asked for 50 is left alone,
    // while 100 and also 20 go on to the ALTER. On SQL Server a "max" column reports -1, so asking
    // for 100 there goes on too.
    if (xLength != "max" && row.value("CHARACTER_MAXIMUM_LENGTH").toInt() == xLength.toInt())
        return true;
    QString definition = xType;
    if (xType == "varchar" || xType == "nvarchar")
        definition = xType + "(" + xLength + ")";
    return execute({ "ALTER TABLE [dbo].[" + xTable + "] " + " ALTER COLUMN [" + xColumn + "] " + definition },
                   &SchemaTally::columnsWidened);
}

// Only builds text and looks nothing up. The caller finds the constraint name and passes an empty
// string when there is none; the result is then one statement instead of two.
QStringList sdb_DropColumnStatements(const QString &xTable, const QString &xColumn, const QString &xDefaultConstraint)
{
    QStringList statements;
    // The constraint's name comes from the server and not from the program, so it may hold a
    // closing bracket: a]b is written [a]]b].
    if (!xDefaultConstraint.isEmpty())
        statements << "ALTER TABLE [dbo].[" + xTable + "] " + " DROP CONSTRAINT " + bracketed(xDefaultConstraint);
    statements << "ALTER TABLE [dbo].[" + xTable + "] " + " DROP COLUMN [" + xColumn + "] ";
    return statements;
}

bool sdb_DropColumn(const QString &xTable, const QString &xColumn)
{
    if (!sdb_FindColumn(xTable, xColumn))
        return true;
    // A column added by sdb_AddColumn carries a default constraint, which SQL
    // Server must drop first. The embedded engine keeps defaults inside the
    // column and drops them with it.
    QString constraint;
    // The engine test must come first: SQLite has no sys catalogue views, and && skips the query
    // there. The join ties the default to its column by table id and column id. A column can have
    // only one default constraint, so the first row is enough.
    if (!TtData::instance().SalvernTILL.isSqlite()
        && sdb_Local_Query("SELECT d.name FROM sys.default_constraints d INNER JOIN sys.columns c "
                           "ON c.object_id = d.parent_object_id AND c.column_id = d.parent_column_id "
                           "WHERE d.parent_object_id = OBJECT_ID("
                           + q("[dbo].[" + xTable + "]") + ") AND c.name = " + q(xColumn)))
        constraint = loadQuery().valueAt(0).toString();
    // With no constraint found, the name is still empty and the batch is the DROP COLUMN alone.
    // Either way it counts as one dropped column.
    return execute(sdb_DropColumnStatements(xTable, xColumn, constraint), &SchemaTally::columnsDropped);
}

// Compares only the name. Changing xKey under a name already in use has no effect on an existing
// database until the old index is dropped. The key goes between the parentheses as given, so an
// index on several columns takes them in one string, such as "CO, Branch, StockCode".
bool sdb_AddIndex(const QString &xTable, const QString &xIndexName, const QString &xKey)
{
    const QString name = xIndexName.trimmed();
    if (sdb_Local_Query("SELECT * FROM SysIndexes " + QString(" WHERE LTRIM(NAME) = ") + q(name)))
        return true;
    // DROP_EXISTING = OFF makes the statement fail if the table already has an index of that name,
    // so the test above has to come first. With ONLINE = OFF the table can't be written to while
    // SQL Server builds the index, which matters on a large table in use.
    return execute({ "CREATE NONCLUSTERED INDEX [" + name + "] ON [dbo].[" + xTable.trimmed() + "] " + " ("
                     + xKey.trimmed() + ")" + " WITH ( " + " PAD_INDEX = OFF, " + " DROP_EXISTING = OFF, "
                     + " STATISTICS_NORECOMPUTE = OFF, " + " SORT_IN_TEMPDB = OFF, " + " ONLINE = OFF, "
                     + " ALLOW_ROW_LOCKS = ON, " + " ALLOW_PAGE_LOCKS = ON) " + " ON [PRIMARY] " },
                   &SchemaTally::indexesCreated);
}
