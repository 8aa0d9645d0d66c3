/*
 * Applies SQL Server's column conversions to the quoted literals of INSERT and UPDATE statements
 * before SQLite runs them. insertRules() and updateRules() find the table through o.lookup, pair
 * each lone literal with its column and hand it to checkLiteral(), which queues a replacement in
 * the Rewriter or passes back the server's error. planInsert() takes the narrower case of a
 * one-row INSERT built from single tokens and yields typed values instead of rewritten text. Both
 * ways convert through convertToken(), and the two INSERT paths share listColumns(), which keeps
 * its last result in the TableInfo.
 */
#include "sqlitevalues.h"
#include "sqliteddl.h"
#include "sqliteschema.h"
#include "sqlitetypes.h"

using namespace SqliteSql;
using SqliteDdl::bracket;

namespace SqliteTranslate {

namespace {

// SQL Server's conversion of the literal token k into column c. *value gets
// the literal's text (in the source, or in *storage when its quotes had to be
// undone) when a rule needs it, and always when wanted is set.
SqliteTypes::Outcome convertToken(const TokenList &tl, int k, const SqliteSchema::ColumnInfo &c, bool wanted,
                                  QStringView *value, QString *storage, QString *out)
{
    using SqliteTypes::Kind;
    const SqliteTypes::ColumnType &type = c.type;
    const Token &t = tokAt(tl, k);
    const int skip = t.type == Tok::NString ? 2 : 1;
    // Cuts off the quotes but leaves doubled ones doubled: 'abc' has len 5 and skip 1, N'abc' has
    // len 6 and skip 2, and both give the 3 characters abc.
    const QStringView raw = tl.src.mid(t.pos + skip, qMax(0, t.len - skip - 1));
    // raw is never shorter than the real value, so a raw text that fits proves that the value
    // fits. 'O''Brien' is 8 characters raw and 7 as a value: varchar(8) is settled here, while
    // varchar(7) goes on to convertLiteral() with the unquoted 7 characters.
    const bool noRule = type.kind == Kind::Other || type.kind == Kind::LongText
        || (type.kind == Kind::Text && (type.length < 0 || raw.size() <= type.length));   // fits, quotes or not
    if (noRule && !wanted)
        return SqliteTypes::Outcome::Keep;
    // Only a text with a quote inside needs a copy. Otherwise *storage stays null and *value is a
    // view into the source; planInsert() tells the two apart by storage.isNull().
    if (raw.contains(u'\'')) {
        *storage = stringValue(tl, k);
        *value = *storage;
    } else {
        *value = raw;
    }
    if (noRule)
        return SqliteTypes::Outcome::Keep;
    return SqliteTypes::convertLiteral(type, *value, out);
}

// False means that the server would refuse the value. The call passes wanted as false, so value
// can still be unset after Keep and must not be relied on here.
bool checkLiteral(const TokenList &tl, int k, const SqliteSchema::ColumnInfo &c, Rewriter &rw, QString *error)
{
    QStringView value;
    QString storage, out;
    switch (convertToken(tl, k, c, false, &value, &storage, &out)) {
    case SqliteTypes::Outcome::Keep:
        return true;
    case SqliteTypes::Outcome::Replace:
        rw.replace(k, k, out);
        return true;
    case SqliteTypes::Outcome::Error:
        *error = out;
        return false;
    }
    return true;
}

// The column index of each entry of the list (open, close), remembered per table.
const std::vector<int> &listColumns(const TokenList &tl, int open, int close, SqliteSchema::TableInfo *table)
{
    const QStringView listText = textOf(tl, open, close);
    // The same list text on the same table gives the same columns, so a run of similar INSERTs
    // looks its names up once. The returned reference points into the table, and its contents
    // change at the next call with a different list.
    if (table->lastList != listText) {
        std::vector<int> cols;
        // In a qualified name such as t.A the part before the dot is passed over, so the name adds
        // one entry. An unknown column keeps its place as a negative index, which keeps the later
        // values lined up with their columns.
        for (int k = open + 1; k < close; ++k)
            if (isIdent(tl, k) && !isPunct(tl, k + 1, '.'))
                cols.push_back(table->column(nameOf(tl, k)));
        table->lastList = listText.toString();
        table->lastListColumns = std::move(cols);
    }
    return table->lastListColumns;
}

}

// INSERT [INTO] table [(columns)] VALUES (...), (...)
bool insertRules(const TokenList &tl, int b, int e, Options &o, Rewriter &rw, QString *error, int *valuesTok)
{
    int i = b + 1;
    if (isWord(tl, i, "INTO"))
        ++i;
    if (!isIdent(tl, i))
        return true;
    const int tableTok = nameEnd(tl, i, e);
    i = tableTok + 1;
    if (isWord(tl, i, "WITH") && isPunct(tl, i + 1, '(')) {
        const int m = matchParen(tl, i + 1, e);
        if (m < 0)
            return true;
        i = m + 1;
    }
    int listOpen = -1, listClose = -1;
    if (isPunct(tl, i, '(')) {
        listOpen = i;
        listClose = matchParen(tl, i, e);
        if (listClose < 0)
            return true;
        i = listClose + 1;
    }
    if (!isWord(tl, i, "VALUES"))
        return true;
    *valuesTok = i;
    // *valuesTok is already set, so the caller gets the VALUES position even without a lookup or a
    // known table. True from these early exits means that nothing was refused, not that the values
    // were checked.
    if (!o.lookup)
        return true;
    SqliteSchema::TableInfo *table = o.lookup(nameOf(tl, tableTok));
    if (!table)
        return true;

    // The column of each value.
    std::vector<int> positional;
    const std::vector<int> *columns = nullptr;
    if (listOpen >= 0)
        columns = &listColumns(tl, listOpen, listClose, table);

    int group = i + 1;
    bool first = true;
    while (isPunct(tl, group, '(')) {
        const int close = matchParen(tl, group, e);
        if (close < 0)
            return true;
        // Value ranges: a single literal followed by ',' or ')' is the usual case.
        std::vector<std::pair<int, int>> values;
        for (int k = group + 1; k < close;) {
            if (isPunct(tl, k + 1, ',') || k + 1 == close) {
                values.emplace_back(k, k + 1);
                k += 2;
                continue;
            }
            // A longer value runs to the next comma outside parentheses. In CONVERT(int, '5'), 2
            // the first comma is at depth 1 and is skipped; the second is at depth 0 and ends the
            // range.
            int depth = 0, v = k;
            for (; v < close; ++v) {
                if (isPunct(tl, v, '('))
                    ++depth;
                else if (isPunct(tl, v, ')'))
                    --depth;
                else if (depth == 0 && isPunct(tl, v, ','))
                    break;
            }
            values.emplace_back(k, v);
            k = v + 1;
        }
        if (!columns && first) {
            // No column list: SQL Server leaves the IDENTITY column out.
            const int n = int(table->columns.size());
            // With columns ID (identity), A and B, three values map to 0, 1, 2. Two values map to
            // 1, 2, and the list ([A], [B]) is written after the table name, because SQLite
            // without a list expects a value for every column.
            if (int(values.size()) == n) {
                for (int c = 0; c < n; ++c)
                    positional.push_back(c);
            } else if (table->identity >= 0 && int(values.size()) == n - 1) {
                QStringList names;
                for (int c = 0; c < n; ++c) {
                    if (c == table->identity)
                        continue;
                    positional.push_back(c);
                    names << bracket(table->columns[size_t(c)].name);
                }
                rw.insertAfter(tableTok, QStringLiteral(" (") + names.join(QStringLiteral(", ")) + u')');
            } else {
                return true;   // SQLite reports the count mismatch
            }
            columns = &positional;
        }
        first = false;
        // Stops at the shorter of the two lists. Expressions, unknown columns and tokens that are
        // not literals pass unchanged.
        for (size_t v = 0; v < values.size() && v < columns->size(); ++v) {
            const auto [vb, ve] = values[v];
            const int col = (*columns)[v];
            if (ve - vb != 1 || col < 0 || !isLiteral(tl, vb))
                continue;
            // On a refusal rw may already hold replacements queued for earlier values of the same
            // statement.
            if (!checkLiteral(tl, vb, table->columns[size_t(col)], rw, error))
                return false;
        }
        group = close + 1;
        if (!isPunct(tl, group, ','))
            break;
        ++group;
    }
    return true;
}

// UPDATE table SET col = 'x', ... [FROM ...] [WHERE ...]
bool updateRules(const TokenList &tl, int b, int e, Options &o, Rewriter &rw, QString *error)
{
    int i = b + 1;
    if (!isIdent(tl, i) || !o.lookup)
        return true;
    const int tableTok = nameEnd(tl, i, e);
    i = tableTok + 1;
    if (isWord(tl, i, "WITH") && isPunct(tl, i + 1, '(')) {
        const int m = matchParen(tl, i + 1, e);
        if (m < 0)
            return true;
        i = m + 1;
    }
    if (!isWord(tl, i, "SET"))
        return true;
    SqliteSchema::TableInfo *table = o.lookup(nameOf(tl, tableTok));
    if (!table)
        return true;
    // Finds the end of the SET list. Depth matters because a subquery in an assignment, as in A =
    // (SELECT X FROM T), has its own FROM or WHERE, which must not end the list.
    int end = i + 1, depth = 0;
    for (; end < e; ++end) {
        if (isPunct(tl, end, '('))
            ++depth;
        else if (isPunct(tl, end, ')'))
            --depth;
        else if (depth == 0
                 && (isWord(tl, end, "WHERE") || isWord(tl, end, "FROM") || isWord(tl, end, "OUTPUT")
                     || isWord(tl, end, "OPTION")))
            break;
    }
    // col = 'x' or table.col = 'x'
    for (const auto &[ib, ie] : SqliteDdl::splitTopLevel(tl, i + 1, end)) {
        // Both forms are read from their end: the literal is at ie - 1, the equals sign at ie - 2
        // and the column at ie - 3, so a table qualifier in front changes nothing but the token
        // count.
        const bool plain = ie - ib == 3;
        const bool qualified = ie - ib == 5 && isPunct(tl, ib + 1, '.');
        if ((!plain && !qualified) || !isPunct(tl, ie - 2, '=') || !isLiteral(tl, ie - 1))
            continue;
        const int col = table->column(nameOf(tl, ie - 3));
        if (col >= 0 && !checkLiteral(tl, ie - 1, table->columns[size_t(col)], rw, error))
            return false;
    }
    return true;
}

// False has two meanings: with *error written the server would refuse a value, without it the
// statement does not have the shape handled here. plan.values and plan.storage may be partly
// filled after false; the table, its name and the column list are set only on success.
bool planInsert(const TokenList &tl, int b, int e, Options &o, InsertPlan &plan, QString *error)
{
    if (!o.lookup || !isWord(tl, b, "INSERT"))
        return false;
    int i = b + 1;
    if (isWord(tl, i, "INTO"))
        ++i;
    if (!isIdent(tl, i))
        return false;
    const int tableTok = nameEnd(tl, i, e);
    const int listOpen = tableTok + 1;
    if (!isPunct(tl, listOpen, '('))
        return false;
    const int listClose = matchParen(tl, listOpen, e);
    if (listClose < 0 || !isWord(tl, listClose + 1, "VALUES") || !isPunct(tl, listClose + 2, '('))
        return false;
    const int open = listClose + 2;
    if (matchParen(tl, open, e) != e - 1)
        return false;   // more than one row, or something after it
    SqliteSchema::TableInfo *table = o.lookup(nameOf(tl, tableTok));
    if (!table)
        return false;
    const std::vector<int> &columns = listColumns(tl, listOpen, listClose, table);

    // Text values are views into the statement's source or into plan.storage, so both must stay
    // alive and unchanged while plan.values is read. Each value adds at most one storage entry,
    // and the check against columns.size() below keeps the count within the reserve.
    plan.values.clear();
    plan.values.reserve(columns.size());
    plan.storage.clear();
    plan.storage.reserve(columns.size());
    // Steps from value to value over the commas. GETDATE() fails the test because a parenthesis
    // stands where the comma should be.
    for (int k = open + 1; k < e - 1; k += 2) {
        const bool last = k + 1 == e - 1;
        if (!last && !isPunct(tl, k + 1, ','))
            return false;   // not a single token
        const size_t v = plan.values.size();
        if (v >= columns.size())
            return false;
        const Token &t = tokAt(tl, k);
        BoundValue bound;
        if (t.type == Tok::String || t.type == Tok::NString) {
            if (columns[v] < 0)
                return false;   // an unknown column: SQLite says which
            QString storage, out;
            bound.kind = BoundValue::Text;
            switch (convertToken(tl, k, table->columns[size_t(columns[v])], true, &bound.text, &storage, &out)) {
            case SqliteTypes::Outcome::Keep:
                // storage ends with this pass of the loop, so an unescaped text moves into the
                // plan and the view is set again to the copy kept there.
                if (!storage.isNull()) {
                    plan.storage.push_back(std::move(storage));
                    bound.text = plan.storage.back();
                }
                break;
            case SqliteTypes::Outcome::Replace:
                // A quoted replacement is a text, an unquoted one a number
                // that the column's affinity reads as the literal would be.
                if (out.startsWith(u'\''))
                    out = out.mid(1, out.size() - 2).replace(QLatin1String("''"), QLatin1String("'"));
                plan.storage.push_back(std::move(out));
                bound.text = plan.storage.back();
                break;
            case SqliteTypes::Outcome::Error:
                *error = out;
                return false;
            }
        } else if (t.type == Tok::Number) {
            // Tries a whole number first: 12 becomes Integer, 1.50 fails and becomes Real. A whole
            // number beyond 64 bits fails the first conversion too and is kept as Real.
            const QStringView n = tl.src.mid(t.pos, t.len);
            bool ok = false;
            bound.integer = n.toLongLong(&ok);
            bound.kind = BoundValue::Integer;
            if (!ok) {
                bound.real = n.toDouble(&ok);
                bound.kind = BoundValue::Real;
                if (!ok)
                    return false;   // 0x.. and the like
            }
        } else if (!isWord(tl, k, "NULL")) {
            return false;
        }
        plan.values.push_back(bound);
    }
    // Too many values were turned away inside the loop; this catches too few.
    if (plan.values.size() != columns.size())
        return false;
    plan.table = table;
    plan.tableName = nameOf(tl, tableTok);
    plan.columnList = textOf(tl, listOpen, listClose);
    return true;
}

}
