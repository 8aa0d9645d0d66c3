/*
 * Renders a form's clearing as SQL statements and as the words that announce them. The constructor
 * builds both batches at once from the Clearing, the company and the branch; of() then picks a
 * batch, and words() describes the same choice from the same data. A change to what the statements
 * clear has to be made in words() as well, or the confirmation no longer matches them.
 */
#include "clearing.h"
#include "runcontext.h"
#include "session/commonfunctions.h"

namespace {
// Only the statements use this form; the confirmation takes the bare names from namesOf().
QString written(const ClearedTable &table) { return table.blankAfter ? table.name + ' ' : table.name; }

QStringList namesOf(const QList<ClearedTable> &tables)
{
    QStringList names;
    for (const ClearedTable &t : tables)
        names << t.name;
    return names;
}
}

QString joinedNames(const QStringList &names)
{
    // value(0) gives an empty string for an empty list, where first() would not be allowed.
    if (names.size() <= 1)
        return names.value(0);
    return QStringList(names.mid(0, names.size() - 1)).join(", ") + " and " + names.last();
}

QString Clearing::branchOf(const RunContext &context) const
{
    switch (branch) {
    case Branch::None:
        return QString();
    case Branch::Stock:
        return context.stkBranch;
    case Branch::Debtors:
        return context.debBranch;
    case Branch::Creditors:
        return context.crdBranch;
    }
    return QString();
}

ClearingBatches::ClearingBatches(const Clearing &clearing, const QString &co, const QString &branch)
    : m_clearing(clearing)
    , m_co(co)
    , m_branch(branch)
{
    for (const ClearedTable &t : clearing.emptied)
        truncate << "TRUNCATE TABLE dbo." + written(t);
    for (const ClearedTable &t : clearing.deleted) {
        QString sql = "DELETE FROM " + written(t) + " WHERE CO = " + sfg_Quoted(co);
        if (clearing.branch != Clearing::Branch::None)
            sql += " AND Branch = " + sfg_Quoted(branch);
        remove << sql;
    }
    // The same statement joins both batches, because neither choice otherwise touches this table.
    // It goes last, after the tables of the choice.
    if (!clearing.takeOnTable.isEmpty()) {
        const QString takeOns = "DELETE FROM " + clearing.takeOnTable + " WHERE CO = " + sfg_Quoted(co)
            + " AND Branch = " + sfg_Quoted(branch) + " AND TxTp = " + sfg_Quoted(clearing.takeOnType)
            + " AND DocNo = " + sfg_Quoted(QStringLiteral("999999"));
        truncate << takeOns;
        remove << takeOns;
    }
}

// Takes company and branch from the session and leaves the rendering to the other constructor, so
// both ways give the same statements.
ClearingBatches::ClearingBatches(const Clearing &clearing, const RunContext &context)
    : ClearingBatches(clearing, context.co, clearing.branchOf(context))
{
}

QStringList ClearingBatches::of(ClearOption clear) const
{
    switch (clear) {
    case ClearOption::None:
        return QStringList();
    case ClearOption::Delete:
        return remove;
    case ClearOption::Truncate:
        return truncate;
    }
    return QStringList();
}

QString ClearingBatches::words(ClearOption clear) const
{
    // The tables of the choice's statements: those it empties, and those
    // whose rows of the company (and branch) it deletes.
    QStringList emptied, deleted;
    bool branchNamed = false;
    if (clear == ClearOption::Truncate)
        emptied = namesOf(m_clearing.emptied);
    if (clear == ClearOption::Delete) {
        deleted = namesOf(m_clearing.deleted);
        // Without deleted tables there is nothing yet that the branch could limit.
        branchNamed = !deleted.isEmpty() && m_clearing.branch != Clearing::Branch::None;
    }
    // Take-on rows are deleted under Truncate too, so that choice can give two parts: the deleted
    // rows first, then the emptied tables, joined by "; ".
    if (clear != ClearOption::None && !m_clearing.takeOnTable.isEmpty()) {
        deleted << m_clearing.takeOnTable;
        branchNamed = true;
    }

    const auto are = [](const QStringList &tables) { return tables.size() == 1 ? " is" : " are"; };
    QStringList parts;
    if (!deleted.isEmpty()) {
        const QString branch = branchNamed ? m_branch : QString();
        // A session without a company: said of every row, as it always has been.
        if (m_co.isEmpty())
            parts << "every row of " + joinedNames(deleted) + are(deleted) + " deleted first";
        else
            parts << "the rows of company " + m_co + (branch.isEmpty() ? QString() : ", branch " + branch) + ", in "
                    + joinedNames(deleted) + ", are deleted first";
    }
    if (!emptied.isEmpty())
        parts << joinedNames(emptied) + are(emptied) + " emptied first (the rows of every company)";
    // Reached for None, and for a choice that has no tables.
    if (parts.isEmpty())
        return QStringLiteral("nothing is cleared first");
    return parts.join("; ");
}
