/*
 * Turns SQL Server syntax into SQLite's by recording edits against the tokens of a statement and
 * splicing them into the source text at the end. generalPass() walks a token range once and
 * records the edits for the constructs flagged in tl.interest, then lets concatenationPass() deal
 * with +. render() produces the text of a token range with the edits that lie inside it. Rules
 * match the original tokens, not each other's output, so what counts between them is where edits
 * meet: render() settles that by position, extent and order of making.
 */
#include "sqliterewriter.h"
#include "platform/sqlite/serverclock.h"
#include "platform/sqltext/sqlliteral.h"
#include "sqlitecomparison.h"
#include "sqliteddl.h"
#include "sqlitetypes.h"
#include <algorithm>

using namespace SqliteSql;

namespace SqliteTranslate {

// The half-open token range becomes a source range from the start of its first token to the end of
// its last. Only edits wholly inside count, and m_edits itself is not reordered, so a part of a
// statement can be rendered separately from the whole.
QString Rewriter::render(int b, int e) const
{
    if (b >= e)
        return QString();
    const int from = tok(b).pos;
    const int to = tok(e - 1).end();
    std::vector<const Edit *> in;
    for (const Edit &ed : m_edits)
        if (ed.from >= from && ed.to <= to)
            in.push_back(&ed);
    if (in.empty())
        return m_tl.src.mid(from, to - from).toString();
    // With an insertion at 10, a literal's replacement over 10-15 and the removal of its N over
    // 10-11, the order is insertion, replacement, removal. The removal then starts before the
    // cursor, now at 15, and is skipped below.
    std::sort(in.begin(), in.end(), [](const Edit *a, const Edit *b) {
        if (a->from != b->from)
            return a->from < b->from;
        // Insertions first, then the widest edit (a literal's replacement
        // wins over dropping its N prefix), then in the order made.
        if (a->to != b->to)
            return a->to < b->to ? a->from == a->to : b->from != b->to;
        // std::sort is not stable, so the sequence number is what keeps several insertions at one
        // place in the order they were made.
        return a->seq < b->seq;
    });
    QString out;
    out.reserve(to - from + 64);
    int cursor = from;
    for (const Edit *ed : in) {
        if (ed->from < cursor)
            continue;   // overlaps an earlier edit: the rules never ask for that
        out += m_tl.src.mid(cursor, ed->from - cursor);
        out += ed->text;
        // An insertion has from equal to to and leaves the cursor where it was, so further edits
        // at the same place still pass the check above.
        cursor = ed->to;
    }
    out += m_tl.src.mid(cursor, to - cursor);
    return out;
}

// Uses the same containment test as render(): false means that render() would return the source
// text of the range unchanged.
bool Rewriter::touches(int b, int e) const
{
    if (b >= e)
        return false;
    const int from = tok(b).pos, to = tok(e - 1).end();
    for (const Edit &ed : m_edits)
        if (ed.from >= from && ed.to <= to)
            return true;
    return false;
}

// A name of one or more parts (a.b.c): the index of its last part.
int nameEnd(const TokenList &tl, int i, int e)
{
    // For a.b.c starting at token 0 this stops at 4. A dot with no name after it, or one beyond e,
    // is not taken in.
    while (i + 2 < e && isPunct(tl, i + 1, '.') && isIdent(tl, i + 2))
        i += 2;
    return i;
}

namespace {

QString timestampLiteral(Options &o)
{
    // The time is taken once and kept in the options, so each CURRENT_TIMESTAMP translated with
    // the same options gets the same value.
    if (o.now.isEmpty())
        o.now = sfg_Quoted(ServerClock::now().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")));
    return o.now;
}

// The caller tests just the first word in the parentheses: WITH (NOLOCK, INDEX(1)) goes as a
// whole, while WITH (FILLFACTOR = 80) is left alone.
bool isTableHint(const TokenList &tl, int i)
{
    static const char *const hints[] = { "NOLOCK", "READUNCOMMITTED", "READCOMMITTED", "REPEATABLEREAD",
                                         "SERIALIZABLE", "ROWLOCK", "PAGLOCK", "TABLOCK", "TABLOCKX",
                                         "UPDLOCK", "XLOCK", "HOLDLOCK", "NOWAIT", "READPAST", "INDEX",
                                         "FORCESEEK", "FORCESCAN", "NOEXPAND", "READCOMMITTEDLOCK" };
    for (const char *h : hints)
        if (isWord(tl, i, h))
            return true;
    return false;
}

// A function not named here counts as not text, so a + beside it becomes || only when the other
// side is text.
bool isStringFunction(const TokenList &tl, int i)
{
    static const char *const names[] = { "STR", "LTRIM", "RTRIM", "TRIM", "SUBSTRING", "LEFT", "RIGHT", "UPPER",
                                         "LOWER", "REPLACE", "CONCAT", "REPLICATE", "SPACE", "CHAR", "NCHAR",
                                         "FORMAT", "QUOTENAME", "STUFF", "REVERSE" };
    for (const char *n : names)
        if (isWord(tl, i, n))
            return true;
    return false;
}

// CAST(x AS type) / CONVERT(type, x) between open and close: a text type?
bool castsToText(const TokenList &tl, int fn, int open, int close)
{
    if (isWord(tl, fn, "CONVERT"))
        return isIdent(tl, open + 1) && SqliteTypes::isTextBase(nameOf(tl, open + 1));
    // Only an AS outside inner parentheses belongs to this CAST: in CAST(CAST(x AS int) AS
    // varchar(5)) the first AS sits at depth 1 and the type read is varchar.
    int depth = 0;
    for (int k = open + 1; k < close; ++k) {
        if (isPunct(tl, k, '('))
            ++depth;
        else if (isPunct(tl, k, ')'))
            --depth;
        else if (depth == 0 && isWord(tl, k, "AS") && isIdent(tl, k + 1))
            return SqliteTypes::isTextBase(nameOf(tl, k + 1));
    }
    return false;
}

// SQL Server's + between texts is concatenation; SQLite's + is always
// arithmetic ('a' + 'b' is 0). A + whose left side so far, or whose right
// operand, is a text literal or text expression becomes ||.
void concatenationPass(const TokenList &tl, int b, int e, Rewriter &rw)
{
    // There is one frame for each open parenthesis, so a chain of + is judged on its own level and
    // goes on after the ')' where it left off.
    struct Frame
    {
        bool text = false;         // the chain so far is text
        int pending = -1;          // a + waiting for its right operand
        bool afterOperand = false;
        int fn = -1;               // function name before this frame's '('
        int open = -1;
    };
    std::vector<Frame> st(1);
    // Called once an operand is complete, which is when a waiting + can be decided. In a + 'x' + b
    // the name a is not text, 'x' turns the first + into || and makes the chain text, and so the
    // second + becomes || too.
    auto operand = [&](bool text) {
        Frame &f = st.back();
        if (f.pending >= 0) {
            if (f.text || text) {
                rw.replace(f.pending, f.pending, QStringLiteral("||"));
                f.text = true;
            } else {
                f.text = false;
            }
            f.pending = -1;
        } else {
            f.text = text;
        }
        f.afterOperand = true;
    };
    // Ends the chain, so that text on one side of a comma or comparison has no effect on a + on
    // the other side.
    auto reset = [&]() {
        Frame &f = st.back();
        f.text = false;
        f.pending = -1;
        f.afterOperand = false;
    };
    for (int i = b; i < e; ++i) {
        const Token &t = tokAt(tl, i);
        switch (t.type) {
        case Tok::String:
        case Tok::NString:
            operand(true);
            break;
        case Tok::Number:
            operand(false);
            break;
        case Tok::Word:
        case Tok::Name:
            if (isPunct(tl, i + 1, '(') && t.type == Tok::Word)
                break;   // a function: its value is known at ')'
            if (isPunct(tl, i + 1, '.'))
                break;   // a qualifier: the name follows
            // Column types are not looked up here, so a name counts as not text. Keywords come
            // this way too; the operand after one simply overwrites the state, as no + is pending.
            operand(false);
            break;
        case Tok::Punct: {
            const QChar c = tl.src[t.pos];
            if (c == u'(') {
                Frame f;
                // A word before the parenthesis is remembered as a possible function; -1 marks
                // plain grouping.
                f.fn = isType(tl, i - 1, Tok::Word) ? i - 1 : -1;
                f.open = i;
                st.push_back(f);
            } else if (c == u')') {
                // The bottom frame must stay, since the lambdas use st.back(). A ')' without its
                // '(' in the range just starts a new chain.
                if (st.size() < 2) {
                    reset();
                    break;
                }
                const Frame inner = st.back();
                st.pop_back();
                // The whole parenthesis counts as one operand of the outer frame: by target type
                // for CAST and CONVERT, by name for other functions, by content for plain
                // grouping. So in ('a' + b) + c the outer + becomes || as well.
                bool text;
                if (inner.fn >= 0 && (isWord(tl, inner.fn, "CAST") || isWord(tl, inner.fn, "CONVERT")))
                    text = castsToText(tl, inner.fn, inner.open, i);
                else if (inner.fn >= 0)
                    text = isStringFunction(tl, inner.fn);
                else
                    text = inner.text && inner.pending < 0;
                operand(text);
            } else if (c == u'+') {
                Frame &f = st.back();
                // A + with no operand before it is a sign, as in 5 * +3, and stays.
                if (f.afterOperand) {
                    f.pending = i;
                    f.afterOperand = false;
                }
            } else if (c != u'.') {
                reset();
            }
            break;
        }
        case Tok::Op:
            reset();
            break;
        }
    }
}

}

// The rewrites that apply wherever they occur in a statement.
void generalPass(const TokenList &tl, int b, int e, Rewriter &rw, Options &o)
{
    const unsigned in = tl.interest;
    if (in == 0)
        return;
    ComparisonRule compare(tl, b, e, rw);
    const bool comparing = compare.active();
    // Made after the pass, so that they follow whatever else goes at the
    // same place (the collation of the last ORDER BY item before a LIMIT).
    struct Late
    {
        int tok;
        bool before;
        QString text;
    };
    std::vector<Late> late;
    std::vector<int> parens;   // open parentheses around the current token
    // A token range the loop jumps over, set by the STR rule for arguments it has already moved
    // into its replacement.
    int skipFrom = -1, skipTo = -1;
    for (int i = b; i < e; ++i) {
        if (i == skipFrom) {
            // The loop's own ++i then lands on skipTo, the closing parenthesis, which still has to
            // be seen to take its '(' off parens.
            i = skipTo - 1;
            continue;
        }
        // The comparison rule sees a token before the rewrites below do, with the current nesting
        // depth. Tokens that a rewrite jumps over are not passed to it.
        if (comparing)
            compare.visit(i, int(parens.size()));
        const Token &t = tokAt(tl, i);
        if (t.type == Tok::Punct) {
            const QChar c = tl.src[t.pos];
            // The index is kept, not just a depth, because TOP has to find the ')' that closes its
            // subquery.
            if (c == u'(')
                parens.push_back(i);
            else if (c == u')' && !parens.empty())
                parens.pop_back();
            continue;
        }
        if (t.type == Tok::NString) {
            rw.replaceRange(t.pos, t.pos + 1, QString());   // N'..' -> '..'
            continue;
        }
        if (t.type != Tok::Word && t.type != Tok::Name)
            continue;

        // dbo. / [dbo].: the schema prefix.
        if ((in & HasDbo) && isName(tl, i, "DBO") && isPunct(tl, i + 1, '.') && isIdent(tl, i + 2)) {
            // The last token given to remove() and replace() is included: this drops the name and
            // its dot. Skipping only the dot leaves the table name to be visited next.
            rw.remove(i, i + 1);
            ++i;
            continue;
        }
        // INFORMATION_SCHEMA.TABLES / .COLUMNS / .TABLE_CONSTRAINTS: the catalogue views.
        if ((in & HasInfoSchema) && isName(tl, i, "INFORMATION_SCHEMA") && isPunct(tl, i + 1, '.')
            && isIdent(tl, i + 2)) {
            // Three tokens become one name, in upper case whatever the source used:
            // INFORMATION_SCHEMA.tables gives INFORMATION_SCHEMA_TABLES.
            rw.replace(i, i + 2, QStringLiteral("INFORMATION_SCHEMA_") + nameOf(tl, i + 2).toUpper());
            i += 2;
            continue;
        }
        // The rules below look for keywords and functions, so a quoted name such as [TOP] must not
        // get that far.
        if (t.type != Tok::Word)
            continue;

        // WITH (NOLOCK) and other table hints.
        if ((in & HasWith) && isWord(tl, i, "WITH") && isPunct(tl, i + 1, '(') && isTableHint(tl, i + 2)) {
            const int m = matchParen(tl, i + 1, e);
            if (m > 0) {
                rw.remove(i, m);
                i = m;
            }
            continue;
        }
        // SELECT TOP(n) ... -> SELECT ... LIMIT n
        if ((in & HasTop) && isWord(tl, i, "TOP")
            && (isWord(tl, i - 1, "SELECT")
                || ((isWord(tl, i - 1, "DISTINCT") || isWord(tl, i - 1, "ALL")) && isWord(tl, i - 2, "SELECT")))) {
            // TOP counts only directly after SELECT, SELECT DISTINCT or SELECT ALL, so a column
            // called top is not touched. last stays -1 when neither a parenthesis nor a number
            // follows.
            int last = -1;
            if (isPunct(tl, i + 1, '('))
                last = matchParen(tl, i + 1, e);
            else if (isType(tl, i + 1, Tok::Number))
                last = i + 1;
            // LIMIT has no counterpart for PERCENT or WITH TIES, so these forms are left as they
            // stand.
            if (last < 0 || isWord(tl, last + 1, "PERCENT") || (isWord(tl, last + 1, "WITH") && isWord(tl, last + 2, "TIES")))
                continue;
            const QString limit = QStringLiteral(" LIMIT ") + textOf(tl, i + 1, last).toString();
            rw.remove(i, last);
            // The limit belongs at the end of its own SELECT: before the ')' of the innermost open
            // parenthesis, else after the last token of the range. x IN (SELECT TOP 1 id FROM t)
            // gets LIMIT 1 inside the parentheses.
            const int close = parens.empty() ? -1 : matchParen(tl, parens.back(), e);
            if (close > 0)
                late.push_back({ close, true, limit + u' ' });
            else
                late.push_back({ e - 1, false, limit });
            i = last;
            continue;
        }
        if ((in & HasTimestamp) && isWord(tl, i, "CURRENT_TIMESTAMP")) {
            rw.replace(i, i, timestampLiteral(o));
            continue;
        }
        if ((in & HasFullText) && isWord(tl, i, "FULLTEXTSERVICEPROPERTY") && isPunct(tl, i + 1, '(')) {
            const int m = matchParen(tl, i + 1, e);
            if (m > 0) {
                rw.replace(i, m, QStringLiteral("0"));
                i = m;
            }
            continue;
        }
        // nvarchar(max) -> nvarchar(-1): SQLite needs a number, the catalogue reads -1.
        if ((in & HasMax) && isWord(tl, i, "MAX") && isPunct(tl, i - 1, '(') && isPunct(tl, i + 1, ')')
            && (isName(tl, i - 2, "VARCHAR") || isName(tl, i - 2, "NVARCHAR") || isName(tl, i - 2, "VARBINARY"))) {
            rw.replace(i, i, QStringLiteral("-1"));
            continue;
        }
        // STR(x [, length [, decimals]]) -> printf('%length.decimalsf', x)
        if ((in & HasStr) && isWord(tl, i, "STR") && isPunct(tl, i + 1, '(')) {
            const int m = matchParen(tl, i + 1, e);
            if (m < 0)
                continue;
            // Each argument is a half-open token range, so the end of one is the index of the
            // comma after it, or of the ')' for the last.
            const auto args = SqliteDdl::splitTopLevel(tl, i + 2, m);
            if (args.empty() || args.size() > 3)
                continue;
            // Gives the argument's source text and whether it is a single number. A missing
            // argument takes the fallback, which counts as a number.
            auto argText = [&](size_t k, const char *fallback) -> std::pair<QString, bool> {
                if (k >= args.size())
                    return { QString::fromLatin1(fallback), true };
                const auto [ab, ae] = args[k];
                return { textOf(tl, ab, ae - 1).toString(), ae - ab == 1 && isType(tl, ab, Tok::Number) };
            };
            const auto [len, lenLiteral] = argText(1, "10");
            const auto [dec, decLiteral] = argText(2, "0");
            QString head;
            // STR(x, 8, 2) becomes printf('%8.2f', x). If either argument is an expression the
            // format is put together at run time: STR(x, n, 2) gives printf('%' || (n) || '.' ||
            // (2) || 'f', x).
            if (lenLiteral && decLiteral)
                head = QStringLiteral("printf('%%1.%2f', ").arg(len, dec);
            else
                head = QStringLiteral("printf('%' || (%1) || '.' || (%2) || 'f', ").arg(len, dec);
            // Only STR and its '(' are replaced. The first argument stays in the source, so the
            // loop goes on into it and it gets edits of its own.
            rw.replaceRange(t.pos, tokAt(tl, i + 1).end(), head);
            if (args.size() > 1) {
                const int comma = args[0].second;
                // Everything from the first comma up to the ')' goes, since the head already holds
                // it; the ')' itself now closes printf.
                rw.replaceRange(tokAt(tl, comma).pos, tokAt(tl, m).pos, QString());
                skipFrom = comma;
                skipTo = m;
            }
            ++i;   // the '(' is part of the replaced head
            // The loop will not visit this '(', so it is entered by hand; otherwise its ')' would
            // take an outer parenthesis off the stack.
            parens.push_back(i);
            continue;
        }
    }
    // This must come before the late insertions, so that a collation added at the same place ends
    // up ahead of the LIMIT.
    if (comparing)
        compare.finish();
    for (const Late &l : late) {
        if (l.before)
            rw.insertBefore(l.tok, l.text);
        else
            rw.insertAfter(l.tok, l.text);
    }
    // Reads the source tokens again from the start, so the edits made above do not affect which +
    // it finds.
    if (in & HasPlus)
        concatenationPass(tl, b, e, rw);
}

}
