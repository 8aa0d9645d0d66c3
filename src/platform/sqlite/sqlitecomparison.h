#pragma once
// SQL Server's text comparison, asked for where a statement compares or
// orders. Text columns are declared with SQLite's own NOCASE collation (so
// that every SQLite tool can compare, sort and check them); the program's
// statements name CI_AS (sqlitecollation.h) explicitly instead:
//   a quoted literal compared with anything     col = 'x' COLLATE CI_AS
//   two column references compared (joins)      a.x = b.y COLLATE CI_AS
//   a call, subquery or CASE compared           f(c) COLLATE CI_AS = f('d')
//   the left operand of IN and BETWEEN          col COLLATE CI_AS IN ('a', 'b')
//   each item of ORDER BY and GROUP BY          ORDER BY col COLLATE CI_AS DESC
//   (a position too: ORDER BY 2 COLLATE CI_AS orders by the second column)
// An explicit COLLATE on an operand wins over the column's collation, and a
// numeric column still converts a quoted literal by its affinity, so numbers
// compare as before; the rowid (an IDENTITY column) is still searched and
// ordered by directly. Left alone: a comparison with a number or NULL, one
// that names a collation already, the assignments of UPDATE ... SET, and
// schema statements (a stored definition never names a collation the stock
// tools lack). DISTINCT, UNION, MIN / MAX and CASE x WHEN, which the program
// does not send on text, still compare with the column's NOCASE.
#include "sqlitetokenizer.h"
#include <vector>

namespace SqliteTranslate {

class Rewriter;

class ComparisonRule
{
public:
    // For the statement [b, e) (or an IF condition).
    ComparisonRule(const SqliteSql::TokenList &tl, int b, int e, Rewriter &rw);

    // False when the statement has nothing to compare or is a schema change.
    bool active() const { return m_active; }

    // Token i as the pass meets it, with `depth` parentheses open before it
    // (a closing parenthesis still counts its own).
    void visit(int i, int depth);

    // Ends the ORDER BY / GROUP BY lists still open at the end of the statement.
    void finish();

private:
    struct List
    {
        int depth;
        int itemStart;
    };
    void comparison(int i, int depth);
    bool narrowed(int op, int literal);
    void leftOperandOf(int keyword);
    void closeItem(int first, int last);
    bool isAssignment(int i, int depth) const;

    const SqliteSql::TokenList &m_tl;
    int m_b, m_e;
    Rewriter &m_rw;
    bool m_active = false;
    bool m_update = false;
    bool m_read = false;   // a SELECT: its equality look-ups are narrowed for an index
    bool m_inSet = false;        // inside the SET list of an UPDATE
    std::vector<List> m_lists;   // open ORDER BY / GROUP BY lists, innermost last
};

}
