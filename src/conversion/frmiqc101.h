#pragma once
// IQC101 "Stock Control : Departments": the IQ department file
// (DEPTMNTS) into STKDept, one row per record, each in its own transaction
// (Import_STKDept). Fields read: 0 the code and 1 the description (first 10
// characters each, not trimmed), 22 the default GP percentage (a number as it
// stands; anything else is 0).
#include "conversionform.h"

class STKDeptImport : public ConversionMember<>
{
public:
    STKDeptImport() : ConversionMember(description()) {}
    // The window, clearing, menu item and export of the conversion.
    static const ConversionForm &description();

    QString confirmQuestion() const override { return QStringLiteral("Import Department Master?"); }
    QString completionMessage() const override { return QStringLiteral("Department Master Imported"); }
    // Field 23 of a record is the last one read.
    int lastFieldRead() const override { return 22; }
    RowResult rowBatches(const Row &row, RunContext &context, QList<RowBatch> &batches) override;

    // The insert of one record, stamped with the row's date and time.
    static SqlStatement insertStatement(const Row &row, const RunContext &context);
};
