#include "vatrates.h"
#include "session/commonfunctions.h"

double sfslv_VATRateOn(const QString &xVATCode, const QString &xRefDate)
{
    const QString code = xVATCode.trimmed();
    double rate = 0;
    for (const VATRateRow &row : grdVATRate) {
        if (row.VATCode.trimmed() != code)
            continue;
        const QString from = row.FromDate.trimmed().isEmpty() ? QStringLiteral("2000/01/01") : row.FromDate;
        const QString to = row.ToDate.trimmed().isEmpty() ? QStringLiteral("2100/01/01") : row.ToDate;
        // Dates compare as text, both ends inclusive; the scan goes on, so
        // the last period that holds the date wins.
        if (QString::compare(xRefDate, from) >= 0 && QString::compare(xRefDate, to) <= 0)
            rate = row.VATRate;
    }
    return rate;
}

double sfslv_GetVATRate(const QString &xVATCode, const QString &xDate)
{
    const QString refDate = xDate.trimmed().isEmpty() ? sfg_Date(0) : xDate;
    return sfslv_VATRateOn(xVATCode, refDate);
}
