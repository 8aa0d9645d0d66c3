#include "stockitems.h"
#include "platform/readquery.h"
#include "platform/sqltext/sqlliteral.h"
#include "session/commonfunctions.h"

bool StockItems::find(DbConnection &company, const QString &co, const QString &stkBranch, const QString &code,
                      const QString &unit, std::optional<StockItem> *item)
{
    if (const auto it = m_items.constFind(code); it != m_items.constEnd()) {
        *item = *it;
        return true;
    }
    ReadQuery q(&company);
    q.add("SELECT * FROM STKMaster");
    q.add(" WHERE CO = " + sfg_Quoted(co) + " AND Branch = " + sfg_Quoted(stkBranch)
          + " AND StockCode = " + sfg_Quoted(code));
    if (!q.open()) {
        sfg_ErrorDlg("999999", "SQL Error on Table: STKMaster :-\r" + q.lastError(), unit, "Get_STKMaster");
        return false;
    }
    std::optional<StockItem> found;
    if (!q.eof())
        found = StockItem{ q.text("DeptCode"), q.text("SubDept"), q.text("PackSize"), q.text("SerialTrack"),
                           q.text("BarCode"), q.text("SizeItem"), q.text("FabricItem") };
    q.close();
    m_items.insert(code, found);
    *item = found;
    return true;
}
