#pragma once
// Unit SysMDI: the toolbar button set of the main window and the hidden list
// of open child windows (grdForms).
#include <QString>
#include <functional>

class QMdiArea;

// What a button-set string turns on: position 1 Print, position 2 the five
// grid buttons, position 3 Export to Excel. Any character but "Y" counts as
// "N"; missing positions count as "N".
struct MainButtonSet
{
    bool print = false;
    bool gridCustom = false;
    bool gridExcel = false;
    bool gridGroupBox = false;
    bool gridColSort = false;
    bool gridRestore = false;
};
MainButtonSet smdi_MainButtonSet(const QString &xBtnSet);

// What the main window lends these routines while it is open: its toolbar,
// which a button set turns on and off, and its area of child windows. Set by
// the main window when it is made and emptied when it goes; with nothing set
// the routines below that use it do nothing.
struct MdiHost
{
    std::function<void(const MainButtonSet &)> setButtons;
    std::function<QMdiArea *()> childArea;
};
void smdi_SetHost(MdiHost host);

// Applies a button-set string to the main window's toolbar.
void smdi_SetMainButtons(const QString &xBtnSet);

// Adds the row of the child window just created (gSTitle, the form code,
// gFormCount); the first window fills the empty row 1. Clears gSTitle.
void smdi_Add_FormGrid(const QString &xFormName);
// Removes the row of a child window by its identifier; the last row left is
// emptied instead of removed.
void smdi_Delete_FormGrid(const QString &xNo);
// Closes every open child window, half a second apart; the event loop keeps
// running meanwhile.
void smdi_Close_ALL_MDIForms();

// The pause between two windows closed by smdi_Close_ALL_MDIForms.
constexpr int smdi_CloseIntervalMs = 500;
// Waits for ms milliseconds while letting the event loop run.
void smdi_Wait(int ms);
