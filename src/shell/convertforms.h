#pragma once
// The conversion windows the convert command runs: per form code the window's
// own description (texts, clearing control) and its member, the part that
// builds each row's statements. A window that arrives adds one line to the
// table in convertforms.cpp.
#include "conversion/conversionrun.h"
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class ConversionMember;

struct ConvertForm
{
    QString formCode;                 // "IQC101"
    QString title;                    // what it converts, for --help
    QList<ClearOption> clearings;     // what --clear may choose
    ClearOption defaultClearing;      // the window's choice when it opens
    std::function<std::unique_ptr<ConversionMember>()> makeMember;
    // What the window does with its member when it is first shown, before a
    // file is loaded; may be empty.
    std::function<void(ConversionMember &)> windowShown;
};

const QList<ConvertForm> &cmd_ConvertForms();
// The form of a code (case-insensitive); nullptr when there is none.
const ConvertForm *cmd_FindConvertForm(const QString &formCode);
QStringList cmd_ConvertFormCodes();

// "none", "delete", "truncate".
QString cmd_ClearingName(ClearOption clear);
QStringList cmd_ClearingNames(const ConvertForm &form);
// The option of a name the form offers; the form's default for an empty name.
ClearOption cmd_ClearingOf(const ConvertForm &form, const QString &name);
