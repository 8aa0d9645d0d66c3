/*
 * Turns each department record into a single STKDept insert. rowBatches stamps the record, has
 * insertStatement build the statement and queues it; nothing is carried from one record to the
 * next. description supplies the window texts, the menu entry and the table to clear.
 */
#include "frmiqc101.h"
#include "run/fieldreader.h"
#include "run/insertbuilder.h"
#include "run/runcontext.h"
#include "session/commonfunctions.h"

SqlStatement STKDeptImport::insertStatement(const Row &row, const RunContext &context)
{
    // The column list is given as fixed text, so build does not set its order: the thirteen values
    // below have to stay in the order of these names. A new column needs adding in both places.
    static const InsertBuilder insert = InsertBuilder::withFixedHead(
        "STKDept", QStringLiteral("INSERT INTO STKDept ( "
                                  "[CO], [DeptCode], [Description], [DefGP], [PriceRounding], [StockCodePrefix],  "
                                  "[StockCodeSeq], [GLSubAccNo], [DTODate], [DTOTime], [DTOUser], [DTOMacID], "
                                  "[OnlineID]   "
                                  " ) VALUES ( "));
    const FieldReader field(row);
    // Field 22 is read as it stands, so "25" gives a DefGP of 25 but " 25" with its blank gives 0.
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
    // The statement is built only after stampRow has succeeded, since it copies rowDate and
    // rowTime from the context.
    batches.append(RowBatch{ { insertStatement(row, context) } });
    return RowResult::write();
}

const ConversionForm &STKDeptImport::description()
{
    // With no branch named in the clearing, nothing here ties it to the stock branch, which fits
    // an insert that writes CO but no Branch.
    static const ConversionForm form{
        .formCode = "IQC101",
        .caption = "Stock Control : Departments",
        .statusTitle = "Stock Control : Department Master",
        .tableLabel = "IQ Table : DEPTMNTS",
        .dialogTitle = "Department Master CSV Import",
        .controls = ConversionForm::Controls::Options,
        .deleteCaption = "Deleted Company Records before Importing",
        .truncateCaption = "Truncate Table of ALL Records before Importing",
        .delimiterNote = true,
        // Departments belong to the company, not to a branch.
        .clears = { .emptied = { { "STKDept", true } }, .deleted = { { "STKDept", true } } },
        .menu = { "MNU100_StockControl1", 2, "MNU111_DepartmentMaster1", "&Department Master",
                  "Stock Control : Department Master" },
        .layout = { "DEPTMNTS.TXT", "Department Master", 25 },
    };
    return form;
}
