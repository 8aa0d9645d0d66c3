#pragma once
// Edits on a statement's source text by token, and the rewrites that apply
// wherever they occur in a statement: table hints, the dbo. prefix, TOP,
// current_timestamp, FULLTEXTSERVICEPROPERTY, the catalogue names, (max),
// STR(), N'..', + between texts, and SQL Server's text comparison where text
// is compared or ordered (sqlitecomparison.h).
#include "sqlitetokenizer.h"
#include "sqlitetranslator.h"
#include <QString>
#include <vector>

namespace SqliteTranslate {

// Text edits on the source, by character offsets; rendered in order.
class Rewriter
{
public:
    explicit Rewriter(const SqliteSql::TokenList &tl) : m_tl(tl) {}

    void replaceRange(int from, int to, const QString &text) { m_edits.push_back({ from, to, int(m_edits.size()), text }); }
    void replace(int first, int last, const QString &text) { replaceRange(tok(first).pos, tok(last).end(), text); }
    void remove(int first, int last) { replace(first, last, QString()); }
    void insertBefore(int i, const QString &text) { replaceRange(tok(i).pos, tok(i).pos, text); }
    void insertAfter(int i, const QString &text) { replaceRange(tok(i).end(), tok(i).end(), text); }

    // The text of tokens [b, e) with the edits inside that span.
    QString render(int b, int e) const;
    // True when an edit falls inside tokens [b, e).
    bool touches(int b, int e) const;

private:
    struct Edit
    {
        int from, to, seq;
        QString text;
    };
    const SqliteSql::Token &tok(int i) const { return m_tl.tokens[size_t(i)]; }
    const SqliteSql::TokenList &m_tl;
    std::vector<Edit> m_edits;
};

inline const SqliteSql::Token &tokAt(const SqliteSql::TokenList &tl, int i) { return tl.tokens[size_t(i)]; }

inline bool isType(const SqliteSql::TokenList &tl, int i, SqliteSql::Tok t)
{
    return i >= 0 && i < int(tl.tokens.size()) && tokAt(tl, i).type == t;
}

inline bool isIdent(const SqliteSql::TokenList &tl, int i)
{
    return isType(tl, i, SqliteSql::Tok::Word) || isType(tl, i, SqliteSql::Tok::Name);
}

inline bool isLiteral(const SqliteSql::TokenList &tl, int i)
{
    return isType(tl, i, SqliteSql::Tok::String) || isType(tl, i, SqliteSql::Tok::NString);
}

// A name of one or more parts (a.b.c): the index of its last part.
int nameEnd(const SqliteSql::TokenList &tl, int i, int e);

// Applies the rewrites that do not depend on the kind of statement to [b, e).
void generalPass(const SqliteSql::TokenList &tl, int b, int e, Rewriter &rw, Options &options);

}
