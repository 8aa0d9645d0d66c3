#include "readquery.h"
#include "dbconnection.h"

ReadQuery::ReadQuery(DbConnection *connection) : m_connection(connection) {}
ReadQuery::~ReadQuery() = default;
QString ReadQuery::text() const { return SQL.join('\n'); }
bool ReadQuery::open() { return false; }
void ReadQuery::close() { m_query.reset(); m_eof = true; }
bool ReadQuery::isActive() const { return m_query && m_query->isActive(); }
bool ReadQuery::eof() const { return m_eof; }
void ReadQuery::next() {}
QVariant ReadQuery::value(const QString &) const { return {}; }
QString ReadQuery::text(const QString &) const { return {}; }
