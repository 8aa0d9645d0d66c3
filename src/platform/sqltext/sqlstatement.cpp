/*
 * Renders statements as SQL text: a text statement comes back as it is, while an INSERT is put
 * together from its shape's head, its quoted values and a closing bracket. Values that share their
 * buffer with the shape's template row take the literal rendered once for the template, so only
 * the others are scanned for quotes. textSize() adds up the same pieces as text(), and the two
 * have to change together.
 */
#include "sqlstatement.h"
#include "sqlliteral.h"

void appendQuoted(QString &sql, const QString &value)
{
    sql += QLatin1Char('\'');
    const QChar *begin = value.constData();
    const QChar *end = begin + value.size();
    const QChar *run = begin;
    for (const QChar *p = begin; p != end; ++p) {
        if (*p == QLatin1Char('\'')) {
            sql.append(run, p - run + 1);
            sql += QLatin1Char('\'');
            run = p + 1;
        }
    }
    sql.append(run, end - run);
    sql += QLatin1Char('\'');
}

void InsertShape::setTemplate(const QStringList &values)
{
    // A row that does not match the columns is ignored, and the shape keeps the state it had.
    if (values.size() != columns.size())
        return;
    templateValues = values;
    templateLiterals.clear();
    templateLiterals.reserve(values.size());
    for (const QString &v : values) {
        QString literal;
        appendQuoted(literal, v);
        templateLiterals << literal;
    }
}

QString SqlStatement::text() const
{
    if (!m_shape)
        return m_text;
    QString sql;
    sql.reserve(textSize());
    sql += m_shape->head;
    // A shape without a template has an empty list here, so the sizes differ for a row with values
    // and each value is quoted in turn.
    const bool withTemplate = m_shape->templateValues.size() == m_values.size();
    for (qsizetype i = 0; i < m_values.size(); ++i) {
        if (i > 0)
            sql += QLatin1Char(',');
        const QString &v = m_values[i];
        if (withTemplate) {
            const QString &t = m_shape->templateValues[i];
            // Comparing address and length costs the same for a long value as for a short one. An
            // equal value in another buffer merely misses the shortcut and is quoted below, to the
            // same text.
            if (v.constData() == t.constData() && v.size() == t.size()) {
                sql += m_shape->templateLiterals[i];
                continue;
            }
        }
        appendQuoted(sql, v);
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
    // O'Brien counts 7 characters, 2 outer quotes and 1 for the doubled inner one: 10.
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
