/*
 * Turns tokenized SQL Server statements into the steps that SQLite runs. statements cuts the text
 * into token ranges; translate takes one range, runs generalPass, adds the edits for that kind of
 * statement to the same Rewriter and renders the result into a Step. ALTER TABLE and TRUNCATE
 * build their own steps, since one statement there can become several. An IF has to go through
 * splitIf first: condition then renders its test, and the branches are ordinary ranges for
 * translate. Ranges are token indexes with the end excluded, and edits collect in the Rewriter
 * while the token list stays unchanged.
 */
#include "sqlitetranslator.h"
#include "platform/sqltext/sqlliteral.h"
#include "sqlitecollation.h"
#include "sqliteddl.h"
#include "sqliterewriter.h"
#include "sqlitetypes.h"
#include "sqlitevalues.h"

using namespace SqliteSql;
using SqliteDdl::bracket;

namespace SqliteTranslate {

namespace {

// [nvarchar](10) -> nvarchar(10): SQLite would keep the brackets half in the
// declared type ("nvarchar](10").
void plainTypeName(const TokenList &tl, const SqliteDdl::ColumnDef &d, Rewriter &rw)
{
    if (d.typeFirst >= 0 && isType(tl, d.typeFirst, Tok::Name))
        rw.replace(d.typeFirst, d.typeFirst, nameOf(tl, d.typeFirst));
}

// Edits one column of CREATE TABLE or, with createTable false, of ALTER TABLE ... ADD. The parsed
// definition holds token indexes, and an index below 0 means that the part is absent.
void columnDefinition(const TokenList &tl, int b, int e, Rewriter &rw, bool createTable)
{
    const SqliteDdl::ColumnDef d = SqliteDdl::parseColumnDef(tl, b, e);
    if (d.name < 0)
        return;
    for (int c : d.clustering)
        rw.remove(c, c);
    // SQLite cannot add a PRIMARY KEY column through ALTER TABLE, so this form is for CREATE TABLE
    // only. The type has to be exactly INTEGER, because "int PRIMARY KEY" would not make the
    // column the rowid. Example: [id] int IDENTITY(1, 1) NOT NULL becomes [id] INTEGER PRIMARY KEY
    // NOT NULL.
    if (d.identityFirst >= 0 && createTable) {
        // int IDENTITY(1, 1) -> INTEGER PRIMARY KEY (the rowid): the next value
        // is the highest + 1, and emptying the table starts again at 1. No
        // AUTOINCREMENT: its bookkeeping row costs a page write in every
        // transaction, and nothing here relies on numbers never coming back
        // after the highest rows were deleted.
        if (d.typeFirst >= 0)
            rw.replace(d.typeFirst, d.typeLast, QStringLiteral("INTEGER"));
        else
            rw.insertAfter(d.name, QStringLiteral(" INTEGER"));
        rw.replace(d.identityFirst, d.identityLast, QStringLiteral("PRIMARY KEY"));
        // The key now stands where IDENTITY stood. A PRIMARY KEY written elsewhere on the column
        // would be a second one, which SQLite rejects.
        for (const auto &[f, l] : d.primaryKey)
            rw.remove(f, l);
        return;
    }
    plainTypeName(tl, d, rw);
    // Here the key itself stays; just the clustering word inside it goes, as SQLite's grammar has
    // no such word.
    for (const auto &[f, l] : d.primaryKey)
        for (int k = f; k <= l; ++k)
            if (isWord(tl, k, "CLUSTERED") || isWord(tl, k, "NONCLUSTERED"))
                rw.remove(k, k);
    if (d.typeFirst < 0 || !SqliteTypes::isTextBase(nameOf(tl, d.typeFirst)))
        return;
    // A collation named in the source is mapped. A text column without one gets kColumnCollation,
    // since SQLite would otherwise compare it with BINARY, byte by byte. The clause goes behind
    // typeLast, so the length in nvarchar(10) stays next to its type name.
    if (d.collate >= 0 && isIdent(tl, d.collate + 1))
        rw.replace(d.collate + 1, d.collate + 1, SqliteDdl::mapCollation(nameOf(tl, d.collate + 1)));
    else if (d.collate < 0)
        rw.insertAfter(d.typeLast, QStringLiteral(" COLLATE ") + QLatin1String(SqliteCollation::kColumnCollation));
}

// Removes index options after a key list: WITH (...), ON filegroup, INCLUDE (...).
void dropStorageOptions(const TokenList &tl, int from, int e, Rewriter &rw, bool keepWhere)
{
    // from has to lie behind the key list: in "INDEX n ON t (a)" the first ON would otherwise
    // count as a filegroup, and the table and keys would be removed with it.
    for (int k = from; k < e; ++k) {
        if (isWord(tl, k, "INCLUDE") && isPunct(tl, k + 1, '(')) {
            const int m = matchParen(tl, k + 1, e);
            if (m < 0)
                return;
            rw.remove(k, m);
            k = m;
        } else if (keepWhere && isWord(tl, k, "WHERE")) {
            continue;
        } else if (isWord(tl, k, "WITH") || isWord(tl, k, "ON") || isWord(tl, k, "TEXTIMAGE_ON")
                   || isWord(tl, k, "FILESTREAM_ON")) {
            // The first of these words ends the scan and takes everything up to e with it. (a)
            // INCLUDE (b) WITH (FILLFACTOR = 80) ON [PRIMARY] is thus left as (a).
            rw.remove(k, e - 1);
            return;
        }
    }
}

// Edits the words in front of the constraint's first parenthesis. With an IDENTITY column in the
// table, CONSTRAINT [PK_t] PRIMARY KEY CLUSTERED ([id]) becomes CONSTRAINT [PK_t] UNIQUE ([id]),
// because a table can have only one primary key.
void tableConstraint(const TokenList &tl, int b, int e, Rewriter &rw, bool hasIdentity)
{
    for (int k = b; k < e; ++k) {
        if (isWord(tl, k, "CLUSTERED") || isWord(tl, k, "NONCLUSTERED")) {
            rw.remove(k, k);
        } else if (hasIdentity && isWord(tl, k, "PRIMARY") && isWord(tl, k + 1, "KEY")) {
            // The IDENTITY column is the rowid key already.
            rw.replace(k, k + 1, QStringLiteral("UNIQUE"));
            ++k;
        } else if (isPunct(tl, k, '(')) {
            const int m = matchParen(tl, k, e);
            if (m < 0)
                return;
            dropStorageOptions(tl, m + 1, e, rw, false);
            return;
        }
    }
}

// Returns false, with no edit made, when no closed column list follows the table name. translate
// ignores the result and then renders what generalPass left.
bool createTable(const TokenList &tl, int b, int e, Rewriter &rw)
{
    const int nameTok = nameEnd(tl, b + 2, e);
    const int open = nameTok + 1;
    if (!isPunct(tl, open, '('))
        return false;
    const int close = matchParen(tl, open, e);
    if (close < 0)
        return false;
    const auto defs = SqliteDdl::splitTopLevel(tl, open + 1, close);
    // This needs a pass of its own before any edit: a table constraint depends on whether an
    // IDENTITY column exists, wherever that column stands in the list.
    bool hasIdentity = false;
    for (const auto &[db, de] : defs)
        if (!SqliteDdl::startsTableConstraint(tl, db) && SqliteDdl::parseColumnDef(tl, db, de).identityFirst >= 0)
            hasIdentity = true;
    for (const auto &[db, de] : defs) {
        if (SqliteDdl::startsTableConstraint(tl, db))
            tableConstraint(tl, db, de, rw, hasIdentity);
        else
            columnDefinition(tl, db, de, rw, true);
    }
    // Whatever follows the column list, such as ON [PRIMARY], is about storage.
    if (close + 1 < e)
        dropStorageOptions(tl, close + 1, e, rw, false);
    return true;
}

// CREATE [UNIQUE] [CLUSTERED | NONCLUSTERED] INDEX n ON t (keys) [options]
bool createIndex(const TokenList &tl, int b, int e, Rewriter &rw)
{
    int i = b + 1;
    if (isWord(tl, i, "UNIQUE"))
        ++i;
    if (isWord(tl, i, "CLUSTERED") || isWord(tl, i, "NONCLUSTERED")) {
        rw.remove(i, i);
        ++i;
    }
    // Other CREATE statements, such as CREATE VIEW, end here and keep their text.
    if (!isWord(tl, i, "INDEX"))
        return false;
    // The first parenthesis opens the key list; the index name, ON and the table name are skipped
    // on the way to it.
    int k = i + 1;
    while (k < e && !isPunct(tl, k, '('))
        ++k;
    const int close = k < e ? matchParen(tl, k, e) : -1;
    if (close < 0)
        return true;
    dropStorageOptions(tl, close + 1, e, rw, true);
    return true;
}

// Appends one step for each change and returns true, or returns false for a form it does not
// split. Steps may already be in the vector by then, so the caller has to discard them on false.
bool alterTable(const TokenList &tl, int b, int e, Rewriter &rw, std::vector<Step> &steps)
{
    const int nameTok = nameEnd(tl, b + 2, e);
    const QString table = nameOf(tl, nameTok);
    const QString head = QStringLiteral("ALTER TABLE ") + bracket(table);
    int i = nameTok + 1;

    if (isWord(tl, i, "ADD")) {
        int k = i + 1;
        QString constraint;
        if (isWord(tl, k, "CONSTRAINT") && isIdent(tl, k + 1)) {
            constraint = nameOf(tl, k + 1);
            k += 2;
        }
        // An unnamed key gets its name from the table: ALTER TABLE t ADD PRIMARY KEY CLUSTERED
        // ([id]) gives CREATE UNIQUE INDEX [PK_t] ON [t] ([id]). Rendering from k leaves the
        // clustering words out, because k has moved past them.
        const bool key = isWord(tl, k, "PRIMARY") && isWord(tl, k + 1, "KEY");
        if (key || isWord(tl, k, "UNIQUE")) {
            // ADD CONSTRAINT n PRIMARY KEY (keys): a unique index of that name.
            k += key ? 2 : 1;
            while (isWord(tl, k, "CLUSTERED") || isWord(tl, k, "NONCLUSTERED"))
                ++k;
            const int close = isPunct(tl, k, '(') ? matchParen(tl, k, e) : -1;
            if (close < 0)
                return false;
            if (constraint.isEmpty())
                constraint = (key ? QStringLiteral("PK_") : QStringLiteral("UQ_")) + table;
            Step s;
            s.sql = QStringLiteral("CREATE UNIQUE INDEX ") + bracket(constraint) + QStringLiteral(" ON ")
                + bracket(table) + u' ' + rw.render(k, close + 1);
            steps.push_back(s);
            return true;
        }
        // A named constraint of another kind is not a column definition and must not reach the
        // loop below.
        if (!constraint.isEmpty())
            return false;
        if (isWord(tl, k, "COLUMN"))
            ++k;
        // SQLite adds one column per ALTER TABLE, so "ADD a int, b int" gives two steps, each
        // rendered from its own part of the edited tokens.
        for (const auto &[db, de] : SqliteDdl::splitTopLevel(tl, k, e)) {
            columnDefinition(tl, db, de, rw, false);
            Step s;
            s.sql = head + QStringLiteral(" ADD COLUMN ") + rw.render(db, de);
            steps.push_back(s);
        }
        return true;
    }
    // SQLite has no ALTER COLUMN. The step therefore carries the new type, collation and
    // nullability as separate fields instead of SQL.
    if (isWord(tl, i, "ALTER") && isWord(tl, i + 1, "COLUMN") && isIdent(tl, i + 2) && isIdent(tl, i + 3)) {
        const SqliteDdl::ColumnDef d = SqliteDdl::parseColumnDef(tl, i + 2, e);
        plainTypeName(tl, d, rw);
        Step s;
        s.kind = Step::AlterColumn;
        s.table = table;
        s.column = nameOf(tl, i + 2);
        s.type = rw.render(d.typeFirst, d.typeLast + 1);
        if (d.collate >= 0 && isIdent(tl, d.collate + 1))
            s.collate = SqliteDdl::mapCollation(nameOf(tl, d.collate + 1));
        // The range can start with NOT or with a constraint name in front of it; when it ends in
        // NOT NULL, l - 1 is the NOT. With no nullability given, notNull stays false and the
        // column accepts NULL.
        for (const auto &[f, l] : d.nullability)
            s.notNull = isWord(tl, f, "NOT") || isWord(tl, f + 1, "NOT") || isWord(tl, l - 1, "NOT");
        steps.push_back(s);
        return true;
    }
    if (isWord(tl, i, "DROP") && isWord(tl, i + 1, "COLUMN")) {
        int k = i + 2;
        if (isWord(tl, k, "IF") && isWord(tl, k + 1, "EXISTS"))
            return false;
        // Each column gets its own statement here too. A part that is not a single identifier
        // makes the whole statement unsplit.
        for (const auto &[db, de] : SqliteDdl::splitTopLevel(tl, k, e)) {
            if (de - db != 1 || !isIdent(tl, db))
                return false;
            Step s;
            s.sql = head + QStringLiteral(" DROP COLUMN ") + bracket(nameOf(tl, db));
            steps.push_back(s);
        }
        return true;
    }
    return false;
}

// Makes an UPDATE, DELETE or one-row INSERT ... VALUES run only when guard holds.
void applyGuard(const TokenList &tl, int b, int e, int valuesTok, const QString &guard, Rewriter &rw)
{
    // The guard is joined with AND, so it has to be an expression that can stand as an operand of
    // AND without further parentheses.
    if (isWord(tl, b, "UPDATE") || isWord(tl, b, "DELETE")) {
        // Depth keeps the WHERE of a subquery in parentheses from being taken for the statement's
        // own.
        int depth = 0;
        for (int k = b; k < e; ++k) {
            if (isPunct(tl, k, '('))
                ++depth;
            else if (isPunct(tl, k, ')'))
                --depth;
            else if (depth == 0 && isWord(tl, k, "WHERE")) {
                // The old condition is put in parentheses because AND binds tighter than OR: WHERE
                // a = 1 OR b = 2 becomes WHERE (a = 1 OR b = 2) AND guard.
                rw.insertAfter(k, QStringLiteral(" ("));
                rw.insertAfter(e - 1, QStringLiteral(") AND ") + guard);
                return;
            }
        }
        rw.insertAfter(e - 1, QStringLiteral(" WHERE ") + guard);
        return;
    }
    // VALUES cannot carry a condition but a SELECT without FROM can: VALUES (1, 2) becomes SELECT
    // 1, 2 WHERE guard. The parenthesis has to close on the last token, which is how a single row
    // is told from several.
    if (valuesTok >= 0 && isPunct(tl, valuesTok + 1, '(')) {
        const int close = matchParen(tl, valuesTok + 1, e);
        if (close == e - 1) {
            rw.replace(valuesTok, valuesTok + 1, QStringLiteral("SELECT "));
            rw.replace(close, close, QStringLiteral(" WHERE ") + guard);
        }
    }
}

// T-SQL has no THEN, so splitIf finds the end of a condition by the first of these words outside
// parentheses.
bool isStatementWord(const TokenList &tl, int i)
{
    static const char *const words[] = { "SELECT", "INSERT", "UPDATE", "DELETE", "CREATE", "ALTER", "DROP",
                                         "TRUNCATE", "SET", "EXEC", "EXECUTE", "PRINT", "RETURN", "BEGIN",
                                         "IF", "MERGE", "DECLARE", "RAISERROR", "THROW", "WITH" };
    for (const char *w : words)
        if (isWord(tl, i, w))
            return true;
    return false;
}

}

std::vector<std::pair<int, int>> statements(const TokenList &tl)
{
    std::vector<std::pair<int, int>> out;
    const int n = int(tl.tokens.size());
    int depth = 0, start = 0;
    for (int i = 0; i < n; ++i) {
        // Working on tokens keeps a semicolon inside a string literal from splitting the text.
        const Token &t = tl.tokens[size_t(i)];
        if (t.type != Tok::Punct)
            continue;
        const QChar c = tl.src[t.pos];
        if (c == u'(') {
            ++depth;
        } else if (c == u')') {
            // A stray closing parenthesis takes depth below 0, which is why the split tests for <=
            // 0. Each split sets it back to 0, so an imbalance does not carry over to the next
            // statement.
            --depth;
        } else if (c == u';' && depth <= 0) {
            if (i > start)
                out.emplace_back(start, i);
            start = i + 1;
            depth = 0;
        }
    }
    // The last statement needs no semicolon behind it.
    if (n > start)
        out.emplace_back(start, n);
    return out;
}

bool changesSchema(const TokenList &tl, int b)
{
    // TRUNCATE is not among these words: it changes rows, not column types.
    return isWord(tl, b, "CREATE") || isWord(tl, b, "ALTER") || isWord(tl, b, "DROP");
}

bool translate(const TokenList &tl, int b, int e, Options &o, std::vector<Step> &steps, QString *error,
               const QString &guard)
{
    Rewriter rw(tl);
    generalPass(tl, b, e, rw, o);
    // insertRules fills this in; applyGuard needs it to find the row of an INSERT.
    int valuesTok = -1;
    bool whole = true;   // the statement stays one statement

    if (isWord(tl, b, "INSERT")) {
        if (!insertRules(tl, b, e, o, rw, error, &valuesTok))
            return false;
    } else if (isWord(tl, b, "UPDATE")) {
        if (!updateRules(tl, b, e, o, rw, error))
            return false;
    } else if (isWord(tl, b, "TRUNCATE") && isWord(tl, b + 1, "TABLE") && isIdent(tl, b + 2)) {
        // TRUNCATE empties the table and starts its IDENTITY again at the seed.
        const QString table = nameOf(tl, nameEnd(tl, b + 2, e));
        Step del;
        del.sql = QStringLiteral("DELETE FROM ") + bracket(table);
        Step seq;
        // The name is compared without regard to case, because the statement may spell the table
        // differently from its definition.
        seq.kind = Step::ResetSequence;
        seq.sql = QStringLiteral("DELETE FROM sqlite_sequence WHERE name = ") + sfg_Quoted(table)
            + QStringLiteral(" COLLATE NOCASE");
        steps.push_back(del);
        steps.push_back(seq);
        return true;
    } else if (isWord(tl, b, "CREATE") && isWord(tl, b + 1, "TABLE")) {
        createTable(tl, b, e, rw);
    } else if (isWord(tl, b, "CREATE")) {
        createIndex(tl, b, e, rw);
    } else if (isWord(tl, b, "ALTER") && isWord(tl, b + 1, "TABLE") && isIdent(tl, b + 2)) {
        // The steps are collected apart, so that those of a half-read ALTER TABLE are dropped when
        // it returns false. The statement then goes on below as a single step.
        std::vector<Step> parts;
        if (alterTable(tl, b, e, rw, parts)) {
            steps.insert(steps.end(), parts.begin(), parts.end());
            whole = false;
        }
    }
    if (!whole)
        return true;
    if (!guard.isEmpty())
        applyGuard(tl, b, e, valuesTok, guard, rw);
    Step s;
    // Without edits the step refers to the source text instead of copying it, so that text has to
    // outlive the step.
    if (rw.touches(b, e))
        s.sql = rw.render(b, e);
    else
        s.view = textOf(tl, b, e - 1);
    steps.push_back(s);
    return true;
}

// Splits IF condition statement [ELSE statement] into ranges. elseB and elseE are left as they
// were when there is no ELSE, so p should come in with its defaults.
bool splitIf(const TokenList &tl, int b, int e, IfParts &p, QString *error)
{
    int depth = 0, k = b + 1;
    for (; k < e; ++k) {
        if (isPunct(tl, k, '('))
            ++depth;
        else if (isPunct(tl, k, ')'))
            --depth;
        else if (depth == 0 && isStatementWord(tl, k))
            break;
    }
    // Either no statement follows the condition, or the condition itself is empty.
    if (k >= e || k == b + 1) {
        *error = QStringLiteral("Incorrect syntax near the keyword 'IF'.");
        return false;
    }
    if (isWord(tl, k, "BEGIN") || isWord(tl, k, "IF")) {
        *error = QStringLiteral("IF with BEGIN ... END or a nested IF is not supported on the embedded database.");
        return false;
    }
    p.condB = b + 1;
    p.condE = k;
    p.thenB = k;
    p.thenE = e;
    depth = 0;
    // Counts open CASE expressions, whose ELSE must not end the branch. In UPDATE t SET a = CASE
    // WHEN b = 1 THEN 2 ELSE 3 END ELSE DELETE FROM t, the first ELSE comes at a count of 1 and is
    // passed over; END takes it to 0, and the second ELSE splits.
    int cases = 0;
    for (int i = k; i < e; ++i) {
        if (isPunct(tl, i, '('))
            ++depth;
        else if (isPunct(tl, i, ')'))
            --depth;
        else if (depth == 0 && isWord(tl, i, "CASE"))
            ++cases;
        else if (depth == 0 && cases > 0 && isWord(tl, i, "END"))
            --cases;
        else if (depth == 0 && cases == 0 && isWord(tl, i, "ELSE")) {
            p.thenE = i;
            p.elseB = i + 1;
            p.elseE = e;
            if (p.elseB >= e || isWord(tl, p.elseB, "BEGIN") || isWord(tl, p.elseB, "IF")) {
                *error = QStringLiteral("IF with BEGIN ... END or a nested IF is not supported on the embedded database.");
                return false;
            }
            break;
        }
    }
    if (p.thenE <= p.thenB) {
        *error = QStringLiteral("Incorrect syntax near the keyword 'ELSE'.");
        return false;
    }
    return true;
}

QString condition(const TokenList &tl, const IfParts &p, Options &o)
{
    // A Rewriter of its own is enough, as the range leaves out the IF and both branches. Only
    // generalPass applies to an expression.
    Rewriter rw(tl);
    generalPass(tl, p.condB, p.condE, rw, o);
    return rw.render(p.condB, p.condE);
}

}
