/*
 * Builds INSERT statements as row values joined to a shape (table, columns, leading text) that the
 * builder's statements share. The shape comes from the fixed columns or from the first row built,
 * and every overload ends in the one that checks the count. The const build methods fill mutable
 * caches, so threads sharing a builder need a lock.
 */
#include "insertbuilder.h"
#include <QRegularExpression>

// Brackets around a table name would count as a column too.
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
    makeShape(columns);
}

InsertBuilder InsertBuilder::withFixedHead(const char *table, const QString &head)
{
    InsertBuilder b(table);
    b.m_fixedHead = head;
    return b;
}

void InsertBuilder::makeShape(const QStringList &columns) const
{
    auto shape = std::make_shared<InsertShape>();
    shape->table = m_table;
    shape->columns = columns;
    // The comparison is ordered: the same names in another order stop the program.
    if (!m_fixedHead.isEmpty()) {
        // The fixed text must say what the values are for.
        if (bracketedNames(m_fixedHead) != columns)
            qFatal("InsertBuilder: the column list of %s does not match its values", qPrintable(m_table));
        shape->head = m_fixedHead;
    } else {
        QString &head = shape->head;
        head = QLatin1String("INSERT INTO ") + m_table + QLatin1String(" ( ");
        for (qsizetype i = 0; i < columns.size(); ++i) {
            if (i > 0)
                head += QLatin1String(", ");
            head += QLatin1Char('[') + columns[i] + QLatin1Char(']');
        }
        head += QLatin1String(" ) VALUES ( ");
    }
    m_shape = std::move(shape);
}

SqlStatement InsertBuilder::build(std::initializer_list<SqlValue> values) const
{
    // Only the first call's names are read; later calls go by position, so they must keep the same
    // columns in the same order.
    if (!m_shape) {
        QStringList columns;
        for (const SqlValue &v : values)
            columns << QLatin1String(v.column);
        makeShape(columns);
    }
    if (m_literals.size() != values.size())
        m_literals.assign(values.size(), { nullptr, QString() });
    QStringList texts;
    texts.reserve(qsizetype(values.size()));
    size_t i = 0;
    for (const SqlValue &v : values) {
        if (!v.literal) {
            texts << v.text;
        } else {
            auto &[from, text] = m_literals[i];
            // An unchanged address is taken as unchanged text, which holds for string literals but
            // not for a reused buffer.
            if (from != v.literal && (!from || qstrcmp(from, v.literal) != 0)) {
                from = v.literal;
                text = QString::fromUtf8(v.literal);
            }
            texts << text;
        }
        ++i;
    }
    return build(std::move(texts));
}

// The explicit copy selects the rvalue overload; passing `values` itself would recurse without
// end.
SqlStatement InsertBuilder::build(const QStringList &values) const { return build(QStringList(values)); }

SqlStatement InsertBuilder::build(QStringList &&values) const
{
    // A plain list carries no names, so a builder without a shape stops here as well.
    if (!m_shape || values.size() != m_shape->columns.size())
        qFatal("InsertBuilder: %lld values for %lld columns of %s", qlonglong(values.size()),
               qlonglong(m_shape ? m_shape->columns.size() : 0), qPrintable(m_table));
    if (!m_templated) {
        // No statement holds the shape yet: the first row becomes its template.
        m_shape->setTemplate(values);
        m_templated = true;
    }
    return SqlStatement(m_shape, std::move(values));
}
