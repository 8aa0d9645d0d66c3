// The statements of an IQ invoice or credit note (IQInvoices with its
// IQInvItems lines): a DOCDetails row per line whose stock item is on file,
// then the DOCHeader row with the document's totals and the lines' costs.
#include "documentinserts.h"
#include "frmiqc410.h"
#include "run/documentrows.h"
#include "run/fieldreader.h"
#include "session/commonfunctions.h"

using namespace DocumentInserts;

namespace {

QString num(double v) { return sfg_NumText(v); }

// Where the line columns of the invoice query are.
struct LineColumns
{
    explicit LineColumns(const DocumentRow &doc)
        : document(doc.indexOf("LineDocument")), part(doc.indexOf("PARTNO")), description(doc.indexOf("PARTDES")),
          qty(doc.indexOf("QTY")), priceIncl(doc.indexOf("PRICEINC")), priceExcl(doc.indexOf("PRICEEXC")),
          totalExcl(doc.indexOf("LINETOTALEXCL")), totalIncl(doc.indexOf("LINETOTALINCL")),
          cost(doc.indexOf("LINECOST")), vatPerc(doc.indexOf("VATPERC")), vatRate(doc.indexOf("VATRate"))
    {
    }
    int document, part, description, qty, priceIncl, priceExcl, totalExcl, totalIncl, cost, vatPerc, vatRate;
};

// What the lines of a document carry on from one to the next: the VAT code
// and rate of the last line that gave one, and the sums of their costs.
struct LineRun
{
    QString vatCode;
    double vatRate = 0;
    double costExcl = 0, costIncl = 0, profit = 0;
    int written = 0;
};

// The header's values the lines share: dates, till, transaction type and
// side. False with *bad when a date is none or the till no number.
bool heading(const FieldReader &h, HeaderValues *v, QString *bad)
{
    if (!Staged::datesOf(h, { "INVDATE", "Created" }, bad))
        return false;
    v->docNo = h.raw("DOCUMENT");
    v->account = h.raw("ACCNUM");
    v->tranDate = Staged::genDate(h.raw("INVDATE"));
    const QString created = h.raw("Created");
    v->dtoDate = Staged::genDate(created);
    v->dtoTime = created.mid(11, 8);
    v->tranTime = v->dtoTime;
    v->ap = v->tranDate.left(4) + v->tranDate.mid(5, 2);
    const QString till = h.raw("TILL");
    if (till.trimmed().isEmpty()) {
        v->tillNo = "100";
    } else {
        qint64 t = 0;
        if (!Staged::wholeNumber(till, &t)) {
            *bad = "TILL holds no number";
            return false;
        }
        v->tillNo = QString::number(t + 100);
    }
    const bool paid = !h.raw("PMNTMETHOD").trimmed().isEmpty();
    if (h.raw("DOCTYPE") == "I") {
        v->txTp = paid ? "POSCSH" : "POSASL";
        v->drCr = "D";
    } else {
        v->txTp = paid ? "POSCSR" : "POSART";
        v->drCr = "C";
    }
    return true;
}

// Line n's values (its stock item apart); false with *bad when a number
// column holds none.
bool lineValues(const DocumentRow &doc, int n, const LineColumns &at, const HeaderValues &v, LineRun *run,
                DetailValues *d, QString *bad)
{
    const auto line = [&](int column) { return doc.lineField(n, column); };
    const QString rate = line(at.vatRate).trimmed();
    if (rate == "1" || rate == "2") {
        if (!Staged::numberIn(line(at.vatPerc), "VATPERC", &run->vatRate, bad))
            return false;
        run->vatCode = rate == "2" ? "Z" : "S";
    }
    double totalExcl = 0, totalIncl = 0, qty = 0, cost = 0;
    if (!Staged::numberIn(line(at.totalExcl), "LINETOTALEXCL", &totalExcl, bad)
        || !Staged::numberIn(line(at.totalIncl), "LINETOTALINCL", &totalIncl, bad)
        || !Staged::numberIn(line(at.qty), "QTY", &qty, bad) || !Staged::numberIn(line(at.cost), "LINECOST", &cost, bad))
        return false;
    const double costIncl = sfg_RoundTo(2, (run->vatRate / 100 + 1) * cost);
    const double costTotalExcl = sfg_RoundTo(2, cost * qty);
    const double costTotalIncl = sfg_RoundTo(2, costIncl * qty);
    const double profit = sfg_RoundTo(2, totalExcl - costTotalExcl);
    run->costExcl += costTotalExcl;
    run->costIncl += costTotalIncl;
    run->profit += profit;

    d->txTp = v.txTp;
    d->tillNo = v.tillNo;
    d->docNo = line(at.document);
    d->account = v.account;
    d->tranDate = v.tranDate;
    d->lineNo = QString::number(++run->written);
    d->stockCode = line(at.part);
    d->description = line(at.description);
    d->quantity = num(qty);
    d->price = line(at.priceIncl);
    d->priceExcl = line(at.priceExcl);
    d->priceIncl = line(at.priceIncl);
    d->lineTotal = num(totalIncl);
    d->lineTotalExcl = num(totalExcl);
    d->lineTotalIncl = num(totalIncl);
    d->vatCode = run->vatCode;
    d->vatRate = num(run->vatRate);
    d->costExcl = num(cost);
    d->costIncl = num(costIncl);
    d->totalCostExcl = num(costTotalExcl);
    d->totalCostIncl = num(costTotalIncl);
    d->profit = num(profit);
    d->ap = v.ap;
    d->drCr = v.drCr;
    return true;
}

// The header's totals, tenders and names; false with *bad when a number
// column holds none.
bool totals(const FieldReader &h, const LineRun &run, HeaderValues *v, QString *bad)
{
    double tendered = 0, change = 0, total = 0, vat = 0;
    if (!Staged::numberIn(h.raw("AMOUNTTENDERED"), "AMOUNTTENDERED", &tendered, bad)
        || !Staged::numberIn(h.raw("Change"), "CHANGE", &change, bad)
        || !Staged::numberIn(h.raw("TOTAL"), "TOTAL", &total, bad)
        || !Staged::numberIn(h.raw("TOTALVAT"), "TOTALVAT", &vat, bad))
        return false;
    const QString method = h.raw("PMNTMETHOD");
    v->name = h.raw("NAME");
    for (int i = 0; i < 4; ++i)
        v->address[i] = h.raw("DELIVER" + QString::number(i + 1));
    v->salesRep = h.raw("REP");
    v->docDiscount = h.raw("DISCOUNTAM");
    v->totalVAT = num(vat);
    v->totalExcl = num(total - vat);
    v->totalIncl = num(total);
    v->totalCostExcl = num(run.costExcl);
    v->totalCostIncl = num(run.costIncl);
    v->profit = num(run.profit);
    v->cash = num(method.left(2) == "CT" ? tendered - change : 0);
    v->creditCards = num(method.left(2) == "CC" ? tendered : 0);
    v->tendered = num(tendered);
    v->tenderChange = num(change);
    return true;
}

}

bool InvoiceImport::invoiceStatements(const DocumentRow &doc, const RunContext &context, QStringList *statements,
                                      QString *bad)
{
    const FieldReader h(doc);
    HeaderValues v;
    if (!heading(h, &v, bad))
        return false;
    const LineColumns at(doc);
    LineRun run;
    for (int n = 0; n < doc.lines.size(); ++n) {
        DetailValues d;
        if (!lineItem(doc.lineField(n, at.part), context, &d.item))
            continue;
        if (!lineValues(doc, n, at, v, &run, &d, bad))
            return false;
        *statements << detailInsert(d, context);
    }
    if (!totals(h, run, &v, bad))
        return false;
    *statements << headerInsert(v, context);
    return true;
}
