#pragma once
// One import run of a conversion window, without widgets: the confirmation,
// the clearing batch, the row loop with its progress and messages, calling the
// member for each row's statements. The window shows what the run tells its
// RunDisplay.
#include <QString>

class ConversionMember;
class ExportTable;

// What a run shows: panel 1 of the window's status bar, the progress bar of
// panel 2, the row counter, and the window messages let through per row.
class RunDisplay
{
public:
    virtual ~RunDisplay() = default;
    virtual void resetMessage() = 0;                                        // panel 1 back to its own text
    virtual void showMessage(const QString &kind, const QString &text) = 0; // "Info", "Msg", "Error" ...
    virtual void setProgress(int percent) = 0;
    virtual void setPercentShown(bool shown) = 0;
    virtual void setRowCounter(const QString &text) = 0;                    // only windows that have one
    virtual void processMessages() = 0;
};

enum class ClearOption { None, Delete, Truncate };

class ConversionRun
{
public:
    enum class Outcome {
        Refused,          // another run or load is going
        NoData,           // no records loaded: "No data loaded"
        Declined,         // the operator answered No
        ClearingFailed,   // the clearing batch failed (its error was shown): no row written
        Stopped,          // a row failed (its error was shown); the rows before stay
        Completed,
    };

    ConversionRun(ConversionMember &member, const ExportTable &grid, RunDisplay &display);

    // The Process command: confirm, clear as chosen, convert every record.
    Outcome process(ClearOption clear);

    // Records whose batches were all sent (failed ones that do not stop the
    // run included).
    int rowsDone() const { return m_rowsDone; }

private:
    bool runBatch(const QStringList &statements);
    bool importRows();

    ConversionMember &m_member;
    const ExportTable &m_grid;
    RunDisplay &m_display;
    int m_rowsDone = 0;
};
