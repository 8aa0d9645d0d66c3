#pragma once
// The SELECT text behind each lookup code of the drop-down lists.
#include <QString>

// The text for a lookup code, empty for a code it does not know. xCO and
// xBranch are accepted and not used (the lists are drawn for gCmbCO/gCmbBranch).
QString sld_LoadComboSQL(const QString &xTable, const QString &xParam1, const QString &xParam2,
                         const QString &xParam3, const QString &xCO, const QString &xBranch);
