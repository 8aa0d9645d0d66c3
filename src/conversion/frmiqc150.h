#pragma once
// IQC150 "Stock Transaction Import": the staging table IQStocTran, in
// load order, into STKTxan, one row per transaction, 1000 statements to a
// batch and a transaction (a failed batch rolls back its own rows and ends
// the run; the batches before stay). Numbers are read through sfg_IsNumeric
// (0 for anything that is not a plain number; such values are counted and
// named in the closing message and the summary); the VAT rate is the fixed
// 15 percent; the run's date and time are taken once; each transaction's
// period is looked up from its date (kept for the run). A TXDATE that is no
// calendar date stops the run before that transaction ("999999", naming it);
// the transactions before it are written. So does a transaction whose period
// look-up failed (shown): it is not written and counts as failed.
#include "stagedmember.h"
#include "txanlookups.h"

class STKTxanImport : public StagedMember
{
public:
    STKTxanImport();
    // The window's controls.
    static const StagedForm &description();

    QString startMessage() const override { return QStringLiteral("Importing Transactions....."); }
    QString noDataMessage() const override
    {
        return QStringLiteral("No stock transactions to import: load IQSTOCTRAN.TXT into IQStocTran first "
                              "(Import IQStocTran, IQC122; or iqconvert load IQC122 FILE)");
    }
    int rowsPerBatch() const override { return 1000; }
    Clearing clearing() const override;
    void windowShown() override;
    bool beforeRun(RunContext &context) override;
    RowResult rowBatches(const Row &row, RunContext &context, QList<RowBatch> &batches) override;
    RunMessage finalMessage(const RunSummary &summary) const override;
    void afterRun(RunSummary &summary) override;
    std::unique_ptr<RowSource> makeSource(const RunContext &context) override;
    // The staging rows on file.
    QList<qint64> counts() const override { return { records }; }

    // The transaction type of an IQ code (TCODE trimmed) and side (DC as it
    // stands); empty for a combination it does not know.
    static QString typeOf(const QString &tcode, const QString &dc);
    // The insert of one staging row; the period is looked up by the caller.
    static SqlStatement insertStatement(const Row &row, const RunContext &context, int period);

protected:
    QStringList inputKeyQueries() const override;
    QString inputName() const override { return QStringLiteral("IQStocTran"); }

public:
    // The staging rows counted when the window was shown (sRecs).
    qint64 records = 0;
    TxanLookups lookups;

    // The values of QUANTITY, AMOUNT, VAT and ONHAND of the last run that
    // were not blank and no number (written as 0): how many, and the first
    // kListed of them named ("Transaction 3 (RecID 7, CODE "X"): QUANTITY "1O"").
    qint64 notNumbers = 0;
    QStringList notNumberList;
    static constexpr int kListed = 20;

private:
    static QString rowName(const Row &row);
};
