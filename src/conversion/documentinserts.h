#pragma once
// The rows a sales document becomes in the company database: one DOCHeader
// row and a DOCDetails row per line, of the same columns whether the
// document was an IQ invoice or credit note or a till sale. The values that
// differ between documents are given; the others are fixed.
#include "stockitems.h"
#include <QString>

struct RunContext;

namespace DocumentInserts {

// The values of a DOCDetails row that differ between documents.
struct DetailValues
{
    QString txTp, tillNo, docNo, account, tranDate, lineNo, stockCode, description, quantity, price, priceExcl,
        priceIncl, lineTotal, lineTotalExcl, lineTotalIncl, vatCode, vatRate, costExcl, costIncl, totalCostExcl,
        totalCostIncl, profit, ap, drCr;
    StockItem item;
};
QString detailInsert(const DetailValues &v, const RunContext &c);

// The values of a DOCHeader row that differ between documents.
struct HeaderValues
{
    QString txTp, tillNo, docNo, account, tranDate, tranTime, name, address[4], salesRep, docDiscount, totalVAT,
        totalExcl, totalIncl, totalCostExcl, totalCostIncl, profit, ap, cash, creditCards, tendered, tenderChange,
        dtoDate, dtoTime, drCr;
};
QString headerInsert(const HeaderValues &v, const RunContext &c);

}
