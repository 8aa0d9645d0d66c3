#pragma once
// The process-wide session: one instance of each field, from start to end of
// the program. Empty text, 0 or false until something sets them.
#include "formsgrid.h"
#include <QString>
#include <QStringList>

// Program
inline QString gEXEPath;       // program folder, with a trailing separator
inline QString gEXEName;       // program file name with extension
inline QString gEXETitle;      // application title
inline QString gSuite;         // "SALVERN"
inline QString gModCode;       // "SYS"
inline QString gVersion;       // program version text ("14.08.41")

// Workstation
inline QString gPCName;

// Folders (gEXEPath followed by Temp/, SQL/, LOGS/, PDF/)
inline QString gTempPath, gSQLPath, gLogPath, gPDFPath;

// Connectors of the company, common and till connections
inline QString gDBConnector, gCmnConnector, gLocConnector;

// Common database
inline QString gCmnHost, gCmnUser, gCmnPswd, gCmnDBName, gSvrCatCode;

// Till database
inline QString gLocHost, gLocUser, gLocPswd, gLocDBName;

// Till section of the workstation settings: database offered by the login window
inline QString gTillDBName;

// Company database
inline int gDBaseRecID = 0;
inline QString gDBDisplayName, gDBHost, gDBDBase, gDBUser, gDBPswd, gDBDefCO, gDBDefBranch, gDBDefHQBranch;

// Staging database
inline QString gVPNConnector, gVPNHost, gVPNDBase, gVPNUser, gVPNPswd;

// Report folder of the chosen company database
inline QString gReportPath;

// Set by the login; the main window refreshes nothing on its own
inline bool gMainRefresh = false;

// Last connection strings built
inline QString gCmnString, gGenString, gLocString;

// Versions
inline QString gTillDBVersion, gLocalDBVersion, gDBVersion;

// User
inline QString gUserCode, gUserName, gUserPswd, gUserEMail, gUserCellNo, gDefaultPrinter, gUseSession;

// Session
inline QString gSessionKEY;
inline QString gLoginResult;

// Company
inline QString gCO, gCOName;
inline QString gCOBusAdd1, gCOBusAdd2, gCOBusAdd3, gCOBusAdd4;
inline QString gCOPostAdd1, gCOPostAdd2, gCOPostAdd3, gCOPostAdd4;
inline QString gCOPhone, gCOFax, gCOEMail, gCORegNo, gCOVatNo, gCOWebSite;
inline QString gCOBankName, gCOBranchName, gCOBranchCode, gCOAccNo, gCOAccName;

// Branch
inline QString gBranch, gBRName, gBRShortName;
inline QString gBRBusAdd1, gBRBusAdd2, gBRBusAdd3, gBRBusAdd4;
inline QString gBRPostAdd1, gBRPostAdd2, gBRPostAdd3, gBRPostAdd4;
inline QString gBRPhone, gBRFax, gBREMail, gBRWebSite, gBRRegNo, gBRVATNo;
inline QString gBROnline, gBRType, gBRTrading, gBRCategory, gBRStatusBarColor;
inline QString gBRBankName, gBRBranchName, gBRBranchCode, gBRAccNo, gBRAccName;

// Currency
inline QString gCCYActive, gCCY, gCCYDesc, gCCYSymbol;
inline int gCCYNumCode = 0;
inline QString gCCYCode1, gCCYCode2, gCCYCode3, gCCYCode4, gCCYCode5;

// Period
inline int gAP = 0;
inline QString gAPFrom, gAPTo;

// Selection
inline QString gCmbCO, gCmbBranch;

// Errors
inline QString gErrorMsg, gErrorComment, gErrorLogMsg;
inline int gErrorCode = 0;

// Parameter slots
inline QString gSParam1, gSParam2, gSParam3, gSParam4, gSParam5, gSParam6, gSParam7, gSParam8,
    gSParam9, gSParam10, gSParam11, gSParam12, gSParam13, gSParam14, gSParam15;
inline int gIParam1 = 0, gIParam2 = 0, gIParam3 = 0, gIParam4 = 0, gIParam5 = 0, gIParam6 = 0,
    gIParam7 = 0, gIParam8 = 0, gIParam9 = 0, gIParam10 = 0, gIParam11 = 0, gIParam12 = 0;
inline double gDParam1 = 0, gDParam2 = 0, gDParam3 = 0, gDParam4 = 0, gDParam5 = 0, gDParam6 = 0,
    gDParam7 = 0, gDParam8 = 0, gDParam9 = 0, gDParam10 = 0, gDParam11 = 0, gDParam12 = 0;
inline bool gBParam1 = false, gBParam2 = false, gBParam3 = false, gBParam4 = false, gBParam5 = false,
    gBParam6 = false;

// Status panels: text and kind of up to six owner-drawn panels (index 1..6; 0 unused)
inline QString gStatusMsg[7];
inline QString gStatusType[7];

// Child windows
inline int gFormCount = 0;
inline QString gSTitle;
inline FormsGrid grdForms;

// Programs of the suite
inline QStringList gVisProgs;

// The SQL batch buffers: one entry per statement, each ending in " ;".
inline QStringList gSQL;
inline QStringList gSQL2;

// The named status slots, as the rest of the system refers to them.
inline QString &gStatusMsg1 = gStatusMsg[1], &gStatusMsg2 = gStatusMsg[2], &gStatusMsg3 = gStatusMsg[3],
               &gStatusMsg4 = gStatusMsg[4], &gStatusMsg5 = gStatusMsg[5], &gStatusMsg6 = gStatusMsg[6];
inline QString &gStatusType1 = gStatusType[1], &gStatusType2 = gStatusType[2], &gStatusType3 = gStatusType[3],
               &gStatusType4 = gStatusType[4], &gStatusType5 = gStatusType[5], &gStatusType6 = gStatusType[6];
