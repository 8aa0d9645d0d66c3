/*
 * Reads lookup lists, accounting periods, transaction types and branch names for the session. Each
 * routine fills a shared query, opens it through openOrReport, copies what it needs and closes it;
 * the extra columns go out through the gSParam globals, so a caller must read those before the
 * next lookup overwrites them. The company lookups share vLoadQuery1 and the transaction types use
 * vcLoadQuery1, so two company lookups cannot be open at once.
 */
#include "lookups.h"
#include "lookupsql.h"
#include "login/reportedquery.h"
#include "session/commonfunctions.h"
#include "session/datamodules.h"
#include "session/sessionstate.h"

namespace {
const QString kUnit = QStringLiteral("SysLoadData");

// Runs a read on a load query; on failure shows the error window and closes.
bool openOrReport(ReadQuery &q, const QString &errorNo, const QString &message, const QString &routine)
{
    return openFilledReported(q, { errorNo, message, kUnit, routine });
}

// Hands out the one company load query emptied, which ends whatever read was still open on it.
ReadQuery &companyLoadQuery()
{
    ReadQuery &q = TgData::instance().vLoadQuery1;
    q.close();
    q.clear();
    return q;
}
}

bool sld_LoadComboItems(const QString &xTable, const QString &xALL, const QString &xParam1, const QString &xParam2,
                        const QString &xParam3, const std::function<void()> &clear,
                        const std::function<void(const QString &)> &addItem)
{
    // The defaults are written back to the globals, because the SQL builders read gCmbCO and
    // gCmbBranch themselves. They stay set after the call, even when the code has no query.
    if (gCmbCO.trimmed().isEmpty())
        gCmbCO = gCO;
    if (gCmbBranch.trimmed().isEmpty())
        gCmbBranch = gBranch;
    const QString sql = sld_LoadComboSQL(xTable, xParam1, xParam2, xParam3, QString(), QString());
    if (sql.trimmed().isEmpty())
        return false;

    // The old entries go only once a query is known to exist.
    clear();
    const QString rule = xALL.trimmed();
    if (rule == "*BLANK*") {
        addItem(" ");
    } else if (rule == "*NEW*") {
        addItem(" ");
        addItem("<Add New>");
    } else if (rule != "N") {
        // An xALL of "Branches" gives "*ALL* - Branches" as the first entry.
        addItem("*ALL* - " + xALL);
    }

    ReadQuery &q = companyLoadQuery();
    q.add(sql);
    const QString code = xTable.toUpper();
    // A failed read is reported but still ends in true, with the list holding just its first
    // entry, if the rule gave one.
    if (openOrReport(q, "800001", "SQL Error: " + xTable, "sld_LoadComboBox")) {
        // addItem must not start another company lookup, since that would reset the query this
        // loop is reading.
        for (; !q.eof(); q.next()) {
            if (code == "SYSTAX")
                addItem(q.text("TAXCODE") + " - " + q.text("TAXDESC") + " ("
                                  + sfg_NumText(q.value("TAXRATE").toDouble()) + ")");
            else if (code == "GLGCBTXTP")
                addItem(q.text("TxTp") + " - " + q.text("Description") + " (" + q.text("DrCr") + ")");
            else if (code == "GLGCALENDAR")
                addItem(QString::number(q.value("GLYear").toLongLong()) + " - " + q.text("Period"));
            else
                addItem(q.valueAt(0).toString() + " - " + q.valueAt(1).toString());
        }
        q.close();
    }
    return true;
}

int sld_GetPeriod(const QString &xDate)
{
    // The result of sld_FindPeriod is dropped here, so 0 stands for a failed read as well as for a
    // date in no period.
    int ap = 0;
    sld_FindPeriod(xDate, &ap);
    return ap;
}

bool sld_FindPeriod(const QString &xDate, int *ap) { return sld_FindPeriodOf(gCO, xDate, ap); }

bool sld_FindPeriodOf(const QString &xCO, const QString &xDate, int *ap)
{
    *ap = 0;
    sfg_ResetParamFields(QString());
    ReadQuery &q = companyLoadQuery();
    q.add("SELECT * FROM SYSAP WITH (NOLOCK) ");
    q.add(" WHERE [CO] = " + sfg_Quoted(xCO));
    // Both ends are inclusive: a date equal to FromDate or ToDate belongs to the period. If
    // periods overlap, the first row returned is taken.
    q.add("   AND [FromDate] <= " + sfg_Quoted(xDate));
    q.add("   AND [ToDate] >= " + sfg_Quoted(xDate));
    if (!openOrReport(q, "800009", "SQL Error on Table: SYSAP :-", "sld_GetPeriod"))
        return false;
    int result = 0;
    if (!q.eof()) {
        result = q.value("AP").toInt();
        gSParam1 = q.text("FromDate");
        gSParam2 = q.text("ToDate");
        gSParam3 = q.text("APActive");
        gSParam4 = q.text("APOpen");
    }
    q.close();
    *ap = result;
    return true;
}

int sld_GetPrevAP(int xAP, int xAPCnt)
{
    ReadQuery &q = companyLoadQuery();
    // Counts rows instead of subtracting from the number, so gaps in the numbering do no harm.
    // With periods 7, 6, 4 and 3 on file, xAP 7 and xAPCnt 2 read up to 12 rows and stop at count
    // 2, which is period 4.
    q.add("SELECT TOP(" + QString::number(xAPCnt + 10) + ") AP, FromDate, ToDate ");
    q.add(" FROM SysAP WITH (NOLOCK) ");
    q.add(" WHERE [CO] = " + sfg_Quoted(gCO));
    q.add(" AND [AP] <= " + sfg_Quoted(QString::number(xAP)));
    q.add(" ORDER BY [AP] DESC ");
    if (!openOrReport(q, "800011", "SQL Error on Table: SYSAP :-", "sld_GetPrevAP"))
        return 0;
    int result = 0;
    for (int count = 0; !q.eof(); q.next(), ++count) {
        if (count == xAPCnt) {
            result = q.value("AP").toInt();
            // These are written only when the period is found, so test the result for 0 before
            // reading them.
            gIParam1 = result;
            gSParam1 = q.text("FromDate");
            gSParam2 = q.text("ToDate");
            gSParam3 = gSParam1 + " - " + gSParam2;
            break;
        }
    }
    q.close();
    return result;
}

QString sld_GetTxDesc(const QString &xTxTp) { return sld_GetTxDescOf(gSuite, xTxTp); }

QString sld_GetTxDescOf(const QString &xSuite, const QString &xTxTp)
{
    sfg_ResetParamFields(QString());
    // Transaction types come from the common connection, so companyLoadQuery does not serve and
    // the query is emptied by hand.
    ReadQuery &q = TcData::instance().vcLoadQuery1;
    q.close();
    q.clear();
    q.add("SELECT * FROM vcSysTxTp WITH (NOLOCK)");
    q.add(" WHERE [Suite] = " + sfg_Quoted(xSuite));
    q.add(" AND [TxTp] = " + sfg_Quoted(xTxTp));
    if (!openOrReport(q, "800016", "SQL Error on Table: vcSysTxTp :-", "sld_GetTxDesc"))
        return QString();
    // An empty result means a failed read, an unknown type or a blank description.
    QString result;
    if (!q.eof()) {
        result = q.text("TxTpDesc");
        gSParam1 = q.text("DrCr");
        gSParam2 = q.text("ApplyTax");
        gSParam3 = q.text("AllowDiscount");
        gSParam4 = q.text("AllowGL");
        gSParam5 = q.text("TxTpType");
    }
    q.close();
    return result;
}

QString sld_GetBranchName(const QString &xCO, const QString &xBranch)
{
    sfg_ResetParamFields(QString());
    ReadQuery &q = companyLoadQuery();
    q.add("SELECT * FROM SYSBranch WITH (NOLOCK) ");
    q.add(" WHERE [CO] = " + sfg_Quoted(xCO));
    q.add(" AND [Branch] = " + sfg_Quoted(xBranch));
    if (!openOrReport(q, "800017", "SQL Error on Table: SYSBranch :-", "sld_GetBranchName"))
        return QString();
    QString result;
    if (!q.eof()) {
        result = q.text("BRName");
        // Two ready-made "code - name" texts, one with the full and one with the short name, come
        // before the single fields.
        gSParam1 = q.text("Branch") + " - " + result;
        gSParam2 = q.text("Branch") + " - " + q.text("ShortName");
        gSParam3 = q.text("ShortName");
        gSParam4 = q.text("BranchCategory");
        gSParam5 = q.text("Online");
        gSParam6 = q.text("BRBusAddress1");
        gSParam7 = q.text("BRBusAddress2");
        gSParam8 = q.text("BRBusAddress3");
        gSParam9 = q.text("BRBusAddress4");
        gSParam10 = q.text("BRTel");
        gSParam11 = q.text("BRFax");
        gSParam12 = q.text("BREmail");
    }
    q.close();
    return result;
}
