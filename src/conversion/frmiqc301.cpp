/*
 * Turns each line of the creditor transaction file into one CRDTxans insert. insertStatement has
 * typesOf classify the IQ code first, because the description depends on the transaction type and
 * the VAT rate on the VAT code it returns.
 */
#include "frmiqc301.h"
#include "crdtxan.h"
#include "run/fieldreader.h"
#include "run/runcontext.h"

CRDTxansImport::Types CRDTxansImport::typesOf(const QString &code)
{
    if (code.trimmed() == QLatin1String("IN"))
        return { QStringLiteral("CRDINV"), QStringLiteral("S") };
    return {};
}

SqlStatement CRDTxansImport::insertStatement(const Row &row, const RunContext &context)
{
    const FieldReader field(row);
    // Worked out for each line: an unknown code has no types.
    const Types types = typesOf(field.raw(28));
    CrdTxan t;
    // Cut to the 20 characters that the creditors master conversion also keeps, so that a
    // transaction carries the same account text as its CRDMaster row.
    t.account = field.raw(1, 20);
    t.txNo = field.raw(0, 8);
    t.tranDate = field.raw(2, 10);
    // The lookup gets the uncut field: with "2024-03-01 08:15" the row takes "2024-03-01", but the
    // period is looked up on all 16 characters.
    t.ap = lookups.period(field.raw(2));
    t.txTp = types.txTp;
    t.docNo = field.raw(3, 10);
    t.details = lookups.description(t.txTp);
    t.amount = field.rawNumber(7);
    t.drCr = field.raw(20);
    t.vatAmount = field.rawNumber(15);
    t.vatCode = types.vatCode;
    t.vatRate = lookups.vatRate(t.vatCode);
    t.paymentDue = field.raw(34);
    t.dtoDate = context.runDate;
    t.dtoTime = context.runTime;
    return crdTxanInsert(t, context, CrdTxanLayout::Transaction);
}

const ConversionForm &CRDTxansImport::description()
{
    static const ConversionForm form{
        .formCode = "IQC301",
        .caption = "Creditors : Transactions (CRDTxans)",
        .statusTitle = "Creditors : Transactions (CRDTxans)",
        .tableLabel = "IQ Table : CredTxan",
        .dialogTitle = "Creditor Txans CSV Import",
        .controls = ConversionForm::Controls::TruncateBox,
        .truncateCaption = "Truncate CRDTxan before Importing Data",
        .clears = { .emptied = { { "CRDTxans", true } } },
        .menu = { "MNU300_Creditors1", 2, "MNU311_CreditorsTransactions1", "Creditors Transactions",
                  "Creditors Transactions" },
        .layout = { "CREDTXAN.TXT", "Creditor Transactions", 60 },
    };
    return form;
}
