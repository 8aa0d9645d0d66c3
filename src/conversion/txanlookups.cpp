/*
 * Answers look-ups for transaction lines from per-run caches and turns each line into one insert.
 * beforeRun takes the run's stamp and empties the caches; after that rowBatches checks the line's
 * dates, has the derived class build the statement, and only then asks whether a period look-up
 * failed while building it.
 */
#include "txanlookups.h"
#include "run/runcontext.h"
#include "run/rowsource.h"
#include "session/commonfunctions.h"
#include "stagednumbers.h"

void TxanLookups::startRun(const RunContext &context)
{
    m_runDate = context.runDate;
    m_findPeriod = context.findPeriod;
    m_description = context.txDescription;
    m_rateOn = context.vatRateOn;
    m_rate = context.vatRate;
    m_periods.clear();
    m_descriptions.clear();
    m_rates.clear();
}

int TxanLookups::period(const QString &date, bool *ok)
{
    if (ok)
        *ok = true;
    m_lastPeriodFailed = false;
    if (caching) {
        if (const auto it = m_periods.constFind(date); it != m_periods.constEnd())
            return *it;
    }
    int ap = 0;
    // Without a period look-up the answer is 0 and counts as found, so it does not stop the run.
    const bool found = m_findPeriod ? m_findPeriod(date, &ap) : true;
    m_lastPeriodFailed = !found;
    if (ok)
        *ok = found;
    // A date in no period (0) is kept as well: it is in none for the whole run.
    if (caching && found)
        m_periods.insert(date, ap);
    return ap;
}

QString TxanLookups::description(const QString &txTp)
{
    if (!caching)
        return m_description ? m_description(txTp) : QString();
    if (const auto it = m_descriptions.constFind(txTp); it != m_descriptions.constEnd())
        return *it;
    const QString text = m_description ? m_description(txTp) : QString();
    m_descriptions.insert(txTp, text);
    return text;
}

double TxanLookups::vatRate(const QString &vatCode)
{
    // Uncached, m_rate is given no date; the cached path below asks m_rateOn for the rate on the
    // run's date instead.
    if (!caching)
        return m_rate ? m_rate(vatCode) : 0.0;
    if (const auto it = m_rates.constFind(vatCode); it != m_rates.constEnd())
        return *it;
    const double rate = m_rateOn ? m_rateOn(vatCode, m_runDate) : 0.0;
    m_rates.insert(vatCode, rate);
    return rate;
}

bool TxanImport::beforeRun(RunContext &context)
{
    // The stamp comes first because startRun copies the context's runDate for the VAT rates.
    context.takeRunStamp();
    lookups.startRun(context);
    return true;
}

RowResult TxanImport::rowBatches(const Row &row, RunContext &context, QList<RowBatch> &batches)
{
    if (context.runDate.isEmpty())
        return RowResult::stop();
    const QString line = "Line " + QString::number(row.number);
    // Field 2 (the date) must be a day; field 34 (the due date) too when given.
    struct DateField
    {
        int at;
        const char *name;
        bool optional;
    };
    for (const DateField &d : { DateField{ 2, "TranDate", false }, DateField{ 34, "PaymentDue", true } }) {
        const QString text = row.field(d.at);
        // Blank counts as not given only for field 34; a blank field 2 goes on to the date check.
        if (d.optional && text.trimmed().isEmpty())
            continue;
        if (Staged::calendarDate(text))
            continue;
        const QString why = line + ": field " + QString::number(d.at) + " (" + QString::fromLatin1(d.name) + ") "
            + Staged::shown(text) + " is not a date (yyyy/mm/dd); the lines before it are kept";
        sfg_ErrorDlg("999999", why, formCode(), importRoutine());
        return RowResult::stop(why);
    }
    // Built before a failure can be known, since the period is asked for in the process. A
    // statement holding the meaningless period 0 is dropped below, as nothing has been appended
    // yet.
    const SqlStatement statement = insertStatement(row, context);
    // A look-up that failed (shown) is no property of the line: the lines
    // after it would fail alike, so the run ends here.
    if (lookups.lastPeriodFailed()) {
        const QString why = line + ": field 2 (TranDate) " + Staged::shown(row.field(2))
            + ": the period look-up failed; the lines before it are kept";
        sfg_ErrorDlg("999999", why, formCode(), importRoutine());
        return RowResult::stop(why);
    }
    batches.append(RowBatch{ { statement } });
    return RowResult::write();
}
