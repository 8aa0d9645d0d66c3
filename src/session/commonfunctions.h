#pragma once
// The common routines that every unit calls by name.
#include "platform/sqltext/sqlliteral.h"
#include <QString>

// Session start: program folder, workstation identity, connectors, folders.
void sfg_InitGlobalVars();

// Today's date on the common database server plus xAddDays, "yyyy/mm/dd".
// Empty when the server date could not be read (the "SFG-007" window was shown).
QString sfg_Date(int xAddDays);
// The workstation's local time, "hh:mm:ss".
QString sfg_Time();
// The server's date, "yyyy/mm/dd", or "Not Found".
QString sfg_GetServerDate();
// The server's date and time (invalid when no row came back); false, after
// the "SFG-007" window, when it could not be read.
class QDateTime;
bool sfg_GetServerDateTime(QDateTime *now);

QString sfg_StripCode(const QString &xString, const QString &xCheckChar, const QString &xKeepSpace);
QString sfg_StripCodeSpace(const QString &xString);
QString sfg_StripSpace(const QString &xString);
QString sfg_PADL(const QString &xString, QChar xChar, int xLength);

// The numeric value of a text: 0 for anything but digits, "." and "-", and for
// text made of those that is still no number.
double sfg_IsNumeric(const QString &xString);
// Banker's rounding to |xDecimal| places (at most 20) in extended precision.
double sfg_RoundTo(int xDecimal, double xValue);
// A number as SQL and export text: shortest form, up to 15 significant
// digits, "." as decimal separator whatever the locale, no thousands separator.
QString sfg_NumText(double value);

void sfg_ClearSQL();
bool sfg_AddSQL(const QString &xSQL, const QString &xFunction);

// "S", "I", "D", "B" or empty (all four); anything else does nothing.
void sfg_ResetParamFields(const QString &xType);

// Looks an error number up in the common database's message table.
bool sfg_GetErrorMessage(int xErrorNo);

// The four dialogs, through the installed dialog seam.
void sfg_ErrorDlg(const QString &xErrorNo, const QString &xMessage, const QString &xPrgName,
                  const QString &xRoutine);
void sfg_MessageDlg(const QString &sMessage, int xTimer);
// A refusal of a form ("IQC101 Department Master"): the message window as an error.
void sfg_RefusalDlg(const QString &xForm, const QString &sMessage);
bool sfg_QuestionDlg(const QString &xTitle, const QString &xMessage);
void sfg_AccessDlg(const QString &xErrorNo, const QString &xPrgName, const QString &xRoutine, int xLeft);

// Lets pending window messages run (repaint) when a GUI application exists.
void sfg_ProcessMessages();

// Workstation identity.
QString sm_GetPCName();
QString sm_Version();
// The version text from its three parts ("14.08.41").
QString sm_VersionText(int major, int minor, int release);

// Chooses the program folder instead of the program file's own (a folder the
// program may write to); empty goes back to the program file's folder.
void sfg_SetProgramFolder(const QString &folder);

