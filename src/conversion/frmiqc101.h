#pragma once
// TfrmIQC101 "Stock Control : Departments": the IQ department file
// (DEPTMNTS) into STKDept, one row per record, each in its own transaction
// (Import_STKDept). Fields read: 0 the code and 1 the description (first 10
// characters each, not trimmed), 22 the default GP percentage (a number as it
// stands; anything else is 0).
#include "conversionwindow.h"

class STKDeptImport : public RunMember
{
public:
    QString formCode() const override { return QStringLiteral("IQC101"); }
    QString confirmQuestion() const override { return QStringLiteral("Import Department Master?"); }
    QString completionMessage() const override { return QStringLiteral("Department Master Imported"); }
    // Field 23 of a record is the last one read.
    int lastFieldRead() const override { return 22; }
    // The IQ export: its name, what it holds, the fields of a record.
    static ExportLayout layout() { return { QStringLiteral("DEPTMNTS.TXT"), QStringLiteral("Department Master"), 25 }; }
    ExportLayout exportLayout() const override { return layout(); }
    ClearingBatches clearingBatches(const RunContext &context) const override;
    RowResult rowBatches(const Row &row, RunContext &context, QList<RowBatch> &batches) override;

    // The insert of one record, stamped with the row's date and time.
    static QString insertStatement(const Row &row, const RunContext &context);
};

class TfrmIQC101 : public TConversionWindow
{
    Q_OBJECT
public:
    explicit TfrmIQC101(QWidget *parent = nullptr);
    static ConversionForm windowForm();
    static FormSpec form();
};
