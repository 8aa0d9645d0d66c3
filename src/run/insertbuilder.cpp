#include "insertbuilder.h"
#include "platform/sqltext/sqlliteral.h"
#include <QRegularExpression>

QStringList bracketedNames(const QString &text)
{
    static const QRegularExpression name(QStringLiteral("\\[([^\\]]*)\\]"));
    QStringList names;
    for (auto it = name.globalMatch(text); it.hasNext();)
        names << it.next().captured(1);
    return names;
}

InsertBuilder::InsertBuilder(const char *table) : m_table(QLatin1String(table)) {}

InsertBuilder::InsertBuilder(const char *table, const QStringList &columns) : m_table(QLatin1String(table))
{
    makeHead(columns);
}

InsertBuilder InsertBuilder::withFixedHead(const char *table, const QString &head)
{
    InsertBuilder b(table);
    b.m_fixedHead = head;
    return b;
}

void InsertBuilder::makeHead(const QStringList &columns) const
{
    m_columns = columns;
    if (!m_fixedHead.isEmpty()) {
        // The fixed text must say what the values are for.
        if (bracketedNames(m_fixedHead) != columns)
            qFatal("InsertBuilder: the column list of %s does not match its values", qPrintable(m_table));
        m_head = m_fixedHead;
        return;
    }
    m_head = QLatin1String("INSERT INTO ") + m_table + QLatin1String(" ( ");
    for (qsizetype i = 0; i < columns.size(); ++i) {
        if (i > 0)
            m_head += QLatin1String(", ");
        m_head += QLatin1Char('[') + columns[i] + QLatin1Char(']');
    }
    m_head += QLatin1String(" ) VALUES ( ");
}

QString InsertBuilder::build(std::initializer_list<SqlValue> values) const
{
    if (m_head.isEmpty()) {
        QStringList columns;
        for (const SqlValue &v : values)
            columns << QLatin1String(v.column);
        makeHead(columns);
    }
    qsizetype size = m_head.size() + 1;
    for (const SqlValue &v : values)
        size += v.text.size() + 3;
    QString sql;
    sql.reserve(size + 16);
    sql += m_head;
    bool first = true;
    for (const SqlValue &v : values) {
        if (!first)
            sql += QLatin1Char(',');
        first = false;
        sql += sfg_Quoted(v.text);
    }
    sql += QLatin1Char(')');
    return sql;
}

QString InsertBuilder::build(const QStringList &values) const
{
    if (values.size() != m_columns.size())
        qFatal("InsertBuilder: %lld values for %lld columns of %s", qlonglong(values.size()),
               qlonglong(m_columns.size()), qPrintable(m_table));
    qsizetype size = m_head.size() + 1;
    for (const QString &v : values)
        size += v.size() + 3;
    QString sql;
    sql.reserve(size + 16);
    sql += m_head;
    for (qsizetype i = 0; i < values.size(); ++i) {
        if (i > 0)
            sql += QLatin1Char(',');
        sql += sfg_Quoted(values[i]);
    }
    sql += QLatin1Char(')');
    return sql;
}
