// The plan of a migration: the steps a folder holds, and the input of a step.
#include "migrationparts.h"
#include "exportreader.h"
#include "exporttable.h"
#include "gridrows.h"
#include "run/stagedrun.h"
#include "staging/stagingload.h"
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <algorithm>

namespace {

// The file of that name in the folder, whatever the case of its letters.
QString findExport(const QString &folder, const QString &name)
{
    // An absolute name bypasses the folder altogether, and a directory of that name does not
    // count.
    if (QFileInfo(name).isAbsolute())
        return QFileInfo(name).isFile() ? name : QString();
    QDir dir(folder);
    // The exact spelling is tried first, so it wins over a file that differs only in case.
    // Otherwise the first such entry of the listing is taken.
    if (QFileInfo(dir.filePath(name)).isFile())
        return dir.absoluteFilePath(name);
    for (const QString &entry : dir.entryList(QDir::Files))
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return dir.absoluteFilePath(entry);
    return QString();
}

// A key absent from the plan arrives as an invalid QVariant, whose text is empty, and so counts as
// no.
bool planYes(const QVariant &v)
{
    const QString t = v.toString().trimmed().toLower();
    return t == "1" || t == "yes" || t == "true" || t == "y";
}

}

// ---- The plan.

int migrationRank(const FormSpec &form)
{
    // Loads come before the process forms, which read the staging tables the loads fill. Among the
    // rest, forms without transactions (0) go ahead of those with them (1). MigrationPlan::make
    // relies on this order for anyLoad.
    if (form.command == QLatin1String("load"))
        return 2;
    if (form.command == QLatin1String("process"))
        return 3;
    return form.transactions ? 1 : 0;
}

// Returns false with *error set when the folder or the plan is at fault; *plan may then be partly
// filled. A form whose file is not found is no error: it goes to leftOut with its reason and the
// plan carries on.
bool MigrationPlan::make(const QString &folder, const QString &planFile, MigrationPlan *plan, QString *error)
{
    *plan = MigrationPlan();
    if (!QFileInfo(folder).isDir()) {
        *error = "the folder " + folder + " is not there";
        return false;
    }
    // Stored as an absolute path because key() hashes it: a relative and a full spelling of the
    // folder then give the same key.
    plan->folder = QDir(folder).absolutePath();
    std::unique_ptr<QSettings> ini;
    if (!planFile.isEmpty()) {
        if (!QFileInfo(planFile).isFile()) {
            *error = "the plan " + planFile + " is not there";
            return false;
        }
        plan->planFile = QFileInfo(planFile).absoluteFilePath();
        ini = std::make_unique<QSettings>(planFile, QSettings::IniFormat);
        // A misspelt section would otherwise match no form and its settings would be passed over
        // silently.
        for (const QString &group : ini->childGroups())
            if (!findForm(group.toUpper())) {
                *error = "the plan names no form " + group;
                return false;
            }
    }
    // Finds the section by comparing names without case, then reads with the spelling the file
    // uses. No plan, no section or no key all give an invalid QVariant, which callers take as "use
    // the default".
    const auto planValue = [&](const FormSpec &form, const char *key) -> QVariant {
        if (!ini)
            return QVariant();
        for (const QString &group : ini->childGroups())
            if (group.compare(form.code, Qt::CaseInsensitive) == 0)
                return ini->value(group + '/' + QLatin1String(key));
        return QVariant();
    };

    QList<const FormSpec *> forms;
    for (const FormSpec &f : formCatalogue())
        forms << &f;
    // The stable sort matters: forms of equal rank stay in catalogue order.
    std::stable_sort(forms.begin(), forms.end(),
                     [](const FormSpec *a, const FormSpec *b) { return migrationRank(*a) < migrationRank(*b); });
    bool anyLoad = false;
    for (const FormSpec *form : forms) {
        if (planYes(planValue(*form, "Skip"))) {
            plan->leftOut << form->code + ": skipped by the plan";
            continue;
        }
        MigrationStep step;
        step.form = form;
        if (form->command != QLatin1String("process")) {
            const QString name = planValue(*form, "File").toString().trimmed();
            const QString wanted = name.isEmpty() ? form->layout.file : name;
            step.file = findExport(plan->folder, wanted);
            if (step.file.isEmpty()) {
                plan->leftOut << form->code + ": " + wanted + " not found";
                continue;
            }
            if (form->command == QLatin1String("load"))
                anyLoad = true;
        } else if (!anyLoad) {
            // The loads rank before the process forms, so anyLoad is final by now. A load that was
            // skipped or whose file was not found has not set it.
            plan->leftOut << form->code + ": no staging file found";
            continue;
        }
        step.clear = form->defaultClearing;
        const QString clear = planValue(*form, "Clear").toString().trimmed().toLower();
        if (!clear.isEmpty()) {
            // A clearing the form does not offer refuses the whole plan; falling back to the
            // default could clear, or keep, rows against the plan's wish.
            const std::optional<ClearOption> c = clearingOf(*form, clear);
            if (!c) {
                *error = "the plan's Clear=" + clear + " is not offered by " + form->code + " ("
                    + clearingNames(*form).join(", ") + ")";
                return false;
            }
            step.clear = *c;
        }
        step.allOrNothing = planYes(planValue(*form, "AllOrNothing"));
        plan->steps << step;
    }
    return true;
}

// Made from the folder and the plan's contents, not the plan's name: editing the plan gives
// another key, renaming it does not. The first 16 hex digits of the hash are kept.
QString MigrationPlan::key() const
{
    QCryptographicHash hash(QCryptographicHash::Sha1);
    hash.addData(folder.toUtf8());
    if (!planFile.isEmpty()) {
        QFile f(planFile);
        if (f.open(QIODevice::ReadOnly))
            hash.addData(f.readAll());
    }
    return QString::fromLatin1(hash.result().toHex().left(16));
}

// ---- The input of a step.

bool openStepInput(const MigrationStep &step, RunContext &context, StepInput *input)
{
    // Builds the rows and the member in one of three ways, by the form's command. The rows are
    // handed back unopened, so the caller must open() them before next(). On false, input->error
    // holds the reason.
    const FormSpec &form = *step.form;
    if (form.command == QLatin1String("convert")) {
        auto grid = std::make_shared<ExportTable>();
        const ExportReadResult read = ExportReader().read(step.file, *grid);
        if (!read.ok()) {
            input->error = read.message;
            return false;
        }
        input->member = form.makeMember();
        input->member->windowShown();
        input->rows = std::make_unique<GridRows>(*grid);
        // The rows were built over *grid, and the local pointer ends with this block; keep makes
        // the table live as long as the input does.
        input->keep = grid;
        return true;
    }
    if (form.command == QLatin1String("load")) {
        std::unique_ptr<RunMember> member = form.makeMember();
        // load only borrows the object that member owns, so it must not be used once member is
        // moved into the input.
        auto *load = dynamic_cast<StagingLoad *>(member.get());
        if (!load) {
            input->error = form.code + " is not a staging loader";
            return false;
        }
        load->windowShown();
        QStringList names;
        if (!load->findTable() || !load->loadFields(&names)) {
            input->error = "the staging table " + load->form().table + " cannot be read or is missing";
            return false;
        }
        input->rows = load->fileRows(step.file);
        input->member = std::move(member);
        return true;
    }
    std::unique_ptr<StagedRun> staged = form.makeStagedRun ? form.makeStagedRun() : nullptr;
    if (!staged) {
        input->error = form.code + " is not a conversion of the staging tables";
        return false;
    }
    staged->windowShown();
    // The document type and the starting date go in before prepare(). fromGiven tells a date that
    // was chosen from a fromDate merely left at its default.
    if (!step.docType.isEmpty())
        staged->setDocumentType(step.docType);
    if (step.fromGiven)
        staged->setFromDate(step.fromDate);
    if (!staged->prepare()) {
        input->error = form.code + ": the staging tables cannot be converted as they stand";
        return false;
    }
    // Must come before the move below, which leaves staged null.
    input->rows = staged->makeSource(context);
    input->member = std::move(staged);
    return true;
}
