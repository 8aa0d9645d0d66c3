#pragma once
// IQC140 "Import Stock Receipts (GRVs) / Supplier Returns": the IQ goods
// received vouchers (type G) and supplier returns (type R) of the staging
// tables IQInvoices and IQInvItems into STKGRVHead and STKGRVDetl. One
// document a row: its lines' inserts then the header's, one transaction; a
// document without lines writes nothing. The lines join the staging stock
// master on the session company, the stock branch and the part number.
//
// Every document and line is read by one query, in document order, the
// lines of each document in load order (see DocumentRows). Dates are read
// from the first ten characters of the staging text; the earliest date
// compares calendar days whatever the separator. A number column that holds
// no number, or an INVDATE or Created that is no calendar date, stops the run
// before that document ("999999", naming it and the column); the documents
// before it stay. A header NUMBER, or an account and document number, that
// occurs twice among the headers chosen is refused before anything changes.
// Documents without lines are named in the closing message and the summary.
#include "stagedmember.h"
#include "stagednumbers.h"

class DocumentRow;

class GRVImport : public StagedMember
{
public:
    enum class DocType { All, Receipts, Returns };

    GRVImport();
    // The window's controls and choices.
    static const StagedForm &description();

    QString startMessage() const override { return QStringLiteral("Processing Documents....."); }
    QString noDataMessage() const override
    {
        return QStringLiteral("No Stock Receipts or Supplier Returns to import: load IQINVOICES.TXT and "
                              "IQINVITEMS.TXT first (Import IQInvoices, IQC110, and Import IQInvItems, IQC120)");
    }
    Clearing clearing() const override;
    void windowShown() override;
    bool beforeRun(RunContext &context) override;
    RowResult rowBatches(const Row &row, RunContext &context, QList<RowBatch> &batches) override;
    RunMessage finalMessage(const RunSummary &summary) const override;
    void afterRun(RunSummary &summary) override;

    std::unique_ptr<RowSource> makeSource(const RunContext &context) override;
    // The documents on file a run converts: of the chosen type, from the date.
    QList<qint64> counts() const override { return { documentCount }; }
    void recount() override;

    DocType docType() const;
    // Filled when the window is shown: the documents on file a run converts
    // (as the run counts them) and the earliest date of the receipts and
    // returns ("yyyy/mm/dd", empty when none).
    qint64 documentCount = 0;
    QString earliestDate;
    // The documents of the last run that had no lines (not written).
    Staged::NamedDocuments withoutLines{ QStringLiteral("document(s) without lines not written") };

    // The staging query of the documents and their lines, and its count.
    QString documentQuery(const QString &co, const QString &stkBranch) const;
    QString countQuery() const;
    // A document's statements (lines, then header); false with what is
    // wrong in *badColumn (a column that holds no number, a date that is
    // none: "TOTAL holds no number", "INVDATE "2026/20/01" is not a date ...").
    static bool documentStatements(const DocumentRow &document, const RunContext &context, SqlStatements *statements,
                                   QString *badColumn);

protected:
    QStringList inputKeyQueries() const override;
    QString inputName() const override { return QStringLiteral("IQInvoices"); }

private:
    QString whereClause() const;
};
