/*
 * Replaces the literals that belong to secret columns in a SQL text with a fixed mask.
 * maskSecrets() splits the statement with tokenize(), then collects literals in two passes: those
 * compared with or assigned to a secret column, and those at a secret column's position in an
 * INSERT. The replacements come last, in one sweep over the collected tokens. Tokens hold offsets
 * into the statement, so they are valid only for the unchanged text.
 */
#include "sqlsecrets.h"
#include <QList>
#include <cstring>

namespace {
// One length for all values, so the log does not show how long a secret was. The quotes belong to
// the mask because a Literal token includes its own; an N prefix is a separate Word and stays in
// front.
const QString kMask = QStringLiteral("'********'");

struct Token
{
    enum Kind { Word, Literal, Punct } kind;
    qsizetype begin, end;   // [begin, end) in the statement
};

// Words (with [bracketed] names unwrapped), quoted literals and punctuation.
QList<Token> tokenize(const QString &s)
{
    QList<Token> out;
    qsizetype i = 0;
    const qsizetype n = s.size();
    while (i < n) {
        const QChar c = s[i];
        if (c.isSpace()) {
            ++i;
        } else if (c == '\'') {
            qsizetype j = i + 1;
            while (j < n) {
                if (s[j] == '\'') {
                    if (j + 1 < n && s[j + 1] == '\'') {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            // The range includes both quotes. A literal without a closing quote runs to the end of
            // the text, where min keeps the end within n.
            out.append({ Token::Literal, i, std::min(j + 1, n) });
            i = j + 1;
        } else if (c == '[') {
            qsizetype j = s.indexOf(']', i);
            if (j < 0)
                j = n - 1;
            // The range leaves out the brackets, so [OTP] and OTP compare alike.
            out.append({ Token::Word, i + 1, j });
            i = j + 1;
        } else if (c.isLetterOrNumber() || c == '_' || c == '@' || c == '#') {
            qsizetype j = i;
            while (j < n && (s[j].isLetterOrNumber() || s[j] == '_' || s[j] == '@' || s[j] == '#'))
                ++j;
            out.append({ Token::Word, i, j });
            i = j;
        } else {
            out.append({ Token::Punct, i, i + 1 });
            ++i;
        }
    }
    return out;
}

QString textOf(const QString &s, const Token &t) { return s.mid(t.begin, t.end - t.begin); }
}

// Compares the whole name, ignoring case and outer blanks: otp matches, OTP2 does not. SqlLog also
// asks this for an insert's columns and skips maskSecrets() when none matches, so both depend on
// this list.
bool isSecretColumn(const QString &column)
{
    static const QStringList secret{ "USERPSWD", "OTP", "SMSMESSAGE" };
    return secret.contains(column.trimmed(), Qt::CaseInsensitive);
}

QString maskSecrets(const QString &statement)
{
    const QList<Token> tokens = tokenize(statement);
    // Points into tokens, which must not change until the replacements are done.
    QList<const Token *> toMask;

    // name = 'value' in SET lists and WHERE clauses, with any comparison
    // (=, <>, !=, <, >, LIKE, NOT LIKE, IN (...)) and N'..' literals.
    const auto isPunct = [&](qsizetype k, const char *set) {
        return k < tokens.size() && tokens[k].kind == Token::Punct && strchr(set, statement[tokens[k].begin].toLatin1());
    };
    const auto isWord = [&](qsizetype k, const char *word) {
        return k < tokens.size() && tokens[k].kind == Token::Word
            && textOf(statement, tokens[k]).compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
    };
    const auto isLiteral = [&](qsizetype k) { return k < tokens.size() && tokens[k].kind == Token::Literal; };
    for (qsizetype k = 0; k + 1 < tokens.size(); ++k) {
        if (tokens[k].kind != Token::Word || !isSecretColumn(textOf(statement, tokens[k])))
            continue;
        qsizetype m = k + 1;
        bool list = false;
        if (isPunct(m, "=<>!")) {
            while (isPunct(m, "=<>!"))
                ++m;
        } else {
            // OTP NOT IN ('a', N'b') passes NOT, then IN and its parenthesis, and starts at 'a'
            // with list set. OTP IS NULL matches no branch and is left alone.
            if (isWord(m, "NOT"))
                ++m;
            if (isWord(m, "LIKE")) {
                ++m;
            } else if (isWord(m, "IN") && isPunct(m + 1, "(")) {
                m += 2;
                list = true;
            } else {
                continue;
            }
        }
        // The literal, or each literal of the list up to its ")".
        for (; m < tokens.size(); ++m) {
            if (isWord(m, "N") && isLiteral(m + 1))
                ++m;
            if (isLiteral(m))
                toMask.append(&tokens[m]);
            if (!list || isPunct(m, ")"))
                break;
        }
    }

    // INSERT ... (columns) VALUES (values): mask by position.
    qsizetype open = -1;
    for (qsizetype k = 0; k < tokens.size(); ++k) {
        if (tokens[k].kind == Token::Punct && statement[tokens[k].begin] == '(') {
            open = k;
            break;
        }
    }
    qsizetype valuesAt = -1;
    // The word VALUES inside a quoted text is part of a Literal token and cannot be taken for the
    // keyword.
    for (qsizetype k = 0; k < tokens.size(); ++k)
        if (tokens[k].kind == Token::Word && textOf(statement, tokens[k]).compare("VALUES", Qt::CaseInsensitive) == 0) {
            valuesAt = k;
            break;
        }
    if (open >= 0 && valuesAt > open) {
        QList<bool> secretAt;
        for (qsizetype k = open + 1; k < valuesAt; ++k) {
            if (tokens[k].kind == Token::Word)
                secretAt.append(isSecretColumn(textOf(statement, tokens[k])));
        }
        // Values: count top-level commas inside the VALUES parentheses.
        int depth = 0, position = 0;
        // For (ID, OTP) VALUES (1, '55') secretAt is false, true; the comma moves position to 1,
        // so '55' is masked. Commas inside a nested call are at depth 2 and do not move the
        // position.
        for (qsizetype k = valuesAt + 1; k < tokens.size(); ++k) {
            const Token &t = tokens[k];
            if (t.kind == Token::Punct) {
                const QChar c = statement[t.begin];
                if (c == '(')
                    ++depth;
                else if (c == ')') {
                    if (--depth == 0)
                        break;
                } else if (c == ',' && depth == 1)
                    ++position;
            } else if (t.kind == Token::Literal && depth == 1 && position < secretAt.size()
                       && secretAt[position]) {
                toMask.append(&t);
            }
        }
    }

    if (toMask.isEmpty())
        return statement;
    // Works from the back, because the mask is 10 characters long and a literal seldom is:
    // replacing an earlier one first would shift the offsets of those after it.
    std::sort(toMask.begin(), toMask.end(), [](const Token *a, const Token *b) { return a->begin > b->begin; });
    QString out = statement;
    qsizetype last = -1;
    for (const Token *t : toMask) {
        // Both passes can collect the same literal, and sorting puts such duplicates side by side.
        // A second replacement would use the old length on text that is already masked.
        if (t->begin == last)
            continue;
        out.replace(t->begin, t->end - t->begin, kMask);
        last = t->begin;
    }
    return out;
}

QStringList maskSecrets(const QStringList &statements)
{
    QStringList out;
    out.reserve(statements.size());
    for (const QString &s : statements)
        out.append(maskSecrets(s));
    return out;
}
