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
// and rate of the last line that gave one, the sums of their costs, the
// lines written.
struct LineRun
{
    QString vatCode;
    double vatRate = 0;
    DocumentTotals sums;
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
    LineAmounts a;
    if (!Staged::numberIn(line(at.totalExcl), "LINETOTALEXCL", &a.totalExcl, bad)
        || !Staged::numberIn(line(at.totalIncl), "LINETOTALINCL", &a.totalIncl, bad)
        || !Staged::numberIn(line(at.qty), "QTY", &a.qty, bad) || !Staged::numberIn(line(at.cost), "LINECOST", &a.cost, bad))
        return false;
    a.vatRate = run->vatRate;
    a.costIncl = sfg_RoundTo(2, (run->vatRate / 100 + 1) * a.cost);
    a.costTotalExcl = sfg_RoundTo(2, a.cost * a.qty);
    a.costTotalIncl = sfg_RoundTo(2, a.costIncl * a.qty);
    a.profit = sfg_RoundTo(2, a.totalExcl - a.costTotalExcl);
    run->sums.costExcl += a.costTotalExcl;
    run->sums.costIncl += a.costTotalIncl;
    run->sums.profit += a.profit;

    *d = lineOf(v, ++run->written);
    d->docNo = line(at.document);
    d->stockCode = line(at.part);
    d->description = line(at.description);
    d->price = line(at.priceIncl);
    d->priceExcl = line(at.priceExcl);
    d->priceIncl = line(at.priceIncl);
    d->vatCode = run->vatCode;
    setAmounts(d, a);
    return true;
}

// The header's totals, tenders and names; false with *bad when a number
// column holds none.
bool totals(const FieldReader &h, const LineRun &run, HeaderValues *v, QString *bad)
{
    DocumentTotals t = run.sums;
    if (!Staged::numberIn(h.raw("AMOUNTTENDERED"), "AMOUNTTENDERED", &t.tendered, bad)
        || !Staged::numberIn(h.raw("Change"), "CHANGE", &t.change, bad)
        || !Staged::numberIn(h.raw("TOTAL"), "TOTAL", &t.incl, bad)
        || !Staged::numberIn(h.raw("TOTALVAT"), "TOTALVAT", &t.vat, bad))
        return false;
    t.excl = t.incl - t.vat;
    const QString method = h.raw("PMNTMETHOD");
    t.cash = method.left(2) == "CT" ? t.tendered - t.change : 0;
    t.cards = method.left(2) == "CC" ? t.tendered : 0;
    setTotals(v, t);
    v->name = h.raw("NAME");
    for (int i = 0; i < 4; ++i)
        v->address[i] = h.raw("DELIVER" + QString::number(i + 1));
    v->salesRep = h.raw("REP");
    v->docDiscount = h.raw("DISCOUNTAM");
    return true;
}

}

bool InvoiceImport::invoiceStatements(const DocumentRow &doc, const RunContext &context, SqlStatements *statements,
                                      QString *bad)
{
    const FieldReader h(doc);
    HeaderValues v;
    if (!heading(h, &v, bad))
        return false;
    const LineColumns at(doc);
    LineRun run;
    for (int n = 0; n < doc.lines.size(); ++n) {
        StockItem item;
        if (!lineItem(doc.lineField(n, at.part), context, &item))
            continue;
        DetailValues d;
        if (!lineValues(doc, n, at, v, &run, &d, bad))
            return false;
        d.item = item;
        *statements << detailInsert(d, context);
    }
    if (!totals(h, run, &v, bad))
        return false;
    *statements << headerInsert(v, context);
    return true;
}
