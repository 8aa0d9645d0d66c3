#include "frmiqc301.h"
#include "crdtxan.h"
#include "run/fieldreader.h"
#include "run/runcontext.h"

ClearingBatches CRDTxansImport::clearingBatches(const RunContext &context) const
{
    return scv_ClearingBatches(formCode(), context.co, context.crdBranch);
}

CRDTxansImport::Types CRDTxansImport::typesOf(const QString &code)
{
    if (code.trimmed() == QLatin1String("IN"))
        return { QStringLiteral("CRDINV"), QStringLiteral("S") };
    return {};
}

QString CRDTxansImport::insertStatement(const Row &row, const RunContext &context)
{
    const FieldReader field(row);
    // Worked out for each line: an unknown code has no types.
    const Types types = typesOf(field.raw(28));
    CrdTxan t;
    t.account = field.raw(1, 20);
    t.txNo = field.raw(0, 8);
    t.tranDate = field.raw(2, 10);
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

ConversionForm TfrmIQC301::windowForm()
{
    ConversionForm s;
    s.formCode = "IQC301";
    s.caption = "Creditors : Transactions (CRDTxans)";
    s.statusTitle = "Creditors : Transactions (CRDTxans)";
    s.tableLabel = "IQ Table : CredTxan";
    s.dialogTitle = "Creditor Txans CSV Import";
    s.clearing = ConversionForm::Clearing::TruncateBox;
    s.truncateCaption = "Truncate CRDTxan before Importing Data";
    s.delimiterNote = false;
    s.rowCounter = false;
    s.processCaption = "Process";
    s.f5ChoosesFile = false;
    return s;
}

FormSpec TfrmIQC301::form() { return conversionFormSpec<TfrmIQC301, CRDTxansImport>(); }

TfrmIQC301::TfrmIQC301(QWidget *parent)
    : TConversionWindow(windowForm(), std::make_unique<CRDTxansImport>(), parent)
{
}
