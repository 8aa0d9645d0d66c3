#pragma once
// What the commands that run a form share: the form looked up in the
// catalogue by command and code, the run's display on standard error, the
// summary line on standard output and the exit status of a run.
#include "programoptions.h"
#include "run/formentry.h"
#include "run/rundisplay.h"

class BatchTarget;
class CommandProgress;
class CommandSession;
class QElapsedTimer;

// The forms a command runs ("convert", "load", "process"), in catalogue order.
QList<const FormSpec *> commandForms(const QString &command);
// The form of a code for a command (case-insensitive); nullptr when none.
const FormSpec *commandForm(const QString &command, const QString &code);
// The --help lines listing a command's forms with their clearing choices.
QString commandFormsUsage(const QString &command);
// The clearing chosen with --clear (the form's default when not given).
ClearOption commandClearing(const FormSpec &form, const QString &name);

// What a command that runs a form on a file was given: FORM FILE [--clear].
struct FormArguments
{
    const FormSpec *form = nullptr;
    QString file;
    ClearOption clear = ClearOption::None;
};
// False when the arguments do not name a form of the command and a file
// (the parser has said why).
bool formArguments(const QString &command, const ProgramOptions &options, FormArguments *arguments);

// A run's window on standard error: its messages as lines, its rows as the
// progress bar (or a line every few seconds).
class CommandDisplay : public RunDisplay
{
public:
    CommandDisplay(CommandProgress &progress, const QString &label) : m_progress(progress), m_label(label) {}
    void showMessage(const QString &kind, const QString &text) override;
    void rowsDone(qint64 done, qint64 total) override;

private:
    CommandProgress &m_progress;
    QString m_label;
    bool m_begun = false;
};

// The program's start-up and the login of a command: ExitCompleted when
// both went through, else the command's exit status.
int startCommandSession(CommandSession &session);

// A run that ended before its core could start (an input that cannot be
// read, a target that is not there): its summary.
RunSummary unstartedRun(const QString &form, RunSummary::Outcome outcome, const QElapsedTimer &clock);

// The end of a command's run: the step's progress closed, the member's notes
// and the error file of the last failed batch on standard error, the summary
// (its seconds since clock started) on standard output. The exit status.
int endCommandRun(CommandProgress &progress, RunSummary &summary, const BatchTarget &target,
                  const QElapsedTimer &clock);

// The summary as the last line on standard output.
void printSummary(const RunSummary &summary);
// 0 when every row went through, 1 otherwise.
int exitStatusOf(const RunSummary &summary);
