#include "clearingbatches.h"
#include "session/commonfunctions.h"

namespace {
struct Clearing
{
    const char *formCode;
    QStringList truncate;
    QStringList remove;
    bool branch;
    // Take-on rows that an earlier run of the window wrote into a table
    // that neither clearing empties: removed by both, for this company and
    // branch, so that a second run does not write the balances twice.
    const char *takeOnTable = nullptr;
    const char *takeOnType = nullptr;
};

const QList<Clearing> &table()
{
    // The stock master's delete names STKMaster as the table is named: a
    // case-sensitive collation finds no table "sTKMaster".
    static const QList<Clearing> list{
        { "IQC100",
          { "TRUNCATE TABLE dbo.STKMaster ", "TRUNCATE TABLE dbo.STKPrice ", "TRUNCATE TABLE dbo.STKBalance " },
          { "DELETE FROM STKMaster ", "DELETE FROM STKPrice ", "DELETE FROM STKBalance " },
          true },
        { "IQC101", { "TRUNCATE TABLE dbo.STKDept " }, { "DELETE FROM STKDept " }, false },
        { "IQC200",
          { "TRUNCATE TABLE dbo.DEBMaster ", "TRUNCATE TABLE dbo.DEBBalance", "TRUNCATE TABLE dbo.DEBTxan" },
          { "DELETE FROM DEBMaster ", "DELETE FROM DEBBalance", "DELETE FROM DEBTxan" },
          true },
        { "IQC201", { "TRUNCATE TABLE dbo.DEBTxan " }, {}, false },
        { "IQC300",
          { "TRUNCATE TABLE dbo.CRDMaster ", "TRUNCATE TABLE dbo.CRDBalances", "TRUNCATE TABLE dbo.CRDBranchInfo" },
          { "DELETE FROM CRDMaster ", "DELETE FROM CRDBalances", "DELETE FROM CRDBranchInfo" },
          true,
          "CRDTxans",
          "CRDTKO" },
        { "IQC301", { "TRUNCATE TABLE dbo.CRDTxans " }, {}, false },
    };
    return list;
}
}

ClearingBatches scv_ClearingBatches(const QString &formCode, const QString &co, const QString &branch)
{
    for (const Clearing &c : table()) {
        if (formCode != QLatin1String(c.formCode))
            continue;
        ClearingBatches batches;
        batches.truncate = c.truncate;
        for (const QString &statement : c.remove) {
            QString sql = statement + " WHERE CO = " + sfg_Quoted(co);
            if (c.branch)
                sql += " AND Branch = " + sfg_Quoted(branch);
            batches.remove << sql;
        }
        if (c.takeOnTable) {
            const QString takeOns = "DELETE FROM " + QLatin1String(c.takeOnTable) + " WHERE CO = " + sfg_Quoted(co)
                + " AND Branch = " + sfg_Quoted(branch) + " AND TxTp = " + sfg_Quoted(QLatin1String(c.takeOnType))
                + " AND DocNo = " + sfg_Quoted(QStringLiteral("999999"));
            batches.truncate << takeOns;
            batches.remove << takeOns;
        }
        return batches;
    }
    return {};
}
