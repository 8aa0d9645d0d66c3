/*
 * Works on token indexes rather than on characters, so that spacing and letter case outside an
 * edited part survive. An edit tokenizes the table text, finds the parentheses of the column list,
 * splits it at its top-level commas and passes over table constraints until the column's name
 * matches. That definition is then read into token ranges, which are turned back into character
 * positions for the replacements. No state is kept between calls; the indexes mean something only
 * together with the token list they came from.
 */
#include "sqliteddl.h"
#include "sqlitecollation.h"
#include "sqlitetypes.h"
#include <algorithm>

using namespace SqliteSql;

namespace SqliteDdl {

namespace {

// Keeps a column without a type from giving its first constraint as one: in "id PRIMARY KEY" the
// type stays absent (-1).
bool isConstraintWord(const TokenList &tl, int i)
{
    static const char *const words[] = { "CONSTRAINT", "PRIMARY", "NOT", "NULL", "DEFAULT", "IDENTITY",
                                         "COLLATE", "UNIQUE", "CHECK", "REFERENCES", "FOREIGN",
                                         "ROWGUIDCOL", "SPARSE", "CLUSTERED", "NONCLUSTERED" };
    for (const char *w : words)
        if (isWord(tl, i, w))
            return true;
    return false;
}

}

// The range must start inside the list's opening parenthesis, or its commas would not be at depth
// 0. With "a int, b decimal(10,2)" as tokens 0 to 9, the result is [0, 2) and [3, 10): the comma
// in (10,2) is at depth 1. Empty items are left out.
std::vector<std::pair<int, int>> splitTopLevel(const TokenList &tl, int b, int e)
{
    std::vector<std::pair<int, int>> out;
    int depth = 0;
    int start = b;
    for (int i = b; i < e; ++i) {
        const Token &t = tl.tokens[size_t(i)];
        if (t.type != Tok::Punct)
            continue;
        const QChar c = tl.src[t.pos];
        if (c == u'(') {
            ++depth;
        } else if (c == u')') {
            --depth;
        } else if (c == u',' && depth == 0) {
            if (i > start)
                out.emplace_back(start, i);
            start = i + 1;
        }
    }
    if (e > start)
        out.emplace_back(start, e);
    return out;
}

bool startsTableConstraint(const TokenList &tl, int i)
{
    return isWord(tl, i, "CONSTRAINT") || isWord(tl, i, "PRIMARY") || isWord(tl, i, "UNIQUE")
        || isWord(tl, i, "CHECK") || isWord(tl, i, "FOREIGN") || isWord(tl, i, "INDEX");
}

// One pass from left to right, where a branch that recognises a part moves i past it and an
// unknown token is skipped. An empty range gives a definition with name -1.
ColumnDef parseColumnDef(const TokenList &tl, int b, int e)
{
    ColumnDef d;
    if (b >= e)
        return d;
    d.name = b;
    int i = b + 1;
    if (i < e && (tl.tokens[size_t(i)].type == Tok::Word || tl.tokens[size_t(i)].type == Tok::Name)
        && !isConstraintWord(tl, i)) {
        d.typeFirst = d.typeLast = i;
        // Without a closing parenthesis the type takes the rest of the definition, which ends the
        // pass.
        if (isPunct(tl, i + 1, '(')) {
            const int m = matchParen(tl, i + 1, e);
            d.typeLast = m < 0 ? e - 1 : m;
        }
        i = d.typeLast + 1;
    }
    // Lets a recorded range start at CONSTRAINT, so that removing "CONSTRAINT n NOT NULL" leaves
    // no name behind.
    int constraintName = -1;   // CONSTRAINT word of the constraint being read
    while (i < e) {
        if (isWord(tl, i, "CONSTRAINT")) {
            constraintName = i;
            i += 2;
            continue;
        }
        // Both words are taken together; NULL alone would be recorded as a nullability of its own
        // and NOT left in the text.
        if (isWord(tl, i, "NOT") && isWord(tl, i + 1, "NULL")) {
            d.nullability.emplace_back(constraintName >= 0 ? constraintName : i, i + 1);
            constraintName = -1;
            i += 2;
            continue;
        }
        if (isWord(tl, i, "NULL")) {
            d.nullability.emplace_back(constraintName >= 0 ? constraintName : i, i);
            constraintName = -1;
            ++i;
            continue;
        }
        if (isWord(tl, i, "COLLATE")) {
            d.collate = i;
            i += 2;
            continue;
        }
        if (isWord(tl, i, "IDENTITY")) {
            d.identityFirst = d.identityLast = i;
            if (isPunct(tl, i + 1, '(')) {
                const int m = matchParen(tl, i + 1, e);
                d.identityLast = m < 0 ? e - 1 : m;
            }
            i = d.identityLast + 1;
            continue;
        }
        if (isWord(tl, i, "PRIMARY") && isWord(tl, i + 1, "KEY")) {
            int last = i + 1;
            // These words belong to the key's range and so do not also appear in clustering.
            while (isWord(tl, last + 1, "CLUSTERED") || isWord(tl, last + 1, "NONCLUSTERED")
                   || isWord(tl, last + 1, "ASC") || isWord(tl, last + 1, "DESC"))
                ++last;
            d.primaryKey.emplace_back(constraintName >= 0 ? constraintName : i, last);
            constraintName = -1;
            i = last + 1;
            continue;
        }
        if (isWord(tl, i, "CLUSTERED") || isWord(tl, i, "NONCLUSTERED")) {
            d.clustering.push_back(i);
            ++i;
            continue;
        }
        // The value is stepped over so that its words are not read as constraints: "DEFAULT NULL
        // NOT NULL" records just the final NOT NULL.
        if (isWord(tl, i, "DEFAULT")) {
            constraintName = -1;
            ++i;
            if (isPunct(tl, i, '(')) {
                const int m = matchParen(tl, i, e);
                i = m < 0 ? e : m + 1;
            } else {
                // A sign is a token of its own, so -1 takes two steps.
                if (isPunct(tl, i, '-') || isPunct(tl, i, '+'))
                    ++i;
                ++i;
                if (isPunct(tl, i, '(')) {   // a function call: getdate()
                    const int m = matchParen(tl, i, e);
                    i = m < 0 ? e : m + 1;
                }
            }
            continue;
        }
        // Skips a CHECK condition whole; the NOT NULL in "CHECK (x IS NOT NULL)" says nothing
        // about the column's nullability.
        if (isPunct(tl, i, '(')) {
            const int m = matchParen(tl, i, e);
            i = m < 0 ? e : m + 1;
            continue;
        }
        ++i;
    }
    return d;
}

// CI_AS needs its own test because it does not contain "_CI". Latin1_General_CI_AS gives NOCASE,
// Latin1_General_CS_AS gives RTRIM. An empty name would give RTRIM too, so "no collation" has to
// be handled before the call.
QString mapCollation(const QString &name)
{
    if (name.compare(QLatin1String(SqliteCollation::kName), Qt::CaseInsensitive) == 0
        || name.contains(QLatin1String("_CI"), Qt::CaseInsensitive))
        return QString::fromLatin1(SqliteCollation::kColumnCollation);
    if (name.compare(QLatin1String("NOCASE"), Qt::CaseInsensitive) == 0
        || name.compare(QLatin1String("BINARY"), Qt::CaseInsensitive) == 0
        || name.compare(QLatin1String("RTRIM"), Qt::CaseInsensitive) == 0)
        return name.toUpper();
    return QStringLiteral("RTRIM");
}

QString bracket(const QString &name)
{
    QString n = name;
    n.replace(u']', QLatin1String("]]"));
    return u'[' + n + u']';
}

// *newSql is written on success only, *error on failure only.
bool editColumnDefinition(const QString &sql, const QString &table, const QString &column, const QString &type,
                          bool notNull, const QString &collate, QString *newSql, QString *oldType,
                          QString *error)
{
    TokenList tl;
    tokenize(sql, tl);
    const int n = int(tl.tokens.size());
    int open = -1;
    for (int i = 0; i < n; ++i) {
        if (isPunct(tl, i, '(')) {
            open = i;
            break;
        }
    }
    const int close = open < 0 ? -1 : matchParen(tl, open, n);
    if (close < 0) {
        *error = QStringLiteral("The definition of table '%1' cannot be read.").arg(table);
        return false;
    }
    for (const auto &[db, de] : splitTopLevel(tl, open + 1, close)) {
        if (startsTableConstraint(tl, db) || nameOf(tl, db).compare(column, Qt::CaseInsensitive) != 0)
            continue;
        const ColumnDef d = parseColumnDef(tl, db, de);
        // Judged by the new type: a column going from int to nvarchar(50) gains a COLLATE clause.
        const bool textType = SqliteTypes::isTextBase(SqliteTypes::parseDeclared(type).base);
        *oldType = d.typeFirst < 0 ? QString() : textOf(tl, d.typeFirst, d.typeLast).toString();

        // Edit the definition in place: the type, the collation, no
        // nullability of its own, then NOT NULL when asked for. A request
        // that changes nothing gives back the same text.
        struct Edit { int from, to; QString text; };
        std::vector<Edit> edits;
        const auto &tok = [&](int i) -> const Token & { return tl.tokens[size_t(i)]; };
        QString afterType;
        // An existing clause keeps its place and at most its name changes. A new clause is added
        // right after the type, for text types alone.
        if (d.collate >= 0 && d.collate + 1 < de) {
            if (!collate.isEmpty())
                edits.push_back({ tok(d.collate + 1).pos, tok(d.collate + 1).end(), collate });
        } else if (textType) {
            afterType = QStringLiteral(" COLLATE ")
                + (collate.isEmpty() ? QString::fromLatin1(SqliteCollation::kColumnCollation) : collate);
        }
        if (d.typeFirst >= 0)
            edits.push_back({ tok(d.typeFirst).pos, tok(d.typeLast).end(), type + afterType });
        else
            edits.push_back({ tok(d.name).end(), tok(d.name).end(), u' ' + type + afterType });
        // Starts at the end of the token before, so the blank goes too. That token exists, since
        // the column's name comes first.
        for (const auto &[f, l] : d.nullability)
            edits.push_back({ tok(f - 1).end(), tok(l).end(), QString() });
        // In "x int NOT NULL" this insertion falls exactly where the removal ends, so it is still
        // applied and the text comes out the same.
        if (notNull)
            edits.push_back({ tok(de - 1).end(), tok(de - 1).end(), QStringLiteral(" NOT NULL") });
        // The order of equal positions matters: for "x NOT NULL" without a type, the new type and
        // the removal both start after x. Were the removal applied first, the type would lie
        // behind the cursor and be dropped.
        std::stable_sort(edits.begin(), edits.end(), [](const Edit &a, const Edit &b) { return a.from < b.from; });
        QString out;
        int cursor = 0;
        for (const Edit &ed : edits) {
            // Positions refer to the original text, so an edit that starts inside a replaced part
            // cannot be applied any more.
            if (ed.from < cursor)
                continue;
            out += QStringView(sql).mid(cursor, ed.from - cursor);
            out += ed.text;
            cursor = ed.to;
        }
        out += QStringView(sql).mid(cursor);
        *newSql = out;
        return true;
    }
    *error = QStringLiteral("ALTER TABLE ALTER COLUMN failed because column '%1' does not exist in table '%2'.")
                 .arg(column, table);
    return false;
}

}
