#pragma once
// What every command that logs in shares: the dialogs on standard error
// (questions answered yes: the command is the confirmation), the SQL log and
// the dry run, the program's own start-up with a headless login, and the
// connections closed at the end.
#include "session/recordingdialogs.h"
#include "cli/programoptions.h"
#include <functional>

class CommandProgress;

class CommandSession
{
public:
    CommandSession(const ProgramOptions &options, CommandProgress &progress);
    ~CommandSession();
    CommandSession(const CommandSession &) = delete;
    CommandSession &operator=(const CommandSession &) = delete;

    // Reads the password and opens the SQL log. ExitCompleted, or ExitUsage
    // with the reason on standard error.
    int prepare();
    // The start-up and the login; false when either failed (reported).
    bool start();

    // How a dialog shows on standard error.
    static QString describe(const RecordingDialogs::Entry &entry);

private:
    bool logIn();
    void refuse(const QString &reason);

    const ProgramOptions &m_options;
    CommandProgress &m_progress;
    RecordingDialogs m_dialogs;
    QString m_password;
};
