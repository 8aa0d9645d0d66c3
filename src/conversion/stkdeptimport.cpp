#include "stkdeptimport.h"
#include "exporttable.h"
#include "session/commonfunctions.h"
#include "session/sessionstate.h"

ClearingBatches STKDeptImport::clearingBatches() const { return scv_ClearingBatches(formCode(), gCO, QString()); }

QString STKDeptImport::insertStatement(const ExportTable &grid, int row, const QString &date, const QString &time)
{
    const double defGP = sfg_IsNumeric(grid.cell(22, row));
    const QStringList values{
        gCO,
        grid.cell(0, row).left(10),
        grid.cell(1, row).left(10),
        sfg_NumText(defGP),
        QStringLiteral("0"),   // PriceRounding
        QString(),             // StockCodePrefix
        QStringLiteral("0"),   // StockCodeSeq
        QStringLiteral("0"),   // GLSubAccNo
        date,
        time,
        gUserCode,
        gPCName,
        QStringLiteral("0"),   // OnlineID
    };
    QString sql = QStringLiteral("INSERT INTO STKDept ( "
                                 "[CO], [DeptCode], [Description], [DefGP], [PriceRounding], [StockCodePrefix],  "
                                 "[StockCodeSeq], [GLSubAccNo], [DTODate], [DTOTime], [DTOUser], [DTOMacID], "
                                 "[OnlineID]   "
                                 " ) VALUES ( ");
    for (qsizetype i = 0; i < values.size(); ++i)
        sql += sfg_Quoted(values[i]) + (i + 1 < values.size() ? "," : ")");
    return sql;
}

bool STKDeptImport::rowBatches(const ExportTable &grid, int row, QList<RowBatch> &batches)
{
    // Today's date comes from the server for every row; when it cannot be
    // read (the error has been shown) the run ends rather than write rows
    // without a date.
    const QString date = sfg_Date(0);
    if (date.isEmpty())
        return false;
    batches.append(RowBatch{ { insertStatement(grid, row, date, sfg_Time()) }, true });
    return true;
}
