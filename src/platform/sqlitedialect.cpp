/*
 * Hands statements to SQLite through QSqlQuery: exec() runs what translate() returns in order and
 * stops at the first failure, while select() opens just the first entry on the caller's query.
 */
#include "sqlitedialect.h"
#include <QSqlError>

// Placeholder until the translation layer lands: passes the text through.
QStringList SqliteDialect::translate(const QString &tsql)
{
    QString s = tsql.trimmed();
    // The second trim removes the blank before the semicolon: "SELECT 1 ;" becomes "SELECT 1".
    if (s.endsWith(';'))
        s.chop(1);
    return { s.trimmed() };
}

bool SqliteDialect::prepare(QSqlDatabase &, QString *) { return true; }

bool SqliteDialect::exec(QSqlDatabase &db, const QString &tsql, QString *error)
{
    QSqlQuery q(db);
    for (const QString &s : translate(tsql)) {
        if (!q.exec(s)) {
            if (error)
                *error = q.lastError().text();
            return false;
        }
    }
    return true;
}

bool SqliteDialect::select(QSqlQuery &q, const QString &tsql, QString *error)
{
    if (!q.exec(translate(tsql).value(0))) {
        if (error)
            *error = q.lastError().text();
        return false;
    }
    return true;
}
