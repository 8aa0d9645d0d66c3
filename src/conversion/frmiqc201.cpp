#include "frmiqc201.h"
#include "debtxan.h"
#include "run/fieldreader.h"
#include "run/runcontext.h"

ClearingBatches DEBTxanImport::clearingBatches(const RunContext &context) const
{
    return scv_ClearingBatches(formCode(), context.co, context.debBranch);
}

DEBTxanImport::Types DEBTxanImport::typesOf(const QString &code)
{
    static const QHash<QString, Types> types{
        { "IN", { "POSASL", "I" } }, { "CN", { "POSART", "I" } }, { "PM", { "DEBPMT", "R" } },
        { "JC", { "DEBJCR", "J" } }, { "JD", { "DEBJDR", "J" } },
    };
    return types.value(code.trimmed());
}

QString DEBTxanImport::insertStatement(const Row &row, const RunContext &context)
{
    const FieldReader field(row);
    // Worked out for each line: an unknown code has no types.
    const Types types = typesOf(field.raw(28));
    DebTxan t;
    t.account = field.raw(1, 10);
    t.tranDate = field.raw(2);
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

ConversionForm TfrmIQC201::windowForm()
{
    ConversionForm s;
    s.formCode = "IQC201";
    s.caption = "Debtors : Transactions";
    s.statusTitle = "Debtors : Transactions (DEBTxan)";
    s.tableLabel = "IQ Table : DebtTran";
    s.dialogTitle = "Debtor Txans CSV Import";
    s.clearing = ConversionForm::Clearing::TruncateBox;
    s.truncateCaption = "Truncate DEBTxan before Importing Data";
    s.delimiterNote = false;
    s.rowCounter = false;
    s.processCaption = "Process";
    s.f5ChoosesFile = false;
    return s;
}

FormSpec TfrmIQC201::form() { return conversionFormSpec<TfrmIQC201, DEBTxanImport>(); }

TfrmIQC201::TfrmIQC201(QWidget *parent)
    : TConversionWindow(windowForm(), std::make_unique<DEBTxanImport>(), parent)
{
}
