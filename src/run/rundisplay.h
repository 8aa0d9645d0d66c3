#pragma once
// What a run shows while it goes. A window shows its status bar, progress bar
// and row counter; the command line a progress line on standard error; a test
// may record it. Everything is optional.
#include <QString>

class RunDisplay
{
public:
    virtual ~RunDisplay() = default;
    // The message panel back to its text at rest.
    virtual void resetMessage() {}
    // A message of a kind: "Info" while working, "Msg" when done, "Error".
    virtual void showMessage(const QString &kind, const QString &text) { Q_UNUSED(kind) Q_UNUSED(text) }
    virtual void setProgress(int percent) { Q_UNUSED(percent) }
    virtual void setPercentShown(bool shown) { Q_UNUSED(shown) }
    // The row counter of the windows that have one ("Importing : 3/10").
    virtual void setRowCounter(const QString &text) { Q_UNUSED(text) }
    // Rows taken so far of total (-1 when the source cannot tell).
    virtual void rowsDone(qint64 done, qint64 total) { Q_UNUSED(done) Q_UNUSED(total) }
    // Lets pending window messages run, so that the screen repaints.
    virtual void processMessages() {}
    // Asked before every row: true ends the run there (the rows before stay).
    virtual bool cancelled() { return false; }
};
