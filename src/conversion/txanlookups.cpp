#include "txanlookups.h"
#include "login/lookups.h"
#include "login/vatrates.h"
#include "run/runcontext.h"

void TxanLookups::startRun(const QString &runDate)
{
    m_runDate = runDate;
    m_periods.clear();
    m_descriptions.clear();
    m_rates.clear();
}

int TxanLookups::period(const QString &date)
{
    if (!caching)
        return sld_GetPeriod(date);
    if (const auto it = m_periods.constFind(date); it != m_periods.constEnd())
        return *it;
    const int ap = sld_GetPeriod(date);
    if (ap != 0)
        m_periods.insert(date, ap);
    return ap;
}

QString TxanLookups::description(const QString &txTp)
{
    if (!caching)
        return sld_GetTxDesc(txTp);
    if (const auto it = m_descriptions.constFind(txTp); it != m_descriptions.constEnd())
        return *it;
    const QString text = sld_GetTxDesc(txTp);
    m_descriptions.insert(txTp, text);
    return text;
}

double TxanLookups::vatRate(const QString &vatCode)
{
    if (!caching)
        return sfslv_GetVATRate(vatCode, QString());
    if (const auto it = m_rates.constFind(vatCode); it != m_rates.constEnd())
        return *it;
    const double rate = sfslv_VATRateOn(vatCode, m_runDate);
    m_rates.insert(vatCode, rate);
    return rate;
}

bool TxanImport::beforeRun(RunContext &context)
{
    context.takeRunStamp();
    lookups.startRun(context.runDate);
    return true;
}

RowResult TxanImport::rowBatches(const Row &row, RunContext &context, QList<RowBatch> &batches)
{
    if (context.runDate.isEmpty())
        return RowResult::stop();
    batches.append(RowBatch{ { insertStatement(row, context) } });
    return RowResult::write();
}
