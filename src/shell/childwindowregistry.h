#pragma once
// The form codes that ShowMDIChild knows (the catalogue's), each with its
// window class. A code opens the window of its form in the catalogue; a
// window registered for a code takes its place (tests open windows of their
// own this way). A code without a window opens nothing.
#include <QString>
#include <QStringList>
#include <functional>

class TMDIChildForm;
struct FormSpec;

using ChildWindowFactory = std::function<TMDIChildForm *()>;

// The catalogue's form codes, in order of code, and the window class of each.
const QStringList &childFormCodes();
bool isChildFormCode(const QString &formCode);          // exact, case-sensitive
QString childWindowClassName(const QString &formCode);  // "TfrmIQC100"; empty if unknown

// Registers the window of a form code (replacing an earlier one). False, and
// nothing registered, for a code that is not the catalogue's.
bool registerChildWindow(const QString &formCode, ChildWindowFactory factory);
template <typename T>
bool registerChildWindow(const QString &formCode)
{
    return registerChildWindow(formCode, [] { return static_cast<TMDIChildForm *>(new T); });
}
void unregisterChildWindow(const QString &formCode);
// The factory of a form code: the registered one, else the window of its
// catalogue form; empty when the code is unknown or has no window.
ChildWindowFactory childWindowFactory(const QString &formCode);
// The window of a catalogue form, built from its description: the
// conversion window of a file conversion, the staged window of a staged
// conversion, the loader window of a staging loader.
ChildWindowFactory formWindowFactory(const FormSpec &form);
