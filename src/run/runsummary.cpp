/*
 * Keeps the sorted list of failed rows and words a run's counts as text. The texts read the fields
 * as they stand, so they are meant for a summary already filled in; statusText hands a cancelled
 * run over to cancelledText.
 */
#include "runsummary.h"
#include <QLocale>
#include <algorithm>

void RunSummary::addFailedRow(qint64 number)
{
    // Counted even when the number does not get into the list, so rowsFailed can exceed the list's
    // length.
    ++rowsFailed;
    // In row order, whatever order the failures were found in.
    const auto at = std::upper_bound(failedRows.begin(), failedRows.end(), number);
    if (failedRows.size() < kMaxListed) {
        failedRows.insert(at, number);
    } else if (at != failedRows.end()) {
        // The list is full but this row comes before its last one: it goes in and the largest
        // number drops out, which keeps the lowest kMaxListed numbers.
        failedRows.insert(at, number);
        failedRows.removeLast();
    }
}

QString RunSummary::line() const
{
    // A dry run wrote nothing: it says what it would have written.
    return "form " + form + ", rows read " + QString::number(rowsRead) + (dryRun ? ", would write " : ", rows written ")
        + QString::number(rowsWritten) + ", statements " + QString::number(statements) + ", failures "
        + QString::number(failures()) + ", seconds " + QString::number(seconds, 'f', 2)
        + ", round trips " + QString::number(roundTrips)
        + (emptyLines > 0 ? ", empty lines " + QString::number(emptyLines) : QString())
        + (dryRun ? ", dry run: nothing changed" : "");
}

QString RunSummary::statusText() const
{
    if (outcome == Outcome::Cancelled)
        return cancelledText();
    if (rowsWritten == 0)
        return QStringLiteral("Nothing was imported");
    return QString::number(rowsWritten) + (rowsWritten == 1 ? " row" : " rows") + " imported before the run stopped";
}

QString RunSummary::cancelledText() const
{
    // Counts with a thousands separator, whatever the workstation's locale.
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    // With no count of the input, only the rows taken are named.
    const QString rows = rowsRead > 0 ? english.toString(rowsTaken) + " of " + english.toString(rowsRead) + " rows"
                                      : english.toString(rowsTaken) + (rowsTaken == 1 ? " row" : " rows");
    QString kept;
    // Taken 10 and written 10 gives the general wording; taken 10 and written 8 gives "the 8 rows
    // written are kept".
    if (rowsWritten == 0)
        kept = allOrNothing ? QStringLiteral("nothing was written (all or nothing)") : QStringLiteral("nothing was written");
    else if (rowsWritten == rowsTaken)
        kept = QStringLiteral("the rows written are kept");
    else
        kept = "the " + english.toString(rowsWritten) + (rowsWritten == 1 ? " row" : " rows") + " written are kept";
    return "Cancelled after " + rows + "; " + kept;
}
