/*
 * Turns the flat rows of a joined query into documents, each with a header and its lines, and runs
 * several such queries one after another as stages. DocumentRows always holds one row read ahead,
 * because a document's end shows only when the next key appears. StageRows counts all stages when
 * it opens but opens each later query only once the one before it is used up, and it numbers the
 * documents on across the stages.
 */
#include "documentrows.h"
#include "platform/readquery.h"

int DocumentRow::indexOf(const QString &name) const
{
    for (int i = 0; i < names.size(); ++i)
        if (names[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

DocumentRows::DocumentRows(DbConnection &connection, const QString &sql, const QString &countSql,
                           const QString &key, const QString &lineKey)
    : m_connection(connection)
    , m_countSql(countSql)
    , m_rows(connection, sql, countSql)
    , m_keyName(key)
    , m_lineKeyName(lineKey)
{
}

bool DocumentRows::open()
{
    m_error.clear();
    m_pending = nullptr;
    m_number = 0;
    if (!m_rows.open())
        return false;
    m_pending = m_rows.next();
    m_document.names = m_rows.columnNames();
    // An empty result is no error: the columns are not looked up, and next() returns null at once.
    if (m_pending) {
        m_key = m_pending->indexOf(m_keyName);
        m_lineKey = m_pending->indexOf(m_lineKeyName);
        if (m_key < 0 || m_lineKey < 0) {
            m_error = "The document query gives no column " + (m_key < 0 ? m_keyName : m_lineKeyName);
            m_pending = nullptr;
            return false;
        }
    }
    return true;
}

namespace {
QStringList fieldsOf(const Row &row)
{
    QStringList fields;
    fields.reserve(row.fieldCount());
    for (int i = 0; i < row.fieldCount(); ++i)
        fields << row.field(i);
    return fields;
}
}

const Row *DocumentRows::next()
{
    if (!m_pending)
        return nullptr;
    // The fields are copied, so the document does not depend on the row once the query moves on.
    m_document.header = fieldsOf(*m_pending);
    m_document.names = m_rows.columnNames();
    m_document.lines.clear();
    const QString key = m_document.header.value(m_key);
    const Row *row = m_pending;
    // Only neighbouring rows are joined, so the query has to sort by the key: keys A, A, B give
    // two documents, but A, B, A would give three.
    while (row && row->field(m_key) == key) {
        // An empty line key marks a header without a line; its document is still given, with no
        // lines.
        if (!row->field(m_lineKey).isEmpty())
            m_document.lines << fieldsOf(*row);
        row = m_rows.next();
    }
    m_pending = row;
    m_document.number = numberOffset + ++m_number;
    m_document.stage = stage;
    // Each call refills the same document, so a caller that needs it longer has to copy it.
    return &m_document;
}

// Uses a query of its own, so the count is known before the rows are opened. Returns -1 on failure
// and 0 when the count query gives no row.
qint64 DocumentRows::countAhead()
{
    ReadQuery count(&m_connection);
    count.add(m_countSql);
    if (!count.open()) {
        m_error = count.lastError();
        return -1;
    }
    const qint64 n = count.eof() ? 0 : count.valueAt(0).toLongLong();
    count.close();
    return n;
}

StageRows::StageRows(std::vector<std::unique_ptr<DocumentRows>> stages) : m_stages(std::move(stages))
{
    for (size_t i = 0; i < m_stages.size(); ++i)
        m_stages[i]->stage = int(i);
}

bool StageRows::open()
{
    m_error.clear();
    m_current = 0;
    m_given = 0;
    m_count = 0;
    if (m_stages.empty())
        return true;
    if (!m_stages.front()->open()) {
        m_error = m_stages.front()->error();
        return false;
    }
    // A negative count is taken as 0, so that it cannot lower the total.
    m_count = std::max<qint64>(0, m_stages.front()->count());
    for (size_t i = 1; i < m_stages.size(); ++i) {
        const qint64 n = m_stages[i]->countAhead();
        if (n < 0) {
            m_error = m_stages[i]->error();
            return false;
        }
        m_count += n;
    }
    return true;
}

const Row *StageRows::next()
{
    while (m_current < int(m_stages.size())) {
        DocumentRows &stage = *m_stages[size_t(m_current)];
        if (const Row *row = stage.next()) {
            ++m_given;
            return row;
        }
        // Null from a stage means its end or a failure, and only the error tells them apart.
        if (!stage.error().isEmpty()) {
            m_error = stage.error();
            return nullptr;
        }
        // Staying on the last stage keeps the index valid; a further call asks that stage again
        // and gets null.
        if (m_current + 1 >= int(m_stages.size()))
            break;
        ++m_current;
        DocumentRows &following = *m_stages[size_t(m_current)];
        // After 3 documents from the earlier stages, this one starts at number 4.
        following.numberOffset = m_given;
        if (!following.open()) {
            m_error = following.error();
            return nullptr;
        }
    }
    return nullptr;
}
