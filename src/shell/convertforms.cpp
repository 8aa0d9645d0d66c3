/*
 * Holds the table of conversion forms the command line can run, and the names of their clearing
 * options. Each entry is built from the window class's own description, so codes, titles and
 * clearing choices follow the window without being repeated here. A caller finds a form by code,
 * resolves the clearing name against it, then makes a member and passes it to windowShown if that
 * is set.
 */
#include "convertforms.h"
#include "conversion/frmiqc100.h"
#include "conversion/frmiqc101.h"
#include "conversion/stkdeptimport.h"
#include "conversion/stkmasterimport.h"

namespace {
// A form as its window describes it, with the window's member and what the
// window does with the member when it is shown.
template <class Window, class Member>
ConvertForm form(void (*shown)(Member &) = nullptr)
{
    const ConversionForm window = Window::windowForm();
    ConvertForm f;
    f.formCode = window.formCode;
    f.title = window.caption;
    if (window.clearing == ConversionForm::Clearing::Options) {
        // Two option buttons, delete chosen when the window opens.
        f.clearings = { ClearOption::None, ClearOption::Delete, ClearOption::Truncate };
        f.defaultClearing = ClearOption::Delete;
    } else {
        // One check box, unchecked when the window opens.
        f.clearings = { ClearOption::None, ClearOption::Truncate };
        f.defaultClearing = ClearOption::None;
    }
    // Each call makes a new member, owned by the caller.
    f.makeMember = [] { return std::unique_ptr<ConversionMember>(new Member); };
    if (shown)
        f.windowShown = [shown](ConversionMember &m) { shown(static_cast<Member &>(m)); };
    return f;
}
}

const QList<ConvertForm> &cmd_ConvertForms()
{
    // Built once and never changed, so pointers returned by cmd_FindConvertForm stay valid while
    // the program runs.
    static const QList<ConvertForm> forms{
        form<TfrmIQC100, STKMasterImport>([](STKMasterImport &m) { m.windowShown(); }),
        form<TfrmIQC101, STKDeptImport>(),
    };
    return forms;
}

const ConvertForm *cmd_FindConvertForm(const QString &formCode)
{
    // Case and outer spaces are ignored: " iqc101 " finds "IQC101".
    for (const ConvertForm &f : cmd_ConvertForms())
        if (f.formCode.compare(formCode.trimmed(), Qt::CaseInsensitive) == 0)
            return &f;
    return nullptr;
}

QStringList cmd_ConvertFormCodes()
{
    QStringList codes;
    for (const ConvertForm &f : cmd_ConvertForms())
        codes << f.formCode;
    return codes;
}

QString cmd_ClearingName(ClearOption clear)
{
    switch (clear) {
    case ClearOption::None:
        return QStringLiteral("none");
    case ClearOption::Delete:
        return QStringLiteral("delete");
    case ClearOption::Truncate:
        return QStringLiteral("truncate");
    }
    return QString();
}

QStringList cmd_ClearingNames(const ConvertForm &form)
{
    QStringList names;
    for (ClearOption c : form.clearings)
        names << cmd_ClearingName(c);
    return names;
}

ClearOption cmd_ClearingOf(const ConvertForm &form, const QString &name)
{
    // The name must match exactly, in lower case. One the form does not offer gives its default:
    // "delete" on a form with a single check box yields None.
    for (ClearOption c : form.clearings)
        if (cmd_ClearingName(c) == name)
            return c;
    return form.defaultClearing;
}
