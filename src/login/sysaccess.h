#pragma once
// Access rights: one access code per declared access point of the suite,
// loaded at login for the user (group rights, then the user's own), and the
// report access levels.
#include <QList>
#include <QString>
#include <QStringList>

// One access point. AccessValue is the access code: "Y" allowed; "S", "F",
// "G" allowed after a single supervisor override; "D", "W", "V" after a
// double one; anything else denied.
struct AccessRow
{
    QString ModCode;
    int AccessNo = 0;
    QString AccessValue;
    QString AccessName;
};

// One report access level; Allowed is "Y" or "N".
struct RepAccessRow
{
    QString AccessLevel;
    QString Description;
    QString Allowed;
};

inline QList<AccessRow> grdAccess;
inline QList<RepAccessRow> grdRepAccess;

// The company, branch and user the last load was called for.
inline QString acc_CO, acc_Branch, acc_UserCode;

// Fills grdAccess and grdRepAccess for a user; gUserGroup gives the group.
void acc_LoadAccess(const QString &xCO, const QString &xBranch, const QString &xUserCode);

// The steps of the load.
void acc_LoadAccessGrid();
void acc_LoadGroupAccess(const QString &xModCode);
void acc_LoadUserAccess(const QString &xModCode);
void acc_Load_RepAccess();

// The modules whose rights are loaded, in load order.
const QStringList &acc_ModuleOrder();

// The access code of an access point (module compared as passed); the last
// matching row wins; empty when the point is not declared.
QString sfslv_GetAccess(const QString &xModCode, int xAccessNo);

// True when the user may go on: code "Y", or a successful supervisor
// override for the codes that allow one. With xDisplay "Y" a refusal shows
// the security-access window.
bool sfslv_CheckUserAccess(const QString &xModule, int xAccessNo, const QString &xDisplay);
