#include "conversionform.h"

QList<ClearOption> ConversionForm::clearings() const
{
    if (controls == Controls::Options)
        return { ClearOption::None, ClearOption::Delete, ClearOption::Truncate };
    return { ClearOption::None, ClearOption::Truncate };
}

ClearOption ConversionForm::defaultClearing() const
{
    return controls == Controls::Options ? ClearOption::Delete : ClearOption::None;
}

QString scv_ImportingCounter(qint64 row, qint64 total)
{
    return "Importing : " + QString::number(row) + "/" + QString::number(total);
}
