#pragma once
// TfrmMAIN000: the MDI main window. Menu, toolbar panel with the company
// status bar, the MDI client area, the main status bar, the dispatcher that
// opens child windows by form code, and the close sequence.
#include <QMainWindow>
#include <functional>

class QMdiArea;
class QToolButton;
class StatusPanelBar;
class TMainMdiArea;
class TMainToolPanel;
struct MainButtonSet;

class TfrmMAIN000 : public QMainWindow
{
    Q_OBJECT
public:
    explicit TfrmMAIN000(QWidget *parent = nullptr);
    ~TfrmMAIN000() override;

    // The main window while it exists; nullptr otherwise.
    static TfrmMAIN000 *instance();

    // Opens the child window of a form code, or brings its open instance
    // forward. True only when an open window was brought forward.
    bool ShowMDIChild(const QString &xFormName, const QString &xTitle);

    // The first-show sequence; runs once, right after the window is first shown.
    void FormShow();
    bool startUpDone() const { return m_startUpDone; }

    // Writes the session into the company bar (panels 1, 2, 4, 5) and the
    // main bar (panels 2 to 6).
    void FillStatusBars();
    void FillCompanyStatusBar();

    // A click on the company bar or Alt+F12: for "H" and "T" branches runs
    // the branch switch, then shows the company and branch again.
    void CompanyStatusBarClick();

    // The branch switch itself (the branch-change window); nothing until set.
    static void setBranchSwitchHook(std::function<void()> hook);
    // Sets the hook to the branch-change window (TfrmCMN997).
    static void installBranchSwitchWindow();
    // Further start-up steps run by FormShow after the session defaults and
    // before the status bars are filled; false closes the main window.
    static void setStartUpSteps(std::function<bool()> steps);

    QMdiArea *mdiArea() const;
    QToolButton *toolButton(const QString &name) const;
    StatusPanelBar *CompanyStatusBar() const;
    StatusPanelBar *StatusBar1() const { return m_statusBar1; }

    // Enables Print and the grid buttons as a button set says.
    void applyButtonSet(const MainButtonSet &set);

    // True from the start of the close sequence.
    bool isClosing() const { return m_closeState != CloseState::Open; }

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    // Top 10, centred; `cascade` steps down and right (the windows open).
    void placeChild(QWidget *child, int cascade = 0) const;
    // Exit while a run goes: asks whether to cancel it (the run goes on
    // while the question is open); on yes the run is cancelled and the
    // program exits when it has ended.
    void askToCancelRun();

    enum class CloseState { Open, Closing, Closed };
    CloseState m_closeState = CloseState::Open;
    bool m_askingToCancel = false;
    bool m_exitAfterRun = false;
    bool m_firstShowSeen = false;
    bool m_startUpRun = false;
    bool m_startUpDone = false;

    TMainToolPanel *m_toolPanel = nullptr;
    TMainMdiArea *m_mdi = nullptr;
    StatusPanelBar *m_statusBar1 = nullptr;
};
