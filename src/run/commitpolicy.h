#pragma once
// How a run commits: its batches go in groups, one transaction per group,
// committed after `rows` rows or `millis` milliseconds, whichever comes
// first, and at the end of the run. A failed batch rolls its group back; the
// batches before it are sent again one transaction each and the failed one
// alone gets the usual treatment, so a run leaves exactly what one
// transaction per batch leaves, only faster. Groups close between rows, so a
// row's batches commit together. rows = 0: one transaction per batch.
//
// Workstation settings [IQConvert] CommitRows (500) and CommitMillis (1000).
struct CommitPolicy
{
    int rows = 500;
    int millis = 1000;

    bool grouping() const { return rows > 0; }
    static CommitPolicy fromSettings();
    static CommitPolicy perBatch() { return { 0, 0 }; }
};
