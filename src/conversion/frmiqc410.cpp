/*
 * Converts staged invoices, credit notes and till sales into document inserts, at most one batch
 * for each document. The choices on the window become WHERE clauses that the counts, the row
 * queries, the key queries and the duplicate check share, so that they cover the same documents.
 * beforeRun resets the tallies and checks the headers, makeSource supplies the invoices and then
 * the sales, and rowBatches builds, skips or stops. It also raises the stage tallies, which
 * rowFailed and rowWithdrawn correct and finalMessage and afterRun report on.
 */
#include "frmiqc410.h"
#include "stagednumbers.h"
#include "platform/sqltext/sqlliteral.h"
#include "run/documentrows.h"
#include "run/fieldreader.h"
#include "run/runcontext.h"
#include "session/commonfunctions.h"

namespace {
const QString kUnit = QStringLiteral("IQC410");

// Header and line both have a RecID, so each gets a name of its own. makeSource passes these names
// to DocumentRows for both stages, so they must match there and in the sales columns.
const QString kInvoiceColumns = QStringLiteral(
    "SELECT H.DOCUMENT, H.ACCNUM, H.[NAME], H.DOCTYPE, H.INVDATE, H.REP, H.DELIVER1, H.DELIVER2, "
    "H.DELIVER3, H.DELIVER4, H.DISCOUNTAM, H.TOTALVAT, H.TOTAL, H.AMOUNTTENDERED, H.[Change], H.TILL, "
    "H.PMNTMETHOD, H.Created, H.RecID AS DocRecID, L.RecID AS LineRecID, L.DOCUMENT AS LineDocument, L.PARTNO, "
    "L.PARTDES, L.QTY, L.PRICEINC, L.PRICEEXC, L.LINETOTALEXCL, L.LINETOTALINCL, L.LINECOST, L.VATPERC, "
    "L.VATRate ");
const QString kSalesColumns = QStringLiteral(
    "SELECT S.SALENUM, S.TILLNUM, S.SALETYPE, S.[DATE], S.Created, S.RecID AS DocRecID, "
    "T.RecID AS LineRecID, T.SUBTYPE, T.TNDRTYPE, T.PLUCODE, T.PLUDES, T.QUANTITY, T.SINGLEPR, "
    "T.AMOUNT AS ItemAmount, T.COST, T.VATRATE AS ItemVATRate, T.[CHANGE] AS ItemChange ");
}

InvoiceImport::InvoiceImport() : StagedMember(description()) {}

const StagedForm &InvoiceImport::description()
{
    // The keys of the choices, such as "credit-notes", are compared in docType(): a key renamed
    // here alone would select all documents. The lambda runs only when it is called, so building
    // this form from within the constructor does not recurse.
    static const StagedForm form{
        "IQC410",
        "Import Invoices / Credit Notes",
        "Import Invoices / Credit Notes",
        "This utility will import Invoices and Credit Notes into Salvern from the \n"
        "pre-extracted ZUZudodi Table",
        { { "edIQInvoices", "Document on IQInvoice" }, { "edIQSales", "Document on IQSales" } },
        true,
        { { "invoices", "rbInvoices", "Invoices" },
          { "credit-notes", "rbCRNotes", "Credit Notes" },
          { "all", "rbALL", "All Documents" } },
        "Trucate Doument Tables before Importing",
        ClearOption::Truncate,
        true,
        [] { return std::make_unique<InvoiceImport>(); },
    };
    return form;
}

// Any text other than the two compared here counts as All, an empty choice included.
InvoiceImport::DocType InvoiceImport::docType() const
{
    const QString type = documentType();
    return type == "invoices" ? DocType::Invoices : type == "credit-notes" ? DocType::CreditNotes : DocType::All;
}

// Headers and details are emptied together, since details left without their header would belong
// to no document.
Clearing InvoiceImport::clearing() const
{
    return { .emptied = { { "DOCHeader", true }, { "DOCDetails", true } } };
}

// Count_Invoices_Lines.
// Count_Invoices_Lines: the documents of IQInvoices and the sales of
// IQSales a run would convert with the choices as they are (the run's own
// counts, so that the boxes add up to its question and progress).
void InvoiceImport::windowShown() { recount(); }

void InvoiceImport::recount()
{
    // Writes *n only on success, so that after an error the count keeps its former value.
    const auto count = [](const QString &sql, const QString &table, qint64 *n) {
        ReadQuery q(&sessionStaging());
        q.add(sql);
        if (!q.open()) {
            sfg_ErrorDlg("999999", "SQL Error on Table: " + table + " :-\r" + q.lastError(), kUnit,
                         "Count_Invoices_Lines");
            return false;
        }
        *n = q.valueAt(0).toLongLong();
        q.close();
        return true;
    };
    // The sales are counted only if the invoices could be, so that one lost connection shows one
    // error and not two.
    if (count(invoiceCountQuery(), "IQInvoices", &invoiceCount))
        count(salesCountQuery(), "IQSales", &salesCount);
}

// Begins with WHERE for each of the choices, so the date can simply be added with AND.
QString InvoiceImport::invoiceWhere() const
{
    const DocType type = docType();
    QString where = type == DocType::Invoices  ? " WHERE H.DOCTYPE = " + sfg_Quoted("I")
        : type == DocType::CreditNotes         ? " WHERE H.DOCTYPE = " + sfg_Quoted("C")
                                               : " WHERE H.DOCTYPE IN (" + sfg_Quoted("C") + "," + sfg_Quoted("I") + ")";
    const QString day = Staged::isoDay(fromDate());
    // Without a from date there is no lower limit; with one, the day itself is included.
    if (!day.isEmpty())
        where += " AND " + Staged::dayExpression("H.INVDATE") + " >= " + sfg_Quoted(day);
    return where;
}

// Unlike invoiceWhere this can be empty: All without a from date sets no condition, and the word
// WHERE must then be left out too. All also lets through sale types that saleTypes does not know;
// rowBatches counts and skips those.
QString InvoiceImport::salesWhere() const
{
    QStringList conditions;
    const DocType type = docType();
    if (type == DocType::Invoices)
        conditions << "S.SALETYPE IN (" + sfg_Quoted("CS") + "," + sfg_Quoted("ACCP") + ")";
    if (type == DocType::CreditNotes)
        conditions << "S.SALETYPE IN (" + sfg_Quoted("CSR") + "," + sfg_Quoted("ACCR") + ")";
    const QString day = Staged::isoDay(fromDate());
    if (!day.isEmpty())
        conditions << Staged::dayExpression("S.[DATE]") + " >= " + sfg_Quoted(day);
    return conditions.isEmpty() ? QString() : " WHERE " + conditions.join(" AND ");
}

// The left join keeps a header without lines as one row with a null LineRecID, so that it can
// still be reported. The sort keeps the rows of one header next to each other.
QString InvoiceImport::invoiceQuery() const
{
    return kInvoiceColumns + "FROM IQInvoices H WITH (NOLOCK) "
        + "LEFT JOIN IQInvItems L WITH (NOLOCK) ON L.AccNum = H.ACCNUM AND L.Document = H.DOCUMENT" + invoiceWhere()
        + " ORDER BY H.DOCUMENT, H.RecID, L.RecID ";
}

// Counts headers without the join: an invoice with three lines is three rows in invoiceQuery but
// one here, since progress goes by document.
QString InvoiceImport::invoiceCountQuery() const
{
    return "SELECT COUNT(*) AS Invoices FROM IQInvoices H WITH (NOLOCK)" + invoiceWhere();
}

// The sale number is not taken as enough to find the till history: till, sale type and trading day
// must agree too. The duplicate check in beforeRun uses the same four parts, so change both
// together.
QString InvoiceImport::salesQuery() const
{
    return kSalesColumns + "FROM IQSales S WITH (NOLOCK) "
        + "LEFT JOIN IQTillHist T WITH (NOLOCK) ON T.SALENUM = S.SALENUM AND T.TILL = S.TILLNUM "
        + "AND T.MAINTYPE = S.SALETYPE AND " + Staged::dayExpression("T.TRADINGDATE") + " = "
        + Staged::dayExpression("S.[DATE]") + salesWhere() + " ORDER BY S.SALENUM, S.RecID, T.RecID ";
}

QString InvoiceImport::salesCountQuery() const
{
    return "SELECT COUNT(*) AS Sales FROM IQSales S WITH (NOLOCK)" + salesWhere();
}

// Headers only, with the filter and document order of the run, so that the keys list the same
// documents in the same sequence.
QStringList InvoiceImport::inputKeyQueries() const
{
    return { "SELECT H.DOCUMENT, H.ACCNUM, H.DOCTYPE, H.INVDATE, H.TOTAL FROM IQInvoices H WITH (NOLOCK)" + invoiceWhere()
                 + " ORDER BY H.DOCUMENT, H.RecID ",
             "SELECT S.SALENUM, S.TILLNUM, S.SALETYPE, S.[DATE] FROM IQSales S WITH (NOLOCK)" + salesWhere()
                 + " ORDER BY S.SALENUM, S.RecID " };
}

std::unique_ptr<RowSource> InvoiceImport::makeSource(const RunContext &context)
{
    // In the order of RunStage: the documents carry their stage.
    std::vector<std::unique_ptr<DocumentRows>> stages;
    DbConnection &staging = *context.staging;
    // Invoices go first: rowFailed and rowWithdrawn tell the stages apart by document number,
    // which works only if no sale comes before an invoice.
    stages.push_back(
        std::make_unique<DocumentRows>(staging, invoiceQuery(), invoiceCountQuery(), "DocRecID", "LineRecID"));
    stages.push_back(std::make_unique<DocumentRows>(staging, salesQuery(), salesCountQuery(), "DocRecID", "LineRecID"));
    return std::make_unique<StageRows>(std::move(stages));
}

// Resets what an earlier run of the same object left behind; returning false refuses the run.
bool InvoiceImport::beforeRun(RunContext &context)
{
    invoices = {};
    sales = {};
    skippedLines = 0;
    unmappedSales = 0;
    withoutLines.clear();
    m_stock.clear();
    // A header that occurs twice would be written twice, each time with the
    // lines (or till history) of both: refused before anything changes.
    DbConnection &staging = *context.staging;
    // Each key pairs plain column names with the expressions that give their values. The sale's
    // date is reduced to its day, so two sales with the same number, till and type on one day
    // count as one header occurring twice, even if their times differ.
    const struct
    {
        QString table, from;
        QList<Staged::HeaderKey> keys;
    } stages[] = {
        { "IQInvoices", "IQInvoices H WITH (NOLOCK)" + invoiceWhere(),
          { { { "ACCNUM", "DOCUMENT" }, { "H.ACCNUM", "H.DOCUMENT" } } } },
        { "IQSales", "IQSales S WITH (NOLOCK)" + salesWhere(),
          { { { "SALENUM", "TILLNUM", "SALETYPE", "DATE" },
              { "S.SALENUM", "S.TILLNUM", "S.SALETYPE", Staged::dayExpression("S.[DATE]") } } } },
    };
    for (const auto &stage : stages)
        if (!Staged::headersOnce(staging, stage.table, stage.from, stage.keys, kUnit, "Import_IQInvoices"))
            return false;
    // Today's VAT rates of the till sales.
    if (!context.takeRunStamp())
        return false;
    m_rates.startRun(context);
    if (runStarted)
        runStarted(context.runTime);
    return true;
}

// *item is set only when the result is true. On false it is untouched and the line has been added
// to skippedLines, so the caller must not use the item or count the line again.
bool InvoiceImport::lineItem(const QString &code, const RunContext &context, StockItem *item)
{
    std::optional<StockItem> found;
    if (!m_stock.find(*context.company, context.co, context.stkBranch, code, kUnit, &found) || !found) {
        ++skippedLines;
        return false;
    }
    *item = *found;
    return true;
}

// Sales are debits and returns are credits: "ACCP" gives POSASL and D, "ACCR" gives POSART and C.
// The comparison is exact, so a padded type gives the empty pair, which rowBatches takes as
// unmapped.
QPair<QString, QString> InvoiceImport::saleTypes(const QString &saleType)
{
    if (saleType == "CS" || saleType == "CSTRO")
        return { "POSCSH", "D" };
    if (saleType == "CSR")
        return { "POSCSR", "C" };
    if (saleType == "ACCP")
        return { "POSASL", "D" };
    if (saleType == "ACCR")
        return { "POSART", "C" };
    return {};
}

RowResult InvoiceImport::rowBatches(const Row &row, RunContext &context, QList<RowBatch> &batches)
{
    // Valid only because makeSource supplies DocumentRow objects; a source with another kind of
    // row would make this cast undefined.
    const auto &doc = static_cast<const DocumentRow &>(row);
    const bool sale = doc.stage == SaleStage;
    Stage &stage = sale ? sales : invoices;
    // Counted before any skip, because document numbers are later compared with invoices.read:
    // leaving out skipped invoices would make the last invoices pass for sales.
    ++stage.read;
    const QString name = sale ? "Sale " + doc.field("SALENUM") + " (till " + doc.field("TILLNUM") + ")"
                              : "Document " + doc.field("DOCUMENT") + " (account " + doc.field("ACCNUM") + ")";
    // A document without lines (a sale without till history) writes
    // nothing; it is named at the end.
    if (doc.lines.isEmpty()) {
        withoutLines.add(name);
        return RowResult::skip(name + " has no lines");
    }
    SqlStatements statements;
    QString bad;
    bool built = false;
    if (sale) {
        const auto [txTp, drCr] = saleTypes(doc.field("SALETYPE"));
        if (txTp.isEmpty()) {
            ++unmappedSales;
            return RowResult::skip("sale type " + doc.field("SALETYPE") + " has no transaction type");
        }
        built = saleStatements(doc, context, txTp, drCr, &statements, &bad);
    } else {
        built = invoiceStatements(doc, context, &statements, &bad);
    }
    // A document that cannot be built ends the run, whereas a skipped one lets it go on. Its
    // partial statements are dropped, as batches is filled only after this check.
    if (!built) {
        const QString why = name + ": " + bad + "; the documents before it are kept";
        sfg_ErrorDlg("999999", why, kUnit, sale ? "Import_IQSales" : "Import_IQInvoices");
        return RowResult::stop(why);
    }
    // Raised when the batch is handed over, before its outcome is known; rowFailed takes it back.
    ++stage.written;
    batches.append(RowBatch{ statements });
    return RowResult::write();
}

// With 120 invoices read, number 120 is an invoice and 121 the first sale. Only written drops,
// since the failed document was still read.
void InvoiceImport::rowFailed(qint64 number, const QString &)
{
    // Documents are numbered on from the invoices to the sales.
    Stage &stage = number > invoices.read ? sales : invoices;
    if (stage.written > 0)
        --stage.written;
}

// Unlike a failed document, a withdrawn one no longer counts as read; written drops only when sent
// is set.
void InvoiceImport::rowWithdrawn(qint64 number, bool sent)
{
    Stage &stage = number > invoices.read ? sales : invoices;
    if (stage.read > 0)
        --stage.read;
    if (sent && stage.written > 0)
        --stage.written;
}

// Mentions skipped lines and unmapped sales only when there are some, whereas the notes of
// afterRun give the zeros too. Neither method resets the counters, so their order does not matter
// for the figures.
RunMessage InvoiceImport::finalMessage(const RunSummary &) const
{
    QString text = completionMessage();
    if (skippedLines > 0)
        text += " : " + QString::number(skippedLines) + " line(s) skipped (stock item not found)";
    if (unmappedSales > 0)
        text += " : " + QString::number(unmappedSales) + " sale(s) not written (sale type without a transaction type)";
    text += withoutLines.message();
    return { QStringLiteral("Msg"), text };
}

void InvoiceImport::afterRun(RunSummary &summary)
{
    // The items read and the prepared look-up belong to the run.
    m_stock.clear();
    summary.notes << "invoices and credit notes: documents read " + QString::number(invoices.read) + ", written "
            + QString::number(invoices.written);
    summary.notes << "till sales: documents read " + QString::number(sales.read) + ", written "
            + QString::number(sales.written) + ", not written for a sale type without a transaction type "
            + QString::number(unmappedSales);
    summary.notes << "lines skipped (stock item not found): " + QString::number(skippedLines);
    withoutLines.addNotes(summary);
}
