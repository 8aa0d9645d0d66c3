#pragma once
// A staging loader without its window: an IQ export file, line by line, into
// its staging table of the staging database, one INSERT and one transaction
// per line, field i into the i-th column of the export format.
//
// Before the first line the table is checked: it must exist and hold the
// format's columns (and RecID), or nothing is loaded. A line whose field
// count is not the format's is not written; a line whose INSERT fails is
// saved to TEMP/SQLError.SQL and the load goes on (only the first failure
// shows its window). Both are listed in the reject report
// TEMP/<table>-rejects.TXT, which every load of the table begins anew.
#include "stagingform.h"
#include "run/filelines.h"
#include "run/insertbuilder.h"
#include "run/runmember.h"
#include "stagingline.h"
#include <QFile>
#include <QHash>
#include <functional>
#include <memory>


class StagingLoad : public RunMember
{
public:
    explicit StagingLoad(const StagingForm &form);
    ~StagingLoad() override;

    const StagingForm &form() const { return m_form; }

    // The window's checks when it opens (FindTable, Load_Fields_Grid):
    // whether the table exists, and its columns in order without RecID.
    // False after a failed read (its error window shown, *readFailed set) or,
    // for the first, when the table is missing (only the invoice-header
    // loader says so).
    bool findTable(bool *readFailed = nullptr);
    bool loadFields(QStringList *names);

    // The rows of an export file as this loader reads them.
    std::unique_ptr<FileLineRows> fileRows(const QString &path) const;
    // Where the rejected and failed lines of a load are listed: in the
    // temp folder of the run.
    QString reportPath() const;

    // Told the fields of every line about to be written (the window shows
    // them in its grid).
    std::function<void(const QStringList &fields)> lineShown;

    // RunMember
    QString formCode() const override { return m_form.code; }
    QString confirmTitle() const override;
    QString confirmQuestion() const override;
    QString completionMessage() const override { return m_form.table + " File IMPORTED"; }
    QString noDataMessage() const override;
    RunMessage finalMessage(const RunSummary &summary) const override;
    QString rowCounter(qint64 row, qint64 total) const override;
    bool showEveryFailure() const override { return false; }
    // A file whose lines have not the format's number of fields is not this
    // loader's export: refused before the table is cleared.
    int lastFieldRead() const override { return int(m_columns.size()) - 1; }
    ExportLayout exportLayout() const override { return m_form.layout(); }
    bool emptyLinesAreRecords() const override { return true; }
    QString recordsNoun() const override { return QStringLiteral("lines"); }
    Clearing clearing() const override;
    bool beforeRun(RunContext &context) override;
    RowResult rowBatches(const Row &row, RunContext &context, QList<RowBatch> &batches) override;
    void rowFailed(qint64 number, const QString &reason) override;
    void rowsSettled() override { m_lines.clear(); }
    void afterRun(RunSummary &summary) override;

private:
    // The table's columns against the format's; false (told) when they differ.
    bool checkColumns();
    void report(qint64 number, const QString &reason, const QString &text);

    StagingForm m_form;
    QStringList m_columns;
    InsertBuilder m_insert;
    QHash<qint64, QString> m_lines;   // the text of each line built and not yet settled
    QFile m_report;
    QString m_tempPath;   // the run's temp folder
};
