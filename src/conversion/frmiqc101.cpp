#include "frmiqc101.h"
#include "run/fieldreader.h"
#include "run/insertbuilder.h"
#include "run/runcontext.h"
#include "session/commonfunctions.h"

ClearingBatches STKDeptImport::clearingBatches(const RunContext &context) const
{
    return scv_ClearingBatches(formCode(), context.co, QString());
}

QString STKDeptImport::insertStatement(const Row &row, const RunContext &context)
{
    static const InsertBuilder insert = InsertBuilder::withFixedHead(
        "STKDept", QStringLiteral("INSERT INTO STKDept ( "
                                  "[CO], [DeptCode], [Description], [DefGP], [PriceRounding], [StockCodePrefix],  "
                                  "[StockCodeSeq], [GLSubAccNo], [DTODate], [DTOTime], [DTOUser], [DTOMacID], "
                                  "[OnlineID]   "
                                  " ) VALUES ( "));
    const FieldReader field(row);
    return insert.build({
        { "CO", context.co },
        { "DeptCode", field.raw(0, 10) },
        { "Description", field.raw(1, 10) },
        { "DefGP", sfg_NumText(field.rawNumber(22)) },
        { "PriceRounding", QStringLiteral("0") },
        { "StockCodePrefix", QString() },
        { "StockCodeSeq", QStringLiteral("0") },
        { "GLSubAccNo", QStringLiteral("0") },
        { "DTODate", context.rowDate },
        { "DTOTime", context.rowTime },
        { "DTOUser", context.userCode },
        { "DTOMacID", context.pcName },
        { "OnlineID", QStringLiteral("0") },
    });
}

RowResult STKDeptImport::rowBatches(const Row &row, RunContext &context, QList<RowBatch> &batches)
{
    // Today's date comes from the server for every row; when it cannot be
    // read (the error has been shown) the run ends rather than write rows
    // without a date.
    if (!context.stampRow())
        return RowResult::stop();
    batches.append(RowBatch{ { insertStatement(row, context) } });
    return RowResult::write();
}

ConversionForm TfrmIQC101::windowForm()
{
    ConversionForm s;
    s.formCode = "IQC101";
    s.caption = "Stock Control : Departments";
    s.statusTitle = "Stock Control : Department Master";
    s.tableLabel = "IQ Table : DEPTMNTS";
    s.dialogTitle = "Department Master CSV Import";
    s.clearing = ConversionForm::Clearing::Options;
    s.deleteCaption = "Deleted Company Records before Importing";
    s.truncateCaption = "Truncate Table of ALL Records before Importing";
    s.delimiterNote = true;
    s.rowCounter = false;
    s.processCaption = "Process";
    s.f5ChoosesFile = false;
    return s;
}

FormSpec TfrmIQC101::form() { return conversionFormSpec<TfrmIQC101, STKDeptImport>(); }

TfrmIQC101::TfrmIQC101(QWidget *parent)
    : TConversionWindow(windowForm(), std::make_unique<STKDeptImport>(), parent)
{
}
