#pragma once
// VAT rates with their validity periods, loaded at login with the parameters.
#include <QList>
#include <QString>

// One rate period. The dates are texts "yyyy/MM/dd" as stored; a blank one
// leaves that end of the period open.
struct VATRateRow
{
    QString VATCode;
    QString Description;
    double VATRate = 0;   // a percentage: 15 for 15 %
    QString FromDate;
    QString ToDate;
};

// Rows in SeqNo order.
inline QList<VATRateRow> grdVATRate;

// The percentage of a VAT code on a date ("yyyy/MM/dd"); a blank date means
// the server's date of today. Both ends of a period count; a blank FromDate
// reads as 2000/01/01 and a blank ToDate as 2100/01/01; when several periods
// hold the date the last one wins. 0 when no period applies.
double sfslv_GetVATRate(const QString &xVATCode, const QString &xDate = QString());

// The same on a given reference date (no server round trip).
double sfslv_VATRateOn(const QString &xVATCode, const QString &xRefDate);
