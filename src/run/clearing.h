#pragma once
// What a form clears before its rows, said once as data: the tables the
// truncation empties, the tables whose rows of the session company (and
// branch) the delete removes, and the take-on rows both remove. The
// statements of each choice and the words of the confirmation are rendered
// from it, so the question says what the statements do.
#include "runsummary.h"
#include <QList>
#include <QString>
#include <QStringList>

struct RunContext;

// A table as the clearing's statements name it.
struct ClearedTable
{
    QString name;   // "STKMaster"
    // The statements write a blank after the name. Some always have; the
    // text the server logs stays as it was.
    bool blankAfter = false;
};

struct Clearing
{
    // The session's branch whose rows the delete takes.
    enum class Branch { None, Stock, Debtors, Creditors };

    // Truncate: "TRUNCATE TABLE dbo.<name>", the rows of every company.
    QList<ClearedTable> emptied;
    // Delete: "DELETE FROM <name> WHERE CO = <company>", and "AND Branch =
    // <branch>" unless the branch is None. No table: the form offers no delete.
    QList<ClearedTable> deleted;
    Branch branch = Branch::None;
    // Take-on rows an earlier run wrote into a table neither choice
    // empties (document 999999 of this transaction type): both remove them
    // for the company and branch, so that a second run does not write the
    // balances twice. No table: none.
    QString takeOnTable;   // "CRDTxans"
    QString takeOnType;    // "CRDTKO"

    // The branch of the session the delete and the take-on rows name;
    // empty for Branch::None.
    QString branchOf(const RunContext &context) const;
};

// A form's clearing for one company and branch: the statements of its
// choices and what each does in words.
class ClearingBatches
{
public:
    ClearingBatches() = default;   // clears nothing
    ClearingBatches(const Clearing &clearing, const QString &co, const QString &branch);
    ClearingBatches(const Clearing &clearing, const RunContext &context);

    QStringList truncate;   // one batch
    QStringList remove;     // one batch; empty where the form has no delete choice

    // The batch of a choice; nothing for None.
    QStringList of(ClearOption clear) const;
    // What the choice clears, for the confirmation: "the rows of company
    // 01, branch 001, in STKMaster and STKPrice, are deleted first",
    // "STKDept is emptied first (the rows of every company)", "nothing is
    // cleared first".
    QString words(ClearOption clear) const;

private:
    Clearing m_clearing;
    QString m_co;
    QString m_branch;
};

// "A", "A and B", "A, B and C".
QString joinedNames(const QStringList &names);
