/*
 * Copies the global company, branch and user settings into an object and writes them back later,
 * so that a load that changed them can be undone. Both directions walk the same list of text
 * fields, while the numbers, grids and other values are copied one by one. Nothing is read from
 * the database.
 */
#include "branchsnapshot.h"
#include "login/loginsequence.h"
#include "login/systemcontext.h"
#include "session/sessionstate.h"

namespace {
// The text fields that the company and branch load sets.
const QList<QString *> &textFields()
{
    // The list holds addresses, so it is built once and still sees the current values. A text's
    // place here is its place in the snapshot: a global text added to the list is both saved and
    // restored.
    static const QList<QString *> fields{
        &sli_DBDefCO, &sli_DBDefBranch,
        // company
        &gCO, &gCOName, &gCOBusAdd1, &gCOBusAdd2, &gCOBusAdd3, &gCOBusAdd4, &gCOPostAdd1, &gCOPostAdd2,
        &gCOPostAdd3, &gCOPostAdd4, &gCOPhone, &gCOFax, &gCOEMail, &gCORegNo, &gCOVatNo, &gCOWebSite,
        &gCOBankName, &gCOBranchName, &gCOBranchCode, &gCOAccNo, &gCOAccName,
        // branch
        &gBranch, &gBRName, &gBRShortName, &gBRBusAdd1, &gBRBusAdd2, &gBRBusAdd3, &gBRBusAdd4, &gBRPostAdd1,
        &gBRPostAdd2, &gBRPostAdd3, &gBRPostAdd4, &gBRPhone, &gBRFax, &gBREMail, &gBRWebSite, &gBRRegNo,
        &gBRVATNo, &gBROnline, &gBRType, &gBRTrading, &gBRCategory, &gBRStatusBarColor, &gBRBankName,
        &gBRBranchName, &gBRBranchCode, &gBRAccNo, &gBRAccName,
        // period
        &gAPFrom, &gAPTo,
        // shared branches
        &gStkCO, &gCrdCO, &gDebCO, &gGlgCO, &gPurCO, &gVIPCO, &gStkBranch, &gCrdBranch, &gDebBranch,
        &gGlgBranch, &gPurBranch, &gVIPBranch,
        // currency and ledger layout
        &gCCYActive, &gCCY, &gCCYDesc, &gCCYSymbol, &gCCYCode1, &gCCYCode2, &gCCYCode3, &gCCYCode4, &gCCYCode5,
        &gGLSubAcc,
        // the company, branch and user the tables were loaded for
        &par_CO, &par_Branch, &acc_CO, &acc_Branch, &acc_UserCode,
    };
    return fields;
}
}

BranchSnapshot BranchSnapshot::take()
{
    BranchSnapshot s;
    for (const QString *field : textFields())
        s.m_texts.append(*field);
    // Values outside the text list are paired by hand: one added here needs its counterpart in
    // restore, or it would be saved and never put back.
    s.m_ap = gAP;
    s.m_ccyNumCode = gCCYNumCode;
    s.m_costDecimal = gCostDecimal;
    s.m_glAccLen = gGLAccLen;
    s.m_glSubAccLen = gGLSubAccLen;
    s.m_mainRefresh = gMainRefresh;
    s.m_params = grdParams;
    s.m_access = grdAccess;
    s.m_repAccess = grdRepAccess;
    s.m_vatRates = grdVATRate;
    s.m_visProgs = gVisProgs;
    return s;
}

void BranchSnapshot::restore() const
{
    qsizetype i = 0;
    // value() gives an empty text when the snapshot holds fewer texts than the list, where at()
    // would be out of range.
    for (QString *field : textFields())
        *field = m_texts.value(i++);
    gAP = m_ap;
    gCCYNumCode = m_ccyNumCode;
    gCostDecimal = m_costDecimal;
    gGLAccLen = m_glAccLen;
    gGLSubAccLen = m_glSubAccLen;
    gMainRefresh = m_mainRefresh;
    grdParams = m_params;
    grdAccess = m_access;
    grdRepAccess = m_repAccess;
    grdVATRate = m_vatRates;
    gVisProgs = m_visProgs;
}
