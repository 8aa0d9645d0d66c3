#pragma once
// The form codes that ShowMDIChild knows, each with its window class, and the
// windows registered for them. A window unit registers its window once at
// start-up; a code without a registered window opens nothing.
#include <QString>
#include <QStringList>
#include <functional>

class TMDIChildForm;

using ChildWindowFactory = std::function<TMDIChildForm *()>;

// The seventeen form codes, in order, and the window class of each.
const QStringList &childFormCodes();
bool isChildFormCode(const QString &formCode);          // exact, case-sensitive
QString childWindowClassName(const QString &formCode);  // "TfrmIQC100"; empty if unknown

// Registers the window of a form code (replacing an earlier one). False, and
// nothing registered, for a code that is not one of the seventeen.
bool registerChildWindow(const QString &formCode, ChildWindowFactory factory);
template <typename T>
bool registerChildWindow(const QString &formCode)
{
    return registerChildWindow(formCode, [] { return static_cast<TMDIChildForm *>(new T); });
}
void unregisterChildWindow(const QString &formCode);
// The factory of a form code; empty when the code is unknown or not registered.
ChildWindowFactory childWindowFactory(const QString &formCode);
