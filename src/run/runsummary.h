#pragma once
// What a run did. The windows, the command line's summary line and exit
// status, and the benchmarks read it.
#include <QList>
#include <QString>
#include <QStringList>

enum class ClearOption { None, Delete, Truncate };

struct RunSummary
{
    enum class Outcome {
        Refused,          // another run or load is going, or (command line) the input was
                          // imported before: nothing done
        SourceFailed,     // the input could not be read: nothing done
        NoData,           // nothing to convert: nothing done
        WrongInput,       // no record has the fields the form reads (shown): nothing done
        Declined,         // the operator answered No
        NotStarted,       // the member refused to start (its reason was shown)
        ClearingFailed,   // the clearing batch failed (shown): no row written
        Stopped,          // a row failed and ended the run (shown); the rows before stay
        Cancelled,        // ended between two rows on request; the rows before stay
        Completed,        // every row was taken (failed rows that did not stop it included)
    };

    QString form;
    Outcome outcome = Outcome::NotStarted;
    qint64 rowsRead = 0;      // rows of the input (the source's count when it gives one)
    qint64 rowsWritten = 0;   // rows whose batches all went through and were committed (a dry run: would be)
    qint64 rowsSkipped = 0;   // rows the member left out on purpose
    qint64 rowsRejected = 0;  // rows refused before anything was sent for them (the row that stopped a run included)
    qint64 rowsFailed = 0;    // rows rejected or with a failed batch
    qint64 emptyLines = 0;    // wholly empty lines of a file: not records, skipped
    qint64 rowsTaken = 0;     // rows the run went through (written, skipped, refused)
    bool allOrNothing = false; // the run was one transaction
    QList<qint64> failedRows; // their numbers, the first kMaxListed
    qint64 statements = 0;    // statements sent (logged, in a dry run), clearing included
    qint64 failedBatches = 0;
    qint64 roundTrips = 0;    // batches, transaction controls and reads sent (one GO each in the SQL log)
    double seconds = 0;
    bool dryRun = false;
    QString stopReason;       // why the run stopped or did not start, when known
    QStringList notes;        // further lines of a member (stages, counts)

    static constexpr int kMaxListed = 1000;

    bool completed() const { return outcome == Outcome::Completed; }
    // Failed batches and rejected rows.
    qint64 failures() const { return failedBatches + rowsRejected; }
    void addFailedRow(qint64 number);

    // "form IQC101, rows read 14, rows written 14, statements 15, failures 0, seconds 0.02, round trips 5"
    // (", empty lines n" after the round trips when there were any); a dry run:
    // "..., would write 14, ..., dry run: nothing changed".
    QString line() const;
    // The window's status after a run that did not complete: what was
    // imported ("Nothing was imported", "12 rows imported before the run stopped").
    QString statusText() const;
    // A cancelled run: "Cancelled after 22,172 of 100,000 rows; the rows
    // written are kept" (all or nothing: "...; nothing was written").
    QString cancelledText() const;
};
