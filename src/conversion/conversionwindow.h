#pragma once
// The frame of the conversion windows (IQC100, IQC101, IQC200, IQC201,
// IQC300, IQC301): the export file box with its chooser, the load button, the
// IQ table label, the clearing options, the grid, the "Options" group with
// Process and Exit, keys F5, F10 and Esc, and the status bar (panel 0 the
// form code, panel 1 messages, panel 2 the progress bar).
//
// A thin view: the file is read by the grid model, the import is run by the
// run core with the member's statements. One run or load at a time in the
// whole program (RunGuard): while one goes, every window's load, chooser,
// clearing options and Process are off, and the running window does not close.
#include "clearingbatches.h"
#include "exportreader.h"
#include "run/formentry.h"
#include "run/runmember.h"
#include "run/runwindow.h"
#include <QElapsedTimer>
#include <memory>

class ExportGridModel;
class QAction;
class QCheckBox;
class QRadioButton;
class QTableView;
class QToolButton;

// The texts and controls that differ between the members of the family.
struct ConversionForm
{
    QString formCode;        // "IQC101"
    QString caption;         // the window's caption
    QString statusTitle;     // panel 1 at rest
    QString tableLabel;      // cxLabel1, "IQ Table : ..."
    QString dialogTitle;     // the file chooser's title
    enum class Clearing { Options, TruncateBox } clearing = Clearing::Options;
    QString deleteCaption;   // rbDelete (Options)
    QString truncateCaption; // rbTruncate (Options) or chkTruncate (TruncateBox)
    bool delimiterNote = false;   // cxLabel2
    bool rowCounter = false;      // lblCnt
    QString processCaption = QStringLiteral("Process");
    bool f5ChoosesFile = false;   // F5 opens the chooser instead of loading
};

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
    void runStateChanged(bool busy) override;

    // LoadProgress
    void loadProgress(qint64 done, qint64 total) override;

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

// The row counter of the windows that have one: "Importing : 3/10".
QString scv_ImportingCounter(qint64 row, qint64 total);

// The catalogue's description of a conversion window: its form code and
// caption, the clearing choices of its frame, its member, the layout of the
// export file the member reads and the sample file of that name (a resource
// under ":/samples/").
template <class Window, class Member>
FormSpec conversionFormSpec()
{
    const ConversionForm frame = Window::windowForm();
    FormSpec f;
    f.code = frame.formCode;
    f.caption = frame.caption;
    f.command = QStringLiteral("convert");
    if (frame.clearing == ConversionForm::Clearing::Options) {
        // Two option buttons, delete chosen when the window opens.
        f.clearings = { ClearOption::None, ClearOption::Delete, ClearOption::Truncate };
        f.defaultClearing = ClearOption::Delete;
    } else {
        // One check box, unchecked when the window opens.
        f.clearings = { ClearOption::None, ClearOption::Truncate };
        f.defaultClearing = ClearOption::None;
    }
    f.makeMember = [] { return std::unique_ptr<RunMember>(new Member); };
    f.makeWindow = [] { return static_cast<TMDIChildForm *>(new Window); };
    f.layout = Member::layout();
    f.samples << FormSample{ f.layout.file, QStringLiteral(":/samples/") + f.layout.file };
    return f;
}
