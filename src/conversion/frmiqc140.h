#pragma once
// TfrmIQC140 "Import Stock Receipts (GRVs) / Supplier Returns": the IQ goods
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
#include "stagedwindow.h"
#include "stagednumbers.h"

class DocumentRow;

class GRVImport : public StagedMember
{
public:
    enum class DocType { All, Receipts, Returns };

    QString formCode() const override { return QStringLiteral("IQC140"); }
    QString startMessage() const override { return QStringLiteral("Processing Documents....."); }
    QString noDataMessage() const override { return QStringLiteral("No Stock Receipts or Supplier Returns to import"); }
    QString rowCounter(qint64 row, qint64 total) const override
    {
        return "Processing Documents : " + QString::number(row) + "/" + QString::number(total);
    }
    Clearing clearing() const override;
    void windowShown() override;
    bool beforeRun(RunContext &context) override;
    RowResult rowBatches(const Row &row, RunContext &context, QList<RowBatch> &batches) override;
    RunMessage finalMessage(const RunSummary &summary) const override;
    void afterRun(RunSummary &summary) override;

    QStringList documentTypes() const override { return { "all", "grv", "returns" }; }
    void setDocumentType(const QString &name) override;
    bool takesFromDate() const override { return true; }
    void setFromDate(const QString &text) override { m_from = text; }
    QString fromDate() const override { return m_from; }
    bool prepare() override;
    std::unique_ptr<RowSource> makeSource() override;

    DocType docType = DocType::All;
    // Filled when the window is shown: the receipts on file and the earliest
    // date of the receipts and returns ("yyyy/mm/dd", empty when none).
    qint64 receiptCount = 0;
    QString earliestDate;
    // The documents of the last run that had no lines (not written).
    Staged::NamedDocuments withoutLines{ QStringLiteral("document(s) without lines not written") };

    // The staging query of the documents and their lines, and its count.
    QString documentQuery(const QString &co, const QString &stkBranch) const;
    QString countQuery() const;
    // A document's statements (lines, then header); false with what is
    // wrong in *badColumn (a column that holds no number, a date that is
    // none: "TOTAL holds no number", "INVDATE "2026/20/01" is not a date ...").
    static bool documentStatements(const DocumentRow &document, const RunContext &context, QStringList *statements,
                                   QString *badColumn);

protected:
    QStringList inputKeyQueries() const override;
    QString inputName() const override { return QStringLiteral("IQInvoices"); }

private:
    QString whereClause() const;
    QString m_from;
};

class TfrmIQC140 : public TStagedWindow
{
    Q_OBJECT
public:
    explicit TfrmIQC140(QWidget *parent = nullptr);
    static FormSpec form();

    GRVImport &grvs() const { return static_cast<GRVImport &>(member()); }

protected:
    void applyChoices() override;
    void showCounts() override;

private:
    QLineEdit *m_edHdrCnt = nullptr;
    QLineEdit *m_edStartDate = nullptr;
    QRadioButton *m_rbGRVs = nullptr;
    QRadioButton *m_rbReturns = nullptr;
};
