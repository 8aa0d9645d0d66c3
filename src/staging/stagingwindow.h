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
#include "run/formentry.h"
#include "run/runwindow.h"
#include <memory>

class FieldValuesModel;
class QAbstractButton;
class QLabel;
class QTableView;

class TStagingWindow : public TRunWindow
{
    Q_OBJECT
public:
    explicit TStagingWindow(const StagingForm &form, QWidget *parent = nullptr);
    ~TStagingWindow() override;

    const StagingForm &form() const { return m_member->form(); }
    StagingLoad &member() const { return *m_member; }
    // The grid: "Field" and "Value" columns, a row per column of the table.
    QTableView *grdFlds() const { return m_grdFlds; }

    // The window's handlers.
    void FormShow() override;
    void edCSVFileClickBtn() override;
    void btnLoadCSVClick() override;

private:
    void buildControls();
    void closeLater();
    void runStateChanged(bool busy) override;

    std::unique_ptr<StagingLoad> m_member;
    FieldValuesModel *m_model = nullptr;
    QAbstractButton *m_truncate = nullptr;   // chkTruncate, or rbTruncate of the invoice headers
    QTableView *m_grdFlds = nullptr;
    QAction *m_acLoadCSV = nullptr;
};

