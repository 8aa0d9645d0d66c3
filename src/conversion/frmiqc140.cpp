/*
 * Turns staged invoices of the types G and R into receipt and return documents in STKGRVHead and
 * STKGRVDetl. whereClause is the one filter behind the count, the duplicate check and the query of
 * the run, so the number shown and the documents converted follow the same choice. makeSource
 * delivers a header together with its lines, documentStatements builds the inserts, and rowBatches
 * queues them as one batch. Documents without lines are collected in withoutLines during the run
 * and reported after it.
 */
#include "frmiqc140.h"
#include "stagednumbers.h"
#include "run/documentrows.h"
#include "run/fieldreader.h"
#include "run/insertbuilder.h"
#include "run/runcontext.h"
#include "session/commonfunctions.h"
#include "platform/sqltext/sqlliteral.h"

namespace {
const QString kUnit = QStringLiteral("IQC140");

// The header's columns of the document query, then the line's and its stock item's.
const QString kColumns = QStringLiteral(
    "SELECT H.[NUMBER], H.ACCNUM, H.[NAME], H.DOCUMENT, H.DOCTYPE, H.INVDATE, H.DELNOTENUM, H.TOTALVAT, H.TOTAL, "
    "H.Inclusive, H.Created, H.RecID AS HdrRecID, "
    "L.RecID AS LineRecID, L.PARTNO, L.QTY, L.PRICEEXC, L.PRICEINC, L.LINETOTALEXCL, L.LINETOTALINCL, L.VATPERC, "
    "L.VATRate, T1.Description1, T1.SuppCode, T1.BarCode, T1.QtyDecimal, T1.CostDecimal ");

QString num(double v) { return sfg_NumText(v); }
}

GRVImport::GRVImport() : StagedMember(description()) {}

const StagedForm &GRVImport::description()
{
    // The values are positional and have to follow the member order of StagedForm. The keys "grv"
    // and "returns" are the ones docType compares; renaming one only here would turn that choice
    // into All without any error.
    static const StagedForm form{
        "IQC140",
        "Import Stock Receipts (GRVs) / Supplier Returns",
        "Import Stock Receipts (GRVs) / Supplier Returns",
        "This utility will import Stock Receipts (GRVs) and Supplier Returns into \n"
        "Salvern from the pre-extracted ZUZudodi Tables",
        { { "edHdrCnt", "No.of.Documents on File" } },
        true,
        { { "grv", "rbGRVs", "Stock Receipts" },
          { "returns", "rbReturns", "Supplier Returns" },
          { "all", "rbALL", "All Documents" } },
        "Trucate Doument Tables before Importing",
        ClearOption::Truncate,
        true,
        [] { return std::make_unique<GRVImport>(); },
    };
    return form;
}

GRVImport::DocType GRVImport::docType() const
{
    const QString type = documentType();
    // Everything except the two known keys, an empty text included, means both document types.
    return type == "grv" ? DocType::Receipts : type == "returns" ? DocType::Returns : DocType::All;
}

Clearing GRVImport::clearing() const
{
    // Head and lines are emptied together, since clearing one alone would leave lines without a
    // document or the reverse. No deleted list is given, in keeping with the Truncate option of
    // the form.
    return { .emptied = { { "STKGRVHead", true }, { "STKGRVDetl", true } } };
}

// Count_Lines: the earliest date of the documents a run can convert, and
// the documents on file it would convert from there (the run's own count,
// so that the box, the question and the progress say the same number).
void GRVImport::windowShown()
{
    ReadQuery q(&sessionStaging());
    q.add("SELECT MIN(" + Staged::dayExpression("INVDATE") + ") AS FirstDate ");
    q.add(" FROM IQInvoices");
    // This query carries no from date, because it is the one that finds it, and it covers both
    // types whatever is chosen in the window.
    q.add(" WHERE DOCType IN (" + sfg_Quoted("G") + "," + sfg_Quoted("R") + ")");
    if (!q.open()) {
        sfg_ErrorDlg("999999", "SQL Error on Table: IQInvoices :-\r" + q.lastError(), kUnit, "Count_Lines");
        return;
    }
    // MIN over no rows still returns one row, holding NULL, which becomes an empty text here. The
    // from date is then set empty and whereClause leaves out its date condition.
    const QString first = q.eof() ? QString() : q.valueAt(0).toString();
    earliestDate = first.isEmpty() ? QString() : Staged::genDate(first);
    // Has to come before recount, whose filter reads the from date back.
    setFromDate(earliestDate);
    q.close();
    recount();
}

// When the query fails, documentCount keeps the value it had before.
void GRVImport::recount()
{
    ReadQuery q(&sessionStaging());
    q.add(countQuery());
    if (!q.open()) {
        sfg_ErrorDlg("999999", "SQL Error on Table: IQInvoices :-\r" + q.lastError(), kUnit, "Count_Lines");
        return;
    }
    // No end-of-data check is needed: a COUNT(*) without grouping returns exactly one row, even
    // when nothing matches.
    documentCount = q.valueAt(0).toLongLong();
    q.close();
}

// The text starts with a blank so that it can be appended directly, and it names its columns
// through H, so each query using it must give IQInvoices that alias.
QString GRVImport::whereClause() const
{
    const DocType type = docType();
    QString where = type == DocType::Receipts ? " WHERE H.DOCTYPE = " + sfg_Quoted("G")
        : type == DocType::Returns           ? " WHERE H.DOCTYPE = " + sfg_Quoted("R")
                                             : " WHERE H.DOCTYPE IN (" + sfg_Quoted("G") + "," + sfg_Quoted("R") + ")";
    const QString day = Staged::isoDay(fromDate());
    // An empty from date means no lower limit. Otherwise the limit is inclusive: documents of the
    // from date itself are taken.
    if (!day.isEmpty())
        where += " AND " + Staged::dayExpression("H.INVDATE") + " >= " + sfg_Quoted(day);
    return where;
}

// Both joins are LEFT joins on purpose: a header without lines still arrives and can be named at
// the end, and a line whose item is not in STKMaster still arrives with empty item columns.
// Company and branch belong in the item join, or an item held in two branches would return its
// line twice. The ordering keeps the rows of a header together and its lines in RecID order.
QString GRVImport::documentQuery(const QString &co, const QString &stkBranch) const
{
    return kColumns + "FROM IQInvoices H WITH (NOLOCK) "
        + "LEFT JOIN IQInvItems L WITH (NOLOCK) ON L.AccNum = H.ACCNUM AND L.Document = H.DOCUMENT "
        + "LEFT JOIN STKMaster T1 WITH (NOLOCK) ON T1.CO = " + sfg_Quoted(co) + " AND T1.Branch = "
        + sfg_Quoted(stkBranch) + " AND T1.StockCode = L.PartNo" + whereClause()
        + " ORDER BY H.DOCUMENT, H.RecID, L.RecID ";
}

QString GRVImport::countQuery() const
{
    // Counts headers without the joins, so a document with five lines counts once.
    return "SELECT COUNT(*) AS Invoices FROM IQInvoices H WITH (NOLOCK)" + whereClause();
}

QStringList GRVImport::inputKeyQueries() const
{
    // Same filter and header order as documentQuery, but without the joins, so each header gives
    // one row.
    return { "SELECT H.[NUMBER], H.ACCNUM, H.DOCUMENT, H.DOCTYPE, H.INVDATE, H.TOTAL FROM IQInvoices H WITH (NOLOCK)"
             + whereClause() + " ORDER BY H.DOCUMENT, H.RecID " };
}

std::unique_ptr<RowSource> GRVImport::makeSource(const RunContext &context)
{
    // "HdrRecID" and "LineRecID" are aliases set in kColumns and have to be renamed there and here
    // together. The staging connection is dereferenced, so the context must already hold one.
    return std::make_unique<DocumentRows>(*context.staging, documentQuery(context.co, context.stkBranch),
                                          countQuery(), "HdrRecID", "LineRecID");
}

bool GRVImport::beforeRun(RunContext &context)
{
    // Names left from an earlier run of the same object would otherwise show up in the closing
    // message of this one.
    withoutLines.clear();
    // A header that occurs twice would be written twice, each time with the
    // lines of both: refused before anything changes.
    if (!Staged::headersOnce(*context.staging, "IQInvoices", "IQInvoices H WITH (NOLOCK)" + whereClause(),
                             { { { "NUMBER" }, { "H.[NUMBER]" } }, { { "ACCNUM", "DOCUMENT" }, { "H.ACCNUM", "H.DOCUMENT" } } },
                             kUnit, "Import_Documents"))
        return false;
    // Called only after the duplicate check has passed, so a refused run announces no start. The
    // callback is optional, and the time comes from the clock of the context when it has one,
    // otherwise from sfg_Time.
    if (runStarted)
        runStarted(context.clockTime ? context.clockTime() : sfg_Time());
    return true;
}

// Appends one detail insert for each line and then the head insert. On false, badColumn tells what
// could not be read and statements may already hold some or all of the lines, as the header totals
// are read last; the caller must then discard the list.
bool GRVImport::documentStatements(const DocumentRow &document, const RunContext &context, SqlStatements *statements,
                                   QString *badColumn)
{
    static const InsertBuilder detail("STKGRVDetl");
    static const InsertBuilder head("STKGRVHead");
    const FieldReader h(document);
    const auto numberOf = [&](const QString &text, const char *column, double *value) {
        return Staged::numberIn(text, QString::fromLatin1(column), value, badColumn);
    };

    qint64 grvNo = 0;
    // The number becomes GRVNo in the head and in every line and so ties them together; a document
    // whose NUMBER is not a whole number is refused before any statement is built.
    if (!Staged::wholeNumber(h.raw("NUMBER"), &grvNo)) {
        *badColumn = "NUMBER holds no number";
        return false;
    }
    // Both dates are checked before the code below cuts them up by position.
    if (!Staged::datesOf(h, { "INVDATE", "Created" }, badColumn))
        return false;
    const QString account = cutText(h.raw("ACCNUM"), 10);
    const QString tranDate = Staged::genDate(h.raw("INVDATE"));
    const QString created = h.raw("Created");
    const QString dtoDate = Staged::genDate(created);
    // In a text of the form yyyy-MM-dd hh:mm:ss the time starts at position 11 and is 8 characters
    // long. A value with a day only leaves DTOTime empty.
    const QString dtoTime = created.mid(11, 8);
    // Joins characters 0 to 3 and 5 to 6 of the date, the year and the month: 2024/05/10 gives
    // 202405.
    const QString ap = tranDate.left(4) + tranDate.mid(5, 2);
    const QString type = h.raw("DOCTYPE");
    const QString txTp = type == "G" ? QStringLiteral("STKGRV") : type == "R" ? QStringLiteral("STKRTD") : QString();
    // Only the exact text "False" means excluding; anything else, an empty field included, counts
    // as including. The result picks the price written to RecvPrice and the way the header total
    // is split below.
    const QString vatInd = h.raw("Inclusive") == "False" ? QStringLiteral("E") : QStringLiteral("I");
    const QString grv = QString::number(grvNo);

    // The positions are looked up once for the document, so the loop reads its fields by index
    // instead of searching by name for every line.
    const int partNo = document.indexOf("PARTNO"), qtyAt = document.indexOf("QTY"),
              excAt = document.indexOf("PRICEEXC"), incAt = document.indexOf("PRICEINC"),
              totExcAt = document.indexOf("LINETOTALEXCL"), totIncAt = document.indexOf("LINETOTALINCL"),
              percAt = document.indexOf("VATPERC"), rateAt = document.indexOf("VATRate"),
              descAt = document.indexOf("Description1"), suppAt = document.indexOf("SuppCode"),
              barAt = document.indexOf("BarCode"), qtyDecAt = document.indexOf("QtyDecimal"),
              costDecAt = document.indexOf("CostDecimal");

    QString vatCode;
    double vatRate = 0;
    for (int n = 0; n < document.lines.size(); ++n) {
        const auto line = [&](int at) { return document.lineField(n, at); };
        const QString rate = line(rateAt).trimmed();
        // Rate "1" is written as S and "2" as Z. VATPERC is read only for these two, so an
        // unreadable percentage on a line with another rate does not stop the document.
        if (rate == "1" || rate == "2") {
            if (!numberOf(line(percAt), "VATPERC", &vatRate))
                return false;
            vatCode = rate == "1" ? QStringLiteral("S") : QStringLiteral("Z");
        }
        double qty = 0, priceExc = 0, priceInc = 0, totalExc = 0, totalInc = 0;
        // The chain ends at the first value that cannot be read. All five are read before the line
        // is appended, so a bad line adds no statement of its own.
        if (!numberOf(line(qtyAt), "QTY", &qty) || !numberOf(line(excAt), "PRICEEXC", &priceExc)
            || !numberOf(line(incAt), "PRICEINC", &priceInc) || !numberOf(line(totExcAt), "LINETOTALEXCL", &totalExc)
            || !numberOf(line(totIncAt), "LINETOTALINCL", &totalInc))
            return false;
        // The VAT of a line is the difference of its two totals, not a calculation from the rate:
        // 115 including and 100 excluding give 15. Rounding removes the stray digits a subtraction
        // of doubles can leave.
        const QString lineVat = num(sfg_RoundTo(2, totalInc - totalExc));
        const QString q = num(qty);
        *statements << detail.build({
            { "CO", context.co },
            { "Branch", context.stkBranch },
            { "Account", account },
            { "SubAccount", QString() },
            { "TxTp", txTp },
            { "GRVNo", grv },
            { "LineNo", QString::number(n + 1) },
            { "StockCode", line(partNo) },
            { "LinkCode", QString() },
            { "Description1", line(descAt) },
            { "Description2", QString() },
            { "StockType", "N" },
            { "WH", "01" },
            { "RecvQty", q },
            { "RecvFreeQty", "0" },
            { "RecvFreeLinkQty", "0" },
            { "RecvPrice", num(vatInd == "I" ? priceInc : priceExc) },
            { "RecvDiscount", "0" },
            { "RecvTotal", num(totalExc) },
            { "RecvTax", lineVat },
            { "RecvNetUnit", num(totalExc) },
            { "RecvNNet", num(totalExc) },
            { "RecvTaxCode", vatCode },
            { "RecvTotalIncl", num(totalInc) },
            { "RecvDocCharges", "0" },
            { "RecvDocDisc", "0" },
            { "RecvWeight", "0" },
            { "RecvCases", "0" },
            { "InvQty", q },
            { "InvLinkQty", q },
            { "InvFreeQty", "0" },
            { "InvFreeLinkQty", "0" },
            { "InvPrice", num(priceInc) },
            { "InvTotal", num(priceInc) },
            { "InvDiscount", "0" },
            { "InvTax", lineVat },
            { "InvWeight", "0" },
            { "InvCases", "0" },
            { "OrderQty", "0" },
            { "OrderFreeQty", "0" },
            { "OrderPrice", "0" },
            { "Units", "0" },
            { "TaxRate", num(vatRate) },
            { "PackSize", QString() },
            { "SuppCode", line(suppAt) },
            { "BarCode", line(barAt) },
            { "ForeignCCY", QString() },
            { "Rate", "0" },
            { "RebateCost", "0" },
            { "RebatenCost", "0" },
            { "InputRTotal", QString() },
            { "InputITotal", QString() },
            { "LinkQty", q },
            { "LinkCodeNetCost", "0" },
            { "DTODate", dtoDate },
            { "DTOTime", dtoTime },
            { "DTOUser", "CONVERT" },
            { "DTOMacID", "CONVERT" },
            { "BaseType", QString() },
            { "BaseRef", QString() },
            { "BaseLine", "0" },
            { "AP", ap },
            { "GRVDate", tranDate },
            { "TaxIndicator", vatInd },
            { "ReturnLine", "N" },
            { "SerialTrack", "N" },
            { "VirtualCard", "N" },
            { "ScaleItem", "N" },
            { "ScaleType", QString() },
            { "TileItem", "N" },
            { "TileBatchTrack", QString() },
            { "SQMBox", "0" },
            { "Cases", "0" },
            { "DocCharges", "0" },
            { "DocDiscounts", "0" },
            { "DocTallyExcl", "0" },
            { "DocTallyIncl", "0" },
            { "LineTallyExcl", "0" },
            { "LineTallyIncl", "0" },
            { "TonnageRebCosted", "0" },
            { "TonnageRebNonCosted", "0" },
            { "Status", "A" },
            { "ReturnReason", QString() },
            { "QtyDecimal", QString::number(qint64(sfg_IsNumeric(line(qtyDecAt)))) },
            { "CostDecimal", QString::number(qint64(sfg_IsNumeric(line(costDecAt)))) },
            { "SizeItem", "N" },
        });
    }

    // The head takes its amounts from the document header; they are not summed from the lines.
    double vat = 0, total = 0;
    if (!numberOf(h.raw("TOTALVAT"), "TOTALVAT", &vat) || !numberOf(h.raw("TOTAL"), "TOTAL", &total))
        return false;
    // TOTAL is read according to the indicator. Marked I, a TOTAL of 115 with 15 VAT gives 115
    // including and 115 - 15 = 100 excluding; marked E, a TOTAL of 100 with 15 VAT gives 100 + 15
    // = 115 including and 100 excluding.
    const double incl = vatInd == "I" ? total : total + vat;
    const double excl = vatInd == "I" ? total - vat : total;
    *statements << head.build({
        { "CO", context.co },
        { "Branch", context.stkBranch },
        { "Account", account },
        { "SubAccount", QString() },
        { "TxTp", txTp },
        { "GRVNo", grv },
        { "GRVDate", tranDate },
        { "DocNo", h.raw("DOCUMENT") },
        { "DocDate", tranDate },
        { "DocType", "T" },
        { "DocReference", cutText(h.raw("DELNOTENUM").trimmed(), 20) },
        { "DocTotalIncl", num(incl) },
        { "DocTotalExcl", num(excl) },
        { "DocTax", num(vat) },
        { "GRVTotalExcl", num(excl) },
        { "GRVTotalIncl", num(incl) },
        { "GRVTax", num(vat) },
        { "GRVDiscount", "0" },
        { "CreditorPost", "Y" },
        { "TaxIndicator", vatInd },
        { "Currency", "ZAR" },
        { "Rate", "1" },
        { "OrderNo", "0" },
        { "WH", "01" },
        { "Driver", QString() },
        { "TruckRegNo", QString() },
        { "GRVStatus", "C" },
        { "CreateDate", dtoDate },
        { "CreateTime", dtoTime },
        { "CreateUser", "CONVERT" },
        { "CreateMacID", "CONVERT" },
        { "AuthUser", "CONVERT" },
        { "AuthDate", dtoDate },
        { "AuthTime", dtoTime },
        { "AuthMacID", "CONVERT" },
        { "InvTotal", num(incl) },
        { "InvTax", num(vat) },
        { "SAPDocNo", QString() },
        { "PostDate", tranDate },
        { "DueDate", tranDate },
        { "InvDate", tranDate },
        { "AP", ap },
        { "DetailLines", "0" },
        { "Version", context.version },
        { "InUse", "N" },
        { "FreeStockGRV", QString() },
        { "GRVTallyExcl", "0" },
        { "GRVTallyIncl", "0" },
        { "GRVReturnsExcl", "0" },
        { "GRVReturnsVAT", "0" },
        { "Tonnage", "0" },
        { "TonnageRebExcl", "0" },
        { "TonnageRebIncl", "0" },
        { "InterCO", "N" },
    });
    return true;
}

RunMessage GRVImport::finalMessage(const RunSummary &) const
{
    return { QStringLiteral("Msg"), completionMessage() + withoutLines.message() };
}

// Puts the documents without lines into the summary too, so they are recorded there as well as in
// the closing message.
void GRVImport::afterRun(RunSummary &summary) { withoutLines.addNotes(summary); }

RowResult GRVImport::rowBatches(const Row &row, RunContext &context, QList<RowBatch> &batches)
{
    // The cast rests on makeSource, which delivers its rows through DocumentRows; with a different
    // source the behaviour would be undefined.
    const auto &document = static_cast<const DocumentRow &>(row);
    const QString name = "Document " + document.field("DOCUMENT") + " (account " + document.field("ACCNUM") + ")";
    // A document without lines writes nothing; it is named at the end.
    if (document.lines.isEmpty()) {
        // Skip lets the run go on to the next document, unlike the stop below for values that
        // cannot be read.
        withoutLines.add(name);
        return RowResult::skip(name + " has no lines");
    }
    // A local list, so the statements of a document that fails halfway are dropped and never reach
    // batches.
    SqlStatements statements;
    QString badColumn;
    if (!documentStatements(document, context, &statements, &badColumn)) {
        const QString why = name + ": " + badColumn + "; the documents before it are kept";
        sfg_ErrorDlg("999999", why, kUnit, "Import_Documents");
        return RowResult::stop(why);
    }
    // Lines and head share one batch, so a document is written as a whole or not at all.
    batches.append(RowBatch{ statements });
    return RowResult::write();
}
