#pragma once
// A prepared SQLite file in a temporary folder for the dialect tests, with
// shortcuts that go through SqliteDialect like the program's connections do.
#include "platform/sqlite/sqlitedialect.h"
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QUuid>
#include <QVariant>

class SqliteTestDb
{
public:
    SqliteTestDb()
        : m_name(QStringLiteral("dialect-") + QUuid::createUuid().toString())
    {
        m_db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
        m_db.setDatabaseName(m_dir.filePath(QStringLiteral("test.db")));
        m_ok = m_db.open() && SqliteDialect::prepare(m_db, &m_error);
    }
    ~SqliteTestDb()
    {
        m_db.close();
        m_db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_name);
    }

    bool ok() const { return m_ok; }
    QString path() const { return m_dir.filePath(QStringLiteral("test.db")); }
    QSqlDatabase &db() { return m_db; }
    const QString &error() const { return m_error; }

    // One statement through the translation; false with the error in error().
    bool exec(const QString &tsql)
    {
        m_error.clear();
        return SqliteDialect::exec(m_db, tsql, &m_error);
    }

    // All rows of a read through the translation (empty on failure, see error()).
    QList<QVariantList> rows(const QString &tsql)
    {
        QList<QVariantList> out;
        QSqlQuery q(m_db);
        m_error.clear();
        if (!SqliteDialect::select(q, tsql, &m_error))
            return out;
        while (q.next()) {
            QVariantList row;
            for (int c = 0; c < q.record().count(); ++c)
                row << q.value(c);
            out << row;
        }
        return out;
    }

    // The first column of every row of a read, joined with commas; "error: "
    // and the text when the read failed.
    QString firstColumn(const QString &tsql)
    {
        QStringList out;
        for (const QVariantList &row : rows(tsql))
            out << row.value(0).toString();
        return m_error.isEmpty() ? out.join(',') : "error: " + m_error;
    }

    QVariant value(const QString &tsql)
    {
        const QList<QVariantList> r = rows(tsql);
        return r.isEmpty() || r.first().isEmpty() ? QVariant() : r.first().first();
    }

    // A read that bypasses the translation (to look at what was stored).
    QVariant raw(const QString &sql)
    {
        QSqlQuery q(m_db);
        if (!q.exec(sql) || !q.next())
            return QVariant();
        return q.value(0);
    }

private:
    QTemporaryDir m_dir;
    QString m_name;
    QSqlDatabase m_db;
    QString m_error;
    bool m_ok = false;
};
