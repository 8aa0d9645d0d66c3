// The reconciliation of a step: the control totals of its input against
// those it added to the target, the differences explained by the rows that
// did not arrive.
#include "migrationparts.h"
#include <algorithm>
#include <cmath>

bool ControlLine::agrees() const { return std::fabs(target + explained - input) < 0.005; }

bool Reconciliation::balanced() const
{
    // With no lines at all this is true, as when a run without data met an empty input.
    return std::all_of(lines.cbegin(), lines.cend(), [](const ControlLine &l) { return l.agrees(); });
}

bool Reconciliation::whole() const
{
    // Every total arrived; records the member leaves out on purpose do not
    // count against it, so long as each is named.
    return std::all_of(lines.cbegin(), lines.cend(), [](const ControlLine &l) {
        // Explained amounts help the records line alone. A control with input 100, target 90 and
        // explained 10 is balanced but not whole.
        return l.table == kRecords ? l.agrees() : std::fabs(l.target - l.input) < 0.005;
    });
}

Reconciliation reconcile(const WrittenInput &writes, const QMap<QString, ControlTotals> &before,
                         const QMap<QString, ControlTotals> &after, const RunSummary &summary,
                         const QStringList &cleared)
{
    // The rows of the input that did not arrive: those that failed, and,
    // when the run ended early, those it never reached.
    QMap<qint64, QString> missing;
    // Takes the last failed row as the place the run stopped; 0 means that no row failed.
    const qint64 stoppedAt = summary.failedRows.isEmpty() ? 0 : summary.failedRows.last();
    // The stop reason is given to the last failed row only; earlier failures did not end the run.
    for (qint64 r : summary.failedRows)
        missing.insert(r, r == stoppedAt && !summary.stopReason.isEmpty() ? "failed: " + summary.stopReason
                                                                        : QStringLiteral("failed"));
    // When the run ended early at record 7, the rows from 8 on count as not reached. With no
    // failed row stoppedAt is 0, so the rows numbered from 1 are all reported as never started.
    const bool ended = !summary.completed();
    if (ended)
        for (auto it = writes.byRow.cbegin(); it != writes.byRow.cend(); ++it)
            if (it.key() > stoppedAt && !missing.contains(it.key()))
                missing.insert(it.key(), stoppedAt > 0 ? QStringLiteral("not reached: the run stopped before it")
                                                       : QStringLiteral("not reached: the run did not start"));

    // What the missing rows would have added, per control.
    QMap<QString, double> explained;
    QMap<QString, QStringList> rowsOf;
    for (auto m = missing.cbegin(); m != missing.cend(); ++m) {
        const auto contributions = writes.byRow.value(m.key());
        // Each contribution names its control by an index into controlKeys. Those keys must have
        // the form table, tab, control, as the lookup further down builds it.
        for (const auto &[index, value] : contributions) {
            const QString &key = writes.controlKeys[index];
            explained[key] += value;
            QStringList &rows = rowsOf[key];
            // Five rows are named and the sixth entry says "and more"; later rows add to the sum
            // but not to the list.
            if (rows.size() < 5)
                rows << "record " + QString::number(m.key()) + " (" + m.value() + ")";
            else if (rows.size() == 5)
                rows << "and more";
        }
    }

    Reconciliation r;
    {
        // The records: those read, those written, and every one that was not.
        ControlLine records;
        records.table = Reconciliation::kRecords;
        records.control = QStringLiteral("records");
        records.input = writes.rows;
        records.target = summary.rowsWritten;
        // Starts from the missing rows and adds the left-out ones not yet listed. A record both
        // failed and left out is thus counted once, which the sum below depends on.
        QMap<qint64, QString> notWritten = missing;
        for (auto it = writes.rowsLeftOut.cbegin(); it != writes.rowsLeftOut.cend(); ++it)
            if (!notWritten.contains(it.key()))
                notWritten.insert(it.key(), (it.key() > stoppedAt && ended ? QStringLiteral("not reached; ") : QString())
                                                + "left out: " + it.value());
        if (ended && stoppedAt > 0 && !notWritten.contains(stoppedAt))
            notWritten.insert(stoppedAt, "failed: " + summary.stopReason);
        // With 100 records read and 97 written, three entries here make the line agree.
        records.explained = double(notWritten.size());
        for (auto it = notWritten.cbegin(); it != notWritten.cend() && records.rows.size() <= 5; ++it)
            records.rows << (records.rows.size() == 5 ? QStringLiteral("and more")
                                                      : "record " + QString::number(it.key()) + " (" + it.value() + ")");
        if (!(summary.outcome == RunSummary::Outcome::NoData && writes.rows == 0))
            r.lines << records;
    }
    // Tables found only in the target's totals are added, so that rows turning up where the input
    // promised none show as a difference. The controls of each table are joined in the same way.
    QStringList tables = writes.totals.keys();
    for (const QString &t : after.keys())
        if (!tables.contains(t))
            tables << t;
    for (const QString &table : std::as_const(tables)) {
        QStringList controls = writes.totals.value(table).keys();
        for (const QString &c : after.value(table).keys())
            if (!controls.contains(c))
                controls << c;
        const bool wasCleared = std::any_of(cleared.cbegin(), cleared.cend(),
                                            [&](const QString &t) { return t.compare(table, Qt::CaseInsensitive) == 0; });
        for (const QString &control : std::as_const(controls)) {
            ControlLine line;
            line.table = table;
            line.control = control;
            line.input = writes.totals.value(table).value(control);
            // The gain is after minus before: 500 then 650 gives 150. For a table cleared first
            // the old rows are gone, so the full 650 is what the step added.
            line.target = after.value(table).value(control) - (wasCleared ? 0 : before.value(table).value(control));
            const QString key = table + '\t' + control;
            line.explained = explained.value(key);
            line.rows = rowsOf.value(key);
            // A control with nothing on any side would only lengthen the report.
            if (line.input == 0 && line.target == 0 && line.explained == 0)
                continue;
            r.lines << line;
        }
    }
    return r;
}
