#include "runcore.h"
#include "rowsource.h"
#include "rundisplay.h"
#include "formentry.h"
#include "runguard.h"
#include "runmember.h"
#include "platform/dbconnection.h"
#include "platform/sqllog.h"
#include "session/batchtarget.h"
#include "session/commonfunctions.h"
#include <QCoreApplication>
#include <QElapsedTimer>
#include <algorithm>

namespace {
QString plural(qint64 n, const QString &noun)
{
    // "records" -> "1 record"
    return QString::number(n) + ' ' + (n == 1 && noun.endsWith('s') ? noun.chopped(1) : noun);
}

bool isStaging(const DbConnection &connection, const RunContext &context) { return &connection == context.staging; }

// "the database company.db", "the staging database staging.db".
QString databaseWords(const DbConnection &connection, const RunContext &context)
{
    return (isStaging(connection, context) ? "the staging database " : "the database ") + connection.databaseName();
}

// A run refused or stopped by its input is an error of the form: its window
// names the form by code and caption.
void showRefusal(const RunMember &member, const QString &text)
{
    const QString caption = member.exportLayout().title;
    sfg_RefusalDlg(member.formCode() + (caption.isEmpty() ? QString() : ' ' + caption), text);
}
}

RunCore::RunCore(RunMember &member, RowSource &source, BatchTarget &target, RunDisplay &display, const RunContext &context)
    : m_member(member)
    , m_source(source)
    , m_target(target)
    , m_display(display)
    , m_context(context)
{
    // A failed batch names the run in its error window and file.
    const QString caption = member.exportLayout().title;
    m_target.setRunName(member.formCode() + (caption.isEmpty() ? QString() : ' ' + caption));
    // A failed batch is saved under the run's folders.
    if (!context.sqlPath.isEmpty() || !context.tempPath.isEmpty())
        m_target.setErrorFile(BatchTarget::errorFileIn(m_target.database(), context.sqlPath, context.tempPath));
}

RunSummary RunCore::process(ClearOption clear)
{
    RunSummary summary;
    summary.form = m_member.formCode();
    summary.dryRun = SqlLog::dryRun();
    QElapsedTimer clock;
    clock.start();
    const qint64 statementsBefore = m_target.statementsSent();
    const qint64 failedBefore = m_target.batchesFailed();
    const qint64 tripsBefore = SqlLog::roundTrips();

    summary.outcome = run(clear, summary);
    closeTransaction(summary);
    // The last progress shown is what the database holds.
    if (m_rowsBegun)
        m_display.rowsDone(shownRows(summary), m_total);
    // What it read, for a later run on the same input.
    if (m_journal.begun())
        m_journal.imported(RunLock::identityOf(m_target.connection()), m_target.connection().databaseName(), m_company,
                           m_print, summary.rowsWritten);
    m_journal.end(summary.completed() ? QStringLiteral("completed") : QStringLiteral("stopped"), summary.rowsWritten);
    m_lock.release();
    m_readLock.release();

    // A statement sent again after its group failed counts once.
    summary.statements = m_target.statementsSent() - statementsBefore - m_resent;
    summary.failedBatches = m_target.batchesFailed() - failedBefore;
    summary.roundTrips = SqlLog::roundTrips() - tripsBefore;
    m_target.connection().setGroupBuffered(true);
    m_member.afterRun(summary);
    summary.seconds = clock.nsecsElapsed() / 1e9;
    return summary;
}

RunSummary::Outcome RunCore::run(ClearOption clear, RunSummary &summary)
{
    RunGuard guard(m_member.formCode());
    if (!guard.claimed())
        return RunSummary::Outcome::Refused;
    if (!claimDatabase(summary))
        return RunSummary::Outcome::Refused;

    // The member's answers that every row asks are taken once.
    m_skipEmptyLines = m_member.lastFieldRead() >= 0 && !m_member.emptyLinesAreRecords();
    // A file's print for the journal is taken while the source reads it.
    if (!summary.dryRun && !m_inputName.isEmpty())
        m_source.takePrint();
    if (!m_source.open()) {
        summary.stopReason = m_source.error();
        showRefusal(m_member, summary.stopReason);
        return RunSummary::Outcome::SourceFailed;
    }
    summary.rowsRead = std::max<qint64>(0, m_source.count());
    qint64 records = m_source.count();
    if (records > 0 && !inputFits(summary, &records))
        return RunSummary::Outcome::WrongInput;
    // Without rows there is nothing to convert, and nothing may be cleared.
    if (records == 0) {
        // A file of empty lines was loaded as rows: the message says why none is a record.
        QString text = m_member.noDataMessage();
        if (summary.emptyLines > 0)
            text += ": " + (summary.emptyLines == 1 ? QStringLiteral("the file's only line is empty")
                                                    : "the file's " + plural(summary.emptyLines, "lines") + " are all empty");
        m_display.resetMessage();
        m_display.showMessage(QStringLiteral("Error"), text);
        summary.stopReason = text;
        return RunSummary::Outcome::NoData;
    }

    RunContext context = m_context;
    // An input imported before goes in again only when the operator says so.
    if (!inputIsNew(summary, clear, context))
        return summary.outcome;

    // The question says what is at stake: the records written and what is
    // cleared before them.
    const QString question = m_member.confirmQuestion();
    if (!question.isEmpty()) {
        const QString stakes = (records >= 0 ? plural(records, m_member.recordsNoun()) + "; " : QString())
            + m_member.clearingBatches(context).words(clear);
        if (!sfg_QuestionDlg(m_member.confirmTitle(), question + '\n' + stakes))
            return RunSummary::Outcome::Declined;
    }

    if (!m_member.beforeRun(context))
        return RunSummary::Outcome::NotStarted;

    // From here the database changes: the journal tells the next start of
    // the form when the run did not end.
    m_clear = clear;
    if (!summary.dryRun)
        m_journal.begin(m_member.formCode(), m_inputName, clearingName(clear), RunJournal::pathIn(m_context.logPath));

    // Members that size their own batches keep them as their transactions.
    const CommitPolicy policy = m_context.commit;
    m_commit = m_member.rowsPerBatch() > 1 ? CommitPolicy::perBatch() : policy;
    m_whole = m_allOrNothing.value_or(policy.allOrNothing);
    // All or nothing: a failed batch undoes the run and is reported alone,
    // so it must be known which one failed: each goes as its own round trip.
    m_target.connection().setGroupBuffered(!m_whole);

    // The clearing waits in its transaction for the first rows; a clearing
    // batch that fails ends the run before any row is written.
    m_clearing = m_member.clearingBatches(context).of(clear);
    if (!openTransaction(summary))
        return RunSummary::Outcome::ClearingFailed;
    return importRows(context, summary);
}

bool RunCore::openTransaction(RunSummary &summary)
{
    if (!m_whole && m_clearing.isEmpty())
        return true;
    const qint64 before = m_target.statementsSent();
    // The clearing goes at once: a failure of it is its own.
    const bool opened = m_target.beginGroup() && m_target.sendInGroup(m_clearing) && m_target.flushGroup();
    // The clearing counts once, however often it had to go again.
    if (m_clearingSent)
        m_resent += m_target.statementsSent() - before;
    m_clearingSent = true;
    if (opened) {
        m_groupAge.start();
        return true;
    }
    m_target.rollbackGroup();
    m_target.reportFailure(m_clearing);
    afterFailure();
    summary.stopReason = m_target.lastError();
    return false;
}

RunCore::Sent RunCore::sendOne(const SqlStatements &statements, RunSummary &summary)
{
    if (statements.isEmpty())
        return Sent::Ok;
    if (m_whole) {
        if (m_target.sendInGroup(statements))
            return Sent::Ok;
        // Nothing of the run stays.
        m_target.rollbackGroup();
        m_target.reportFailure(statements);
        summary.stopReason = m_target.lastError() + " (all or nothing: nothing was changed)";
        return Sent::Stop;
    }
    if (m_clearing.isEmpty() || !m_target.inGroup())
        return m_target.execute(statements) ? Sent::Ok : Sent::Failed;
    // The batch joins the waiting clearing, and they commit together.
    if (m_target.sendInGroup(statements) && m_target.commitGroup()) {
        m_clearing.clear();
        return Sent::Ok;
    }
    m_target.rollbackGroup();
    m_target.reportFailure(statements);
    // The clearing waits again for the next batch.
    return openTransaction(summary) ? Sent::Failed : Sent::Stop;
}

bool RunCore::commitWhole(RunSummary &summary)
{
    if (!m_whole || !m_target.inGroup())
        return true;
    if (summary.rowsFailed > 0) {
        m_target.rollbackGroup();
        m_uncommitted = 0;
        summary.stopReason = QString("%1 of %2 %3 could not be written. The run was all or nothing: nothing was changed.")
                                 .arg(summary.rowsFailed)
                                 .arg(summary.rowsRead)
                                 .arg(m_member.recordsNoun());
        showRefusal(m_member, summary.stopReason);
        return false;
    }
    if (m_target.commitGroup()) {
        summary.rowsWritten += m_uncommitted;
        m_uncommitted = 0;
        m_clearing.clear();
        return true;
    }
    m_uncommitted = 0;
    summary.stopReason = "The run could not be committed: " + m_target.lastError() + "\nNothing was changed.";
    showRefusal(m_member, summary.stopReason);
    return false;
}

void RunCore::closeTransaction(RunSummary &summary)
{
    if (!m_target.inGroup()) {
        m_uncommitted = 0;   // an all-or-nothing run undone by its failed batch
        return;
    }
    // Whatever ended the run, the whole rows before the end stay.
    if (!m_whole && !m_groupRows.isEmpty() && !commitGroup(summary) && summary.outcome == RunSummary::Outcome::Completed)
        summary.outcome = RunSummary::Outcome::Stopped;
    // A clearing that no row came with, or a run that is all or nothing and
    // did not complete: nothing of it stays.
    if (m_target.inGroup()) {
        m_target.rollbackGroup();
        m_uncommitted = 0;
    }
}

bool RunCore::claimDatabase(RunSummary &summary)
{
    const RunContext &context = m_context;
    const QString holder = m_member.formCode() + " on " + (context.pcName.isEmpty() ? QStringLiteral("this workstation") : context.pcName)
        + " (process " + QString::number(QCoreApplication::applicationPid()) + ", started "
        + QDateTime::currentDateTime().toString("yyyy/MM/dd HH:mm:ss") + ")";
    const auto refuse = [&](const DbConnection &db, const QString &heldBy, bool readers) {
        summary.stopReason = "Another run is "
            + (readers ? QStringLiteral("reading ") : isStaging(db, context) ? QStringLiteral("loading ") : QStringLiteral("writing to "))
            + databaseWords(db, context) + ": " + heldBy + ". Nothing was changed; run " + m_member.formCode()
            + " again when it has finished.";
        showRefusal(m_member, summary.stopReason);
        m_lock.release();
        return false;
    };
    QString heldBy;
    bool readers = false;
    // A dry run writes nothing, so it takes nothing from a run that writes.
    if (!summary.dryRun && !m_lock.claim(m_target.connection(), holder, &heldBy, RunLock::Mode::Exclusive, &readers))
        return refuse(m_target.connection(), heldBy, readers);
    // What the member reads must not change while it reads (a load of the
    // staging tables half done): it is shared with other readers and kept
    // from writers. A dry run reads it too. The database written is held
    // already when it is the same one.
    // (A source that is not open is told of when the rows are read.)
    DbConnection *source = m_member.readsFrom(m_context);
    if (source && source->isOpen() && !(m_lock.held() && RunLock::identityOf(*source) == RunLock::identityOf(m_target.connection()))
        && !m_readLock.claim(*source, holder, &heldBy, RunLock::Mode::Shared, &readers))
        return refuse(*source, heldBy, readers);
    return true;
}

QString RunCore::importCompany(const RunContext &context) const
{
    return isStaging(m_target.connection(), context) ? QString() : context.co;
}

bool RunCore::inputIsNew(RunSummary &summary, ClearOption clear, const RunContext &context)
{
    m_company = importCompany(context);
    // The print is taken for every run that may write, so that the journal
    // keeps what it read; only a run that clears nothing is asked.
    if (summary.dryRun)
        return true;
    if (!m_member.inputPrint(context, &m_print) && !m_inputName.isEmpty())
        m_print = m_source.print() ? *m_source.print() : InputPrint::ofFile(m_inputName);
    if (clear != ClearOption::None || m_repeated == RepeatedInput::Allow || !m_print.known())
        return true;
    const std::optional<PastImport> past = RunJournal::lastImport(
        m_member.formCode(), RunLock::identityOf(m_target.connection()), m_company, m_print,
        RunJournal::pathIn(m_context.logPath));
    if (!past)
        return true;
    const QString told = m_print.name + (past->name != m_print.name ? " (then named " + past->name + ")" : QString())
        + " was imported into " + m_target.connection().databaseName() + " on " + past->when + " ("
        + plural(past->rowsWritten, "rows") + " written).";
    if (m_repeated == RepeatedInput::Ask) {
        if (sfg_QuestionDlg(QStringLiteral("Imported Before"), told + "\nImport it a second time?"))
            return true;
        summary.outcome = RunSummary::Outcome::Declined;
        return false;
    }
    summary.stopReason = told + " Run it again with --again to import it a second time.";
    showRefusal(m_member, summary.stopReason);
    summary.outcome = RunSummary::Outcome::Refused;
    return false;
}

bool RunCore::emptyLine(const Row &row) const
{
    return m_skipEmptyLines && row.fieldCount() <= 1 && row.field(0).isEmpty();
}

namespace {
// "a Stock Master", "an IQSales".
QString withArticle(const QString &noun)
{
    const bool vowel = !noun.isEmpty() && QStringLiteral("AEIOUaeiou").contains(noun[0]);
    return (vowel ? QStringLiteral("an ") : QStringLiteral("a ")) + noun;
}

QString fields(int n) { return QString::number(n) + (n == 1 ? " field" : " fields"); }

// "its 12 records have 146 fields", "of its 12 records, 11 have 146 fields,
// 1 has 147 and 2 have other counts": most records first, the layout's
// width first of equals.
QString widthsFound(const RowShape &shape, qint64 records, const QString &noun, int width)
{
    if (shape.widths.size() == 1)
        return (records == 1 ? "its 1 " + noun.chopped(1) + " has " : "its " + plural(records, noun) + " have ")
            + fields(shape.widths.firstKey());
    QList<std::pair<qint64, int>> byRecords;   // (records, width), most records first
    for (auto it = shape.widths.cbegin(); it != shape.widths.cend(); ++it)
        byRecords.append({ it.value().records, it.key() });
    std::stable_sort(byRecords.begin(), byRecords.end(), [width](const auto &a, const auto &b) {
        return a.first != b.first ? a.first > b.first : a.second == width && b.second != width;
    });
    QStringList parts;
    qint64 listed = 0;
    for (qsizetype i = 0; i < byRecords.size() && i < 3; ++i) {
        const auto [n, width] = byRecords[i];
        parts << QString::number(n) + (n == 1 ? " has " : " have ")
                + (i == 0 ? fields(width) : QString::number(width));
        listed += n;
    }
    if (listed < records)
        parts << QString::number(records - listed) + (records - listed == 1 ? " has another count" : " have other counts");
    return "of its " + plural(records, noun) + ", " + joinedNames(parts);
}
}

bool RunCore::inputFits(RunSummary &summary, qint64 *records)
{
    const ExportLayout layout = m_member.exportLayout();
    const int width = layout.width;
    if (width <= 0 && m_member.lastFieldRead() < 0)
        return true;
    // The fields of every record, from the source when it learnt them while
    // it opened, else from a pass over its rows.
    const RowShape *shape = m_source.shape();
    RowShape read;
    qint64 rows = m_source.count();
    if (!shape) {
        rows = 0;
        while (const Row *row = m_source.next()) {
            ++rows;
            const int n = row->fieldCount();
            if (n <= 1 && row->field(0).isEmpty())
                ++read.emptyLines;
            else
                read.add(n, row->number);
        }
        if (!m_source.error().isEmpty() || !m_source.open()) {
            summary.stopReason = m_source.error();
            showRefusal(m_member, summary.stopReason);
            return false;
        }
        shape = &read;
    }
    // Wholly empty lines are not records of a member that reads by position
    // (unless it says they are); they say nothing of the file's form.
    const qint64 skipped = m_skipEmptyLines ? shape->emptyLines : 0;
    *records = rows - skipped;
    summary.rowsRead = *records;
    summary.emptyLines = skipped;
    if (width <= 0 || *records == 0)
        return true;

    const QString noun = m_member.recordsNoun();
    const QString one = noun.endsWith('s') ? noun.chopped(1) : noun;
    qint64 filled = 0;
    int wider = 0;          // the width of the first record wider than the layout
    qint64 widerAt = 0;     // and its number
    for (auto it = shape->widths.cbegin(); it != shape->widths.cend(); ++it) {
        filled += it.value().records;
        if (it.key() > width && (wider == 0 || it.value().first < widerAt)) {
            wider = it.key();
            widerAt = it.value().first;
        }
    }
    const qint64 exact = shape->widths.value(width).records;
    // At least four records in five have the form's width, and none has more.
    if (filled > 0 && wider == 0 && exact * 5 >= filled * 4)
        return true;

    QString found;
    if (filled == 0) {
        found = "it holds only empty lines.";
    } else {
        found = withArticle(layout.title) + ' ' + one + " has " + fields(width) + ", but ";
        if (exact == 0)
            found += widthsFound(*shape, filled, noun, width) + '.';
        else if (wider > 0)
            found += one + ' ' + QString::number(widerAt) + " has " + QString::number(wider)
                + ", and none may have more (" + widthsFound(*shape, filled, noun, width) + ").";
        else
            found += widthsFound(*shape, filled, noun, width) + " (at least 4 " + noun + " in 5 must have "
                + QString::number(width) + ").";
    }
    summary.stopReason = "This is not " + withArticle(layout.title) + " file (" + layout.file + "): " + found
        + " Nothing was changed.";
    showRefusal(m_member, summary.stopReason);
    return false;
}

// After the first failed batch of a member that shows one window only, the
// rest are saved without a window.
void RunCore::afterFailure()
{
    if (!m_member.showEveryFailure())
        m_target.setQuiet(true);
}

// Sends the statements of the rows that wait for their batch.
bool RunCore::sendPending(RunSummary &summary)
{
    if (m_pendingRows.isEmpty())
        return true;
    const SqlStatements statements = std::move(m_pending);
    const QList<qint64> rows = std::move(m_pendingRows);
    m_pending.clear();
    m_pendingRows.clear();
    const bool stops = m_pendingStops;
    m_pendingStops = true;
    const Sent sent = sendOne(statements, summary);
    if (sent == Sent::Ok) {
        (m_whole ? m_uncommitted : summary.rowsWritten) += rows.size();
        return true;
    }
    afterFailure();
    for (qint64 row : rows) {
        summary.addFailedRow(row);
        m_member.rowFailed(row, m_target.lastError());
    }
    if (stops && sent == Sent::Failed)
        summary.stopReason = m_target.lastError();
    return !stops && sent == Sent::Failed;
}

// A row whose batches have all been sent (and committed): written, or
// failed when one of them failed.
void RunCore::settleRow(qint64 row, bool failed, RunSummary &summary)
{
    if (failed) {
        summary.addFailedRow(row);
        m_member.rowFailed(row, m_target.lastError());
    } else {
        ++(m_whole ? m_uncommitted : summary.rowsWritten);
    }
}

// Batches of a row from `from` on, each its own transaction, as the execute
// routine sends them: a failure is rolled back, saved and reported.
bool RunCore::sendAlone(qint64 row, const QList<RowBatch> &batches, int from, bool failedBefore, RunSummary &summary)
{
    bool failed = failedBefore;
    for (int b = from; b < batches.size(); ++b) {
        const Sent sent = sendOne(batches[b].statements, summary);
        if (sent == Sent::Ok)
            continue;
        failed = true;
        afterFailure();
        if (sent == Sent::Stop || batches[b].stopRunOnFailure) {
            settleRow(row, true, summary);
            if (sent == Sent::Failed)
                summary.stopReason = m_target.lastError();
            return false;
        }
    }
    settleRow(row, failed, summary);
    return true;
}

bool RunCore::commitGroup(RunSummary &summary)
{
    // All or nothing commits at the end; a clearing waits for rows.
    if (m_whole || !m_target.inGroup() || m_groupRows.isEmpty())
        return true;
    if (m_target.commitGroup()) {
        summary.rowsWritten += m_groupRows.size();
        for (const GroupBatch &g : std::as_const(m_group))
            if (g.rejected)
                settleRejected(g.row, g.reason, summary);
        m_clearing.clear();
        m_group.clear();
        m_groupRows.clear();
        return true;
    }
    // Nothing of the group was kept: its batches go again one by one.
    qint64 failedRow = -1;
    return replayGroup(summary, &failedRow);
}

bool RunCore::replayGroup(RunSummary &summary, qint64 *failedRow)
{
    m_target.rollbackGroup();
    const QList<GroupBatch> group = std::move(m_group);
    const QList<qint64> rows = std::move(m_groupRows);
    m_group.clear();
    m_groupRows.clear();
    // The clearing, rolled back with the group, waits again for the first
    // batch that commits.
    if (!m_clearing.isEmpty() && !openTransaction(summary))
        return false;
    // Whole rows of the group are settled as their batches go; the row that
    // was being sent when the group failed is left to the caller.
    qint64 current = -1;
    bool currentFailed = false;
    for (qsizetype i = 0; i < group.size(); ++i) {
        const GroupBatch &g = group[i];
        if (g.rejected) {
            if (current >= 0 && rows.contains(current))
                settleRow(current, currentFailed, summary);
            current = -1;
            currentFailed = false;
            settleRejected(g.row, g.reason, summary);
            continue;
        }
        m_resent += g.batch.statements.size();
        if (g.row != current) {
            if (current >= 0 && rows.contains(current))
                settleRow(current, currentFailed, summary);
            current = g.row;
            currentFailed = false;
        }
        const Sent sent = sendOne(g.batch.statements, summary);
        if (sent == Sent::Ok)
            continue;
        currentFailed = true;
        afterFailure();
        if (sent == Sent::Stop || g.batch.stopRunOnFailure) {
            settleRow(g.row, true, summary);
            if (sent == Sent::Failed)
                summary.stopReason = m_target.lastError();
            *failedRow = g.row;
            m_stoppedTaken = g.taken;
            // The group's later batches were never sent on their own.
            for (qsizetype j = i + 1; j < group.size(); ++j)
                m_resent += group[j].batch.statements.size();
            return false;
        }
    }
    if (current >= 0 && rows.contains(current))
        settleRow(current, currentFailed, summary);
    if (current >= 0 && !rows.contains(current) && currentFailed)
        *failedRow = current;   // an earlier batch of the row being sent failed alone
    return true;
}

void RunCore::settleRejected(qint64 row, const QString &reason, RunSummary &summary)
{
    ++summary.rowsRejected;
    summary.addFailedRow(row);
    m_member.rowFailed(row, reason);
}

void RunCore::flushBeforeRead()
{
    if (m_stopFound || !m_summary || !m_target.inGroup() || m_target.flushGroup())
        return;
    // As after any failure in the group: its batches go again one
    // transaction each (the row being built has none among them yet).
    qint64 failedRow = -1;
    if (!replayGroup(*m_summary, &failedRow))
        m_stopFound = true;
}

void RunCore::withdrawAfterStop(RunSummary &summary, qint64 *taken)
{
    if (!m_stoppedTaken)
        return;
    const qint64 stoppedAt = *m_stoppedTaken;
    m_stoppedTaken.reset();
    for (auto it = m_unsettled.crbegin(); it != m_unsettled.crend(); ++it) {
        if (it->taken <= stoppedAt)
            break;
        if (it->counted) {
            if (it->verdict == RowResult::Verdict::Skip) {
                --summary.rowsSkipped;
            } else if (it->verdict == RowResult::Verdict::Reject) {
                --summary.rowsRejected;
                --summary.rowsFailed;
                const qsizetype at = summary.failedRows.lastIndexOf(it->number);
                if (at >= 0)
                    summary.failedRows.removeAt(at);
            }
        }
        m_member.rowWithdrawn(it->number, it->verdict == RowResult::Verdict::Write);
    }
    m_unsettled.clear();
    *taken = std::min(*taken, stoppedAt);
}

bool RunCore::sendRow(qint64 row, const QList<RowBatch> &batches, RunSummary &summary)
{
    // All or nothing: every batch in the run's one transaction; the first
    // that fails undoes the run.
    if (m_whole) {
        for (const RowBatch &batch : batches)
            if (sendOne(batch.statements, summary) != Sent::Ok) {
                settleRow(row, true, summary);
                return false;
            }
        settleRow(row, false, summary);
        return true;
    }
    if (!m_commit.grouping())
        return sendAlone(row, batches, 0, false, summary);
    if (!m_target.inGroup()) {
        if (!m_target.beginGroup())
            return sendAlone(row, batches, 0, false, summary);   // as if there were no groups
        m_groupAge.start();
    }
    for (int b = 0; b < batches.size(); ++b) {
        if (m_target.sendInGroup(batches[b].statements)) {
            m_group << GroupBatch{ batches[b], row, m_takenNow };
            continue;
        }
        // The group is spoiled: what it held goes again one transaction a
        // batch, then this row's failed batch alone, then the rest of the row.
        qint64 failedRow = -1;
        m_resent += batches[b].statements.size();
        if (!replayGroup(summary, &failedRow))
            return false;
        return sendAlone(row, batches, b, failedRow == row, summary);
    }
    m_groupRows << row;
    // A group closes between rows, after enough rows or time.
    if (m_groupRows.size() >= m_commit.rows || m_groupAge.elapsed() >= m_commit.millis)
        return commitGroup(summary);
    return true;
}

RunSummary::Outcome RunCore::importRows(RunContext &context, RunSummary &summary)
{
    // Wholly empty lines are not records: they count in neither the rows nor the total.
    const qint64 total = m_source.count() < 0 ? -1 : m_source.count() - summary.emptyLines;
    m_total = total;
    m_rowsBegun = true;
    summary.allOrNothing = m_whole;
    const int perBatch = std::max(1, m_member.rowsPerBatch());
    // Batches of a group wait for their round trip; a read of the database
    // written sends them first (this run deals with a failure among them).
    m_summary = &summary;
    m_target.connection().setBeforeRead([this] { flushBeforeRead(); });
    struct Unhook
    {
        RunCore *core;
        ~Unhook()
        {
            core->m_target.connection().setBeforeRead({});
            core->m_summary = nullptr;
        }
    } unhook{ this };
    // Sends what waits: rows of a shared batch, the open group.
    const auto flush = [&] { return sendPending(summary) && commitGroup(summary); };
    // The rows written (committed; all or nothing: sent in its transaction).
    const auto settled = [&] { return shownRows(summary); };
    m_display.resetMessage();
    m_display.showMessage(QStringLiteral("Info"), m_member.startMessage());
    m_display.setProgress(0);
    m_display.setPercentShown(true);
    m_display.processMessages();

    qint64 taken = 0;
    // The counter, the bar and the rows done, and the window's messages: for
    // the first row, then at most once every m_displayEvery milliseconds (a
    // window that repainted for every row would spend more time on that than
    // on the rows), and always for the state a run ends in.
    QElapsedTimer shown;
    const auto show = [&](bool now) {
        if (!now && shown.isValid() && shown.elapsed() < m_displayEvery)
            return;
        shown.start();
        ++m_displayUpdates;
        if (taken > 0) {
            const QString counter = m_member.rowCounter(taken, total);
            if (!counter.isEmpty())
                m_display.setRowCounter(counter);
            if (total > 0)
                m_display.setProgress(int(std::min<qint64>(taken, total) * 100 / total));
        }
        m_display.rowsDone(settled(), total);
        m_display.processMessages();
    };

    // A run that ends early shows the row it ended at, and what was settled.
    const auto ended = [&](RunSummary::Outcome outcome) {
        // Rows taken after the one whose failure ended the run are undone.
        withdrawAfterStop(summary, &taken);
        summary.rowsTaken = taken;
        show(true);
        return outcome;
    };

    while (true) {
        if (m_display.cancelled()) {
            // The rows before stay; the counter says where the run stopped.
            return ended(flush() ? RunSummary::Outcome::Cancelled : RunSummary::Outcome::Stopped);
        }
        // Every row taken is written or failed: nothing of them waits.
        if (!m_unsettled.isEmpty() && m_group.isEmpty() && m_pendingRows.isEmpty()) {
            m_unsettled.clear();
            m_member.rowsSettled();
        }
        const Row *row = m_source.next();
        if (m_stopFound)
            return ended(RunSummary::Outcome::Stopped);
        if (!row)
            break;
        if (emptyLine(*row))
            continue;   // counted when the input was checked
        ++taken;
        m_takenNow = taken;
        show(false);

        QList<RowBatch> batches;
        const RowResult result = m_member.rowBatches(*row, context, batches);
        if (m_stopFound) {
            // A read while the row was built found an earlier row's failure
            // that ends the run: this row was never taken.
            m_unsettled << TakenRow{ row->number, taken, result.verdict, false };
            return ended(RunSummary::Outcome::Stopped);
        }
        switch (result.verdict) {
        case RowResult::Verdict::Stop: {
            const bool flushed = flush();
            if (m_stoppedTaken) {
                // An earlier row's failure ended the run first.
                m_unsettled << TakenRow{ row->number, taken, result.verdict, false };
                return ended(RunSummary::Outcome::Stopped);
            }
            // The last progress is what was settled before this row; the
            // row itself is not written: it counts as failed.
            ended(RunSummary::Outcome::Stopped);
            ++summary.rowsRejected;
            summary.addFailedRow(row->number);
            if (flushed)
                summary.stopReason = result.reason;
            return RunSummary::Outcome::Stopped;
        }
        case RowResult::Verdict::Skip:
            ++summary.rowsSkipped;
            m_unsettled << TakenRow{ row->number, taken, result.verdict };
            continue;
        case RowResult::Verdict::Reject:
            // Told in its place: after the rows before it are settled.
            if (!m_whole && !m_group.isEmpty()) {
                m_group << GroupBatch{ {}, row->number, taken, true, result.reason };
                m_unsettled << TakenRow{ row->number, taken, result.verdict, false };
                continue;
            }
            settleRejected(row->number, result.reason, summary);
            m_unsettled << TakenRow{ row->number, taken, result.verdict };
            continue;
        case RowResult::Verdict::Write:
            m_unsettled << TakenRow{ row->number, taken, result.verdict };
            break;
        }

        if (perBatch > 1) {
            // The row joins the batch of the rows before it.
            for (const RowBatch &batch : std::as_const(batches)) {
                m_pending += batch.statements;
                m_pendingStops = m_pendingStops && batch.stopRunOnFailure;
            }
            m_pendingRows << row->number;
            if (m_pendingRows.size() >= perBatch && !sendPending(summary))
                return ended(RunSummary::Outcome::Stopped);
        } else if (!sendRow(row->number, batches, summary)) {
            return ended(RunSummary::Outcome::Stopped);
        }
        m_journal.progress(summary.rowsWritten);
    }
    summary.rowsTaken = taken;
    if (!flush())
        return ended(RunSummary::Outcome::Stopped);
    if (!m_source.error().isEmpty()) {
        summary.stopReason = m_source.error();
        showRefusal(m_member, summary.stopReason);
        return RunSummary::Outcome::Stopped;
    }
    if (total < 0)
        summary.rowsRead = taken;
    if (!commitWhole(summary))
        return RunSummary::Outcome::Stopped;
    // The last row's counter and bar, and what the database holds.
    show(true);

    m_display.resetMessage();
    RunMessage done = m_member.finalMessage(summary);
    // A dry run wrote nothing: it says what it would have written.
    if (summary.dryRun)
        done = { done.kind, "Dry run: would write " + QString::number(summary.rowsWritten) + " of "
                                + plural(summary.rowsRead, m_member.recordsNoun())
                                + (summary.rowsFailed > 0 ? ", " + QString::number(summary.rowsFailed) + " refused" : QString())
                                + "; nothing was changed" };
    m_display.showMessage(done.kind, done.text);
    m_display.setProgress(0);
    m_display.setPercentShown(false);
    m_display.processMessages();
    return RunSummary::Outcome::Completed;
}
