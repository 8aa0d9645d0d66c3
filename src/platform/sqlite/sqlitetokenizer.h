#pragma once
// Splits SQL Server statement text into tokens for the SQLite translation.
// Tokens point into the source text (no copies); blanks and comments are
// skipped. Quoted literals ('..' with '' doubled, N'..') and quoted names
// ([..] with ]] doubled, "..") are single tokens, so nothing inside them is
// ever mistaken for a keyword.
#include <QString>
#include <QStringView>
#include <vector>

namespace SqliteSql {

enum class Tok : unsigned char {
    Word,     // keyword or plain name (also @variables and #temp names)
    Name,     // [bracketed] or "double-quoted" name
    String,   // 'text'
    NString,  // N'text'
    Number,   // 12, 12.5, 1E-5, 0x1F
    Punct,    // one character: ( ) , . ; = < > + - * / % and the rest
    Op        // two characters: <= >= <> != || !< !>
};

struct Token
{
    Tok type;
    int pos;   // offset in the source
    int len;
    int end() const { return pos + len; }
};

// Marks what the general rewrite pass has to look at; a statement with none
// of these (a plain INSERT of literals) skips that pass.
enum Interest : unsigned {
    HasDbo = 1u << 0,          // dbo / [dbo]
    HasWith = 1u << 1,         // WITH (table hints)
    HasTop = 1u << 2,
    HasTimestamp = 1u << 3,    // current_timestamp
    HasFullText = 1u << 4,     // FULLTEXTSERVICEPROPERTY
    HasInfoSchema = 1u << 5,   // INFORMATION_SCHEMA
    HasSysIndexes = 1u << 6,
    HasMax = 1u << 7,          // (max) type length
    HasPlus = 1u << 8,         // + (maybe string concatenation)
    HasStr = 1u << 9,          // STR(
    HasNString = 1u << 10,     // N'..' (SQLite has no N prefix)
    HasCompare = 1u << 11,     // = < > <> != <= >= !< !>, IN, BETWEEN, ORDER / GROUP BY
};

struct TokenList
{
    QStringView src;
    std::vector<Token> tokens;
    unsigned interest = 0;
    bool unterminated = false;   // a literal or name ran to the end of the text
};

void tokenize(QStringView src, TokenList &out);

// Case-insensitive comparison of a Word token with an upper-case ASCII keyword.
bool isWord(const TokenList &tl, int i, const char *upperKeyword);
bool isPunct(const TokenList &tl, int i, char c);

// A name token's text without its brackets or quotes (escapes undone); a Word
// token's text as it stands.
QString nameOf(const TokenList &tl, int i);
// True when token i is a Word or Name whose name equals `upperName` ignoring case.
bool isName(const TokenList &tl, int i, const char *upperName);

// The text of a String or NString token with its quotes removed and '' undone.
QString stringValue(const TokenList &tl, int i);

// Index of the matching ')' for the '(' at i (or -1). Works on [i, end).
int matchParen(const TokenList &tl, int i, int end);

// Source text covered by tokens [first, last] inclusive.
QStringView textOf(const TokenList &tl, int first, int last);

}
