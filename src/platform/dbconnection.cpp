#include "dbconnection.h"

DbConnection::DbConnection(const QString &name) : m_name(name) {}
DbConnection::~DbConnection() { close(); }
bool DbConnection::open(const QString &, const QString &, QString *) { return false; }
void DbConnection::close() {}
bool DbConnection::isOpen() const { return false; }
QSqlDatabase DbConnection::database() const { return QSqlDatabase::database(m_name, false); }
bool DbConnection::executeBatch(const QStringList &, QString *) { return false; }
