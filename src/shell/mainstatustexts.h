#pragma once
// The texts the main window's two status bars show, taken from the session.
#include <QMap>
#include <QString>

// The branch switch is offered to head-office ("H") and "T" branches only.
bool mainBranchSwitchAllowed();
// Company bar: panel index -> text (panels 1, 2, 4 and 5).
QMap<int, QString> companyStatusPanelTexts();
// Main bar: panel index -> text (panels 2 to 6).
QMap<int, QString> mainStatusPanelTexts();
