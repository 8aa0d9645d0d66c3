#pragma once
// What a conversion window adds to the frame: its texts, its clearing batches
// and the statements of one grid row. The frame (ConversionRun) does the rest:
// confirmation, clearing, the row loop, progress and messages.
#include "clearingbatches.h"
#include <QList>
#include <QString>
#include <QStringList>

class ExportTable;

// Statements sent together through the company database's execute routine:
// one transaction.
struct RowBatch
{
    QStringList statements;
    // A failed batch ends the run (the default), or only itself: the row's
    // further batches and the next rows still go.
    bool stopRunOnFailure = true;
};

class ConversionMember
{
public:
    virtual ~ConversionMember() = default;

    virtual QString formCode() const = 0;
    // Asked with the title "Import CSV File" before anything is done.
    virtual QString confirmQuestion() const = 0;
    virtual QString startMessage() const { return QStringLiteral("Importing CSV Data....."); }
    virtual QString completionMessage() const = 0;
    // Windows with a row counter ("Importing : 3/10").
    virtual bool hasRowCounter() const { return false; }
    // The clearing statements as they stand for this run (session company,
    // the window's branch).
    virtual ClearingBatches clearingBatches() const = 0;
    // Once the operator has confirmed, before the clearing.
    virtual void beforeRun() {}
    // The batches of grid row `row`, in the order they run. False ends the
    // run before anything of this row is written (the reason has been shown).
    virtual bool rowBatches(const ExportTable &grid, int row, QList<RowBatch> &batches) = 0;
};
