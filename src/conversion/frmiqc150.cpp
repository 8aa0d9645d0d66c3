/*
 * Turns each row of IQStocTran into one insert for STKTxan. windowShown counts the rows for the
 * window, and makeSource hands the same table to the run in RecID order. beforeRun must come
 * first, because it takes the run stamp, starts the period look-ups and clears the bad-number
 * tally that rowBatches, finalMessage and afterRun share. rowBatches then checks the date, finds
 * the period, tallies odd numbers and lets insertStatement work out prices and map the columns.
 */
#include "frmiqc150.h"
#include "stagednumbers.h"
#include "platform/sqltext/sqlliteral.h"
#include "run/fieldreader.h"
#include "run/insertbuilder.h"
#include "run/queryrows.h"
#include "run/runcontext.h"
#include "session/commonfunctions.h"
#include <QRegularExpression>

namespace {
const QString kUnit = QStringLiteral("IQC150");
// Shared by the window's count and the run's row source, so both give the same figure; the row
// query has no filter either.
const QString kCount = QStringLiteral("SELECT COUNT(*) AS Txans FROM IQStocTran");
// Used only for the price including VAT. insertStatement writes TaxRate as its own text "15", so a
// change of rate has to be made in both places.
constexpr double kVatRate = 15;
}

STKTxanImport::STKTxanImport() : StagedMember(description()) {}

const StagedForm &STKTxanImport::description()
{
    static const StagedForm form{
        "IQC150",
        "Stock Transaction Import",
        "Stocks : Import Stock Transactions (STKTxan)",
        "This stock transactions table is impoted from CSV Import Table StocTran",
        { { "lblRecs", "Records Found : ", false } },
        false,
        {},
        "Truncate STKTxan before Importing Data",
        ClearOption::None,
        false,
        [] { return std::make_unique<STKTxanImport>(); },
    };
    return form;
}

Clearing STKTxanImport::clearing() const
{
    return { .emptied = { { "STKTxan" } } };
}

// Count_Txans.
void STKTxanImport::windowShown()
{
    // When the query fails, records keeps its earlier value, which is 0 if no count has succeeded
    // yet.
    ReadQuery q(&sessionStaging());
    q.add(kCount);
    if (!q.open()) {
        sfg_ErrorDlg("999999", "SQL Error on Table: IQStocTran :-\r" + q.lastError(), kUnit, "Count_Txans");
        return;
    }
    records = q.text("Txans").toLongLong();
    q.close();
}

std::unique_ptr<RowSource> STKTxanImport::makeSource(const RunContext &context)
{
    // Only the columns the conversion reads: every row of a large table is
    // turned into text column by column.
    return std::make_unique<QueryRows>(
        *context.staging,
        QStringLiteral("SELECT RecID, CODE, TCODE, DC, TXDATE, QUANTITY, AMOUNT, VAT, ONHAND, REFERENCE, ORDERNUM "
                       "FROM IQStocTran")
            + " ORDER BY RecID ",
        kCount);
}

QStringList STKTxanImport::inputKeyQueries() const
{
    return { QStringLiteral("SELECT [NUMBER], CODE, TCODE, DC, TXDATE, QUANTITY, AMOUNT, REFERENCE FROM IQStocTran "
                            "ORDER BY RecID ") };
}

bool STKTxanImport::beforeRun(RunContext &context)
{
    // The run's date and time, once for every row; without the server's
    // date (the reason has been shown) nothing is written.
    if (!context.takeRunStamp())
        return false;
    // Both the look-ups and the tally outlive a run, so they start afresh here; otherwise a second
    // run from the same window would add to the first one's figures.
    lookups.startRun(context);
    notNumbers = 0;
    notNumberList.clear();
    return true;
}

// TCODE "PU" gives POSCSH whatever the side, while "AJ" needs the side to choose: D gives STKADD,
// C gives STKADC. The comparison is case-sensitive.
QString STKTxanImport::typeOf(const QString &tcode, const QString &dc)
{
    const QString code = tcode.trimmed();
    if (code == "PU")
        return QStringLiteral("POSCSH");
    if (code == "AJ" && dc == "D")
        return QStringLiteral("STKADD");
    if (code == "AJ" && dc == "C")
        return QStringLiteral("STKADC");
    // The caller does not stop on an empty type: the row is still inserted, with TxTp blank.
    return QString();
}

// Expects context to carry the run stamp and period to have been found already; it reports no
// errors itself.
SqlStatement STKTxanImport::insertStatement(const Row &row, const RunContext &context, int period)
{
    static const InsertBuilder insert("STKTxan");
    const FieldReader f(row);
    const double qty = f.rawNumber(row.indexOf("QUANTITY"));
    const double amount = f.rawNumber(row.indexOf("AMOUNT"));
    double excl = 0, incl = 0;
    // Guards the division, and leaves all prices at 0 when either figure is 0; Qty and Amount are
    // still written as read.
    if (qty != 0 && amount != 0) {
        excl = sfg_RoundTo(2, amount / qty);
        // Worked from the rounded price, so the two stored prices agree with each other. Amount 10
        // for quantity 3 gives 3.33 excluding VAT, then 3.33 * 1.15 = 3.8295, stored as 3.83.
        incl = sfg_RoundTo(2, excl * (1 + kVatRate / 100));
    }
    const QString reference = f.raw("REFERENCE");
    // Each number's text once: the prices stand in four columns each.
    const QString qtyText = sfg_NumText(qty), exclText = sfg_NumText(excl), inclText = sfg_NumText(incl);
    return insert.build({
        { "CO", context.co },
        { "Branch", context.stkBranch },
        { "StockCode", f.raw("CODE") },
        { "LinkCode", QString() },
        { "TxTp", typeOf(f.raw("TCODE"), f.raw("DC")) },
        { "TranDate", f.raw("TXDATE") },
        { "AP", QString::number(period) },
        { "DocNo", cutText(reference, 20) },
        { "RefNo", cutText(f.raw("ORDERNUM"), 30) },
        { "Qty", qtyText },
        { "LinkQty", qtyText },
        { "Price", exclText },
        { "Amount", sfg_NumText(amount) },
        { "DrCr", f.raw("DC") },
        { "TaxAmount", sfg_NumText(f.rawNumber(row.indexOf("VAT"))) },
        { "TaxRate", QStringLiteral("15") },
        { "TaxIndicator", "E" },
        { "LastCostExcl", exclText },
        { "LastCostIncl", inclText },
        { "AvgCostExcl", exclText },
        { "AvgCostIncl", inclText },
        { "Adjustment", QString() },
        { "Details", cutText(reference, 50) },
        { "Onhand", sfg_NumText(f.rawNumber(row.indexOf("ONHAND"))) },
        { "WH", "01" },
        { "RebateAmnt", "0" },
        { "Supervisor", QString() },
        { "BatchNo", QString() },
        { "DTODate", context.runDate },
        { "DTOTime", context.runTime },
        { "DTOUser", context.userCode },
        { "DTOMacID", context.pcName },
        { "KitQty", "0" },
        { "Version", context.version },
        { "Units", "1" },
        { "RebateAvgExcl", "0" },
        { "LineNo", "0" },
        { "Cases", "0" },
    });
}

QString STKTxanImport::rowName(const Row &row)
{
    return "Transaction " + QString::number(row.number) + " (RecID " + row.field("RecID") + ", CODE "
        + Staged::shown(row.field("CODE")) + ")";
}

RowResult STKTxanImport::rowBatches(const Row &row, RunContext &context, QList<RowBatch> &batches)
{
    const QString date = row.field("TXDATE");
    // Checked before the look-up, so that only a real calendar date reaches lookups.period.
    if (!Staged::calendarDate(date)) {
        const QString why = rowName(row) + ": TXDATE " + Staged::shown(date)
            + " is not a date (yyyy/mm/dd); the transactions before it are kept";
        sfg_ErrorDlg("999999", why, kUnit, "Import_Txans");
        return RowResult::stop(why);
    }
    bool found = true;
    // found starts as true, so the stop below depends on the look-up setting it to false.
    const int period = lookups.period(date, &found);
    // A look-up that failed (shown) is no property of the row: the rows
    // after it would fail alike, so the run ends here.
    if (!found) {
        const QString why = rowName(row) + ": TXDATE " + Staged::shown(date)
            + ": the period look-up failed; the transactions before it are kept";
        sfg_ErrorDlg("999999", why, kUnit, "Import_Txans");
        return RowResult::stop(why);
    }
    // Numbers that are none are written as 0, and told.
    static const QRegularExpression plain(QStringLiteral("^-?([0-9]+\\.?[0-9]*|\\.[0-9]+)\\z"));
    // Reached only by rows that will be written, so a row that stops the run adds nothing to the
    // tally. Blank values are passed over without being counted. "12.", ".5" and "-3" match the
    // pattern; "1,5", "+3" and "1e3" do not.
    for (const char *column : { "QUANTITY", "AMOUNT", "VAT", "ONHAND" }) {
        const QString text = row.field(QString::fromLatin1(column));
        if (text.trimmed().isEmpty() || plain.match(text).hasMatch())
            continue;
        ++notNumbers;
        // The count goes on past kListed while the list stops growing, which keeps memory and the
        // summary small on a bad file.
        if (notNumberList.size() < kListed)
            notNumberList << rowName(row) + ": " + QString::fromLatin1(column) + " " + Staged::shown(text);
    }
    batches.append(RowBatch{ { insertStatement(row, context, period) } });
    return RowResult::write();
}

RunMessage STKTxanImport::finalMessage(const RunSummary &) const
{
    QString text = completionMessage();
    // A count above 0 means the list has at least one entry, so first() has something to return.
    if (notNumbers > 0)
        text += " : " + QString::number(notNumbers) + " value(s) not a number written as 0 (" + notNumberList.first()
            + (notNumbers > 1 ? ", ..." : "") + ")";
    return { QStringLiteral("Msg"), text };
}

void STKTxanImport::afterRun(RunSummary &summary)
{
    // Written even when the count is 0, so the summary states that outcome too.
    summary.notes << "values not a number, written as 0: " + QString::number(notNumbers);
    for (const QString &n : std::as_const(notNumberList))
        summary.notes << "  " + n;
    // With 25 such values, 20 are named and this line reads "... and 5 more".
    if (notNumbers > notNumberList.size())
        summary.notes << "  ... and " + QString::number(notNumbers - notNumberList.size()) + " more";
}
