#pragma once
// The window of a staging loader (TfrmIQC110, TfrmIQC120 to TfrmIQC126): the
// export file box with its chooser, "Load CSV File" (F5), the table label,
// the pipe note, the truncation control, the line counter, the "Field" /
// "Value" grid of the table's columns with the fields of the line last
// loaded, the "Options" group with Exit (Esc) and the status bar (panel 0
// the form code, panel 1 messages, panel 2 the progress bar).
//
// A thin view over StagingLoad, run by the run core. One run or load at a
// time in the whole program: while one goes, the load, the chooser and the
// truncation control are off and the running window does not close.
#include "stagingload.h"
#include "run/formspec.h"
#include "run/rundisplay.h"
#include "session/mdichildform.h"
#include <memory>

class FieldValuesModel;
class QAbstractButton;
class QAction;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class QToolButton;
class StatusPanelBar;

class TStagingWindow : public TMDIChildForm, private RunDisplay
{
    Q_OBJECT
public:
    explicit TStagingWindow(const StagingForm &form, QWidget *parent = nullptr);
    ~TStagingWindow() override;

    const StagingForm &form() const { return m_member->form(); }
    StagingLoad &member() const { return *m_member; }
    StatusPanelBar *StatusBar1() const { return m_statusBar; }
    // The grid: "Field" and "Value" columns, a row per column of the table.
    QTableView *grdFlds() const { return m_grdFlds; }
    bool running() const { return m_running; }
    // How the last load ended, and what it did.
    const RunSummary &lastSummary() const { return m_lastSummary; }

    // The window's handlers.
    void FormShow();
    void edCSVFileClickBtn();
    void btnLoadCSVClick();
    void dxExitClick();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void buildControls();
    void closeLater();
    void runStateChanged(bool busy);

    // RunDisplay
    void resetMessage() override;
    void showMessage(const QString &kind, const QString &text) override;
    void setProgress(int percent) override;
    void setPercentShown(bool shown) override;
    void setRowCounter(const QString &text) override;
    void processMessages() override;

    std::unique_ptr<StagingLoad> m_member;
    FieldValuesModel *m_model = nullptr;

    QLineEdit *m_edCSVFile = nullptr;
    QAction *m_chooseFile = nullptr;
    QPushButton *m_btnLoadCSV = nullptr;
    QAbstractButton *m_truncate = nullptr;   // chkTruncate, or rbTruncate of the invoice headers
    QLabel *m_lblCnt = nullptr;
    QTableView *m_grdFlds = nullptr;
    QToolButton *m_dxExit = nullptr;
    QAction *m_acLoadCSV = nullptr;
    QAction *m_acExit = nullptr;
    StatusPanelBar *m_statusBar = nullptr;

    bool m_shown = false;
    bool m_running = false;
    RunSummary m_lastSummary;
};

// The catalogue's description of a staging loader.
FormSpec stagingFormSpec(const StagingForm &form);
