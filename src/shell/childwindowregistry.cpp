/*
 * Maps form codes to functions that open their windows. The code list comes once from the form
 * catalogue and guards both registering and lookup, so a code outside it gets no window. A lookup
 * tries the shared map of registered factories first and then builds a factory from the catalogue
 * entry's description. No window exists until the returned factory is called.
 */
#include "childwindowregistry.h"
#include "conversion/conversionwindow.h"
#include "conversion/formcatalogue.h"
#include "conversion/stagedwindow.h"
#include "staging/stagingwindow.h"
#include <QHash>

namespace {
// A function-local static is built on the first call, so registering works even from another
// file's static initialiser.
QHash<QString, ChildWindowFactory> &factories()
{
    static QHash<QString, ChildWindowFactory> map;
    return map;
}
}

const QStringList &childFormCodes()
{
    static const QStringList codes = [] {
        QStringList all;
        for (const FormSpec &f : formCatalogue())
            all << f.code;
        all.sort();
        return all;
    }();
    return codes;
}

bool isChildFormCode(const QString &formCode) { return childFormCodes().contains(formCode, Qt::CaseSensitive); }

QString childWindowClassName(const QString &formCode)
{
    return isChildFormCode(formCode) ? "Tfrm" + formCode : QString();
}

bool registerChildWindow(const QString &formCode, ChildWindowFactory factory)
{
    if (!isChildFormCode(formCode) || !factory)
        return false;
    factories().insert(formCode, std::move(factory));
    return true;
}

void unregisterChildWindow(const QString &formCode) { factories().remove(formCode); }

ChildWindowFactory childWindowFactory(const QString &formCode)
{
    if (!isChildFormCode(formCode))
        return {};
    if (factories().contains(formCode))
        return factories().value(formCode);
    if (const FormSpec *form = findForm(formCode))
        return formWindowFactory(*form);
    return {};
}

ChildWindowFactory formWindowFactory(const FormSpec &form)
{
    // any_cast on a pointer gives null when another type is stored, so each test simply falls
    // through to the next. The captured description is a pointer into the catalogue's data and
    // must outlive the factory.
    if (const auto *conversion = std::any_cast<const ConversionForm *>(&form.description)) {
        const ConversionForm *description = *conversion;
        const auto makeMember = form.makeMember;
        // makeMember runs at each opening, not when the factory is made.
        return [description, makeMember] {
            return static_cast<TMDIChildForm *>(new TConversionWindow(*description, makeMember()));
        };
    }
    if (const auto *staged = std::any_cast<const StagedForm *>(&form.description)) {
        const StagedForm *description = *staged;
        return [description] { return static_cast<TMDIChildForm *>(new TStagedWindow(*description)); };
    }
    if (const auto *loader = std::any_cast<StagingForm>(&form.description)) {
        // This description is held by value, so the factory carries its own copy.
        const StagingForm description = *loader;
        return [description] { return static_cast<TMDIChildForm *>(new TStagingWindow(description)); };
    }
    return {};
}
