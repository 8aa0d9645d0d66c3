#pragma once
// Everything a branch switch loads into the session: company, branch,
// period, shared branches, currency, ledger layout, parameters, access
// rights, VAT rates and the suite's programs. Taken before a switch and put
// back when the switch is refused or fails, so the user is never left in a
// half-loaded branch or in one they may not enter.
#include "login/sysaccess.h"
#include "login/sysparams.h"
#include "login/vatrates.h"
#include <QList>
#include <QString>
#include <QStringList>

class BranchSnapshot
{
public:
    // The session as it is now.
    static BranchSnapshot take();
    // Puts the session back as it was when taken.
    void restore() const;

private:
    QStringList m_texts;   // the text fields, in the order of textFields()
    int m_ap = 0, m_ccyNumCode = 0, m_costDecimal = 0, m_glAccLen = 0, m_glSubAccLen = 0;
    bool m_mainRefresh = false;
    QList<ParamRow> m_params;
    QList<AccessRow> m_access;
    QList<RepAccessRow> m_repAccess;
    QList<VATRateRow> m_vatRates;
    QStringList m_visProgs;
};
