#include "conversionrun.h"
#include "conversionmember.h"
#include "exporttable.h"
#include "runguard.h"
#include "session/commonfunctions.h"
#include "session/datamodules.h"

ConversionRun::ConversionRun(ConversionMember &member, const ExportTable &grid, RunDisplay &display)
    : m_member(member)
    , m_grid(grid)
    , m_display(display)
{
}

namespace {
// Collects the statements in a new batch buffer ("NEW" for the first, as every
// writer does) and sends them as one transaction; a failure has been shown by
// the execute routine.
bool sendBatch(const QStringList &statements)
{
    if (statements.isEmpty())
        return true;
    for (qsizetype i = 0; i < statements.size(); ++i)
        sfg_AddSQL(statements[i], i == 0 ? QStringLiteral("NEW") : QStringLiteral("ADD"));
    return TgData::instance().slv_ExecSQL(1);
}
}

ConversionRun::Outcome ConversionRun::process(ClearOption clear)
{
    RunGuard guard(m_member.formCode());
    if (!guard.claimed())
        return Outcome::Refused;
    m_rowsDone = 0;

    // Without records there is nothing to convert, and nothing may be cleared.
    if (m_grid.rowCount() == 0) {
        m_display.resetMessage();
        m_display.showMessage(QStringLiteral("Error"), QStringLiteral("No data loaded"));
        return Outcome::NoData;
    }
    if (!sfg_QuestionDlg(QStringLiteral("Import CSV File"), m_member.confirmQuestion()))
        return Outcome::Declined;
    m_member.beforeRun();

    // A clearing batch that fails ends the run before any row is written.
    const ClearingBatches batches = m_member.clearingBatches();
    if (clear == ClearOption::Truncate && !sendBatch(batches.truncate))
        return Outcome::ClearingFailed;
    if (clear == ClearOption::Delete && !sendBatch(batches.remove))
        return Outcome::ClearingFailed;

    return importRows() ? Outcome::Completed : Outcome::Stopped;
}

bool ConversionRun::runBatch(const QStringList &statements) { return sendBatch(statements); }

bool ConversionRun::importRows()
{
    const int rows = m_grid.rowCount();
    m_display.resetMessage();
    m_display.showMessage(QStringLiteral("Info"), m_member.startMessage());
    m_display.setProgress(0);
    m_display.setPercentShown(true);
    m_display.processMessages();

    for (int row = 0; row < rows; ++row) {
        if (m_member.hasRowCounter())
            m_display.setRowCounter("Importing : " + QString::number(row + 1) + "/" + QString::number(rows));
        m_display.setProgress(int(qint64(row + 1) * 100 / rows));
        m_display.processMessages();

        QList<RowBatch> batches;
        if (!m_member.rowBatches(m_grid, row, batches))
            return false;
        for (const RowBatch &batch : batches)
            if (!runBatch(batch.statements) && batch.stopRunOnFailure)
                return false;
        ++m_rowsDone;
    }

    m_display.resetMessage();
    m_display.showMessage(QStringLiteral("Msg"), m_member.completionMessage());
    m_display.setProgress(0);
    m_display.setPercentShown(false);
    m_display.processMessages();
    return true;
}
