#pragma once
// The window of every file conversion (IQC100, IQC101, IQC200, IQC201,
// IQC300, IQC301), built from the conversion's description: the export file
// box with its chooser, the load button, the IQ table label, the clearing
// controls, the grid, the "Options" group with Process and Exit, keys F5,
// F10 and Esc, and the status bar (panel 0 the form code, panel 1 messages,
// panel 2 the progress bar). Its object name is "frm" and the form code.
//
// A thin view: the file is read by the grid model, the import is run by the
// run core with the member's statements. One run or load at a time in the
// whole program (RunGuard): while one goes, every window's load, chooser,
// clearing options and Process are off, and the running window does not close.
#include "conversionform.h"
#include "exportreader.h"
#include "run/formentry.h"
#include "run/runmember.h"
#include "run/runwindow.h"
#include <QElapsedTimer>
#include <functional>
#include <memory>

class ExportGridModel;
class QAction;
class QCheckBox;
class QRadioButton;
class QTableView;
class QToolButton;

class TConversionWindow : public TRunWindow, private LoadProgress
{
    Q_OBJECT
public:
    TConversionWindow(const ConversionForm &form, std::unique_ptr<RunMember> member, QWidget *parent = nullptr);
    ~TConversionWindow() override;

    const ConversionForm &form() const { return m_form; }
    ExportGridModel *gridModel() const { return m_model; }
    RunMember &member() const { return *m_member; }

    // The window's handlers.
    void FormShow() override;
    void edCSVFileClickBtn() override;
    void btnLoadCSVClick() override;
    void dxProcessClick();

private:
    void buildControls();
    ClearOption chosenClearing() const;
    // "Rows Imported : 14": the records of the grid, as a run counts them.
    void runStateChanged(bool busy) override;

    // LoadProgress
    void loadProgress(qint64 done, qint64 total) override;
    bool loadCancelled() override { return cancelled(); }

    ConversionForm m_form;
    std::unique_ptr<RunMember> m_member;
    ExportGridModel *m_model = nullptr;

    QRadioButton *m_rbDelete = nullptr;
    QRadioButton *m_rbTruncate = nullptr;
    QCheckBox *m_chkTruncate = nullptr;
    QTableView *m_grdImport = nullptr;
    QToolButton *m_dxProcess = nullptr;
    QAction *m_acImportCSV = nullptr;
    QAction *m_acProcess = nullptr;

    QString m_loadedFile;   // the file the grid holds
    QElapsedTimer m_sinceMessages;
};

