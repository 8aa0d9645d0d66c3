#pragma once
// The schema change primitives of the till database: create a table unless it
// exists, drop a table if it exists, add a column unless it exists, widen a
// text column, drop a column, add an index unless one of that name exists.
// Existence tests read the catalogue on the till database's load query; every
// change statement runs alone as a batch of its own (sdb_Execute: one
// transaction; a failure is rolled back, saved to SQL/SQLError-TIL.TXT and
// shown, as til_ExecSQL does). The statements are
// SQL Server text on tables of the dbo schema. All names are program constants.
#include <QString>
#include <QStringList>

// Sends the statements to the till database as one batch (one transaction),
// each ending in " ;" as the batch buffer holds them; false when it failed
// (rolled back, saved, shown).
bool sdb_Execute(const QStringList &statements);

// true when the SELECT returns a row; the row stays open on the load query.
// A failing catalogue query shows its window and counts as "not found".
bool sdb_Local_Query(const QString &xSQL);
bool sdb_FindTable(const QString &xTable);
// Leaves the catalogue row (DATA_TYPE, CHARACTER_MAXIMUM_LENGTH) open.
bool sdb_FindColumn(const QString &xTable, const QString &xColumn);

// true when the table has a primary key (whatever its name).
bool sdb_FindPrimaryKey(const QString &xTable);
// The statement that gives a table its primary key "<table>_idx00" on RecID.
QString sdb_PrimaryKeyStatement(const QString &xTable);

// true when the table exists with its primary key, or was made so. A missing
// table is created together with its key, in one batch (one transaction), so
// that no table is ever left without it; a table found without a key gets it.
bool sdb_CreateTable(const QString &xTable, const QString &xCreateSQL);
// true when the table is absent or was dropped.
bool sdb_DropTable(const QString &xTable);
// true when the column exists (left as it is) or was added: text columns NOT
// NULL with the default (blank: ''), ntext/text/image NOT NULL DEFAULT (''),
// numbers NOT NULL DEFAULT (0), other types nullable without default.
bool sdb_AddColumn(const QString &xTable, const QString &xColumn, const QString &xType, const QString &xLength,
                   const QString &xDefault);
// Widens a column of that type to the length ("max" always issues the
// statement); true when nothing needed changing or the statement ran.
bool sdb_AlterColumn(const QString &xTable, const QString &xColumn, const QString &xType, const QString &xLength);
// true when the column is absent or was dropped. On SQL Server the default
// constraint that came with an added column is dropped first, in the same
// batch (the server refuses to drop a column a constraint depends on).
bool sdb_DropColumn(const QString &xTable, const QString &xColumn);
// true when an index of that name exists anywhere in the database (names are
// unique across tables) or the index was created.
bool sdb_AddIndex(const QString &xTable, const QString &xIndexName, const QString &xKey);

// The batch that drops a column: first its default constraint, when it has one.
QStringList sdb_DropColumnStatements(const QString &xTable, const QString &xColumn,
                                     const QString &xDefaultConstraint);

// What the primitives did since the last reset.
struct SchemaTally
{
    int tablesCreated = 0;
    int tablesDropped = 0;
    int keysRepaired = 0;   // keys added to tables found without one
    int columnsAdded = 0;
    int columnsWidened = 0;
    int columnsDropped = 0;
    int indexesCreated = 0;
    int statements = 0;   // change statements that ran (or were logged, in a dry run)
    int failures = 0;     // change statements and catalogue queries that failed
};
SchemaTally &sdb_Tally();
