/*
 * Looks stock items up once per code and answers repeats from memory, keeping the prepared query
 * for as long as the connection is the same. A failed query is reported and not kept, so the next
 * call asks again.
 */
#include "stockitems.h"
#include "platform/lookupquery.h"
#include "session/commonfunctions.h"

// Defined here because the header only declares LookupQuery, and the unique_ptr member needs the
// full type to delete it.
StockItems::StockItems() = default;
StockItems::~StockItems() = default;

void StockItems::clear()
{
    m_items.clear();
    m_query.reset();
}

bool StockItems::find(DbConnection &company, const QString &co, const QString &stkBranch, const QString &code,
                      const QString &unit, std::optional<StockItem> *item)
{
    // The key is the code alone, without company or branch, so clear must run before either
    // changes.
    if (const auto it = m_items.constFind(code); it != m_items.constEnd()) {
        *item = *it;
        return true;
    }
    if (!m_query || m_queryOn != &company) {
        m_query = std::make_unique<LookupQuery>(
            &company, QStringList{ "SELECT * FROM STKMaster\r\n WHERE CO = ", " AND Branch = ", " AND StockCode = ", "" },
            QStringList{ "DeptCode", "SubDept", "PackSize", "SerialTrack", "BarCode", "SizeItem", "FabricItem" });
        m_query->setTables({ "STKMaster" });
        m_queryOn = &company;
    }
    LookupQuery &q = *m_query;
    if (!q.open({ co, stkBranch, code })) {
        sfg_ErrorDlg("999999", "SQL Error on Table: STKMaster :-\r" + q.lastError(), unit, "Get_STKMaster");
        return false;
    }
    std::optional<StockItem> found;
    if (q.found())
        found = StockItem{ q.text(0), q.text(1), q.text(2), q.text(3), q.text(4), q.text(5), q.text(6) };
    // A code the stock master lacks is kept too: it lacks it for the whole run.
    m_items.insert(code, found);
    *item = found;
    return true;
}
