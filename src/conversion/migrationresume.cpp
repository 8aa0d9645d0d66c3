/*
 * Records how a step began and works out later which record it had reached. Row counts taken at
 * the start are packed with the first record and the input's hash into one text, which is parsed
 * back afterwards. The reached record is then found by building the input's statements again and
 * counting their INSERTs per table until they match the rows gained.
 */
#include "migrationresume.h"
#include "migration.h"
#include "platform/readquery.h"
#include "run/runmember.h"

QMap<QString, qint64> tableRows(DbConnection *db, const QStringList &tables)
{
    QMap<QString, qint64> rows;
    for (const QString &table : tables) {
        ReadQuery q(db);
        q.add("SELECT count(*) FROM " + table);
        // A table that can't be counted gets -1, which parseBegun refuses, so one such table makes
        // the whole begun text unusable.
        rows.insert(table, q.open() && !q.eof() ? q.valueAt(0).toLongLong() : -1);
    }
    return rows;
}

// The map iterates in key order, so equal counts always give equal text. Names must hold no space
// or semicolon, since parseBegun splits on both.
QString rowsWord(const QMap<QString, qint64> &rows)
{
    QStringList parts;
    for (auto r = rows.cbegin(); r != rows.cend(); ++r)
        parts << r.key() + '=' + QString::number(r.value());
    return parts.join(';');
}

QString begunText(qint64 from, const QString &hash, const QMap<QString, qint64> &rows)
{
    // The dash stands in for an empty hash to keep three words, as in "1 - T1=3;T2=5".
    return QString::number(from) + ' ' + (hash.isEmpty() ? QStringLiteral("-") : hash) + ' ' + rowsWord(rows);
}

std::optional<BegunStep> parseBegun(const QString &text)
{
    const QStringList words = text.split(' ');
    if (words.size() != 3)
        return std::nullopt;
    BegunStep b;
    bool ok = false;
    b.from = words[0].toLongLong(&ok);
    if (!ok || b.from < 1)
        return std::nullopt;
    b.hash = words[1] == QLatin1String("-") ? QString() : words[1];
    for (const QString &part : words[2].split(';', Qt::SkipEmptyParts)) {
        // A part without "=" gives -1 and one without a name gives 0; both are refused below.
        const qsizetype eq = part.lastIndexOf('=');
        const qint64 n = part.mid(eq + 1).toLongLong(&ok);
        if (eq <= 0 || !ok || n < 0)
            return std::nullopt;   // a table that could not be counted then
        b.rows.insert(part.left(eq), n);
    }
    return b;
}

// With three rows gained in one table and one row per record, the counts match after record 3 and
// the answer is 4. An input that won't open or a member that refuses to start gives 0 too.
qint64 recordReached(const MigrationStep &step, RunContext &context, qint64 from, const QMap<QString, qint64> &added)
{
    StepInput input;
    if (!openStepInput(step, context, &input) || !input.rows->open())
        return 0;
    RunMember &member = *input.member;
    if (!member.beforeRun(context))
        return 0;
    // The rows the run skips without asking its member: wholly empty lines
    // of a file read by position.
    const bool byPosition = member.lastFieldRead() >= 0 || member.exportLayout().width > 0;
    QMap<QString, qint64> seen;
    for (auto a = added.cbegin(); a != added.cend(); ++a)
        seen.insert(a.key(), 0);
    // Starts one short of `from`, so that an input with no records left and nothing gained still
    // answers `from`.
    qint64 last = from - 1;
    while (const Row *row = input.rows->next()) {
        if (row->number < from)
            continue;
        last = row->number;
        // Tested before the record is built, so a record that writes nothing right after the match
        // is still the one returned.
        if (seen == added)
            return row->number;
        if (byPosition && !member.emptyLinesAreRecords() && row->fieldCount() <= 1 && row->field(0).isEmpty())
            continue;
        QList<RowBatch> batches;
        if (member.rowBatches(*row, context, batches).verdict != RowResult::Verdict::Write)
            continue;
        for (const RowBatch &b : std::as_const(batches))
            for (const SqlStatement &s : b.statements)
                if (const InsertShape *shape = s.shape()) {
                    QString table = shape->table;
                    if (table.startsWith(QLatin1String("dbo."), Qt::CaseInsensitive))
                        table = table.mid(4);
                    auto at = seen.find(table);
                    // Going past the gain means the run stopped inside a record or someone else
                    // wrote: with 3 rows gained and 2 per record, the second record makes 4 and
                    // the answer is 0. A table not among `added` ends it as well.
                    if (at == seen.end() || ++*at > added.value(table))
                        return 0;   // more than the tables gained
                }
    }
    // Every record's rows are there: the run had written them all.
    return seen == added ? last + 1 : 0;
}
