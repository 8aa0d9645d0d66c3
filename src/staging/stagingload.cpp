/*
 * Loads an export file into one staging table with one insert per line. beforeRun has to come
 * first: it checks the table's columns against the export format and sets the folder that
 * reportPath builds on. rowBatches then turns each line into an insert or rejects it, and keeps
 * its text in m_lines, from which rowFailed takes it for the rejects report. afterRun closes that
 * report. findTable and loadFields share one query object, so each closes it after reading.
 */
#include "stagingload.h"
#include "login/reportedquery.h"
#include "platform/stagingtables.h"
#include "run/rowsource.h"
#include "session/commonfunctions.h"
#include "session/datamodules.h"
#include "run/runcontext.h"
#include <QDir>
#include <QFileInfo>
#include <QSet>

namespace {
// A reason or a server's message on one line of the report.
QString oneLine(QString text)
{
    // The pair goes first, so that a Windows line end becomes one blank and not two. Tabs go as
    // well, because the report separates its columns with them.
    text.replace(QLatin1String("\r\n"), QLatin1String(" "));
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    text.replace(QLatin1Char('\t'), QLatin1Char(' '));
    return text.trimmed();
}

QStringList upper(const QStringList &names)
{
    QStringList out;
    for (const QString &n : names)
        out << n.toUpper();
    return out;
}
}

QString StagingForm::tableLabel() const
{
    return table == QLatin1String("IQInvItems") ? "VPN Archive Table : " + table : "VPN Table Name : " + table;
}

const QStringList &StagingForm::columns() const { return StagingTables::columns(table); }

ExportLayout StagingForm::layout() const { return { sample, table, int(columns().size()) }; }

// m_insert is built from m_columns, so the class has to declare m_columns first: members are
// initialised in the order of declaration, not of this list.
StagingLoad::StagingLoad(const StagingForm &form)
    : m_form(form)
    , m_columns(form.columns())
    , m_insert(form.table.toLatin1().constData(), m_columns)
{
}

StagingLoad::~StagingLoad() = default;

QString StagingLoad::confirmTitle() const
{
    return m_form.invoiceHeader ? QStringLiteral("Import CSV") : QStringLiteral("IMPORT CSV");
}

QString StagingLoad::confirmQuestion() const
{
    return m_form.invoiceHeader ? QStringLiteral("Import IQInvoice CSV File") : "Import " + m_form.table + " CSV File";
}

QString StagingLoad::noDataMessage() const { return "The file holds no lines: nothing loaded into " + m_form.table; }

QString StagingLoad::rowCounter(qint64 row, qint64 total) const
{
    return "Importing : " + QString::number(row) + " / " + QString::number(total);
}

RunMessage StagingLoad::finalMessage(const RunSummary &summary) const
{
    // With 3 of 400 lines failed, the text reads "IQSales: 3 of 400 lines not loaded, see" and the
    // report's path, which is complete only after beforeRun.
    if (summary.rowsFailed == 0)
        return { QStringLiteral("Msg"), completionMessage() };
    return { QStringLiteral("Error"), QString("%1: %2 of %3 lines not loaded, see %4")
                                          .arg(m_form.table)
                                          .arg(summary.rowsFailed)
                                          .arg(summary.rowsRead)
                                          .arg(QDir::toNativeSeparators(reportPath())) };
}

std::unique_ptr<FileLineRows> StagingLoad::fileRows(const QString &path) const
{
    // The invoice headers are read whole before anything is cleared; the
    // others line by line after a counting pass. A byte-order mark (UTF-8,
    // UTF-16) chooses the encoding, else the workstation's code page. The
    // counting pass tells the fields of each line, which the run checks.
    auto rows = std::make_unique<FileLineRows>(path, splitStagingLine, true,
                                               m_form.invoiceHeader ? FileLineRows::Reading::Whole
                                                                    : FileLineRows::Reading::Pieces);
    // Has to be the separator splitStagingLine uses; otherwise the run would check another number
    // of fields than rowBatches receives.
    rows->countFields('|');
    return rows;
}

// The folder and the name are joined as they are, so tempPath has to end with a separator.
QString StagingLoad::reportPath() const { return m_tempPath + m_form.table + "-rejects.TXT"; }

// False means either that the table is not there or that the query failed; readFailed, where
// given, tells the two apart.
bool StagingLoad::findTable(bool *readFailed)
{
    ReadQuery &q = TnData::instance().vpnLoadQuery1;
    // Changes only the wording of the error message; the query is the same for all loaders.
    const QString what = m_form.invoiceHeader ? m_form.table : QStringLiteral("INFORMATION_SCHEMA");
    const bool read = openReported(
        q, { "SELECT * FROM INFORMATION_SCHEMA.[TABLES] ", " WHERE TABLE_NAME = " + sfg_Quoted(m_form.table) },
        { "999999", "SQL Error on Table: " + what + " :-", m_form.code, "FindTable" });
    if (readFailed)
        *readFailed = !read;
    if (!read)
        return false;
    const bool found = !q.eof();
    q.close();
    if (!found && m_form.invoiceHeader)
        sfg_ErrorDlg("999-99", "IQInvoices Table in VPN Database NOT CReated", m_form.code, "FormShow");
    return found;
}

// Gives the table's column names in table order, without RecID. When the read fails or finds no
// column it returns false and leaves names as it was.
bool StagingLoad::loadFields(QStringList *names)
{
    ReadQuery &q = TnData::instance().vpnLoadQuery1;
    if (!openReported(q,
                      { "SELECT ORDINAL_POSITION, COLUMN_NAME, DATA_TYPE, CHARACTER_MAXIMUM_LENGTH ",
                        " FROM INFORMATION_SCHEMA.[Columns] ", " WHERE TABLE_NAME = " + sfg_Quoted(m_form.table),
                        " ORDER BY ORDINAL_POSITION " },
                      { "999999", "SQL Error on Table: INFORMATION_SCHEMA :-", m_form.code, "Load_Fields_Grid" }))
        return false;
    if (q.eof()) {
        q.close();
        return false;
    }
    names->clear();
    for (; !q.eof(); q.next()) {
        const QString name = q.text("COLUMN_NAME").trimmed();
        // The identity column, spelt exactly so, is the database's.
        if (name != QLatin1String("RecID"))
            *names << name;
    }
    q.close();
    return true;
}

bool StagingLoad::checkColumns()
{
    // Returns false so that a check can show its message and end in one statement.
    const auto refuse = [this](const QString &why) {
        sfg_ErrorDlg("999-99", why + "\nNothing was loaded.", m_form.code, "CheckColumns");
        return false;
    };
    bool readFailed = false;
    // After a failed read, or for the invoice headers, findTable has already dealt with the
    // message; only the other loaders' missing table is reported here.
    if (!findTable(&readFailed))
        return readFailed || m_form.invoiceHeader ? false : refuse(m_form.table + " Table in VPN Database NOT found.");
    QStringList names;
    if (!loadFields(&names))
        return false;
    // Names compare as the server compares them, without regard to case; the
    // order does not matter, the statement names its columns.
    const QStringList have = upper(names);
    // Both upper-case lists keep the positions of their originals, so index i finds the spelling
    // to show in m_columns or names.
    const QStringList want = upper(m_columns);
    QStringList missing, extra;
    for (qsizetype i = 0; i < want.size(); ++i)
        if (!have.contains(want[i]))
            missing << m_columns[i];
    // A column spelt "RECID" is not skipped by loadFields and so ends up here as an extra one.
    for (qsizetype i = 0; i < have.size(); ++i)
        if (!want.contains(have[i]))
            extra << names[i];
    // The two sets have to be equal: a single extra column in the table refuses the load just as a
    // missing one does.
    if (missing.isEmpty() && extra.isEmpty())
        return true;
    QString why = "The staging table " + m_form.table + " does not have the columns of the " + m_form.table
        + " export file.";
    if (!missing.isEmpty())
        why += "\nMissing: " + missing.join(", ");
    if (!extra.isEmpty())
        why += "\nNot in the export file: " + extra.join(", ");
    return refuse(why);
}

Clearing StagingLoad::clearing() const
{
    return { .emptied = { { m_form.table } } };
}

bool StagingLoad::beforeRun(RunContext &context)
{
    // Set before anything else, since reportPath is built from it. The columns are checked before
    // the old report is removed, so a refused load leaves the last report in place.
    m_tempPath = context.tempPath;
    if (!checkColumns())
        return false;
    // The report of the last load of this table goes; this load's begins
    // with its first rejected line.
    m_report.close();
    // A QFile must be closed before it gets another name, hence the close just above.
    m_report.setFileName(reportPath());
    QFile::remove(reportPath());
    return true;
}

RowResult StagingLoad::rowBatches(const Row &row, RunContext &, QList<RowBatch> &batches)
{
    // Kept before the checks, so that a line rejected below also has its text when rowFailed asks
    // for it.
    m_lines.insert(row.number, row.text());
    const int fields = row.fieldCount();
    if (fields != m_columns.size()) {
        // Written anyway, it would carry nothing or the line before's values
        // in the columns it lacks.
        if (fields == 1 && row.field(0).isEmpty())
            return RowResult::reject(QStringLiteral("field count: empty line"));
        // A line of 5 fields for a table of 12 columns is rejected with "5 fields" and "12
        // columns". A trailing "|" counts as one more field, so it can be the reason too.
        return RowResult::reject(QString("field count: %1 field%2, %3 has %4 columns")
                                     .arg(fields)
                                     .arg(fields == 1 ? "" : "s")
                                     .arg(m_form.table)
                                     .arg(m_columns.size()));
    }
    // Field i goes into column i: the values have to stand in the order of m_columns, with which
    // m_insert was made.
    QStringList values;
    values.reserve(fields);
    for (int i = 0; i < fields; ++i)
        values << row.field(i);
    // An optional callback; it gets only lines of the right width, before their insert is built.
    if (lineShown)
        lineShown(values);
    // A line that fails is saved and listed; the next line still goes.
    batches.append(RowBatch{ { m_insert.build(values) }, false });
    return RowResult::write();
}

void StagingLoad::rowFailed(qint64 number, const QString &reason) { report(number, reason, m_lines.value(number)); }

void StagingLoad::report(qint64 number, const QString &reason, const QString &text)
{
    // The file is made by the first rejected line, so a load without any leaves none behind. If it
    // cannot be opened, the next rejected line tries again.
    if (!m_report.isOpen()) {
        QDir().mkpath(QFileInfo(reportPath()).absolutePath());
        if (!m_report.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
            return;   // the summary and the final message still count the line
        m_report.write("Line\tReason\tText\n");
    }
    // The line's text stands last and goes in unchanged; a tab inside it cannot shift a column
    // after it. Only the reason has to be made one line.
    m_report.write((QString::number(number) + '\t' + oneLine(reason) + '\t' + text + '\n').toUtf8());
    // Passes each entry on at once, so the report can be read during the load and keeps its
    // entries if the program ends early.
    m_report.flush();
}

void StagingLoad::afterRun(RunSummary &summary)
{
    // Closed first, so the report is complete by the time the summary points to it.
    m_report.close();
    // A completed load has said so in its final message.
    if (summary.rowsFailed > 0 && !summary.completed())
        summary.notes << "Lines not loaded are listed in " + QDir::toNativeSeparators(reportPath());
}
