#pragma once
// TfrmIQC150 "Stock Transaction Import": the staging table IQStocTran, in
// load order, into STKTxan, one row per transaction, 1000 statements to a
// batch and a transaction (a failed batch rolls back its own rows and ends
// the run; the batches before stay). Numbers are read through sfg_IsNumeric
// (0 for anything that is not a plain number); the VAT rate is the fixed
// 15 percent; the run's date and time are taken once; each transaction's
// period is looked up from its date (kept for the run).
#include "stagedwindow.h"
#include "txanlookups.h"

class QLabel;

class STKTxanImport : public StagedMember
{
public:
    QString formCode() const override { return QStringLiteral("IQC150"); }
    QString startMessage() const override { return QStringLiteral("Importing Transactions....."); }
    QString noDataMessage() const override { return QStringLiteral("No stock transactions to import"); }
    QString rowCounter(qint64 row, qint64 total) const override
    {
        return "Processing Documents : " + QString::number(row) + "/" + QString::number(total);
    }
    int rowsPerBatch() const override { return 1000; }
    ClearingBatches clearingBatches(const RunContext &context) const override;
    void windowShown() override;
    bool beforeRun(RunContext &context) override;
    RowResult rowBatches(const Row &row, RunContext &context, QList<RowBatch> &batches) override;
    std::unique_ptr<RowSource> makeSource() override;

    // The transaction type of an IQ code (TCODE trimmed) and side (DC as it
    // stands); empty for a combination it does not know.
    static QString typeOf(const QString &tcode, const QString &dc);
    // The insert of one staging row; the period is looked up by the caller.
    static QString insertStatement(const Row &row, const RunContext &context, int period);

protected:
    QStringList inputKeyQueries() const override;
    QString inputName() const override { return QStringLiteral("IQStocTran"); }

public:
    // The staging rows counted when the window was shown (sRecs).
    qint64 records = 0;
    TxanLookups lookups;
};

class TfrmIQC150 : public TStagedWindow
{
    Q_OBJECT
public:
    explicit TfrmIQC150(QWidget *parent = nullptr);
    static FormSpec form();

protected:
    void showCounts() override;

private:
    QLabel *m_lblRecs = nullptr;
};
