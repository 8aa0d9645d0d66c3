#pragma once
// IQC410 "Import Invoices / Credit Notes": one run of two stages into
// DOCHeader and DOCDetails. First the IQ invoices (type I) and credit notes
// (type C) of IQInvoices with their IQInvItems lines; then the till sales of
// IQSales with their IQTillHist rows (items and tenders). One document a
// row: its lines' inserts then the header's, one transaction. A failed
// batch, a number column that holds no number, or a document date or Created
// that is no calendar date ("999999", naming the document and the column),
// ends the whole run: the till sales do not start after a failure of the
// invoice stage. A header that occurs twice (an account and document number
// of the invoices; a sale's number, till, type and day) is refused before
// anything changes. Documents without lines are named at the end.
//
// Lines find their stock item in the company stock master by company, stock
// branch and code (kept for the run: the run writes no stock); a line whose
// item is missing is skipped and counted. A sale whose type maps to no
// transaction type is not written and is counted. Split tenders add up.
// Dates are read from the first ten characters of the staging text and
// compared by calendar day, whatever the separator.
//
// The invoices' statements are built in invoicedocuments.cpp, the till
// sales' in saledocuments.cpp, both of the rows of documentinserts.h.
#include "stagedmember.h"
#include "stagednumbers.h"
#include "stockitems.h"
#include "txanlookups.h"
#include <optional>

class DocumentRow;

class InvoiceImport : public StagedMember
{
public:
    enum class DocType { All, Invoices, CreditNotes };
    // The stages of a run, as its documents carry them.
    enum RunStage { InvoiceStage = 0, SaleStage = 1 };

    InvoiceImport();
    // The window's controls and choices.
    static const StagedForm &description();

    QString startMessage() const override { return QStringLiteral("Importing IQInvoice Documents....."); }
    QString noDataMessage() const override
    {
        return QStringLiteral("No invoices, credit notes or till sales to import: load IQINVOICES.TXT and "
                              "IQINVITEMS.TXT (IQC110, IQC120), or IQSALES.TXT, IQTILLHIST.TXT and "
                              "IQTENDERDETAIL.TXT (IQC121, IQC126, IQC125) first");
    }
    RunMessage finalMessage(const RunSummary &summary) const override;
    Clearing clearing() const override;
    void windowShown() override;
    bool beforeRun(RunContext &context) override;
    RowResult rowBatches(const Row &row, RunContext &context, QList<RowBatch> &batches) override;
    void rowFailed(qint64 number, const QString &reason) override;
    void rowWithdrawn(qint64 number, bool sent) override;
    void afterRun(RunSummary &summary) override;

    std::unique_ptr<RowSource> makeSource(const RunContext &context) override;
    // The invoices and the till sales on file.
    QList<qint64> counts() const override { return { invoiceCount, salesCount }; }
    void recount() override;

    DocType docType() const;
    // Filled when the window is shown.
    qint64 invoiceCount = 0;
    qint64 salesCount = 0;

    // The staging queries of the two stages and their counts.
    QString invoiceQuery() const;
    QString invoiceCountQuery() const;
    QString salesQuery() const;
    QString salesCountQuery() const;

    // What a stage did, for the summary.
    struct Stage
    {
        qint64 read = 0;
        qint64 written = 0;
    };
    Stage invoices, sales;
    qint64 skippedLines = 0;   // stock item missing
    qint64 unmappedSales = 0;  // sale type without a transaction type
    // Documents without lines and sales without till history (not written).
    Staged::NamedDocuments withoutLines{ QStringLiteral("document(s) without lines not written") };

    // The transaction type and side of a till sale's type; empty when none.
    static QPair<QString, QString> saleTypes(const QString &saleType);

protected:
    QStringList inputKeyQueries() const override;
    QString inputName() const override { return QStringLiteral("IQInvoices and IQSales"); }

private:
    QString invoiceWhere() const;
    QString salesWhere() const;
    // A document's statements (its lines', then its header's); false with
    // what is wrong in *bad (a column that holds no number, a date that is
    // none).
    bool invoiceStatements(const DocumentRow &doc, const RunContext &context, SqlStatements *statements, QString *bad);
    bool saleStatements(const DocumentRow &doc, const RunContext &context, const QString &txTp, const QString &drCr,
                        SqlStatements *statements, QString *bad);
    // The stock item of a line's code; false when there is none, or its
    // look-up failed (shown): the line is skipped and counted.
    bool lineItem(const QString &code, const RunContext &context, StockItem *item);

    StockItems m_stock;
    TxanLookups m_rates;
};
