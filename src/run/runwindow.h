#pragma once
// The frame of the windows that run an import (the conversion windows and the
// staging loaders): the navigation group "Options" on the left, the work area
// on the right, the status bar below (panel 0 the form code, panel 1 the
// messages, panel 2 the progress bar with its percentage), the file box row
// ("Import CSV File", edCSVFile with its chooser button, "Load CSV File")
// and the window's keys. It is the run's display.
//
// One run or load at a time in the whole program (RunGuard): a window turns
// off what starts a run while any goes. Under the work area, the run's line:
// rows done of total, rows per second and time left, and "Cancel" (also Esc
// while the window runs), which stops the run between two rows. Closing the
// window while its run goes asks whether to cancel it; the run goes on while
// the question is open, and the window closes when a cancelled run has ended.
//
// Every run window offers "All or nothing" (chkAllOrNothing, under the
// options group; checked when the window opens if the setting AllOrNothing
// is 1): the whole run one transaction.
#include "rundisplay.h"
#include "runrate.h"
#include "runsummary.h"
#include "session/mdichildform.h"
#include <QStyle>
#include <functional>

class QAction;
class QCheckBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class QVBoxLayout;
class StatusPanelBar;

class TRunWindow : public TMDIChildForm, protected RunDisplay
{
    Q_OBJECT
public:
    StatusPanelBar *StatusBar1() const { return m_statusBar; }
    // True while this window's run or load is going.
    bool running() const { return m_running; }
    // Whether panel 2 shows the percentage.
    bool percentShown() const;
    // How the last run ended, and what it did.
    const RunSummary &lastSummary() const { return m_lastSummary; }
    RunSummary::Outcome lastOutcome() const { return m_lastSummary.outcome; }

    // Runs once, the first time the window is shown.
    virtual void FormShow() {}
    // The chooser button of edCSVFile, and "Load CSV File".
    virtual void edCSVFileClickBtn() = 0;
    virtual void btnLoadCSVClick() = 0;
    // "Exit", Esc: closes the window; Esc while its run goes cancels the run.
    void dxExitClick();
    // The message of panel 1 in full (its kind: "Info", "Msg", "Error"), as
    // a click on the panel shows it; empty at rest.
    QString message() const { return m_message; }
    QString messageKind() const { return m_messageKind; }
    // A click on panel 1: the whole message in a window (an error as an error).
    void showWholeMessage();
    // "Cancel": the window's run stops between two rows.
    void cancelRun();
    // The run's line: "1234/5000 rows, 812 rows/s, 0:05 left".
    QString runProgressText() const;

protected:
    TRunWindow(const QString &formCode, const QString &caption, const QString &statusTitle, QWidget *parent);

    // Where the window's own controls go.
    QVBoxLayout *workArea() const { return m_work; }
    // An item of the "Options" group, in order.
    QToolButton *addOptionsItem(const QString &name, const QString &text, QStyle::StandardPixmap icon);
    // The file box row at `row` of grid: label, box and load button.
    void addFileRow(QGridLayout *grid, int row, int boxWidth);
    // The "Exit" item of the options group and its key, Esc.
    void addExit();
    // Whether "All or nothing" is checked: the run is given it.
    bool allOrNothingChosen() const;
    QLineEdit *edCSVFile() const { return m_edCSVFile; }
    // A load's first steps: nothing while a run goes, else panel 1 back to
    // rest. The file box's text; empty when there is nothing to load (panel 1
    // then says to choose a file first).
    QString fileToLoad();
    // A file chosen: into the box, and panel 1 says what comes next (Load
    // CSV File, then `thenWhat` when given).
    void fileChosen(const QString &path, const QString &thenWhat);
    QAction *chooseFileAction() const { return m_chooseFile; }
    QPushButton *loadButton() const { return m_btnLoadCSV; }
    // A label in bold.
    static QLabel *boldLabel(const QString &name, const QString &text);
    // An action of the window on a key.
    QAction *addKeyAction(const QString &name, const QKeySequence &key);
    // The label showing the row counter ("Importing : 3/10"), if the window has one.
    void setRowCounterLabel(QLabel *label) { m_rowCounter = label; }

    // Tells runStateChanged whenever a run starts or ends anywhere, and once now.
    void watchRuns();
    // Turns off what starts a run, or changes how it clears, while one goes:
    // the chooser and the load button here, a window's own controls in its
    // override (which calls this one).
    virtual void runStateChanged(bool busy);

    // Marks the window's run as going for the scope's lifetime: Cancel is
    // on, the run's line starts again.
    class Running
    {
    public:
        explicit Running(TRunWindow &w) : m_window(w) { m_window.runBegins(); }
        ~Running() { m_window.runEnds(); }

    private:
        TRunWindow &m_window;
    };
    // Keeps how the run ended; a run that did not complete says in panel 1
    // what it imported (nothing, or how much) instead of what stood there.
    void setLastSummary(const RunSummary &summary);

    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

    // RunDisplay
    void resetMessage() override;
    void showMessage(const QString &kind, const QString &text) override;
    void setProgress(int percent) override;
    void setPercentShown(bool shown) override;
    void setRowCounter(const QString &text) override;
    void processMessages() override;
    void rowsDone(qint64 done, qint64 total) override;
    bool cancelled() override;

private:
    void runBegins();
    void runEnds();
    // Esc: cancels the window's run, or closes the window.
    void escapePressed();

    QVBoxLayout *m_options = nullptr;
    QVBoxLayout *m_work = nullptr;
    StatusPanelBar *m_statusBar = nullptr;
    QLineEdit *m_edCSVFile = nullptr;
    QAction *m_chooseFile = nullptr;
    QPushButton *m_btnLoadCSV = nullptr;
    QLabel *m_rowCounter = nullptr;
    QCheckBox *m_allOrNothing = nullptr;
    QLabel *m_runProgress = nullptr;
    QPushButton *m_btnCancel = nullptr;
    RunRate m_rate;
    bool m_askingToCancel = false;   // the question is open
    bool m_closeAfterRun = false;    // the operator cancelled the run to close
    QString m_formCode;
    QString m_message;       // panel 1's message and its kind
    QString m_messageKind;
    bool m_shown = false;
    bool m_running = false;
    RunSummary m_lastSummary;
};

// Closing a window while a run goes: asks, without holding the run up,
// "<running> is running. Cancel the run and <then>?" (a second question is
// not asked while *asking). Yes cancels the run and sets *closeAfterRun, so
// that the window closes when the run has ended; a run that has ended while
// the question was open (stillRunning() false) closes the window at once.
void askToCancelRunAndClose(QWidget *window, const QString &title, const QString &running, const QString &then,
                            bool *asking, bool *closeAfterRun, const std::function<bool()> &stillRunning);
