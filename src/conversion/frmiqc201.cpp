/*
 * Turns each line of the debtor transaction file into one DEBTxan insert: typesOf maps the IQ code
 * to two types, and insertStatement joins these with the line's fields, the lookups and the run's
 * stamp.
 */
#include "frmiqc201.h"
#include "debtxan.h"
#include "run/fieldreader.h"
#include "run/runcontext.h"

DEBTxanImport::Types DEBTxanImport::typesOf(const QString &code)
{
    // Trimming comes before the lookup, so " IN " gives POSASL and I. The keys are case-sensitive,
    // so "in" misses, and value() then returns a default Types instead of failing.
    static const QHash<QString, Types> types{
        { "IN", { "POSASL", "I" } }, { "CN", { "POSART", "I" } }, { "PM", { "DEBPMT", "R" } },
        { "JC", { "DEBJCR", "J" } }, { "JD", { "DEBJDR", "J" } },
    };
    return types.value(code.trimmed());
}

SqlStatement DEBTxanImport::insertStatement(const Row &row, const RunContext &context)
{
    const FieldReader field(row);
    // Worked out for each line: an unknown code has no types.
    const Types types = typesOf(field.raw(28));
    DebTxan t;
    t.account = field.raw(1, 10);
    t.tranDate = field.raw(2);
    // The lookups take values already set in t, so tranDate must be filled before ap, and txTp
    // before details.
    t.ap = lookups.period(t.tranDate);
    t.docType = types.docType;
    t.docNo = field.raw(3, 20);
    t.txTp = types.txTp;
    t.details = lookups.description(t.txTp);
    t.amount = field.rawNumber(7);
    t.drCr = field.raw(20);
    t.vatAmount = field.rawNumber(15);
    t.vatRate = lookups.vatRate(QString());
    t.paymentDue = field.raw(34);
    t.dtoDate = context.runDate;
    t.dtoTime = context.runTime;
    return debTxanInsert(t, context);
}

const ConversionForm &DEBTxanImport::description()
{
    static const ConversionForm form{
        .formCode = "IQC201",
        .caption = "Debtors : Transactions",
        .statusTitle = "Debtors : Transactions (DEBTxan)",
        .tableLabel = "IQ Table : DebtTran",
        .dialogTitle = "Debtor Txans CSV Import",
        .controls = ConversionForm::Controls::TruncateBox,
        .truncateCaption = "Truncate DEBTxan before Importing Data",
        .clears = { .emptied = { { "DEBTxan", true } } },
        .menu = { "MNU200_Debtors1", 2, "MNU211_DebtorsTransactions1", "Debtors Transactions", "Debtors Transactions" },
        .layout = { "DEBTTRAN.TXT", "Debtor Transactions", 60 },
    };
    return form;
}
