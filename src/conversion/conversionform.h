#pragma once
// A file conversion (IQC100, IQC101, IQC200, IQC201, IQC300, IQC301),
// described once next to its member: the texts and controls of its window,
// what its clearing choices clear, its item of the main menu and the IQ
// export it reads (the demo's sample is a file of that name). The one
// conversion window (TConversionWindow) and the catalogue's entry are built
// from it; nothing here is a widget.
#include "run/clearing.h"
#include "run/formentry.h"
#include "run/runmember.h"
#include <QList>
#include <QString>

struct ConversionForm
{
    QString formCode;        // "IQC101"
    QString caption;         // the window's caption
    QString statusTitle;     // panel 1 at rest
    QString tableLabel;      // cxLabel1, "IQ Table : ..."
    QString dialogTitle;     // the file chooser's title
    // The clearing controls: two option buttons, delete chosen when the
    // window opens, or one truncation check box, unchecked.
    enum class Controls { Options, TruncateBox } controls = Controls::Options;
    QString deleteCaption;   // rbDelete (Options)
    QString truncateCaption; // rbTruncate (Options) or chkTruncate (TruncateBox)
    bool delimiterNote = false;   // cxLabel2
    bool rowCounter = false;      // lblCnt, "Importing : 3/10" as the run goes
    QString processCaption = QStringLiteral("Process");
    Clearing clears;         // what the clearing choices clear
    MenuPlace menu;
    ExportLayout layout;     // the export the member reads

    // The clearing choices the controls offer, and the one chosen when the
    // window opens.
    QList<ClearOption> clearings() const;
    ClearOption defaultClearing() const;
};

// The row counter of the windows that have one: "Importing : 3/10".
QString scv_ImportingCounter(qint64 row, qint64 total);
// After a file is loaded: "Rows Imported : 31", the rows as the run counts
// its records (wholly empty lines are none for a member that reads its
// fields by position: "Rows Imported : 31 (1 empty line left out)"); `word`
// is "Imported", or "Read" for a dry run.
class ExportTable;
QString scv_LoadedRowsText(const ExportTable &grid, const RunMember &member, const QString &word = "Imported");

// What a member takes from its description: its form code, export, clearing
// and row counter. Base is RunMember or a member family of its own.
template <class Base = RunMember>
class ConversionMember : public Base
{
public:
    explicit ConversionMember(const ConversionForm &form) : m_form(form) {}
    const ConversionForm &form() const { return m_form; }

    QString formCode() const override { return m_form.formCode; }
    ExportLayout exportLayout() const override { return m_form.layout; }
    Clearing clearing() const override { return m_form.clears; }
    QString rowCounter(qint64 row, qint64 total) const override
    {
        return m_form.rowCounter ? scv_ImportingCounter(row, total) : QString();
    }

private:
    const ConversionForm &m_form;
};

// The catalogue's entry of a file conversion: its description (which the
// conversion window is built from) and its member.
FormSpec conversionFormSpec(const ConversionForm &form, std::function<std::unique_ptr<RunMember>()> makeMember);
