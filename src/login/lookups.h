#pragma once
// Lookup lists and period helpers.
#include <QString>
#include <functional>

class QComboBox;

// Fills the drop-down list from a lookup code; xALL chooses the first entry
// ("N" none, "*BLANK*", "*NEW*", or "*ALL* - " + xALL).
void sld_LoadCombo(const QString &xTable, QComboBox *cmbCombo, const QString &xALL, const QString &xParam1,
                   const QString &xParam2, const QString &xParam3);
// The same without a widget: clear() then addItem() for each entry, in the
// list's order. False (nothing called) when the lookup code has no query.
// sld_LoadCombo lives in lookupcombo.cpp, with the windows.
bool sld_LoadComboItems(const QString &xTable, const QString &xALL, const QString &xParam1, const QString &xParam2,
                        const QString &xParam3, const std::function<void()> &clear,
                        const std::function<void(const QString &)> &addItem);

// The accounting period of a date (0 when none); gSParam1..4 from-date,
// to-date, active and open flags.
int sld_GetPeriod(const QString &xDate);
// The same, telling a failed look-up (shown, *ap 0) from a date in no
// period: false when the look-up failed.
bool sld_FindPeriod(const QString &xDate, int *ap);
// The same for a company of one's choosing (sld_FindPeriod: the session's).
bool sld_FindPeriodOf(const QString &xCO, const QString &xDate, int *ap);
// The period xAPCnt periods before xAP (0 when none); gIParam1, gSParam1..3.
int sld_GetPrevAP(int xAP, int xAPCnt);
// The description of a transaction type; gSParam1..5 its flags.
QString sld_GetTxDesc(const QString &xTxTp);
// The same for a suite of one's choosing (sld_GetTxDesc: the session's).
QString sld_GetTxDescOf(const QString &xSuite, const QString &xTxTp);
// A branch's name; gSParam1..12 its details.
QString sld_GetBranchName(const QString &xCO, const QString &xBranch);
