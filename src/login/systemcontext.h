#pragma once
// The session fields of the system context: the logged-in user's rights and
// defaults, the per-module company and branch, and the ledger layout. One
// instance each, from start to end of the program; empty text or 0 until the
// login sets them. The login fills them and the branch switch fills the
// company and branch ones again; every other unit only reads them.
#include <QString>

// User
inline QString gUserGroup;       // the user's group
inline QString gUserLogInCode;   // the code typed at login
inline int gUserID = 0;          // the user's number

// User defaults ("999" till when the user has none)
inline QString gDefWH, gDefSalesRep, gDefAccount, gDefTillNo;

// Supervisor
inline QString gSupervisor;   // "Y" for a supervisor
inline QString gSuperCardNo;

// Tender permissions, the four extra tender types and forms
inline QString gAllowCash, gAllowCheques, gAllowCreditCards, gAllowVouchers, gAllowTransfers;
inline QString gAllowTenderTypes1, gAllowTenderTypes2, gAllowTenderTypes3, gAllowTenderTypes4;
inline QString gTenderType1, gTenderType2, gTenderType3, gTenderType4;
inline QString gTenderForm1, gTenderForm2, gTenderForm3, gTenderForm4;

// Tender limits
inline double gLimitCash = 0, gLimitCreditCards = 0, gLimitVouchers = 0, gLimitTransfers = 0;
inline double gLimitTenderType1 = 0, gLimitTenderType2 = 0, gLimitTenderType3 = 0, gLimitTenderType4 = 0;

// Cost and profit visibility, password expiry
inline QString gAllowViewCost, gAllowViewProfit, gProfitCalcCost, gAllowPswdExp;
inline int gPswdExpDays = 0;
inline QString gPswdDate;   // date of the last password change, "yyyy/mm/dd"

// The user's cash-office till
inline QString gCOFTillNo, gCOFName;

// The company under which stock, creditor, debtor, ledger, purchasing and
// loyalty records are held (always gCO)
inline QString gStkCO, gCrdCO, gDebCO, gGlgCO, gPurCO, gVIPCO;

// The branch under which the logged-in branch keeps those records (the branch
// itself unless the branch-sharing table says otherwise)
inline QString gStkBranch, gCrdBranch, gDebBranch, gGlgBranch, gPurBranch, gVIPBranch;

// Cost decimals and the general-ledger account layout
inline int gCostDecimal = 0;
inline QString gGLSubAcc;
inline int gGLAccLen = 0;
inline int gGLSubAccLen = 0;
