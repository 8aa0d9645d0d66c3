#pragma once
// The rows a sales document becomes in the company database: one DOCHeader
// row and a DOCDetails row per line, of the same columns whether the
// document was an IQ invoice or credit note or a till sale. The values that
// differ between documents are given; the others are fixed.
#include "stockitems.h"
#include "platform/sqltext/sqlstatement.h"
#include <QString>

struct RunContext;

namespace DocumentInserts {

struct HeaderValues;

// The values of a DOCDetails row that differ between documents.
struct DetailValues
{
    QString txTp, tillNo, docNo, account, tranDate, lineNo, stockCode, description, quantity, price, priceExcl,
        priceIncl, lineTotal, lineTotalExcl, lineTotalIncl, vatCode, vatRate, costExcl, costIncl, totalCostExcl,
        totalCostIncl, profit, ap, drCr;
    StockItem item;
};
SqlStatement detailInsert(const DetailValues &v, const RunContext &c);

// A number as the rows hold it.
QString num(double v);

// What a line takes from its document's header: the transaction type and
// side, the till, the document number, the account, the date and period;
// and its number on the document.
DetailValues lineOf(const HeaderValues &v, int lineNo);

// A line's amounts: its quantity, totals and VAT rate, its unit cost without
// and with VAT, the total costs and the profit.
struct LineAmounts
{
    double qty = 0, totalExcl = 0, totalIncl = 0, vatRate = 0, cost = 0, costIncl = 0, costTotalExcl = 0,
           costTotalIncl = 0, profit = 0;
};
void setAmounts(DetailValues *d, const LineAmounts &a);

// The values of a DOCHeader row that differ between documents.
struct HeaderValues
{
    QString txTp, tillNo, docNo, account, tranDate, tranTime, name, address[4], salesRep, docDiscount, totalVAT,
        totalExcl, totalIncl, totalCostExcl, totalCostIncl, profit, ap, cash, creditCards, tendered, tenderChange,
        dtoDate, dtoTime, drCr;
};
SqlStatement headerInsert(const HeaderValues &v, const RunContext &c);

// A document's totals, costs and tenders.
struct DocumentTotals
{
    double vat = 0, excl = 0, incl = 0, costExcl = 0, costIncl = 0, profit = 0, cash = 0, cards = 0, tendered = 0,
           change = 0;
};
void setTotals(HeaderValues *v, const DocumentTotals &t);

}
