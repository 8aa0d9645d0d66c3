#pragma once
// A form of the catalogue: everything the program knows of one conversion or
// loader window, said once, next to its member. The main window's
// dispatcher opens its window, the command line runs its member, the demo
// writes its sample files, the tests go through all of them.
#include "runmember.h"
#include "runsummary.h"
#include "stagedrun.h"
#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>
#include <any>
#include <functional>
#include <memory>
#include <optional>

class RunMember;

// A sample input file the demo workstation offers for the form.
struct FormSample
{
    QString fileName;   // in the demo's samples folder
    QString resource;   // ":/samples/..."

    // The file's bytes. A sample may hold dates relative to the day the demo
    // is made: "{{DATE-30|yyyy/MM/dd}}" is that day less 30 days, written in
    // that format.
    QByteArray content(const QDate &today) const;
};

// Where the main menu offers a form: the menu holding its item (by object
// name) and the item's place among that menu's forms, the item's object name
// and caption, the title the form's window is opened with (shown as the
// menu's hint), and a separator put before the item (its object name; none
// when empty).
struct MenuPlace
{
    QString parent;            // "MNU100_StockControl1"
    int position = 0;          // the forms of a menu in rising position
    QString objectName;        // "MNU110_StockMaster1"
    QString caption;           // "Stock Master"
    QString title;             // "Stock Control : Stock Master"
    QString separatorBefore;   // "N1"
};

struct FormSpec
{
    QString code;        // "IQC101"
    QString caption;     // the window's caption
    QString command;     // how the command line runs it: "convert", "load" or "process"
    // The clearing choices the window offers, and the one chosen when it opens.
    QList<ClearOption> clearings;
    ClearOption defaultClearing = ClearOption::None;
    std::function<std::unique_ptr<RunMember>()> makeMember;
    // What the form's window is built from: a pointer to the ConversionForm
    // or StagedForm of a conversion, or the StagingForm of a loader. The
    // windows are the one generic window of each kind; the program's window
    // registry makes them from this.
    std::any description;
    QList<FormSample> samples;
    // The export file the form reads: its usual name (the demo's sample is
    // so named), what it holds and the fields of a record. Width 0 for the
    // forms that read no file.
    ExportLayout layout;
    // A conversion of the staging tables (command "process"): its member,
    // with the choices its window offers; empty for the other forms.
    std::function<std::unique_ptr<StagedRun>()> makeStagedRun;
    // Its item of the main menu.
    MenuPlace menu;
    // A file conversion of ledger transactions: a migration runs it after
    // the masters (whose take-on rows it joins).
    bool transactions = false;
};

// "none", "delete", "truncate".
QString clearingName(ClearOption clear);
// The choice of a name the form offers; nothing when it offers none of that name.
std::optional<ClearOption> clearingOf(const FormSpec &form, const QString &name);
QStringList clearingNames(const FormSpec &form);
