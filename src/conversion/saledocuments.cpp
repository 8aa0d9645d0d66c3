// The statements of a till sale (IQSales with its IQTillHist rows): a
// DOCDetails row per item line (NLI) whose stock item is on file, then the
// DOCHeader row with the items' totals and the tenders, split tenders added
// up. Heading, closing and rounding rows are passed over.
#include "documentinserts.h"
#include "frmiqc410.h"
#include "run/documentrows.h"
#include "run/fieldreader.h"
#include "run/runcontext.h"
#include "session/commonfunctions.h"

using namespace DocumentInserts;

namespace {

// Where the till history columns of the sales query are.
struct LineColumns
{
    explicit LineColumns(const DocumentRow &doc)
        : subType(doc.indexOf("SUBTYPE")), tender(doc.indexOf("TNDRTYPE")), plu(doc.indexOf("PLUCODE")),
          description(doc.indexOf("PLUDES")), qty(doc.indexOf("QUANTITY")), single(doc.indexOf("SINGLEPR")),
          amount(doc.indexOf("ItemAmount")), cost(doc.indexOf("COST")), vatRate(doc.indexOf("ItemVATRate")),
          change(doc.indexOf("ItemChange"))
    {
    }
    int subType, tender, plu, description, qty, single, amount, cost, vatRate, change;
};

// What the rows of a sale add up to, and the VAT code of the last item
// that gave one.
struct SaleRun
{
    QString vatCode;
    DocumentTotals sums;
    int written = 0;
};

// What a row of the till history is to the sale.
enum class RowKind { Item, Tender, Other };

RowKind kindOf(const QString &subType)
{
    const QString sub = subType.trimmed();
    if (sub == "HDR" || sub == "CDTL" || sub == "RND")
        return RowKind::Other;
    if (subType.startsWith('C'))
        return RowKind::Tender;
    return sub == "NLI" ? RowKind::Item : RowKind::Other;
}

// The header's values the items share; false with *bad when a date is none.
bool heading(const FieldReader &h, const RunContext &context, const QString &txTp, const QString &drCr,
             HeaderValues *v, QString *bad)
{
    if (!Staged::datesOf(h, { "DATE", "Created" }, bad))
        return false;
    v->txTp = txTp;
    v->drCr = drCr;
    v->tillNo = h.raw("TILLNUM");
    v->docNo = h.raw("SALENUM").trimmed() + v->tillNo.trimmed();
    v->account = context.defAccount;
    v->tranDate = Staged::genDate(h.raw("DATE"));
    const QString created = h.raw("Created");
    v->dtoDate = Staged::genDate(created);
    v->dtoTime = created.mid(11, 8);
    v->tranTime = v->dtoTime;
    v->ap = v->tranDate.left(4) + v->tranDate.mid(5, 2);
    v->name = "CASH SALE";
    v->salesRep = context.defSalesRep;
    v->docDiscount = "0";
    return true;
}

// A tender row: its amount, change and kind add to the sale's.
void addTender(const DocumentRow &doc, int n, const LineColumns &at, SaleRun *run)
{
    DocumentTotals &sums = run->sums;
    const double amount = sfg_IsNumeric(doc.lineField(n, at.amount));
    sums.tendered += amount;
    sums.change += sfg_IsNumeric(doc.lineField(n, at.change));
    const QString type = doc.lineField(n, at.tender).trimmed();
    if (type == "CC")
        sums.cards += amount;
    else if (type == "CT")
        sums.cash += amount;
}

// Item row n's values (its stock item apart) at the VAT rate of its code;
// false with *bad when its amount holds no number.
bool itemValues(const DocumentRow &doc, int n, const LineColumns &at, const HeaderValues &v, TxanLookups &rates,
                SaleRun *run, DetailValues *d, QString *bad)
{
    const auto line = [&](int column) { return doc.lineField(n, column); };
    const QString rate = line(at.vatRate).trimmed();
    if (rate == "2")
        run->vatCode = "Z";
    else if (rate == "1")
        run->vatCode = "S";
    LineAmounts a;
    a.vatRate = run->vatCode.isEmpty() ? 0 : rates.vatRate(run->vatCode);
    const double factor = 1 + a.vatRate / 100;
    a.qty = sfg_IsNumeric(line(at.qty));
    a.cost = sfg_IsNumeric(line(at.cost));
    a.costIncl = sfg_RoundTo(2, a.cost * factor);
    const double priceIncl = sfg_IsNumeric(line(at.single));
    const double priceExcl = sfg_RoundTo(2, priceIncl / factor);
    a.costTotalExcl = sfg_RoundTo(2, a.cost * a.qty);
    a.costTotalIncl = sfg_RoundTo(2, a.costIncl * a.qty);
    if (!Staged::numberIn(line(at.amount), "AMOUNT", &a.totalIncl, bad))
        return false;
    a.totalExcl = sfg_RoundTo(2, a.totalIncl / factor);
    a.profit = sfg_RoundTo(2, a.totalExcl - a.costTotalExcl);
    DocumentTotals &sums = run->sums;
    sums.excl += a.totalExcl;
    sums.incl += a.totalIncl;
    sums.vat += a.totalIncl - a.totalExcl;
    sums.costExcl += a.costTotalExcl;
    sums.costIncl += a.costTotalIncl;
    sums.profit += a.profit;

    *d = lineOf(v, ++run->written);
    d->stockCode = line(at.plu);
    d->description = line(at.description);
    d->price = num(priceIncl);
    d->priceExcl = num(priceExcl);
    d->priceIncl = num(priceIncl);
    d->vatCode = run->vatCode;
    setAmounts(d, a);
    return true;
}

}

bool InvoiceImport::saleStatements(const DocumentRow &doc, const RunContext &context, const QString &txTp,
                                   const QString &drCr, SqlStatements *statements, QString *bad)
{
    const FieldReader h(doc);
    HeaderValues v;
    if (!heading(h, context, txTp, drCr, &v, bad))
        return false;
    const LineColumns at(doc);
    SaleRun run;
    for (int n = 0; n < doc.lines.size(); ++n) {
        const RowKind kind = kindOf(doc.lineField(n, at.subType));
        if (kind == RowKind::Tender)
            addTender(doc, n, at, &run);
        if (kind != RowKind::Item)
            continue;
        StockItem item;
        if (!lineItem(doc.lineField(n, at.plu), context, &item))
            continue;
        DetailValues d;
        if (!itemValues(doc, n, at, v, m_rates, &run, &d, bad))
            return false;
        d.item = item;
        *statements << detailInsert(d, context);
    }
    setTotals(&v, run.sums);
    *statements << headerInsert(v, context);
    return true;
}
