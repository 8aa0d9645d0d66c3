/*
 * Fills the parameter table in layers and serves values from it by scope key and number.
 * Declarations with their defaults go in first; company, branch, user-group and module rows are
 * then merged over them through par_MergeParam, and the VAT rates go to a table of their own.
 * par_CO and par_Branch carry the company and branch to the queries and are set by
 * par_LoadParameters, which also needs gSuite and gUserGroup to be set already. The getters work
 * on the table alone, without a query.
 */
#include "sysparams.h"
#include "reportedquery.h"
#include "sysaccess.h"
#include "systemcontext.h"
#include "vatrates.h"
#include "session/commonfunctions.h"
#include "session/datamodules.h"
#include "session/sessionstate.h"

namespace {
const QString kProgram = QStringLiteral("SysLoadParams");

// The company-value statement, shared by the company, branch and module steps.
QStringList parameterQuery(const QString &branch, const QString &modCode)
{
    // Reads par_CO, so that has to be set before any step calls this. The company step passes
    // neither branch nor module and the branch step only a branch, which keeps their rows apart
    // from the module rows in the one table.
    return { "SELECT [ParamNo], [ParamName], [ParamValue] ",
             " FROM SYSParameter WITH (NOLOCK) ",
             " WHERE [CO] = " + sfg_Quoted(par_CO),
             " AND [Branch] = " + sfg_Quoted(branch),
             " AND [ModCode] = " + sfg_Quoted(modCode),
             " AND [UserCode] = " + sfg_Quoted(QString()),
             " ORDER BY [ParamNo] " };
}

// Merges every row of an open query under a key, then closes the query.
void mergeRows(ReadQuery &q, const QString &key, bool withName)
{
    // The empty name passed without withName shows only on a row that has to be appended, as a
    // declared row keeps its own name.
    for (; !q.eof(); q.next())
        par_MergeParam(key, q.value("ParamNo").toInt(), withName ? q.text("ParamName") : QString(),
                       q.text("ParamValue"));
    q.close();
}
}

void sfslv_InitSystem()
{
    // Empties the access tables along with the parameter ones: until the loads run, access checks
    // refuse and sfslv_GetParam returns empty text.
    grdParams.clear();
    grdAccess.clear();
    grdVATRate.clear();
    grdRepAccess.clear();
}

const QStringList &par_ModuleOrder()
{
    // Each code is both the query's filter and the key of the merged rows. It has to be upper
    // case, because sfslv_GetParam upper-cases the code it looks up. A module that is not listed
    // keeps its declared defaults.
    static const QStringList order{ "CRD", "DEB", "GLG", "GSM", "STK", "POS", "PUR",
                                    "REP", "UTL", "COF", "SYS", "TIL", "VIP", "SVR" };
    return order;
}

void par_LoadParameters(const QString &xCO, const QString &xBranch)
{
    par_CO = xCO;
    par_Branch = xBranch;
    // Has to come before the merging steps because it empties grdParams; run later, it would throw
    // away the values already merged.
    par_Load_ParamControl();
    par_LoadParam_CO();
    par_LoadParam_Branch();
    par_LoadParam_UserGroup();
    // Creditor, ledger and general settings are held for the company as a
    // whole (empty branch); the other modules per branch.
    for (const QString &mod : par_ModuleOrder()) {
        // For "GLG" the query asks for the empty branch and for "STK" for par_Branch, so a "GLG"
        // value stored under a branch is not read.
        const bool companyWide = mod == "CRD" || mod == "GLG" || mod == "GSM";
        par_LoadParam_Module(mod, companyWide ? QString() : par_Branch);
    }
    par_LoadVATRates();
}

void par_Load_ParamControl()
{
    grdParams.clear();
    ReadQuery &q = TcData::instance().vcLoadQuery1;
    // When this query fails the table stays empty, and the merging steps then append the stored
    // values without any defaults behind them.
    if (!openReported(q,
                      { "SELECT * FROM vcSysParmControl WITH (NOLOCK)", " WHERE [Suite] = " + sfg_Quoted(gSuite),
                        " ORDER BY [ParmType], [ModCode], [ParmNo] " },
                      { "999999", "SQL Error on Table: vcSysParmControl :-", "DataCMN", "par_Load_ParamControl" }))
        return;
    for (; !q.eof(); q.next()) {
        // The type decides the scope key: a "C" row goes under "CO" whatever its ModCode holds,
        // while a type other than "C", "B" or "U" uses ModCode itself. The trimming matters
        // because a padded "STK " would not equal the key "STK" in par_MergeParam, and the stored
        // value would become a second row.
        const QString type = q.text("ParmType").trimmed();
        ParamRow row;
        if (type == "C")
            row.ModCode = "CO";
        else if (type == "B")
            row.ModCode = "BRANCH";
        else if (type == "U")
            row.ModCode = "USER";
        else
            row.ModCode = q.text("ModCode").trimmed();
        row.ParamNo = q.value("ParmNo").toInt();
        row.ParamName = q.text("ParmName");
        row.ParamValue = q.text("DefaultValue");
        grdParams.append(row);
    }
    q.close();
}

void par_LoadParam_CO()
{
    ReadQuery &q = TgData::instance().vLoadQuery1;
    if (openReported(q, parameterQuery(QString(), QString()),
                     { "800001", "SQL Error on Table: SYSParameter", kProgram, "par_LoadParam_CO" }))
        mergeRows(q, "CO", true);
}

void par_LoadParam_Branch()
{
    ReadQuery &q = TgData::instance().vLoadQuery1;
    if (openReported(q, parameterQuery(par_Branch, QString()),
                     { "800002", "SQL Error on Table: SYSPARAMETER", kProgram, "par_LoadParam_Branch" }))
        mergeRows(q, "BRANCH", true);
}

void par_LoadParam_UserGroup()
{
    ReadQuery &q = TgData::instance().vLoadQuery1;
    // Values under "USER" belong to the group: they are selected by company and gUserGroup, not by
    // the user's own code or branch.
    if (openReported(q,
                     { "SELECT * FROM SYSGrpParam WITH (NOLOCK) ", " WHERE [CO] = " + sfg_Quoted(par_CO),
                       " AND [UserGroup] = " + sfg_Quoted(gUserGroup), " ORDER BY [ParamNo] " },
                     { "800003", "SQL Error on Table: SYSGrpParam", kProgram, "par_LoadParam_UserGroup" }))
        mergeRows(q, "USER", false);   // the group table has no names
}

void par_LoadParam_Module(const QString &xModCode, const QString &xBranch)
{
    ReadQuery &q = TgData::instance().vLoadQuery1;
    if (openReported(q, parameterQuery(xBranch, xModCode),
                     { "800003", "SQL Error on Table: SYSParameter", kProgram, "par_LoadParam_Module" }))
        mergeRows(q, xModCode, true);
}

void par_LoadVATRates()
{
    // Emptied before the query, so after a failed load sfslv_VATRateOn gives 0 for any code.
    grdVATRate.clear();
    ReadQuery &q = TgData::instance().vLoadQuery1;
    // The order carries meaning: where two periods of a code overlap, sfslv_VATRateOn takes the
    // later row, the one with the higher SeqNo.
    if (!openReported(q, { "SELECT * FROM SysTax WITH (NOLOCK)", " ORDER BY [SeqNo] " },
                      { "800003", "SQL Error on Table: SysTax", kProgram, "par_LoadVATRates" }))
        return;
    for (; !q.eof(); q.next()) {
        VATRateRow row;
        row.VATCode = q.text("TaxCode");
        row.Description = q.text("TaxDesc");
        row.VATRate = q.value("TaxRate").toDouble();
        row.FromDate = q.text("FromDate");
        row.ToDate = q.text("ToDate");
        grdVATRate.append(row);
    }
    q.close();
}

void par_MergeParam(const QString &xKey, int xParamNo, const QString &xParamName, const QString &xParamValue)
{
    // If "STK" 5 is declared with default "N" and the company holds "Y", the declared row changes
    // to "Y" in place. The key is compared exactly, so callers pass it as par_Load_ParamControl
    // stores it.
    for (ParamRow &row : grdParams) {
        if (row.ModCode == xKey && row.ParamNo == xParamNo) {
            row.ParamValue = xParamValue;
            return;
        }
    }
    grdParams.append({ xKey, xParamNo, xParamName, xParamValue });
}

QString sfslv_GetParam(const QString &xParamCode, int xParamNo)
{
    const QString key = xParamCode.toUpper();
    QString result;
    for (const ParamRow &row : grdParams)
        if (row.ModCode == key && row.ParamNo == xParamNo)
            result = row.ParamValue;
    return result;
}

int sfslv_WholeNumber(const QString &xText, int xDefault)
{
    bool ok = false;
    // " 12 " gives 12, while blank text, "2.5" and "3000000000", which is beyond the range of int,
    // give xDefault.
    const int value = xText.trimmed().toInt(&ok);
    return ok ? value : xDefault;
}

int sfslv_GetParamInt(const QString &xParamCode, int xParamNo, int xDefault)
{
    // A missing parameter comes back as empty text and so gives xDefault too, but a stored "0" is
    // returned as 0.
    return sfslv_WholeNumber(sfslv_GetParam(xParamCode, xParamNo), xDefault);
}
