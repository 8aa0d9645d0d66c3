/*
 * Turns one creditor transaction into an insert statement in either of two column orders. The
 * values are laid out once, in the order of the transactions' columns; that layout uses them as
 * they stand, while the take-on layout picks them through a table of positions, worked out by name
 * on first use. The two name lists and the value list depend on each other, so a column added to
 * one needs its counterpart in the others.
 */
#include "crdtxan.h"
#include "run/insertbuilder.h"
#include "run/runcontext.h"
#include "session/commonfunctions.h"
#include <QList>
#include <QRegularExpression>

namespace {
// The values are made in the transactions' order; the take-on takes them by
// the position of the same name (without regard to case).
const QStringList &transactionColumns()
{
    static const QStringList columns{
        "CO", "Branch", "Account", "SubAccount", "SourceBranch", "TxNo", "TranDate", "TxTp", "DocNo",
        "BaseDocType", "BaseDocNo", "BaseDocDate", "AP", "GRVNo", "GRVDate", "Reference", "Details", "Amount",
        "DrCr", "VATAmount", "VATCode", "VATRate", "Discount", "DiscVATRate", "DiscVATAmount", "TermCode",
        "PaymentDue", "PaymentMethod", "PaymentRef", "DCurr", "D030", "D060", "D090", "D120", "D150", "D180",
        "DOver", "Balance", "PaidAmount", "PaymentStatus", "PreviousPost", "GLTrace", "TargetDocType",
        "TargetDocNo", "RebateCode", "RebatePerc", "ClaimCode", "OtherIncome", "OrigPayDate", "ReconNo",
        "RebateNo", "TallyClaim", "PaymentBank", "PostingDate", "LinkAccount", "Notepad", "DTODate", "DTOTime",
        "DTOUser", "DTOMacID",
    };
    return columns;
}

const QStringList &takeOnColumns()
{
    static const QStringList columns{
        "CO", "BRANCH", "ACCOUNT", "SUBACCOUNT", "SOURCEBRANCH", "TXNO", "TRANDATE", "TXTP", "DOCNO",
        "BASEDOCTYPE", "BASEDOCNO", "BASEDOCDATE", "AP", "GRVNO", "GRVDATE", "REFERENCE", "DETAILS", "AMOUNT",
        "DRCR", "VATAMOUNT", "VATCODE", "VATRATE", "DISCOUNT", "DISCVATRATE", "DISCVATAMOUNT", "TERMCODE",
        "PAYMENTDUE", "PAYMENTMETHOD", "PAYMENTREF", "DCURR", "D030", "D060", "D090", "D120", "D150", "D180",
        "DOVER", "BALANCE", "PAIDAMOUNT", "PAYMENTSTATUS", "PREVIOUSPOST", "GLTRACE", "TARGETDOCTYPE",
        "TARGETDOCNO", "DTODATE", "DTOTIME", "DTOUSER", "DTOMACID", "NOTEPAD", "RebateCode", "RebatePerc",
        "ClaimCode", "OtherIncome", "OrigPayDate", "ReconNo", "RebateNo", "TallyClaim", "PaymentBank",
        "PostingDate", "LinkAccount",
    };
    return columns;
}

// For each take-on column, the position of its value among the transactions'.
const QList<int> &takeOnOrder()
{
    // Worked out once and then kept. The name is escaped and anchored at both ends, so only a
    // whole name matches, in any case. For example, DTODATE at index 44 of the take-on takes value
    // 56, and RebateCode at index 49 takes value 44.
    static const QList<int> order = [] {
        QList<int> o;
        for (const QString &name : takeOnColumns()) {
            const qsizetype at = transactionColumns().indexOf(QRegularExpression(
                "^" + QRegularExpression::escape(name) + "$", QRegularExpression::CaseInsensitiveOption));
            // Stops the program at the first take-on insert; otherwise -1 would be used as an
            // index into the values.
            if (at < 0)
                qFatal("CRDTxans: the take-on column %s has no value", qPrintable(name));
            o << int(at);
        }
        return o;
    }();
    return order;
}
}

const QStringList &crdTxanColumns(CrdTxanLayout layout)
{
    return layout == CrdTxanLayout::TakeOn ? takeOnColumns() : transactionColumns();
}

// Only its place in the list ties a value to its column: t.paymentDue stands at index 26, where
// transactionColumns() has PaymentDue. Leaving out or adding one value would shift all those after
// it into the wrong columns.
SqlStatement crdTxanInsert(const CrdTxan &t, const RunContext &context, CrdTxanLayout layout)
{
    const QString zero = QStringLiteral("0");
    const QString none;
    // In the order of transactionColumns().
    const QStringList values{
        context.co, context.crdBranch, t.account, none, context.crdBranch, t.txNo, t.tranDate, t.txTp, t.docNo,
        none, none, none, QString::number(t.ap), zero, none, t.reference, t.details, sfg_NumText(t.amount),
        t.drCr, sfg_NumText(t.vatAmount), t.vatCode, sfg_NumText(t.vatRate), zero, zero, zero, none,
        t.paymentDue, none, none, sfg_NumText(t.dCurr), zero, zero, zero, zero, zero, zero,
        zero, zero, zero, none, none, zero, none,
        none, none, zero, none, none, none, zero,
        zero, none, none, none, none, none, t.dtoDate, t.dtoTime,
        context.userCode, context.pcName,
    };
    if (layout == CrdTxanLayout::Transaction) {
        static const InsertBuilder insert("CRDTxans", transactionColumns());
        return insert.build(values);
    }
    // A builder of its own, since both the table name and the column order differ from the other
    // layout.
    static const InsertBuilder insert("CRDTXANS", takeOnColumns());
    QStringList ordered;
    ordered.reserve(values.size());
    for (int at : takeOnOrder())
        ordered << values[at];
    return insert.build(ordered);
}
