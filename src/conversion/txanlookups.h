#pragma once
// The look-ups of the transaction conversions: the accounting period of a
// date, the description of a transaction type and the VAT rate of a code.
// A run writes none of the tables they read, so each answer is kept for the
// rest of the run and asked again only for a value not seen before:
//   - the period of a date text (a date in no period is kept as well, with
//     0; only a date whose look-up failed is asked again);
//   - the description of a type (asked once per type and run);
//   - the rate of a VAT code on the run's date (the date the rows carry as
//     their DTODate), where each look-up would read the server's date again.
// Without caching every row asks, as each look-up routine does by itself.
#include "run/runmember.h"
#include <QHash>
#include <QString>
#include <functional>

class TxanLookups
{
public:
    // Forgets what an earlier run found; asks the run's look-ups, rates
    // being taken on its runDate.
    void startRun(const RunContext &context);

    // *ok (when given) false when the look-up failed (shown): the 0 it
    // gives then is no answer.
    int period(const QString &date, bool *ok = nullptr);
    // Whether the last period look-up failed.
    bool lastPeriodFailed() const { return m_lastPeriodFailed; }
    QString description(const QString &txTp);
    double vatRate(const QString &vatCode);

    bool caching = true;

private:
    QString m_runDate;
    std::function<bool(const QString &date, int *ap)> m_findPeriod;
    std::function<QString(const QString &txTp)> m_description;
    std::function<double(const QString &vatCode, const QString &date)> m_rateOn;
    std::function<double(const QString &vatCode)> m_rate;
    bool m_lastPeriodFailed = false;
    QHash<QString, int> m_periods;
    QHash<QString, QString> m_descriptions;
    QHash<QString, double> m_rates;
};

// What the debtor and creditor transaction conversions share: one statement
// per line, each its own transaction; the run's date and time taken once,
// when the run starts, for every line (without the server's date the first
// line stops the run: the error has been shown); the look-ups kept for the
// run. A line whose date (field 2) is no calendar date, or whose due date
// (field 34) is one neither while not blank, stops the run before it
// ("999999", naming the line, the field and its text); the lines before stay.
// A line whose period look-up failed (shown) is not written: it counts as
// failed and the run stops there ("999999", naming it).
class TxanImport : public RunMember
{
public:
    bool beforeRun(RunContext &context) override;
    RowResult rowBatches(const Row &row, RunContext &context, QList<RowBatch> &batches) override;

    // The line's insert.
    virtual SqlStatement insertStatement(const Row &row, const RunContext &context) = 0;
    // The routine named by the error of a line that stops the run.
    virtual QString importRoutine() const = 0;

    TxanLookups lookups;
};
