#pragma once
// The common routines that work on windows and controls: the coloured message
// panels of status bars, the cursor, window placement and drop-down look-ups.
#include <QColor>
#include <QString>

class QComboBox;
class QPainter;
class QRect;
class QWidget;
class StatusPanelBar;

// Shows a message of a kind ("Msg", "Info", "Error", "Warn", "Alert") in a
// panel: the text and kind go to slot xPanel (1..6) and the panel is drawn by
// sfg_StatusBarDisplay. On a bar whose panel 1 is a button panel the panel
// drawn is xPanel + 1.
void sfg_DisplayBar(const QString &xType, const QString &xMsg, StatusPanelBar *bar, int xPanel);
// Returns the panel to its own plain text.
void sfg_ResetStatusBar(StatusPanelBar *bar, int xPanel);
// The owner-draw handler of message panels.
void sfg_StatusBarDisplay(StatusPanelBar *bar, int panel, QPainter &painter, const QRect &rect);

// The panel colours of a message kind; false for a kind that keeps the
// panel's own colours.
bool sfg_StatusKindColours(const QString &xType, QColor *background, QColor *text);
// The slot (1..6) that a panel index of a bar shows, or 0 for none.
int sfg_StatusSlotOfPanel(const StatusPanelBar *bar, int panel);

// The file-open dialog of the import windows: it opens in the folder of the
// last import (the session's "IQCFolder", else the program folder) and
// remembers the chosen file's folder there. Empty when cancelled.
QString sfg_ChooseImportFile(const QString &title);

// "RESET" arrow, "BUSY" hourglass, "HAND" pointing hand, "SQL" database wait;
// anything else leaves the cursor as it is.
void sfg_SetCursor(const QString &xType);

// The top (left) that centres the window on the screen, moved down (right)
// by xOffSet x 10 pixels when xOffSet is positive.
int sfg_SetFormTop(const QWidget *window, int xOffSet);
int sfg_SetFormLeft(const QWidget *window, int xOffSet);
// The arithmetic of the two above: (screen - window) div 2 (+ offset x 10).
int sfg_CentredPosition(int screenSize, int windowSize, int xOffSet);

// Index of the first item that equals xString (both trimmed); with
// xStripCode the code part of "code - name" items is compared. -1 if none.
int sfg_FindComboIndex(const QString &xString, const QComboBox *combo, bool xStripCode);
