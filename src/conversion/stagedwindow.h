#pragma once
// The window of a conversion of the staging tables, built from its form
// (StagedForm): Process (F10) and Exit (Esc), the explanation, the member's
// counts, the date box, the document types, the truncation box, the row
// counter and the status bar. The window holds nothing of its own: it puts
// its controls' values into the member before a run and shows the member's
// counts once it has been shown, and again when the document type or the
// date changes (the counts are of what a run would convert).
#include "stagedmember.h"
#include "run/formentry.h"
#include "run/runwindow.h"
#include <memory>

class QAction;
class QCheckBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QRadioButton;
class QToolButton;

class TStagedWindow : public TRunWindow
{
    Q_OBJECT
public:
    explicit TStagedWindow(const StagedForm &form, QWidget *parent = nullptr);

    StagedMember &member() const { return *m_member; }

    // The window's handlers.
    void FormShow() override;
    void dxProcessClick();
    // No file: nothing to choose or load.
    void edCSVFileClickBtn() override {}
    void btnLoadCSVClick() override {}

private:
    void addText(const QString &text, int row);
    void addCount(const StagedForm::Count &count, int row);
    void addDateBox(int row);
    void addDocumentTypes(int row);
    void addTruncateBox(int row);
    void addCounters(int row);

    // The window's values into the member, before a run.
    void applyChoices();
    // Truncate when the truncation box is checked.
    ClearOption chosenClearing() const;
    // The member's values onto the window, once it has been shown.
    void showCounts();
    // The document type or the date changed: the counts follow them.
    void choicesChanged();
    void runStateChanged(bool busy) override;

    const StagedForm &m_form;
    std::unique_ptr<StagedMember> m_member;
    QGridLayout *m_body = nullptr;
    QToolButton *m_dxProcess = nullptr;
    QAction *m_acProcess = nullptr;
    QList<QWidget *> m_counts;   // QLineEdit or QLabel, in the form's order
    QLineEdit *m_startDate = nullptr;
    QList<QRadioButton *> m_types;   // in the form's order
    QCheckBox *m_truncate = nullptr;
    QList<QWidget *> m_runControls;   // turned off while a run goes
    bool m_countsShown = false;
};

