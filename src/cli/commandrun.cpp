/*
 * Carries a form's command from its arguments to its exit status. formArguments() finds the form
 * and its clearing in the catalogue, startCommandSession() prepares and logs in, and
 * CommandDisplay passes the run's messages and row counts to a CommandProgress. endCommandRun()
 * then closes the progress, writes the notes and the summary and returns the status; a run that
 * could not start gets its summary from unstartedRun().
 */
#include "commandrun.h"
#include "commandprogress.h"
#include "commandsession.h"
#include "platform/sqllog.h"
#include "session/batchtarget.h"
#include "conversion/formcatalogue.h"
#include <QElapsedTimer>
#include <cstdio>

QList<const FormSpec *> commandForms(const QString &command)
{
    QList<const FormSpec *> forms;
    for (const FormSpec &f : formCatalogue())
        if (f.command == command)
            forms << &f;
    return forms;
}

const FormSpec *commandForm(const QString &command, const QString &code)
{
    for (const FormSpec *f : commandForms(command))
        if (f->code.compare(code.trimmed(), Qt::CaseInsensitive) == 0)
            return f;
    return nullptr;
}

QString commandFormsUsage(const QString &command)
{
    QString lines;
    // The width of -6 pads the code on its right to six characters, so the captions line up; a
    // longer code is not cut.
    for (const FormSpec *f : commandForms(command))
        lines += QString("  %1  %2 (--clear %3; default %4)\n")
                     .arg(f->code, -6)
                     .arg(f->caption, clearingNames(*f).join('|'), clearingName(f->defaultClearing));
    return lines;
}

ClearOption commandClearing(const FormSpec &form, const QString &name)
{
    if (name.isEmpty())
        return form.defaultClearing;
    // A name that clearingOf() does not find for this form also ends in the default, without a
    // message.
    return clearingOf(form, name).value_or(form.defaultClearing);
}

bool formArguments(const QString &command, const ProgramOptions &options, FormArguments *arguments)
{
    // value(0) gives an empty string when there are no arguments, instead of reading past the
    // list. The form may be set even when the result is false; the file and the clearing are set
    // only on success.
    arguments->form = commandForm(command, options.arguments.value(0));
    if (!arguments->form || options.arguments.size() != 2)
        return false;
    arguments->file = options.arguments[1];
    arguments->clear = commandClearing(*arguments->form, options.clear);
    return true;
}

void CommandDisplay::showMessage(const QString &kind, const QString &text)
{
    // The run's last message (completion, or lines that failed) follows its
    // last progress line, which says what was written.
    if (kind != "Info")
        m_progress.finish();
    m_progress.message(kind == "Info" || kind == "Msg" ? text : kind.toLower() + ": " + text);
}

void CommandDisplay::rowsDone(qint64 done, qint64 total)
{
    // The step begins with the first report of rows, which brings the total. m_begun is not reset,
    // so a display serves one run: once a message other than "Info" has finished the step, further
    // counts are ignored by advance().
    if (!m_begun) {
        m_begun = true;
        m_progress.begin(m_label, std::max<qint64>(total, 0), CommandProgress::Unit::Rows);
    }
    m_progress.advance(done);
}

int startCommandSession(CommandSession &session)
{
    // Relies on ExitCompleted being zero: any other status ends the command before a login is
    // tried.
    if (const int status = session.prepare())
        return status;
    return session.start() ? ExitCompleted : ExitLoginFailed;
}

RunSummary unstartedRun(const QString &form, RunSummary::Outcome outcome, const QElapsedTimer &clock)
{
    RunSummary summary;
    summary.form = form;
    summary.dryRun = SqlLog::dryRun();
    summary.outcome = outcome;
    summary.seconds = clock.nsecsElapsed() / 1e9;
    return summary;
}

int endCommandRun(CommandProgress &progress, RunSummary &summary, const BatchTarget &target,
                  const QElapsedTimer &clock)
{
    // Closed before the notes are written, so they stand below the step's last state and no bar is
    // drawn again under them.
    progress.finish();
    summary.seconds = clock.nsecsElapsed() / 1e9;
    for (const QString &note : std::as_const(summary.notes))
        progress.message(note);
    if (summary.failedBatches > 0)
        progress.message("The last failed batch is saved in " + target.errorFile());
    printSummary(summary);
    return exitStatusOf(summary);
}

void printSummary(const RunSummary &summary)
{
    std::fprintf(stdout, "%s\n", qPrintable(summary.line()));
    std::fflush(stdout);
}

int exitStatusOf(const RunSummary &summary)
{
    // Reaching the end is not enough: a completed run with failures still returns ExitStopped.
    return summary.completed() && summary.failures() == 0 ? ExitCompleted : ExitStopped;
}
