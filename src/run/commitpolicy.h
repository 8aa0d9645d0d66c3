#pragma once
// How a run commits: its batches go in groups, one transaction per group,
// committed after `rows` rows or `millis` milliseconds, whichever comes
// first, and at the end of the run. A failed batch rolls its group back; the
// batches before it are sent again one transaction each and the failed one
// alone gets the usual treatment, so a run leaves exactly what one
// transaction per batch leaves, only faster. Groups close between rows, so a
// row's batches commit together. rows = 0: one transaction per batch.
//
// A clearing batch waits in its own transaction until it commits with the
// run's first rows: a run that writes no row leaves every table as it was.
//
// All or nothing: the whole run is one transaction, committed at its end
// when every row was written; a failed batch, a refused row, a cancel or a
// kill leaves the database as it was.
//
// Workstation settings [IQConvert] CommitRows (500), CommitMillis (1000)
// and AllOrNothing (0).
struct CommitPolicy
{
    int rows = 500;
    int millis = 1000;
    bool allOrNothing = false;

    bool grouping() const { return rows > 0; }
    static CommitPolicy fromSettings();
    static CommitPolicy perBatch() { return { 0, 0, false }; }
};
