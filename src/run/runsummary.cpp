#include "runsummary.h"

void RunSummary::addFailedRow(qint64 number)
{
    ++rowsFailed;
    if (failedRows.size() < kMaxListed)
        failedRows << number;
}

QString RunSummary::line() const
{
    return "form " + form + ", rows read " + QString::number(rowsRead) + ", rows written "
        + QString::number(rowsWritten) + ", statements " + QString::number(statements) + ", failures "
        + QString::number(failures()) + ", seconds " + QString::number(seconds, 'f', 2)
        + (dryRun ? ", dry run: nothing written" : "");
}
