/*
 * Joins two form lists into one, built on the first call and kept until the program ends; searches
 * and demo samples both walk it.
 */
#include "formcatalogue.h"
#include "conversionforms.h"
#include "staging/stagingforms.h"

const QList<FormSpec> &formCatalogue()
{
    static const QList<FormSpec> forms = [] {
        QList<FormSpec> all;
        all += scv_Forms();
        all += sstg_Forms();
        return all;
    }();
    return forms;
}

const FormSpec *findForm(const QString &code)
{
    // With duplicate codes the first form wins; the pointer refers into the static list.
    for (const FormSpec &f : formCatalogue())
        if (f.code == code)
            return &f;
    return nullptr;
}

QList<DemoWorkstation::Sample> catalogueSamples()
{
    QList<DemoWorkstation::Sample> samples;
    for (const FormSpec &f : formCatalogue())
        for (const FormSample &s : f.samples)
            samples << DemoWorkstation::Sample{ s.fileName, [s](const QDate &today) { return s.content(today); } };
    return samples;
}
