/*
 * Converts staging rows into the company database from the command line, doing in sequence what a
 * user does in the conversion window. checkProcessChoices tests the form's options without a run.
 * cmd_Process makes the form's StagedRun, opens it, applies the choices, prepares it and takes its
 * row source; a RunCore then moves the rows into the company BatchTarget. The same RunContext
 * serves the source, the run and the reconciliation around it.
 */
#include "processcommand.h"
#include "commandprogress.h"
#include "commandrun.h"
#include "commandsession.h"
#include "conversion/migration.h"
#include "migratecommand.h"
#include "run/runcontext.h"
#include "run/runcore.h"
#include "conversion/stagednumbers.h"
#include "session/batchtarget.h"
#include <QElapsedTimer>

namespace {
// The member of a conversion of the staging tables; none for another form.
std::unique_ptr<StagedRun> stagedMember(const FormSpec &form)
{
    // A form without a maker yields null, and both callers test for that before using the member.
    return form.makeStagedRun ? form.makeStagedRun() : nullptr;
}
}

// Makes a member only to ask what it offers, then lets it go. The first obstacle found is
// returned, so one wrong option is reported at a time.
QString checkProcessChoices(const FormSpec &form, const ProgramOptions &o)
{
    const std::unique_ptr<StagedRun> member = stagedMember(form);
    if (!member)
        return form.code + " is not a conversion of the staging tables";
    // A form without document types refuses any --doc-type with the shorter message; otherwise the
    // message lists the types that are offered. The comparison is exact, so case matters.
    const QStringList types = member->documentTypes();
    if (!o.docType.isEmpty() && !types.contains(o.docType))
        return types.isEmpty() ? form.code + " takes no --doc-type"
                               : "--doc-type " + o.docType + " is not offered by " + form.code + " (" + types.join(", ") + ")";
    // fromGiven tells an option given with an empty value from one not given: both leave the text
    // empty, but only the first is refused here.
    if (o.fromGiven && !member->takesFromDate())
        return form.code + " takes no --from";
    // A date the run could not read is wrong usage, as any wrong option value.
    if (o.fromGiven && !o.from.trimmed().isEmpty() && Staged::isoDay(o.from).isEmpty())
        return "--from " + o.from + " is not a date (yyyy/mm/dd, or \"\" for no limit)";
    return QString();
}

// The caller supplies the list of forms and the login options; both are inserted as they are, so
// they must bring their own line ends.
QString processUsage(const QString &forms, const QString &loginOptions)
{
    return "usage: iqconvert process FORM [--doc-type TYPE] [--from yyyy/mm/dd] [--clear none|truncate]\n"
           "                [--again] [--all-or-nothing] [options]\n"
           "\n"
           "Runs the conversion window FORM on the staging tables without windows, as the window does\n"
           "after Process: its counts are taken as when it opens, the chosen clearing runs, then\n"
           "every document (or transaction) is converted into the company database. A failed batch\n"
           "is rolled back, saved to the SQL error file and ends the run; what was written before it\n"
           "stays.\n"
           "\n"
           "Forms:\n"
        + forms
        + "\n"
          "  --doc-type TYPE       the documents to convert (IQC140: all, grv or returns; IQC410:\n"
          "                        all, invoices or credit-notes); default all\n"
          "  --from yyyy/mm/dd     the earliest document date (IQC140: default the earliest date on\n"
          "                        file; IQC410: default none); an empty value means no limit\n"
          "  --clear none|truncate before converting: keep the tables' rows, or empty them for every\n"
          "                        company (default: the window's choice when it opens)\n"
          "  --again               convert the staging rows even when the same rows were converted\n"
          "                        into the database before (without clearing, such a run is refused)\n"
          "  --all-or-nothing      the whole run is one transaction: every document, or (a failed\n"
          "                        batch) nothing (default: the setting AllOrNothing)\n"
          "  --reconcile           compare the control totals of the staging rows, as the form maps\n"
          "                        them, with those the run added to the target (lines \"reconcile\n"
          "                        ...\" before the summary)\n"
          "\n"
        + loginOptions
        + "\n"
          "The last line on standard output is the summary:\n"
          "  form FORM, rows read N, rows written N, statements N, failures N, seconds S, round trips N\n"
          "(rows: documents, or transactions for IQC150). Nothing to convert exits 1.\n";
}

// Form and clearing are settled before the login, so a wrong form costs no session. From prepare()
// on, each way out leaves a summary, also when there is nothing to run.
int cmd_Process(const ProgramOptions &options)
{
    const FormSpec *form = options.arguments.isEmpty() ? nullptr : commandForm("process", options.arguments.first());
    if (!form)
        return ExitUsage;   // refused by the dispatcher before (runCommand)
    const ClearOption clear = commandClearing(*form, options.clear);

    CommandProgress progress;
    CommandSession session(options, progress);
    if (const int status = startCommandSession(session))
        return status;
    // Started after the login, so the seconds in the summary leave out the start-up but include
    // the opening and preparing of the member.
    QElapsedTimer clock;
    clock.start();

    // What the run needs from the session, taken once.
    RunContext context = RunContext::fromSession();

    // The window opens, then the choices are made.
    const std::unique_ptr<StagedRun> member = stagedMember(*form);
    if (!member)
        return ExitUsage;   // not a staged conversion: the catalogue is wrong
    // Comes before the choices are set, because they replace the defaults the window has when it
    // opens; the other way round, opening could overwrite them.
    member->windowShown();
    scv_WarnUnfinishedRun(form->code);
    if (!options.docType.isEmpty())
        member->setDocumentType(options.docType);
    // Tested by fromGiven and not by the text, since an empty date is a choice too: it lifts the
    // limit.
    if (options.fromGiven)
        member->setFromDate(options.from);
    // Asked from the member after the choice is applied, so the line shows the date in force,
    // whether given or the default.
    if (member->takesFromDate())
        progress.message("Extract from : " + (member->fromDate().isEmpty() ? QStringLiteral("(no limit)") : member->fromDate()));
    // The batches are the ones the form itself supplies for truncating; simplified() only evens
    // out the blanks left by joining them.
    if (clear == ClearOption::Truncate)
        progress.message("note: "
                         + member->clearingBatches(context).truncate.join(", ").simplified()
                         + ": the rows of every company are cleared");
    // The run core has not been made yet, so the summary is built here to keep the promise of a
    // last line on standard output.
    if (!member->prepare()) {
        RunSummary summary = unstartedRun(form->code, RunSummary::Outcome::NotStarted, clock);
        printSummary(summary);
        return ExitStopped;
    }

    // Describes this run to the reconciliation, which learns the form's writes from it; a choice
    // missing here would make it learn from other rows than those converted.
    MigrationStep step;
    step.form = form;
    step.clear = clear;
    step.docType = options.docType;
    step.fromDate = options.from;
    step.fromGiven = options.fromGiven;
    // Declared before the RunCore, which may be given the tallying member this object owns.
    RunSummaryReconciliation reconciliation(options, step, context);
    // Reads the target while it is untouched: the clearing is carried out by process() further
    // down.
    reconciliation.before();

    // Process, the question answered yes.
    const std::unique_ptr<RowSource> rows = member->makeSource(context);
    BatchTarget company(BatchTarget::Database::Company);
    CommandDisplay display(progress, form->code);
    RunCore run(reconciliation.member(*member), *rows, company, display, context);
    // Without --again a repeated input is refused by default.
    run.setRepeatedInput(options.again ? RunCore::RepeatedInput::Allow : RunCore::RepeatedInput::Refuse);
    // Without the option the RunCore's own choice stands; it is never switched off here.
    if (options.allOrNothing)
        run.setAllOrNothing(true);
    RunSummary summary = run.process(clear);
    // Must precede endCommandRun, so that the reconcile lines come before the summary, which has
    // to be the last line.
    reconciliation.after(summary);
    return endCommandRun(progress, summary, company, clock);
}
