#pragma once
// The login: a user code, a password and a chosen company database become a
// complete session (company and till connections, user, company, branch,
// accounting period, shared branches, parameters and access rights).
#include <QString>

// Working fields of the login, alive for the process.
inline QString sli_UserCode, sli_UserPswd;
inline int sli_DBaseRecID = 0;
inline QString sli_DBDefCO, sli_DBDefBranch, sli_DBDefHQBranch;
inline QString sli_UDefCO, sli_UDefBranch;
inline QString sli_DBDisplayName;

// The password every new user starts with; such a user must change it at
// login and may not choose it again. A workstation setting ([IQConvert]
// DefaultPassword), the suite's own value when the settings do not name one.
QString sli_DefaultPassword();
// Overrides the setting (empty: back to the setting).
void sli_SetDefaultPassword(const QString &password);

bool sli_VerifyDatabase(const QString &xDisplayName);
bool sli_LogIn(const QString &xUserCode, const QString &xUserPswd, int xDBaseRecID, const QString &xBranch,
               const QString &xCO);
bool sli_DBConnect();
bool sli_VerifyUser();
bool sli_VerifyUserCompany();
bool sli_SALVERN_LogIn();
bool sli_LoadCompany();
bool sli_LoadBranch();
bool sli_GetPeriod();
bool sli_Open_AccountingPeriod(int xAP);
bool sli_SharedBranches();
void sli_LoadSalvernSettings();
bool sli_Load_Salvern_Progs();
bool sli_LoadDefaultBank();
bool sli_LoadCCYDetails();

// The till schema check and the birthday messages run inside the login;
// their units install them here. Their results do not stop the login.
void sli_SetTillSchemaStep(bool (*step)());
void sli_SetBirthdayStep(bool (*step)());
