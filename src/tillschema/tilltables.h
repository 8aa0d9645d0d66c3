#pragma once
// The tables of the till database: each one's columns in the compact notation
// of Schemas::createTable (every table starts with its identity column), and
// the orders in which the upgrade creates them.
#include <QString>
#include <QStringList>
#include <QStringView>
#include <span>

struct TillTable
{
    const char *name;
    const char *columns;
    const char *identity = "RecID";
};

namespace TillTables {

// By area: system tables; debtor and stock tables; point-of-sale tables; the
// document family (one structure each for headers, detail lines, payments,
// serial numbers, vouchers, card payments and line displays, under several
// names) with the import and signature tables; the temporary document tables.
std::span<const TillTable> systemTables();
std::span<const TillTable> stockTables();
std::span<const TillTable> posTables();
std::span<const TillTable> documentTables();
std::span<const TillTable> tempTables();

// The table of that name (spelled exactly), or nullptr.
const TillTable *find(QStringView name);

// The CREATE TABLE statement of a table (SQL Server text).
QString createStatement(const TillTable &table);

// The document family, by structure, in the order the upgrade creates it.
const QStringList &familyOrder();
// Every other table, in the order the upgrade creates it.
const QStringList &creationOrder();

}
