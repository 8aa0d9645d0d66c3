#pragma once
// The stock items the lines of a run's sales documents take, looked up in
// the company stock master by company, stock branch and code, each code
// once a run: the run writes no stock, so an item read stays as it was.
#include <QHash>
#include <QString>
#include <optional>

class DbConnection;

// The stock master columns a line takes.
struct StockItem
{
    QString dept, subDept, packSize, serialTrack, barCode, sizeItem, fabricItem;
};

class StockItems
{
public:
    // Forgets the items read: a run starts.
    void clear() { m_items.clear(); }
    // The item of `code` (nothing when the stock master has none); false
    // when the look-up failed (the error window names `unit`).
    bool find(DbConnection &company, const QString &co, const QString &stkBranch, const QString &code,
              const QString &unit, std::optional<StockItem> *item);

private:
    QHash<QString, std::optional<StockItem>> m_items;
};
