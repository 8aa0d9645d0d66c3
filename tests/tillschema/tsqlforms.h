#pragma once
// Reads an SQL log as SQL Server would take it: batches closed by GO, each
// statement ending in " ;", and every statement of the till schema upgrade in
// one of the forms T-SQL has for it (identifiers in closed brackets, closed
// literals, balanced parentheses, the keywords in their order, nvarchar widths
// SQL Server allows). No server is at hand; this checks the grammar of the
// forms the upgrade sends.
#include <QRegularExpression>
#include <QString>
#include <QStringList>

namespace TsqlForms {

struct Batch
{
    QString header;           // "-- batch on SalvernTILL (till.db), ..."
    QStringList statements;   // without their " ;"
};

// The batches of a log; *error says what is malformed.
inline QList<Batch> batches(const QString &log, QString *error)
{
    QList<Batch> out;
    Batch current;
    QString pending;
    bool open = false;
    for (const QString &line : log.split("\r\n")) {
        if (line.isEmpty())
            continue;
        if (line.startsWith("-- ")) {
            if (open || !pending.isEmpty()) {
                *error = "a batch without GO before: " + line;
                return {};
            }
            current = Batch{ line, {} };
            open = true;
        } else if (line == "GO") {
            if (!open) {
                *error = "GO without a batch";
                return {};
            }
            out << current;
            open = false;
        } else {
            // A statement may take several lines; its last ends in " ;".
            if (!open) {
                *error = "a statement outside a batch: " + line;
                return {};
            }
            pending += (pending.isEmpty() ? QString() : QString("\n")) + line;
            if (line.endsWith(" ;")) {
                current.statements << pending.chopped(2);
                pending.clear();
            }
        }
    }
    if (open || !pending.isEmpty())
        *error = "the last batch has no GO, or a statement no \" ;\"";
    return out;
}

namespace detail {
const QString id = QStringLiteral("\\[[A-Za-z_][A-Za-z0-9_]*\\]");
const QString lit = QStringLiteral("'(?:[^']|'')*'");
// A width SQL Server allows for nvarchar, or max.
inline bool widthsAllowed(const QString &s)
{
    static const QRegularExpression w(QStringLiteral("nvarchar\\((\\d+)\\)"));
    for (auto it = w.globalMatch(s); it.hasNext();) {
        const int n = it.next().captured(1).toInt();
        if (n < 1 || n > 4000)
            return false;
    }
    return true;
}
inline QRegularExpression exact(const QString &pattern)
{
    return QRegularExpression("^" + pattern + "$");
}
}

// True when the statement has one of the upgrade's forms (runs of blanks and
// line breaks count as one blank, as they do for the server).
inline bool isTillStatement(const QString &statement)
{
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    const QString s = QString(statement).replace(blanks, " ").trimmed();
    using namespace detail;
    const QString table = "\\[dbo\\]\\." + id;
    const QString nvar = "nvarchar\\((?:\\d+|max)\\)";
    const QString columnType = "(?:" + nvar + " (?:NULL|NOT NULL)|(?:varchar|char)\\(\\d+\\) NULL"
                               "|(?:float|int) NOT NULL DEFAULT \\(0\\)|(?:float|int) NULL DEFAULT \\(0\\)"
                               "|(?:ntext|image|sql_variant) (?:NULL|NOT NULL))";
    const QString addType = "(?:" + nvar + " NOT NULL DEFAULT \\(" + lit + "\\)|ntext NOT NULL DEFAULT \\(''\\)"
                            "|(?:float|int) NOT NULL DEFAULT \\(0\\))";
    const QString where = "WHERE (?:TABLE_NAME = " + lit + "(?: AND COLUMN_NAME = " + lit + ")?)";
    const QString values = "\\( " + lit + "(?:," + lit + "){5}\\)";
    const QString insert = "INSERT INTO SYSTillControl \\( \\[PCName\\], \\[MacID\\], \\[Key\\], \\[DBVersion\\], "
                           "\\[LastMaint\\], \\[LastUpgrade\\] \\) VALUES " + values;
    static const QList<QRegularExpression> forms{
        exact("CREATE TABLE " + table + " \\(\\[(?:RecID|RECID)\\] int IDENTITY\\(1, 1\\) NOT NULL(?:, " + id + " "
              + columnType + ")*\\)"),
        exact("ALTER TABLE " + table + " ADD CONSTRAINT " + id + " PRIMARY KEY \\(\\[RecID\\]\\)"),
        exact("ALTER TABLE " + table + " ADD " + id + " " + addType),
        exact("ALTER TABLE " + table + " ALTER COLUMN " + id + " " + nvar),
        exact("ALTER TABLE " + table + " DROP CONSTRAINT " + id),
        exact("ALTER TABLE " + table + " DROP COLUMN " + id),
        exact("DROP TABLE " + id),
        exact("CREATE NONCLUSTERED INDEX " + id + " ON " + table + " \\(" + id + "(?:, ?" + id + ")*\\) WITH \\( "
              "PAD_INDEX = OFF, DROP_EXISTING = OFF, STATISTICS_NORECOMPUTE = OFF, SORT_IN_TEMPDB = OFF, "
              "ONLINE = OFF, ALLOW_ROW_LOCKS = ON, ALLOW_PAGE_LOCKS = ON\\) ON \\[PRIMARY\\]"),
        exact(insert),
        exact("IF EXISTS \\( SELECT RECID FROM SYSTillControl WHERE PCName = " + lit + " \\) UPDATE SYSTillControl "
              "SET \\[DBVersion\\] = " + lit + ",\\[LastUpgrade\\] = " + lit + " WHERE PCName = " + lit + " ELSE "
              + insert),
        // reads
        exact("SELECT \\* FROM INFORMATION_SCHEMA\\.\\[(?:TABLES|COLUMNS)\\] " + where),
        exact("SELECT \\* FROM INFORMATION_SCHEMA\\.\\[TABLE_CONSTRAINTS\\] WHERE TABLE_NAME = " + lit
              + " AND CONSTRAINT_TYPE = 'PRIMARY KEY'"),
        exact("SELECT \\* FROM SysIndexes WHERE LTRIM\\(NAME\\) = " + lit),
        exact("SELECT \\* FROM SYSTillControl WITH \\(NOLOCK\\) WHERE \\[PCName\\] = " + lit),
    };
    if (!widthsAllowed(s))
        return false;
    for (const QRegularExpression &f : forms)
        if (f.match(s).hasMatch())
            return true;
    return false;
}

}
