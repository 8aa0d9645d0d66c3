#pragma once
// The stock items the lines of a run's sales documents take, looked up in
// the company stock master by company, stock branch and code, each code
// once a run: the run writes no stock, so an item read stays as it was
// (and a code it lacks stays lacking). The look-up is prepared once a run.
#include <QHash>
#include <QString>
#include <memory>
#include <optional>

class DbConnection;
class LookupQuery;

// The stock master columns a line takes.
struct StockItem
{
    QString dept, subDept, packSize, serialTrack, barCode, sizeItem, fabricItem;
};

class StockItems
{
public:
    StockItems();
    ~StockItems();
    // Forgets the items read: a run starts.
    void clear();
    // The item of `code` (nothing when the stock master has none); false
    // when the look-up failed (the error window names `unit`).
    bool find(DbConnection &company, const QString &co, const QString &stkBranch, const QString &code,
              const QString &unit, std::optional<StockItem> *item);

private:
    QHash<QString, std::optional<StockItem>> m_items;
    std::unique_ptr<LookupQuery> m_query;
    const DbConnection *m_queryOn = nullptr;
};
