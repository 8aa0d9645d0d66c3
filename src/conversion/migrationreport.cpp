/*
 * Turns a migration's plan and result into a report. One builder gathers everything into titled
 * sections of plain lines and tables, and two renderers walk that same structure, one for Markdown
 * and one for HTML, so a change to the content goes into the builder and shows in both. The
 * builder leaves its cells unescaped; escaping is the renderers' work. The writing function picks
 * the paths and saves both texts side by side. A separate function puts the differing
 * reconciliation lines into plain text, with the same number format and threshold as the report's
 * table.
 */
#include "migrationreport.h"
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cmath>

namespace {

// Whole values print without decimals and others with two: 17 gives "17", 12.5 gives "12.50".
QString number(double v)
{
    // Control totals are sums of doubles, so a whole total may be off by a tiny fraction; within
    // 1e-9 it still prints as whole.
    if (std::fabs(v - std::round(v)) < 1e-9)
        return QString::number(qint64(std::llround(v)));
    return QString::number(v, 'f', 2);
}

// The order of the tests matters: the summary's outcome is looked at only for a step that ran now,
// so a step done before or not run is told by its flags alone.
QString outcomeText(const StepOutcome &s)
{
    if (s.doneBefore)
        return QStringLiteral("done before");
    if (!s.ran)
        return QStringLiteral("not run");
    // There is no default case, so a compiler that checks switches can point out an outcome added
    // to the enum but not here.
    switch (s.summary.outcome) {
    case RunSummary::Outcome::Completed:
        return s.summary.failures() ? QStringLiteral("completed with failures") : QStringLiteral("completed");
    case RunSummary::Outcome::NoData:
        return QStringLiteral("nothing to convert");
    case RunSummary::Outcome::Stopped:
        return QStringLiteral("stopped");
    case RunSummary::Outcome::Refused:
        return QStringLiteral("refused");
    case RunSummary::Outcome::WrongInput:
        return QStringLiteral("wrong input");
    case RunSummary::Outcome::SourceFailed:
        return QStringLiteral("input unreadable");
    case RunSummary::Outcome::ClearingFailed:
        return QStringLiteral("clearing failed");
    case RunSummary::Outcome::Cancelled:
        return QStringLiteral("cancelled");
    case RunSummary::Outcome::Declined:
        return QStringLiteral("declined");
    case RunSummary::Outcome::NotStarted:
        return QStringLiteral("not started");
    }
    return QString();
}

QString clearText(ClearOption c) { return clearingName(c); }

// The report as rows of cells, written out by each format.
struct Table
{
    // Cells are matched to the header by position only, so each row needs as many cells as the
    // header, in the same order.
    QStringList header;
    QList<QStringList> rows;
};

struct Section
{
    QString title;
    QStringList lines;    // paragraphs / list items
    // Rendered after all the lines, whichever of the two was filled first.
    QList<Table> tables;
};

// The sections come in reading order: the plan, the check, the summary of all steps, then one
// section for each step that ran. Forms are reached through pointers without a test, so each step
// must have its form set.
QList<Section> sections(const MigrationPlan &plan, const MigrationResult &result)
{
    QList<Section> out;
    Section planSection{ "Plan", {}, {} };
    planSection.lines << "Folder: " + plan.folder;
    planSection.lines << "Plan file: " + (plan.planFile.isEmpty() ? QStringLiteral("(none: every form's usual export name, its default clearing)") : plan.planFile);
    // The start time is joined on outside the arg() calls, so a percent sign in it could not be
    // taken for a placeholder.
    planSection.lines << "Started: " + result.started + QString(", %1 s in all, of which check and reconciliation %2 s")
                                                             .arg(result.seconds, 0, 'f', 2)
                                                             .arg(result.checkSeconds, 0, 'f', 2);
    Table steps{ { "Step", "Form", "Caption", "File", "Clearing", "All or nothing" }, {} };
    for (int k = 0; k < plan.steps.size(); ++k) {
        const MigrationStep &s = plan.steps[k];
        // Only the file's name is shown, as the folder has its own line above; a step without a
        // file reads from the staging tables.
        steps.rows << QStringList{ QString::number(k + 1), s.form->code, s.form->caption,
                                   s.file.isEmpty() ? QStringLiteral("(staging tables)") : QFileInfo(s.file).fileName(),
                                   clearText(s.clear), s.allOrNothing ? "yes" : "no" };
    }
    planSection.tables << steps;
    for (const QString &l : plan.leftOut)
        planSection.lines << "Left out: " + l;
    out << planSection;

    Section check{ "Check of the target", {}, {} };
    for (const FormCheck &c : result.checks) {
        if (c.ready())
            check.lines << c.form + ": ready";
        else
            for (const QString &r : c.reasons)
                check.lines << c.form + ": NOT READY: " + r;
    }
    out << check;

    Table summary{ { "Step", "Form", "File", "Size", "SHA-1", "Outcome", "Read", "Written", "Failed", "Skipped", "Seconds",
                     "Rows/s", "Check and reconciliation s" },
                   {} };
    // This table lists the steps that did not run too, so its numbers match the "Step N" headings
    // further down.
    for (int k = 0; k < result.steps.size(); ++k) {
        const StepOutcome &s = result.steps[k];
        const RunSummary &r = s.summary;
        const bool ran = s.ran;
        // Counts and times stay blank for a step that did not run, so it can't be mistaken for one
        // that read 0 rows. The rate needs a time above zero to divide by and is cut to a whole
        // number: 1000 rows in 3 seconds give 333. A negative size leaves its cell blank.
        summary.rows << QStringList{
            QString::number(k + 1),
            s.step.form->code,
            s.step.file.isEmpty() ? QStringLiteral("(staging tables)") : QFileInfo(s.step.file).fileName(),
            s.print.size >= 0 ? QString::number(s.print.size) : QString(),
            s.print.hash,
            outcomeText(s),
            ran ? QString::number(r.rowsRead) : QString(),
            ran ? QString::number(r.rowsWritten) : QString(),
            ran ? QString::number(r.rowsFailed) : QString(),
            ran ? QString::number(r.rowsSkipped) : QString(),
            ran ? QString::number(s.seconds, 'f', 2) : QString(),
            ran && s.seconds > 0 ? QString::number(qint64(r.rowsRead / s.seconds)) : QString(),
            ran ? QString::number(s.checkSeconds, 'f', 2) : QString(),
        };
    }
    out << Section{ "Steps", {}, { summary } };

    for (int k = 0; k < result.steps.size(); ++k) {
        const StepOutcome &s = result.steps[k];
        // Skipped steps keep their number: when step 2 did not run, the sections go from "Step 1"
        // to "Step 3".
        if (!s.ran)
            continue;
        // The code and the caption go in through one arg() call, which fills both places in a
        // single pass, so a "%3" inside the code would not be replaced by the caption.
        Section step{ QString("Step %1: %2 %3").arg(k + 1).arg(s.step.form->code, s.step.form->caption), {}, {} };
        if (!s.summary.stopReason.isEmpty())
            step.lines << "Stopped: " + s.summary.stopReason;
        for (const QString &n : s.summary.notes)
            step.lines << n;
        if (s.summary.failedBatches > 0)
            step.lines << "Failed batches are saved in " + s.errorFile;
        if (!s.rejectFile.isEmpty())
            step.lines << "Lines not loaded are listed in " + s.rejectFile;
        step.lines << (s.reconciliation.whole() ? QStringLiteral("Reconciliation: every total arrived.")
                                                : s.reconciliation.balanced()
                                                    ? QStringLiteral("Reconciliation: totals differ; every difference is explained below.")
                                                    : QStringLiteral("Reconciliation: totals differ, NOT ALL EXPLAINED."));
        Table recon{ { "Table", "Control", "Input", "Target", "Difference", "Explained by", "Unexplained" }, {} };
        for (const ControlLine &l : s.reconciliation.lines) {
            const double diff = l.input - l.target;
            // A difference below 0.005 would round away in two decimals, so its cell stays blank.
            // With input 20, target 17 and 2 explained, the difference is 3 and, when the line
            // does not agree, 1 is shown as unexplained.
            recon.rows << QStringList{ l.table,
                                       l.control,
                                       number(l.input),
                                       number(l.target),
                                       std::fabs(diff) < 0.005 ? QString() : number(diff),
                                       l.rows.join("; "),
                                       l.agrees() ? QString() : number(l.input - l.target - l.explained) };
        }
        step.tables << recon;
        out << step;
    }
    return out;
}

// A bare pipe would end the cell and a line break would end the row, so "a|b" becomes "a\|b" and a
// break becomes a space.
QString mdCell(QString text) { return text.replace('|', "\\|").replace('\n', ' '); }

QString html(const QString &text) { return text.toHtmlEscaped(); }

}

// Explained differences are listed as well, not just the unexplained ones; the result is empty
// when every total is within 0.005 of its input.
QStringList reconciliationDifferences(const Reconciliation &reconciliation)
{
    QStringList out;
    for (const ControlLine &l : reconciliation.lines) {
        if (std::fabs(l.target - l.input) < 0.005)
            continue;
        QString line = QString("%1 %2: input %3, target %4").arg(l.table, l.control, number(l.input), number(l.target));
        if (l.explained != 0)
            line += ", explained " + number(l.explained) + " by " + l.rows.join("; ");
        if (!l.agrees())
            line += ", unexplained " + number(l.input - l.target - l.explained);
        out << line;
    }
    return out;
}

QString migrationReportMarkdown(const MigrationPlan &plan, const MigrationResult &result)
{
    QString md = "# Migration report\n\n**" + result.verdict() + "**\n\n";
    for (const Section &s : sections(plan, result)) {
        md += "## " + s.title + "\n\n";
        for (const QString &l : s.lines)
            md += "- " + mdCell(l) + "\n";
        // The blank line closes the list, so that the table after it is not read as part of the
        // last item.
        if (!s.lines.isEmpty())
            md += "\n";
        for (const Table &t : s.tables) {
            md += "| " + t.header.join(" | ") + " |\n|";
            // Markdown needs this separator row to see a table at all; three columns give
            // "|---|---|---|", the first pipe coming from the header line.
            for (qsizetype i = 0; i < t.header.size(); ++i)
                md += "---|";
            md += "\n";
            for (const QStringList &row : t.rows) {
                QStringList cells;
                for (const QString &c : row)
                    cells << mdCell(c);
                md += "| " + cells.join(" | ") + " |\n";
            }
            md += "\n";
        }
    }
    return md;
}

QString migrationReportHtml(const MigrationPlan &plan, const MigrationResult &result)
{
    // Chooses the colour behind the verdict: green for a completed migration, red for any other.
    const bool good = result.completed();
    QString h = "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>Migration report</title>\n"
                "<style>body{font-family:sans-serif;margin:1.5em}table{border-collapse:collapse;margin:.5em 0}"
                "td,th{border:1px solid #999;padding:2px 6px;text-align:left}th{background:#eee}"
                ".verdict{font-size:1.3em;font-weight:bold;padding:.4em;color:#fff;background:"
        + QString(good ? "#2a7a2a" : "#a02020") + "}</style></head><body>\n";
    h += "<p class=\"verdict\">" + html(result.verdict()) + "</p>\n";
    for (const Section &s : sections(plan, result)) {
        h += "<h2>" + html(s.title) + "</h2>\n";
        if (!s.lines.isEmpty()) {
            h += "<ul>\n";
            for (const QString &l : s.lines)
                h += "<li>" + html(l) + "</li>\n";
            h += "</ul>\n";
        }
        for (const Table &t : s.tables) {
            h += "<table><tr>";
            for (const QString &c : t.header)
                h += "<th>" + html(c) + "</th>";
            h += "</tr>\n";
            for (const QStringList &row : t.rows) {
                h += "<tr>";
                for (const QString &c : row)
                    h += "<td>" + html(c) + "</td>";
                h += "</tr>\n";
            }
            h += "</table>\n";
        }
    }
    h += "</body></html>\n";
    return h;
}

QString writeMigrationReport(const MigrationPlan &plan, const MigrationResult &result, const QString &logFolder,
                             const QString &path)
{
    QString htmlPath = path;
    if (htmlPath.isEmpty()) {
        if (logFolder.isEmpty())
            return QString();
        // The folder is joined on without a separator, so it has to end with one: "logs/" gives
        // "logs/Migration-...".
        htmlPath = logFolder + "Migration-" + QDateTime::currentDateTime().toString("yyyyMMdd-HHmmss") + ".html";
    }
    // The result is not looked at, because a folder that could not be made shows up when the files
    // are opened.
    QDir().mkpath(QFileInfo(htmlPath).absolutePath());
    // Takes the five characters of ".html" off in any case: "out/Run.HTML" gets "out/Run.md"
    // beside it. A path with another ending is used unchanged for the HTML and just gets ".md"
    // added for the Markdown.
    const QString base = htmlPath.endsWith(QLatin1String(".html"), Qt::CaseInsensitive) ? htmlPath.chopped(5) : htmlPath;
    const QString mdPath = base + ".md";
    QFile h(htmlPath), m(mdPath);
    // Both files must open before any report text is written; if either fails, the caller gets an
    // empty path.
    if (!h.open(QIODevice::WriteOnly | QIODevice::Truncate) || !m.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return QString();
    // UTF-8 matches the charset the page declares. The files are flushed and closed when `h` and
    // `m` go out of scope.
    h.write(migrationReportHtml(plan, result).toUtf8());
    m.write(migrationReportMarkdown(plan, result).toUtf8());
    return QFileInfo(htmlPath).absoluteFilePath();
}
