#pragma once
// The entry fields and status bar of the supervisor override windows.
#include <QString>

class QHBoxLayout;
class QLineEdit;
class QPushButton;
class QWidget;
class StatusPanelBar;

// A field whose input is forced to upper case; a masked one shows "#" for
// every character. maxLength 0 leaves the length open.
QLineEdit *makeOverrideField(QWidget *parent, const QString &objectName, bool masked, int maxLength);

// The window's status bar: panel 0 the form code, panel 1 the messages.
StatusPanelBar *makeOverrideStatusBar(QWidget *parent, const QString &formCode);

// The row of the "Proceed" and "Cancel" buttons, right-aligned; Enter on a
// focused button presses it.
QHBoxLayout *makeOverrideButtons(QWidget *parent, int margin, QPushButton **proceed, QPushButton **cancel);

// Shows a message in panel 1 as an error, or clears the panel when empty.
void showOverrideStatus(StatusPanelBar *bar, const QString &message);

// True for the Return and Enter keys.
bool isEnterKey(int key);
