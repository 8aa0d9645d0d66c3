#pragma once
// A statement as the program carries it from the member that builds it to the
// database that runs it: either SQL text, or an INSERT of one row kept as
// values (its table, its columns in statement order, a value for each). The
// INSERT's text is rendered only where text is needed (SQL Server's batch,
// the SQL log, the error file), always the same text:
//
//     INSERT INTO table ( [a], [b] ) VALUES ( 'x','y')
//
// Every value of such an INSERT is a text literal (quoted, inner quotes
// doubled); the server converts it into its column's type. The embedded engine
// binds the values to a statement it prepared once instead of reading the
// text back.
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

// What every INSERT of one builder shares: the table, its columns and the
// rendered text up to the first value; and a template row, each of its
// values with its rendered literal. A row's value that is the template's own
// (the same shared text: a value every row gives alike, such as a literal
// of the builder's call or the run's company) is rendered from the template.
struct InsertShape
{
    QString table;
    QStringList columns;
    QString head;   // "INSERT INTO table ( [a], [b] ) VALUES ( "
    QStringList templateValues;
    QStringList templateLiterals;   // each value quoted: "'x'"

    // Fills the template from a row (once; a shape without one renders
    // every value).
    void setTemplate(const QStringList &values);
};

// Appends a value as a quoted literal (inner quotes doubled): sfg_Quoted().
void appendQuoted(QString &sql, const QString &value);

class SqlStatement
{
public:
    SqlStatement() = default;
    SqlStatement(const QString &text) : m_text(text) {}
    SqlStatement(QString &&text) : m_text(std::move(text)) {}
    SqlStatement(const char *text) : m_text(QString::fromUtf8(text)) {}
    // One row into the shape's table: a value per column, in its order.
    SqlStatement(std::shared_ptr<const InsertShape> shape, QStringList values)
        : m_shape(std::move(shape))
        , m_values(std::move(values))
    {
    }

    bool isInsert() const { return m_shape != nullptr; }
    const InsertShape *shape() const { return m_shape.get(); }
    const QStringList &values() const { return m_values; }

    // The SQL Server text.
    QString text() const;
    // The length of text() without rendering it.
    qsizetype textSize() const;

    // The text, where a statement is read as text (a test, a window).
    operator QString() const { return text(); }
    friend bool operator==(const SqlStatement &a, const SqlStatement &b) { return a.text() == b.text(); }
    friend bool operator==(const SqlStatement &a, const QString &b) { return a.text() == b; }
    friend bool operator==(const QString &a, const SqlStatement &b) { return a == b.text(); }


private:
    std::shared_ptr<const InsertShape> m_shape;
    QStringList m_values;
    QString m_text;
};

using SqlStatements = QList<SqlStatement>;

// The texts, in order.
QStringList statementTexts(const SqlStatements &statements);
// Text statements.
SqlStatements textStatements(const QStringList &texts);
