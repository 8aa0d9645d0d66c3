#pragma once
// Import_STKDept: the departments of the IQ file DEPTMNTS, one STKDept row
// per grid row, each in its own transaction. Fields read: 0 the code and 1 the
// description (first 10 characters each, not trimmed), 22 the default GP
// percentage (a number; anything else is 0).
#include "conversionmember.h"

class STKDeptImport : public ConversionMember
{
public:
    QString formCode() const override { return QStringLiteral("IQC101"); }
    QString confirmQuestion() const override { return QStringLiteral("Import Department Master?"); }
    QString completionMessage() const override { return QStringLiteral("Department Master Imported"); }
    ClearingBatches clearingBatches() const override;
    bool rowBatches(const ExportTable &grid, int row, QList<RowBatch> &batches) override;

    // The insert of one grid row, stamped with the given date and time.
    static QString insertStatement(const ExportTable &grid, int row, const QString &date, const QString &time);
};
