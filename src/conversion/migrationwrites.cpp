// What a step writes: learnt by building its statements without sending
// them (for the check), or tallied as its run builds them (for the
// reconciliation); and the same totals read back from the target.
#include "migrationparts.h"
#include "platform/dbconnection.h"
#include "platform/readquery.h"
#include "platform/sqltext/sqlliteral.h"
#include "run/rowsource.h"
#include <QElapsedTimer>
#include <QHash>

namespace MigrationParts {

// The list is built once and lives as long as the program, so the pointers controlsOf hands out
// into it stay valid.
const QList<TableControls> &tableControls()
{
    static const QStringList aged{ "DCurr", "D030", "D060", "D090", "D120", "D150", "D180", "DOver" };
    // Each entry gives the table, the column its totals are grouped by (empty for none), the sums
    // with their label and columns, and whether positive and negative sums are kept apart. Kept
    // apart, +100 and -100 show as two totals instead of cancelling to 0.
    static const QList<TableControls> controls{
        { "DEBBalance", "", { { "aged balance", aged } }, true },
        { "CRDBalances", "", { { "aged balance", aged } }, true },
        { "DEBTxan", "TxTp", { { "Amount", { "Amount" } } }, true },
        { "CRDTxans", "TxTp", { { "Amount", { "Amount" } } }, true },
        { "STKBalance", "", { { "on hand", { "Onhand" } } }, false },
        { "STKTxan", "TxTp", { { "Amount", { "Amount" } }, { "Qty", { "Qty" } } }, false },
        { "DOCHeader", "TxTp", { { "total incl", { "TotalIncl" } }, { "total excl", { "TotalExcl" } } }, false },
        { "STKGRVHead", "TxTp", { { "total incl", { "DocTotalIncl" } }, { "total excl", { "DocTotalExcl" } } }, false },
    };
    return controls;
}

// Null means the table has no control sums; the callers then count its rows only.
const TableControls *controlsOf(const QString &table)
{
    for (const TableControls &c : tableControls())
        if (table.compare(QLatin1String(c.table), Qt::CaseInsensitive) == 0)
            return &c;
    return nullptr;
}

// Trimming and upper-casing let a value built for an INSERT and the same value read back from the
// target fall under one name: " inv" grouped by TxTp gives " TxTp=INV". The leading space is there
// because the suffix is joined straight onto a control's name.
QString groupSuffix(const TableControls *c, const QString &group)
{
    return c && *c->groupBy ? QString(" %1=%2").arg(QLatin1String(c->groupBy), group.trimmed().toUpper()) : QString();
}

}

using namespace MigrationParts;

namespace {

int columnAt(const QStringList &columns, const QString &name)
{
    for (qsizetype i = 0; i < columns.size(); ++i)
        if (columns[i].compare(name, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

// What an INSERT's shape says for the control totals, worked out once per
// shape (every row of a builder shares it).
struct InsertHead
{
    QString table;
    QStringList columns;
    const TableControls *controls = nullptr;
    // Stays -1 when the table has no group or the INSERT leaves that column out.
    int groupAt = -1;                  // the position of the table's group column
    // Runs parallel to the sums of `controls`, index by index.
    QList<QList<int>> sumsAt;          // per control sum, the positions of its columns
};

InsertHead makeHead(const InsertShape &shape)
{
    InsertHead h;
    h.table = shape.table;
    // The control list and the totals use table names without the schema, so it is taken off
    // before the lookup.
    if (h.table.startsWith(QLatin1String("dbo."), Qt::CaseInsensitive))
        h.table = h.table.mid(4);
    h.columns = shape.columns;
    h.controls = controlsOf(h.table);
    if (const TableControls *c = h.controls) {
        if (*c->groupBy)
            h.groupAt = columnAt(h.columns, QLatin1String(c->groupBy));
        for (const ControlSum &sum : c->sums) {
            QList<int> at;
            // A column the INSERT does not write is passed over and so counts as 0; the sum keeps
            // its place even when none of its columns is found.
            for (const QString &col : sum.columns)
                if (const int i = columnAt(h.columns, col); i >= 0)
                    at << i;
            h.sumsAt << at;
        }
    }
    return h;
}

// The controls one row of a table adds: name -> value.
QList<QPair<QString, double>> rowControls(const InsertHead &h, const QStringList &values)
{
    const TableControls *c = h.controls;
    // Without a group column in the INSERT the row still gets a suffix, with an empty value, as in
    // " TxTp=".
    const QString suffix = groupSuffix(c, h.groupAt >= 0 ? values.value(h.groupAt) : QString());
    QList<QPair<QString, double>> out{ { "rows" + suffix, 1 } };
    if (!c)
        return out;
    for (qsizetype k = 0; k < c->sums.size(); ++k) {
        const ControlSum &s = c->sums[k];
        double sum = 0;
        // Text that is no number converts to 0 here.
        for (int i : h.sumsAt[k])
            sum += values.value(i).trimmed().toDouble();
        // The sign is that of the row's whole sum, not of each column: aged amounts of 100 and -30
        // add 70 to the "+" control. A sum of exactly 0 adds to neither. targetTotals splits the
        // same way in SQL, and the two have to stay alike for the totals to compare.
        if (c->bySign) {
            if (sum > 0)
                out << qMakePair(QString::fromLatin1(s.label) + "+" + suffix, sum);
            else if (sum < 0)
                out << qMakePair(QString::fromLatin1(s.label) + "-" + suffix, sum);
        } else {
            out << qMakePair(QString::fromLatin1(s.label) + suffix, sum);
        }
    }
    return out;
}

// Digits with a sign, a point and an exponent at most, spaces around: a
// number, told without converting it (most values of a number column).
bool plainNumber(const QString &text)
{
    // Walks the characters in place, without making a trimmed copy.
    const QChar *p = text.constData(), *end = p + text.size();
    while (p < end && *p == u' ')
        ++p;
    while (end > p && end[-1] == u' ')
        --end;
    if (p < end && (*p == u'-' || *p == u'+'))
        ++p;
    bool digits = false, point = false;
    for (; p < end; ++p) {
        if (p->unicode() >= '0' && p->unicode() <= '9')
            digits = true;
        else if (*p == u'.' && !point)
            point = true;
        else
            break;
    }
    // Turns away a lone sign or point; ".5" and "5." pass.
    if (!digits)
        return false;
    if (p < end && (*p == u'e' || *p == u'E')) {
        ++p;
        if (p < end && (*p == u'-' || *p == u'+'))
            ++p;
        // An exponent mark needs something after it, so "1e" and "1e+" are refused.
        if (p == end)
            return false;
        while (p < end && p->unicode() >= '0' && p->unicode() <= '9')
            ++p;
    }
    // Anything left over, as in "12a" or "1.2.3", makes it no plain number.
    return p == end;
}

bool isNumberText(const QString &text)
{
    if (plainNumber(text))
        return true;
    const QString t = text.trimmed();
    if (t.isEmpty())
        return true;   // an empty literal converts to 0
    bool ok = false;
    t.toDouble(&ok);
    return ok;
}

bool wholeEmptyRow(const Row &row) { return row.fieldCount() <= 1 && row.field(0).isEmpty(); }

}

// ---- The tally.

struct WrittenTally::Data
{
    Keep keep;
    WrittenInput w;
    // The highest row number tallied so far; tallyNotReached goes on from the row after it.
    qint64 lastRow = 0;
    // From table, tab and control name to the position in `controlKeys`, so that each row's
    // entries hold a small number instead of the text.
    QHash<QString, int> keyIndex;
    // Per head: what it says, and what its columns were written.
    QHash<QString, int> headAt;
    QList<InsertHead> heads;
    // Same index as `heads`, with one entry per column of that head.
    QList<QList<WrittenColumn>> written;
    // The shape last seen and its head, for the rows of one builder in a row.
    const InsertShape *lastShape = nullptr;
    // Holding this copy keeps the text's buffer alive, so no other text can turn up at its address
    // and be mistaken for it.
    QString lastHead;
    int lastAt = -1;

    // Gives the index into `heads` and `written`, adding to both together the first time a head's
    // text is seen.
    int headOf(const InsertShape &shape)
    {
        // The same shape (its text shared) as the statement before: most
        // statements of a step. A shape made anew at the same address has
        // its own text, and is looked up.
        if (&shape == lastShape && shape.head.constData() == lastHead.constData())
            return lastAt;
        auto it = headAt.constFind(shape.head);
        if (it == headAt.cend()) {
            it = headAt.insert(shape.head, int(heads.size()));
            heads << makeHead(shape);
            written << QList<WrittenColumn>(heads.last().columns.size());
        }
        lastShape = &shape;
        lastHead = shape.head;
        lastAt = *it;
        return lastAt;
    }
};

WrittenTally::WrittenTally(Keep keep) : d(std::make_unique<Data>()) { d->keep = keep; }
// Defined here because destroying the unique_ptr needs the complete Data.
WrittenTally::~WrittenTally() = default;

WrittenInput &WrittenTally::input() { return d->w; }
qint64 WrittenTally::lastRow() const { return d->lastRow; }

// Undoes the count, the reason and the totals of a row added before. The row must have been added,
// as the count is lowered without a test.
void WrittenTally::withdraw(qint64 number)
{
    WrittenInput &w = d->w;
    --w.rows;
    w.rowsLeftOut.remove(number);
    if (const auto it = w.byRow.constFind(number); it != w.byRow.cend()) {
        for (const auto &[key, value] : *it) {
            const QString &control = w.controlKeys[key];
            // The key splits at its first tab: the table's name is before it, the control's name
            // after it.
            const qsizetype tab = control.indexOf(QLatin1Char('\t'));
            w.totals[control.left(tab)][control.mid(tab + 1)] -= value;
        }
        w.byRow.erase(it);
    }
    // Moved back to just before the row, so that tallyNotReached would read it again: withdrawing
    // row 5 leaves 4.
    d->lastRow = std::min(d->lastRow, number - 1);
}

void WrittenTally::add(const Row &row, const RowResult &result, const QList<RowBatch> &batches)
{
    WrittenInput &w = d->w;
    ++w.rows;
    d->lastRow = std::max(d->lastRow, row.number);
    if (result.verdict != RowResult::Verdict::Write) {
        // A row that stops the run is left out too: the learning goes past
        // it, and the rows after it are what the run would not reach.
        w.rowsLeftOut.insert(row.number, result.reason.isEmpty() ? QStringLiteral("left out") : result.reason);
        return;
    }
    // Totals and Columns each switch the other half off; any other Keep gathers both.
    const bool columns = d->keep != Keep::Totals, totals = d->keep != Keep::Columns;
    QList<QPair<int, double>> mine;
    for (const RowBatch &b : batches)
        for (const SqlStatement &s : b.statements) {
            // Only the rows' INSERTs write what is checked and counted.
            const InsertShape *shape = s.shape();
            if (!shape)
                continue;
            const int at = d->headOf(*shape);
            const InsertHead &h = d->heads[at];
            const QStringList &values = s.values();
            // Values are paired with columns by position, which makes no sense when the counts
            // differ.
            if (values.size() != h.columns.size())
                continue;
            if (columns) {
                QList<WrittenColumn> &cols = d->written[at];
                for (qsizetype i = 0; i < values.size(); ++i) {
                    WrittenColumn &c = cols[i];
                    const QString &v = values[i];
                    // Strictly greater, so the row remembered is the first that reached this
                    // width.
                    if (v.size() > c.widest) {
                        c.widest = int(v.size());
                        c.widestRow = row.number;
                    }
                    // Keeps just the first value that is no number. An empty text can mean "none
                    // yet" because empty values count as numbers.
                    if (c.text.isEmpty() && !isNumberText(v)) {
                        c.text = v;
                        c.textRow = row.number;
                    }
                }
            }
            if (!totals)
                continue;
            for (const auto &[name, value] : rowControls(h, values)) {
                w.totals[h.table][name] += value;
                const QString control = h.table + '\t' + name;
                auto it = d->keyIndex.find(control);
                if (it == d->keyIndex.end()) {
                    it = d->keyIndex.insert(control, int(w.controlKeys.size()));
                    w.controlKeys << control;
                }
                // Remembers what this row added to each control, which is what withdraw subtracts
                // again.
                mine << qMakePair(*it, value);
            }
        }
    if (!mine.isEmpty())
        w.byRow.insert(row.number, mine);
}

// Hands over the result and leaves the tally empty, ready for use with the same Keep. References
// from input() must not be used after it, since the data behind them is replaced.
WrittenInput WrittenTally::take()
{
    WrittenInput &w = d->w;
    // What every head wrote, by table and column (the tables alone when
    // only the totals were kept).
    for (qsizetype at = 0; at < d->heads.size(); ++at) {
        const InsertHead &h = d->heads[at];
        const QList<WrittenColumn> &cols = d->written[at];
        // The lookup itself creates the table's entry, so it has to come before the test that
        // skips the columns.
        QMap<QString, WrittenColumn> &out = w.columns[h.table];
        if (d->keep == Keep::Totals)
            continue;
        for (qsizetype i = 0; i < cols.size(); ++i) {
            WrittenColumn &c = out[h.columns[i]];
            // Several INSERT heads may write the same table; their columns are merged here, and on
            // equal width the earlier head's row stays.
            if (cols[i].widest > c.widest) {
                c.widest = cols[i].widest;
                c.widestRow = cols[i].widestRow;
            }
            if (c.text.isEmpty() && !cols[i].text.isEmpty()) {
                c.text = cols[i].text;
                c.textRow = cols[i].textRow;
            }
        }
    }
    WrittenInput done = std::move(w);
    const Keep keep = d->keep;
    d = std::make_unique<Data>();
    d->keep = keep;
    return done;
}

// ---- The member that tallies.

TallyingMember::TallyingMember(RunMember &member, WrittenTally &tally) : m_member(member), m_tally(tally) {}

// Passes the wrapped member's answer and batches on unchanged. All that `batches` holds after the
// call is counted for this row, so it has to come in empty.
RowResult TallyingMember::rowBatches(const Row &row, RunContext &context, QList<RowBatch> &batches)
{
    const RowResult r = m_member.rowBatches(row, context, batches);
    m_tally.add(row, r, batches);
    return r;
}

// ---- The learning.

bool learnInto(WrittenTally &tally, const MigrationStep &step, RunContext &context, qint64 from)
{
    QElapsedTimer clock;
    clock.start();
    WrittenInput &w = tally.input();
    StepInput input;
    if (!openStepInput(step, context, &input)) {
        w.error = input.error;
        return false;
    }
    if (!input.rows->open()) {
        w.error = input.rows->error();
        return false;
    }
    RunMember &member = *input.member;
    // The member gets its start before it is asked for any row, as in recordReached.
    if (!member.beforeRun(context)) {
        w.error = step.form->code + " refused to start";
        return false;
    }
    w.read = true;
    const bool byPosition = member.lastFieldRead() >= 0 || member.exportLayout().width > 0;
    QList<RowBatch> batches;
    while (const Row *row = input.rows->next()) {
        // Rows before `from` are read but never shown to the member or the tally.
        if (row->number < from)
            continue;
        if (byPosition && !member.emptyLinesAreRecords() && wholeEmptyRow(*row))
            continue;
        batches.clear();
        const RowResult r = member.rowBatches(*row, context, batches);
        tally.add(*row, r, batches);
    }
    // The loop ends the same way at the end of the input and on a failure, so the error text tells
    // them apart. What was tallied up to then stays in the tally.
    if (!input.rows->error().isEmpty()) {
        w.read = false;
        w.error = input.rows->error();
    }
    // Closes what beforeRun began; its summary is not used.
    RunSummary ignored;
    member.afterRun(ignored);
    // Added rather than set, as one tally can be learnt into more than once.
    w.seconds += clock.nsecsElapsed() / 1e9;
    return w.read;
}

WrittenInput learnWrites(const MigrationStep &step, RunContext &context, qint64 from, WrittenTally::Keep keep)
{
    WrittenTally tally(keep);
    // The return value can be dropped because the input taken below carries the same flag and the
    // error text.
    learnInto(tally, step, context, from);
    return tally.take();
}

void tallyNotReached(WrittenTally &tally, const MigrationStep &step, RunContext &context, const RunSummary &summary,
                     qint64 from)
{
    // A completed run took its whole input and one without data had none, so nothing is left to
    // tally.
    if (summary.completed() || summary.outcome == RunSummary::Outcome::NoData)
        return;
    // The input as the run would have gone on with it, from the row after
    // the last it took.
    const bool read = tally.input().read;
    // After a last row of 40 this starts at 41; with nothing tallied the last row is 0 and `from`
    // decides.
    learnInto(tally, step, context, std::max(from, tally.lastRow() + 1));
    // A failure while reading the rest clears the flag; what the run had already read keeps it
    // set.
    tally.input().read = read || tally.input().read;
}

// ---- The totals read back.

QMap<QString, ControlTotals> targetTotals(const MigrationStep &step, const QStringList &tables, RunContext &context)
{
    QMap<QString, ControlTotals> totals;
    DbConnection *db = targetOf(step, context);
    for (const QString &table : tables) {
        // A table that does not exist gets no entry in the result, unlike one that exists and is
        // empty.
        const TargetTable target = readTargetTable(db, table);
        if (!target.exists)
            continue;
        const TableControls *c = controlsOf(table);
        const QString group = c && *c->groupBy ? QString::fromLatin1(c->groupBy) : QString();
        QStringList select;
        // The group and the count always take the first two places, with an empty text when there
        // is no group, so the sums start at position 2 for every table.
        select << (group.isEmpty() ? QStringLiteral("''") : "[" + group + "]") << "count(*)";
        if (c)
            for (const ControlSum &s : c->sums) {
                // Each column is wrapped in COALESCE because a single NULL would make the row's
                // whole sum NULL. Columns the table lacks are left out, and with none left the sum
                // is the constant 0, which keeps the later positions right.
                QStringList parts;
                for (const QString &col : s.columns)
                    if (target.columns.contains(col.toUpper()))
                        parts << "COALESCE([" + target.names.value(col.toUpper()) + "], 0)";
                const QString sum = parts.isEmpty() ? QStringLiteral("0") : "(" + parts.join(" + ") + ")";
                if (c->bySign)
                    select << "SUM(CASE WHEN " + sum + " > 0 THEN " + sum + " ELSE 0 END)"
                           << "SUM(CASE WHEN " + sum + " < 0 THEN " + sum + " ELSE 0 END)";
                else
                    select << "SUM(" + sum + ")";
            }
        QString sql = "SELECT " + select.join(", ") + " FROM " + table;
        // Where the table has a CO column, just the rows of the context's CO are totalled; other
        // tables are totalled whole.
        if (target.columns.contains("CO"))
            sql += " WHERE CO = " + sfg_Quoted(context.co);
        if (!group.isEmpty())
            sql += " GROUP BY [" + group + "]";
        ReadQuery q(db);
        q.add(sql);
        // A failed query leaves the table without an entry, as a missing table does.
        if (!q.open())
            continue;
        ControlTotals &out = totals[table];
        while (!q.eof()) {
            // Groups that differ only in case or padding get the same suffix, which is why the
            // values below are added and not assigned.
            const QString suffix = groupSuffix(c, q.valueAt(0).toString());
            out["rows" + suffix] += q.valueAt(1).toDouble();
            // Walks the sums in the order they were selected, positive before negative. Unlike
            // rowControls, this names both signs even when one of them is 0.
            int at = 2;
            if (c)
                for (const ControlSum &s : c->sums) {
                    if (c->bySign) {
                        out[QString::fromLatin1(s.label) + "+" + suffix] += q.valueAt(at++).toDouble();
                        out[QString::fromLatin1(s.label) + "-" + suffix] += q.valueAt(at++).toDouble();
                    } else {
                        out[QString::fromLatin1(s.label) + suffix] += q.valueAt(at++).toDouble();
                    }
                }
            q.next();
        }
        q.close();
    }
    return totals;
}
