#pragma once
// Every user-facing dialog of the program goes through the one seam installed
// at start-up. The desktop program installs the modal Qt windows; the tests and
// the command line install a recorder that keeps the texts and answers.
#include <QString>
#include <QStringList>
#include <functional>

struct ErrorReport
{
    QString errorNo;       // as given, "&" included
    QString message;       // the message shown (without the leading line break)
    QString comment;       // suggestions; empty hides the suggestions panel
    QString programName;
    QString routine;
    QString version;
    QString logMessage;    // shown once under "Log Message"
};

class DialogSeam
{
public:
    virtual ~DialogSeam() = default;
    // The error window (TfrmCMN001).
    virtual void showError(const ErrorReport &report) = 0;
    // The message window (TfrmCMN003); timerMs > 0 closes it by itself.
    virtual void showMessage(const QString &message, int timerMs) = 0;
    // A run refused, or stopped by its input, before it changed anything (a
    // file that is not the form's export, another run holding the database):
    // the message window as an error of the form. A seam without windows
    // takes it as a message.
    virtual void showRefusal(const QString &form, const QString &message) { Q_UNUSED(form) showMessage(message, 0); }
    // The yes/no prompt (TfrmCMN004): true for Yes.
    virtual bool askQuestion(const QString &title, const QString &message) = 0;
    // The yes/no prompt without waiting for it: the caller goes on (a run
    // keeps going while the operator reads), and answered is called with the
    // answer when it is given. A seam without windows answers at once.
    virtual void askQuestionLater(const QString &title, const QString &message, std::function<void(bool)> answered)
    {
        answered(askQuestion(title, message));
    }
    // The message window without waiting for it to be closed.
    virtual void showMessageLater(const QString &message) { showMessage(message, 0); }
    // The access window (TfrmCMN008).
    virtual void showAccessDenied(const QString &errorNo, const QString &programName,
                                  const QString &routine, int left) = 0;
    // The operating system's standard message box with an OK button.
    virtual void showSystemMessage(const QString &caption, const QString &text) = 0;
    // A file-open chooser; empty when cancelled.
    virtual QString chooseOpenFile(const QString &caption, const QString &folder,
                                   const QString &filter) = 0;
    // The mouse pointer while work goes on: "BUSY", "SQL", "HAND", or
    // "RESET" for the usual one. Only a seam with windows shows it.
    virtual void setCursor(const QString &kind) { Q_UNUSED(kind) }
};

// The installed seam; a recorder that answers "No" is used until one is installed.
DialogSeam &dialogs();
// Installs a seam (not owned); nullptr returns to the default recorder.
void installDialogSeam(DialogSeam *seam);
