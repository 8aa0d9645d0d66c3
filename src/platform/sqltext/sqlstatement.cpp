#include "sqlstatement.h"
#include "sqlliteral.h"

QString SqlStatement::text() const
{
    if (!m_shape)
        return m_text;
    QString sql;
    sql.reserve(textSize());
    sql += m_shape->head;
    for (qsizetype i = 0; i < m_values.size(); ++i) {
        if (i > 0)
            sql += QLatin1Char(',');
        sql += sfg_Quoted(m_values[i]);
    }
    sql += QLatin1Char(')');
    return sql;
}

qsizetype SqlStatement::textSize() const
{
    if (!m_shape)
        return m_text.size();
    // The head, each value quoted (inner quotes doubled), the commas, ')'.
    qsizetype size = m_shape->head.size() + 1 + (m_values.isEmpty() ? 0 : m_values.size() - 1);
    for (const QString &v : m_values)
        size += v.size() + 2 + v.count(QLatin1Char('\''));
    return size;
}

QStringList statementTexts(const SqlStatements &statements)
{
    QStringList texts;
    texts.reserve(statements.size());
    for (const SqlStatement &s : statements)
        texts << s.text();
    return texts;
}

SqlStatements textStatements(const QStringList &texts)
{
    SqlStatements out;
    out.reserve(texts.size());
    for (const QString &t : texts)
        out << SqlStatement(t);
    return out;
}
