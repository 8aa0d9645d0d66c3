#include "runsummary.h"

void RunSummary::addFailedRow(qint64 number)
{
    ++rowsFailed;
    if (failedRows.size() < kMaxListed)
        failedRows << number;
}

QString RunSummary::line() const
{
    // A dry run wrote nothing: it says what it would have written.
    return "form " + form + ", rows read " + QString::number(rowsRead) + (dryRun ? ", would write " : ", rows written ")
        + QString::number(rowsWritten) + ", statements " + QString::number(statements) + ", failures "
        + QString::number(failures()) + ", seconds " + QString::number(seconds, 'f', 2)
        + (emptyLines > 0 ? ", empty lines " + QString::number(emptyLines) : QString())
        + (dryRun ? ", dry run: nothing changed" : "");
}

QString RunSummary::statusText() const
{
    if (rowsWritten == 0)
        return QStringLiteral("Nothing was imported");
    return QString::number(rowsWritten) + (rowsWritten == 1 ? " row" : " rows") + " imported before the run stopped";
}
