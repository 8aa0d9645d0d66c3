/*
 * Turns statement text into a flat token list in one left-to-right pass, and offers helpers that
 * read tokens back by index. Each token holds only an offset and a length, so the helpers go back
 * to the source view kept in the list, and that text must outlive it. While scanning, the pass
 * also gathers interest bits that tell later code which rewrites could apply. The bits are hints:
 * they say that a word or sign occurs, not that it is used in that role.
 */
#include "sqlitetokenizer.h"

namespace SqliteSql {

namespace {

// Digits and $ are missing here but allowed in isWordChar, so they can continue a word but not
// begin one.
inline bool isWordStart(char16_t c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == '@' || c == '#'
        || (c >= 0x80 && QChar(c).isLetter());
}

inline bool isWordChar(char16_t c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_'
        || c == '@' || c == '#' || c == '$' || (c >= 0x80 && QChar(c).isLetterOrNumber());
}

inline bool isDigit(char16_t c) { return c >= '0' && c <= '9'; }

// Folds ASCII letters only, which is enough because the keywords compared are plain ASCII.
inline char16_t upper(char16_t c) { return (c >= 'a' && c <= 'z') ? char16_t(c - 32) : c; }

// The keyword must be given in upper case, as only the text is folded. The final size check
// rejects longer words: INT against IN stops at i = 2 while the size is 3.
bool equalsUpper(QStringView s, const char *kw)
{
    qsizetype i = 0;
    for (; kw[i]; ++i) {
        if (i >= s.size() || upper(s[i].unicode()) != char16_t(kw[i]))
            return false;
    }
    return i == s.size();
}

// Switching on the length first means that a word is compared only with keywords of its own
// length, and most lengths need no comparison at all.
unsigned interestOf(QStringView w)
{
    switch (w.size()) {
    case 2:
        // BY stands for both ORDER BY and GROUP BY, where text comparison rules matter as well.
        return equalsUpper(w, "IN") || equalsUpper(w, "BY") ? unsigned(HasCompare) : 0u;
    case 3:
        if (equalsUpper(w, "DBO")) return HasDbo;
        if (equalsUpper(w, "TOP")) return HasTop;
        if (equalsUpper(w, "MAX")) return HasMax;
        if (equalsUpper(w, "STR")) return HasStr;
        return 0;
    case 4:
        return equalsUpper(w, "WITH") ? unsigned(HasWith) : 0u;
    case 7:
        return equalsUpper(w, "BETWEEN") ? unsigned(HasCompare) : 0u;
    case 10:
        return equalsUpper(w, "SYSINDEXES") ? unsigned(HasSysIndexes) : 0u;
    case 17:
        return equalsUpper(w, "CURRENT_TIMESTAMP") ? unsigned(HasTimestamp) : 0u;
    case 18:
        return equalsUpper(w, "INFORMATION_SCHEMA") ? unsigned(HasInfoSchema) : 0u;
    case 23:
        return equalsUpper(w, "FULLTEXTSERVICEPROPERTY") ? unsigned(HasFullText) : 0u;
    default:
        return 0;
    }
}

// Only object names are looked for here. A quoted [top] or [max] is a plain name and must not
// raise the keyword bits.
unsigned interestOfName(QStringView inner)
{
    switch (inner.size()) {
    case 3:
        return equalsUpper(inner, "DBO") ? unsigned(HasDbo) : 0u;
    case 10:
        return equalsUpper(inner, "SYSINDEXES") ? unsigned(HasSysIndexes) : 0u;
    case 18:
        return equalsUpper(inner, "INFORMATION_SCHEMA") ? unsigned(HasInfoSchema) : 0u;
    default:
        return 0;
    }
}

// End of a quoted run starting at `open` (the opening quote) where the closing
// character doubled stands for itself; -1 when unterminated.
qsizetype quotedEnd(QStringView s, qsizetype open, QChar close)
{
    qsizetype i = open + 1;
    for (;;) {
        const qsizetype q = s.indexOf(close, i);
        if (q < 0)
            return -1;
        // A doubled closer is skipped as a pair. In 'it''s' the quotes at 3 and 4 are passed over,
        // the search resumes at 5, finds the quote at 6 and returns 7, one past the end.
        if (q + 1 < s.size() && s[q + 1] == close) {
            i = q + 2;
            continue;
        }
        return q + 1;
    }
}

}

// The order of the tests matters: N'..' must be tried before words, comments before single
// characters, and two-character operators before their first character alone. Every branch moves i
// forward, so the loop ends for any input.
void tokenize(QStringView s, TokenList &out)
{
    out.src = s;
    // Clearing keeps the vector's capacity, so a list used again for many statements need not
    // allocate each time.
    out.tokens.clear();
    out.interest = 0;
    out.unterminated = false;
    const qsizetype n = s.size();
    const QChar *d = s.data();
    qsizetype i = 0;
    auto push = [&](Tok t, qsizetype b, qsizetype e) { out.tokens.push_back({ t, int(b), int(e - b) }); };
    while (i < n) {
        const char16_t c = d[i].unicode();
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v') {
            ++i;
            continue;
        }
        if (c == '\'') {
            qsizetype e = quotedEnd(s, i, u'\'');
            if (e < 0) {
                // The rest of the text becomes one token, so scanning still finishes and the
                // caller can see the flag.
                out.unterminated = true;
                e = n;
            }
            push(Tok::String, i, e);
            i = e;
            continue;
        }
        if (c == '[' || c == '"') {
            qsizetype e = quotedEnd(s, i, c == '[' ? u']' : u'"');
            if (e < 0) {
                out.unterminated = true;
                e = n;
            }
            // The bounds are the 3 to 18 characters interestOfName() knows plus the two quote
            // characters: [dbo] is 5 long, [INFORMATION_SCHEMA] is 20.
            if (e - i >= 5 && e - i <= 20)
                out.interest |= interestOfName(s.mid(i + 1, e - i - 2));
            push(Tok::Name, i, e);
            i = e;
            continue;
        }
        // The quote must follow the N directly; with a blank between them the N becomes a Word and
        // the text a String.
        if ((c == 'N' || c == 'n') && i + 1 < n && d[i + 1] == u'\'') {
            qsizetype e = quotedEnd(s, i + 1, u'\'');
            if (e < 0) {
                out.unterminated = true;
                e = n;
            }
            out.interest |= HasNString;
            push(Tok::NString, i, e);
            i = e;
            continue;
        }
        if (c == '-' && i + 1 < n && d[i + 1] == u'-') {
            // A comment without an end swallows the rest of the text, but does not set
            // unterminated.
            const qsizetype e = s.indexOf(u'\n', i);
            i = e < 0 ? n : e + 1;
            continue;
        }
        if (c == '/' && i + 1 < n && d[i + 1] == u'*') {
            const qsizetype e = s.indexOf(u"*/", i + 2);
            i = e < 0 ? n : e + 2;
            continue;
        }
        // A leading sign is not part of the number: -5 gives a Punct and a Number, while .5 is one
        // Number.
        if (isDigit(c) || (c == '.' && i + 1 < n && isDigit(d[i + 1].unicode()))) {
            qsizetype e = i;
            if (c == '0' && i + 1 < n && (d[i + 1] == u'x' || d[i + 1] == u'X')) {
                e = i + 2;
                while (e < n && (isDigit(d[e].unicode()) || (upper(d[e].unicode()) >= 'A' && upper(d[e].unicode()) <= 'F')))
                    ++e;
            } else {
                while (e < n && isDigit(d[e].unicode()))
                    ++e;
                if (e < n && d[e] == u'.') {
                    ++e;
                    while (e < n && isDigit(d[e].unicode()))
                        ++e;
                }
                if (e < n && (d[e] == u'e' || d[e] == u'E')) {
                    // Looks ahead with x and moves e only once a digit is seen. So 1E-5 is one
                    // token, while 1ex gives the Number 1 and the Word ex.
                    qsizetype x = e + 1;
                    if (x < n && (d[x] == u'+' || d[x] == u'-'))
                        ++x;
                    if (x < n && isDigit(d[x].unicode())) {
                        e = x;
                        while (e < n && isDigit(d[e].unicode()))
                            ++e;
                    }
                }
            }
            push(Tok::Number, i, e);
            i = e;
            continue;
        }
        if (isWordStart(c)) {
            qsizetype e = i + 1;
            while (e < n && isWordChar(d[e].unicode()))
                ++e;
            // The range matches the shortest and longest keywords in interestOf(), so longer names
            // skip the call.
            if (e - i >= 2 && e - i <= 23)
                out.interest |= interestOf(s.mid(i, e - i));
            push(Tok::Word, i, e);
            i = e;
            continue;
        }
        if (i + 1 < n) {
            const char16_t c2 = d[i + 1].unicode();
            if ((c == '<' && (c2 == '=' || c2 == '>')) || (c == '>' && c2 == '=')
                || (c == '!' && (c2 == '=' || c2 == '<' || c2 == '>')) || (c == '|' && c2 == '|')) {
                // The || operator compares nothing, so it is the one pair here that raises no bit.
                if (c != '|')
                    out.interest |= HasCompare;
                push(Tok::Op, i, i + 2);
                i += 2;
                continue;
            }
        }
        if (c == '+')
            out.interest |= HasPlus;
        else if (c == '=' || c == '<' || c == '>')
            out.interest |= HasCompare;
        // Any character not claimed above becomes a token of its own, so nothing but blanks and
        // comments is dropped.
        push(Tok::Punct, i, i + 1);
        ++i;
    }
}

// An index outside the list gives false, so callers may probe the neighbours of a token without
// checking bounds. A quoted name never matches: [top] is not TOP.
bool isWord(const TokenList &tl, int i, const char *upperKeyword)
{
    if (i < 0 || i >= int(tl.tokens.size()))
        return false;
    const Token &t = tl.tokens[size_t(i)];
    return t.type == Tok::Word && equalsUpper(tl.src.mid(t.pos, t.len), upperKeyword);
}

// Matches one-character tokens only, so '<' does not match the first half of <=.
bool isPunct(const TokenList &tl, int i, char c)
{
    if (i < 0 || i >= int(tl.tokens.size()))
        return false;
    const Token &t = tl.tokens[size_t(i)];
    return t.type == Tok::Punct && tl.src[t.pos] == QLatin1Char(c);
}

// Unlike the tests above, this does not check i; it must be a valid index.
QString nameOf(const TokenList &tl, int i)
{
    const Token &t = tl.tokens[size_t(i)];
    const QStringView v = tl.src.mid(t.pos, t.len);
    if (t.type != Tok::Name || v.size() < 2)
        return v.toString();
    const QChar close = v[0] == u'[' ? u']' : u'"';
    QString inner = v.mid(1, v.size() - 2).toString();
    // Doubled closers are undone here, so [a]]b] gives a]b.
    if (inner.contains(close))
        inner.replace(QString(2, close), QString(close));
    return inner;
}

// Takes dbo, [dbo] and "dbo" alike, for places where a quoted name means the same as a plain one.
bool isName(const TokenList &tl, int i, const char *upperName)
{
    if (i < 0 || i >= int(tl.tokens.size()))
        return false;
    const Token &t = tl.tokens[size_t(i)];
    if (t.type == Tok::Word)
        return equalsUpper(tl.src.mid(t.pos, t.len), upperName);
    if (t.type == Tok::Name && t.len >= 2)
        return equalsUpper(tl.src.mid(t.pos + 1, t.len - 2), upperName);
    return false;
}

QString stringValue(const TokenList &tl, int i)
{
    const Token &t = tl.tokens[size_t(i)];
    // Skips the opening quote, and the N where there is one. For N'ab' the length is 5 and skip is
    // 2, which leaves 5 - 2 - 1 = 2 characters.
    const int skip = t.type == Tok::NString ? 2 : 1;
    if (t.len < skip + 1)
        return {};
    QStringView inner = tl.src.mid(t.pos + skip, t.len - skip - 1);
    if (!inner.contains(u'\''))
        return inner.toString();
    QString v = inner.toString();
    v.replace(QLatin1String("''"), QLatin1String("'"));
    return v;
}

// Parentheses inside literals and quoted names are not counted, since those are single tokens. For
// ( a ( b ) ) the depth runs 1, 2, 1, 0 and the result is index 5. The caller keeps end within the
// list.
int matchParen(const TokenList &tl, int i, int end)
{
    int depth = 0;
    for (int k = i; k < end; ++k) {
        const Token &t = tl.tokens[size_t(k)];
        if (t.type != Tok::Punct)
            continue;
        const QChar c = tl.src[t.pos];
        if (c == u'(') {
            ++depth;
        } else if (c == u')') {
            if (--depth == 0)
                return k;
        }
    }
    return -1;
}

QStringView textOf(const TokenList &tl, int first, int last)
{
    // An empty span is allowed and gives an empty view, without touching the tokens.
    if (first > last)
        return {};
    const Token &a = tl.tokens[size_t(first)];
    const Token &b = tl.tokens[size_t(last)];
    // Blanks and comments between the two tokens are included, because the view is cut from the
    // source and not joined from tokens.
    return tl.src.mid(a.pos, b.end() - a.pos);
}

}
