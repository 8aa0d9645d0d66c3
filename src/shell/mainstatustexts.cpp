/*
 * Builds the status bar texts as maps from panel index to text, read from the session globals at
 * each call, so a bar must be filled again after the session changes.
 */
#include "mainstatustexts.h"
#include "session/sessionstate.h"

bool mainBranchSwitchAllowed() { return gBRCategory == "H" || gBRCategory == "T"; }

QMap<int, QString> companyStatusPanelTexts()
{
    return { { 1, gCO }, { 2, gCOName }, { 4, gBranch }, { 5, gBRName } };
}

QMap<int, QString> mainStatusPanelTexts()
{
    return {
        { 2, "User : " + gUserCode },
        { 3, "Version  :   " + gVersion },
        { 4, "Period : " + QString::number(gAP) },
        { 5, "Database : " + gDBDBase.trimmed() },
        { 6, mainBranchSwitchAllowed() ? QString("Press  [Alt-F12]  to Switch between Company and/or Branch ")
                                       : QString("SALVERN Software") },
    };
}
