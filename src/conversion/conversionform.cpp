/*
 * Turns the description of a conversion window into the FormSpec the commands and menus use, and
 * words its counters. The kind of controls decides which clearings are offered and which is the
 * default.
 */
#include "conversionform.h"
#include "exporttable.h"
#include <memory>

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

// The spec keeps the address of the form, not a copy, so the form must outlive it.
FormSpec conversionFormSpec(const ConversionForm &form, std::function<std::unique_ptr<RunMember>()> makeMember)
{
    FormSpec f;
    f.code = form.formCode;
    f.caption = form.caption;
    f.command = QStringLiteral("convert");
    f.clearings = form.clearings();
    f.defaultClearing = form.defaultClearing();
    f.makeMember = makeMember;
    f.description = &form;
    f.layout = form.layout;
    f.samples << FormSample{ form.layout.file, QStringLiteral(":/samples/") + form.layout.file };
    f.menu = form.menu;
    return f;
}

QString scv_LoadedRowsText(const ExportTable &grid, const RunMember &member, const QString &word)
{
    qint64 empty = 0;
    // Empty lines are counted out only when the member reads fields and does not treat such lines
    // as records. Ten rows with one empty line give 9 and "(1 empty line left out)".
    if (member.lastFieldRead() >= 0 && !member.emptyLinesAreRecords())
        for (int r = 0; r < grid.rowCount(); ++r)
            if (grid.fieldCount(r) <= 1 && grid.cellUtf8(0, r).isEmpty())
                ++empty;
    QString text = "Rows " + word + " : " + QString::number(grid.rowCount() - empty);
    if (empty > 0)
        text += " (" + QString::number(empty) + (empty == 1 ? " empty line" : " empty lines") + " left out)";
    return text;
}
