#include "sqlitecomparison.h"
#include "sqlitecollation.h"
#include "sqliterewriter.h"
#include "platform/sqltext/sqlliteral.h"

using namespace SqliteSql;

namespace SqliteTranslate {

namespace {

const QString &collateText()
{
    static const QString text = QStringLiteral(" COLLATE ") + QLatin1String(SqliteCollation::kName);
    return text;
}

// What stands on one side of a comparison, as far as its collation goes.
enum class Operand {
    None,        // nothing that compares (a keyword, the statement's edge)
    Settled,     // a number, NULL, or an operand that names its collation
    Literal,     // 'x' / N'x'
    Column,      // a (qualified) name
    Expression   // a call, a parenthesis, CASE, NOT, EXISTS
};

bool opensExpression(const TokenList &tl, int i)
{
    return isWord(tl, i, "CASE") || isWord(tl, i, "NOT") || isWord(tl, i, "EXISTS") || isWord(tl, i, "SELECT");
}

// The operand that starts at i (right of an operator); *last gets the token
// a collation goes after when it is a literal or a name.
Operand rightOperand(const TokenList &tl, int i, int e, int *last)
{
    if (i >= e)
        return Operand::None;
    switch (tokAt(tl, i).type) {
    case Tok::String:
    case Tok::NString:
        *last = i;
        return isWord(tl, i + 1, "COLLATE") ? Operand::Settled : Operand::Literal;
    case Tok::Number:
        return Operand::Settled;
    case Tok::Op:
        return Operand::None;
    case Tok::Punct: {
        if ((isPunct(tl, i, '-') || isPunct(tl, i, '+')) && isType(tl, i + 1, Tok::Number))
            return Operand::Settled;
        if (!isPunct(tl, i, '('))
            return Operand::None;
        const int close = matchParen(tl, i, e);
        return close > 0 && isWord(tl, close + 1, "COLLATE") ? Operand::Settled : Operand::Expression;
    }
    case Tok::Word:
        if (isWord(tl, i, "NULL"))
            return Operand::Settled;
        if (isPunct(tl, i + 1, '(')) {
            const int close = matchParen(tl, i + 1, e);
            return close > 0 && isWord(tl, close + 1, "COLLATE") ? Operand::Settled : Operand::Expression;
        }
        if (opensExpression(tl, i))
            return Operand::Expression;
        [[fallthrough]];
    case Tok::Name: {
        const int end = nameEnd(tl, i, e);
        *last = end;
        return isWord(tl, end + 1, "COLLATE") ? Operand::Settled : Operand::Column;
    }
    }
    return Operand::None;
}

// The operand that ends at i (left of an operator).
Operand leftOperand(const TokenList &tl, int i, int b)
{
    if (i < b)
        return Operand::None;
    switch (tokAt(tl, i).type) {
    case Tok::String:
    case Tok::NString:
        return Operand::Literal;
    case Tok::Number:
        return Operand::Settled;
    case Tok::Op:
        return Operand::None;
    case Tok::Punct:
        return isPunct(tl, i, ')') ? Operand::Expression : Operand::None;
    case Tok::Word:
        if (isWord(tl, i, "NULL"))
            return Operand::Settled;
        // Words that end a clause, not an operand (window frames).
        if (isWord(tl, i, "ROWS") || isWord(tl, i, "RANGE") || isWord(tl, i, "GROUPS"))
            return Operand::None;
        [[fallthrough]];
    case Tok::Name:
        return isWord(tl, i - 1, "COLLATE") ? Operand::Settled : Operand::Column;
    }
    return Operand::None;
}

// Words after which an ORDER BY / GROUP BY list has ended.
bool endsList(const TokenList &tl, int i)
{
    static const char *const words[] = { "LIMIT", "OFFSET", "HAVING", "ORDER", "UNION", "EXCEPT", "INTERSECT",
                                         "WINDOW", "FOR", "OPTION", "WITH", "ROWS", "RANGE", "GROUPS" };
    for (const char *w : words)
        if (isWord(tl, i, w))
            return true;
    return false;
}

}

ComparisonRule::ComparisonRule(const TokenList &tl, int b, int e, Rewriter &rw)
    : m_tl(tl), m_b(b), m_e(e), m_rw(rw)
{
    m_active = (tl.interest & HasCompare) && b < e && !isWord(tl, b, "CREATE") && !isWord(tl, b, "ALTER")
        && !isWord(tl, b, "DROP");
    m_update = isWord(tl, b, "UPDATE");
    m_read = isWord(tl, b, "SELECT");
}

void ComparisonRule::visit(int i, int depth)
{
    const Token &t = tokAt(m_tl, i);
    switch (t.type) {
    case Tok::Op:
        if (m_tl.src.mid(t.pos, 2) != u"||")
            comparison(i, depth);
        return;
    case Tok::Punct: {
        const QChar c = m_tl.src[t.pos];
        if (c == u'=' || c == u'<' || c == u'>') {
            comparison(i, depth);
        } else if (c == u',' && !m_lists.empty() && m_lists.back().depth == depth) {
            closeItem(m_lists.back().itemStart, i - 1);
            m_lists.back().itemStart = i + 1;
        } else if (c == u')') {
            while (!m_lists.empty() && m_lists.back().depth >= depth) {
                closeItem(m_lists.back().itemStart, i - 1);
                m_lists.pop_back();
            }
        }
        return;
    }
    case Tok::Word:
        break;
    default:
        return;
    }
    if (m_update && depth == 0) {
        if (isWord(m_tl, i, "SET"))
            m_inSet = true;
        else if (isWord(m_tl, i, "WHERE") || isWord(m_tl, i, "FROM") || isWord(m_tl, i, "OUTPUT")
                 || isWord(m_tl, i, "OPTION"))
            m_inSet = false;
    }
    if (!m_lists.empty() && m_lists.back().depth == depth && endsList(m_tl, i)) {
        closeItem(m_lists.back().itemStart, i - 1);
        m_lists.pop_back();
    }
    if (isWord(m_tl, i, "BY") && (isWord(m_tl, i - 1, "ORDER") || isWord(m_tl, i - 1, "GROUP")))
        m_lists.push_back({ depth, i + 1 });
    else if (isWord(m_tl, i, "IN") || isWord(m_tl, i, "BETWEEN"))
        leftOperandOf(i);
}

void ComparisonRule::finish()
{
    while (!m_lists.empty()) {
        closeItem(m_lists.back().itemStart, m_e - 1);
        m_lists.pop_back();
    }
}

// col = 'x', 'x' = col, a.x = b.y, f(c) = f('d'): the collation goes after
// the literal, else after the right column, else after the left operand.
void ComparisonRule::comparison(int i, int depth)
{
    if (isAssignment(i, depth))
        return;
    int last = -1;
    const Operand right = rightOperand(m_tl, i + 1, m_e, &last);
    const Operand left = leftOperand(m_tl, i - 1, m_b);
    if (right == Operand::None || right == Operand::Settled || left == Operand::None || left == Operand::Settled)
        return;
    if (right == Operand::Literal && left == Operand::Column && narrowed(i, last))
        return;
    if (right == Operand::Literal || (left != Operand::Literal && right == Operand::Column))
        m_rw.insertAfter(last, collateText());
    else
        m_rw.insertAfter(i - 1, collateText());
}

// A read's col = 'x' with x plain ASCII: every text equal to it as CI_AS
// compares is x, in any case, followed by blanks, and so lies between x and
// x + '!' in NOCASE order, the order of an index on a text column. The
// comparison gets that range as well, so that the index finds the rows
// (whatever the column's own collation, the range holds every row it must):
// (col = 'x' COLLATE CI_AS AND col >= 'x' COLLATE NOCASE AND col < 'x!' COLLATE NOCASE).
// A stored text that equals x only through a non-ASCII letter that folds to
// an ASCII one (the Kelvin sign, the long s) is not in the range.
bool ComparisonRule::narrowed(int op, int literal)
{
    if (!m_read || !isPunct(m_tl, op, '=') || isPunct(m_tl, op - 1, '<') || isPunct(m_tl, op - 1, '>')
        || isPunct(m_tl, op - 1, '!') || isPunct(m_tl, op + 1, '=') || isWord(m_tl, op - 2, "COLLATE"))
        return false;
    QString value = stringValue(m_tl, literal);
    for (const QChar c : value)
        if (c.unicode() >= 0x80 || c.unicode() == 0)
            return false;
    while (value.endsWith(u' '))
        value.chop(1);
    int first = op - 1;
    while (first - 2 >= m_b && isPunct(m_tl, first - 1, '.') && isIdent(m_tl, first - 2))
        first -= 2;
    if (!isIdent(m_tl, first) || isPunct(m_tl, first - 1, '.'))
        return false;
    const QString column = textOf(m_tl, first, op - 1).toString();
    m_rw.insertBefore(first, QStringLiteral("("));
    static const QString nocase = QStringLiteral(" COLLATE NOCASE");
    m_rw.insertAfter(literal, collateText() + QStringLiteral(" AND ") + column + QStringLiteral(" >= ")
                                  + sfg_Quoted(value) + nocase + QStringLiteral(" AND ") + column
                                  + QStringLiteral(" < ") + sfg_Quoted(value + u'!') + nocase + u')');
    return true;
}

// x [NOT] IN (...), x [NOT] BETWEEN a AND b: SQLite compares with x's collation.
void ComparisonRule::leftOperandOf(int keyword)
{
    const int end = isWord(m_tl, keyword - 1, "NOT") ? keyword - 2 : keyword - 1;
    const Operand left = leftOperand(m_tl, end, m_b);
    if (left == Operand::Literal || left == Operand::Column || left == Operand::Expression)
        m_rw.insertAfter(end, collateText());
}

// One ORDER BY / GROUP BY item, tokens [first, last]: the collation goes
// before ASC / DESC / NULLS FIRST. A position takes it too (ORDER BY 2
// COLLATE CI_AS orders by the second column with CI_AS); a literal orders
// nothing and keeps none.
void ComparisonRule::closeItem(int first, int last)
{
    for (;;) {
        if (last >= first && (isWord(m_tl, last, "ASC") || isWord(m_tl, last, "DESC"))) {
            --last;
        } else if (last - 1 >= first && isWord(m_tl, last - 1, "NULLS")
                   && (isWord(m_tl, last, "FIRST") || isWord(m_tl, last, "LAST"))) {
            last -= 2;
        } else {
            break;
        }
    }
    if (last < first)
        return;
    if (last == first && isLiteral(m_tl, last))
        return;
    if (last - 1 >= first && isWord(m_tl, last - 1, "COLLATE"))
        return;
    m_rw.insertAfter(last, collateText());
}

// UPDATE t SET a = 'x', t.b = c: the = of an assignment compares nothing.
bool ComparisonRule::isAssignment(int i, int depth) const
{
    if (!m_inSet || depth != 0 || !isPunct(m_tl, i, '='))
        return false;
    int k = i - 1;
    while (k - 2 >= m_b && isPunct(m_tl, k - 1, '.') && isIdent(m_tl, k - 2))
        k -= 2;
    return isIdent(m_tl, k) && (isWord(m_tl, k - 1, "SET") || isPunct(m_tl, k - 1, ','));
}

}
