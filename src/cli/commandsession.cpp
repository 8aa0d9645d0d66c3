/*
 * Holds a command's session from the password to the closed connections. The constructor installs
 * recording dialogs whose entries are echoed as text to the CommandProgress. prepare() reads the
 * password and sets up the SQL log and the dry run; start() must follow it, because the logIn() it
 * hands to the program's start-up uses that password. The dialog seam, the SQL log and the data
 * modules are shared by the whole process, so only one session should exist at a time.
 */
#include "commandsession.h"
#include "commandprogress.h"
#include "login/loginwindowlogic.h"
#include "login/sessionview.h"
#include "login/startup.h"
#include "messaging/birthdaysms.h"
#include "platform/sqllog.h"
#include "session/commonfunctions.h"
#include "session/datamodules.h"
#include "session/dialogseam.h"
#include "session/sessionstate.h"
#include "session/settings.h"
#include "tillschema/upgradedisplays.h"
#include <QFile>

namespace {
// The login window's fields: upper case, at most 10 characters.
QString asTyped(const QString &text) { return text.toUpper().left(10); }

// Unifies the line ends, drops those at the end and puts four spaces after each one left:
// "a\r\nb\r\n" becomes "a\n    b". The first line gets no indent, so callers add it where they
// need it. "\r\n" is replaced before a lone '\r', or each pair would count as two line ends.
QString indented(const QString &text)
{
    QString t = text;
    t.replace("\r\n", "\n").replace('\r', '\n');
    while (t.endsWith('\n'))
        t.chop(1);
    return t.replace("\n", "\n    ");
}

// The text the password-change window opens with.
const QString kMustChange = QStringLiteral("You password must be changed.");
}

CommandSession::CommandSession(const ProgramOptions &options, CommandProgress &progress)
    : m_options(options)
    , m_progress(progress)
{
    m_dialogs.defaultAnswer = true;
    // The callback captures this and the seam points at a member, so both are valid only while
    // this object lives; the destructor takes the seam out.
    m_dialogs.echo = [this](const RecordingDialogs::Entry &e) { m_progress.message(describe(e)); };
    installDialogSeam(&m_dialogs);
}

CommandSession::~CommandSession()
{
    m_progress.finish();
    TgData::instance().Close_Query_SLV();
    TgData::instance().Salvern.close();
    TcData::instance().CloseDB_Common();
    TtData::instance().SalvernTILL.close();
    TnData::instance().SalvernVPN.close();
    SqlLog::close();
    SqlLog::setDryRun(false);
    // Taken out last, so a dialog raised while the connections close is still echoed.
    installDialogSeam(nullptr);
}

QString CommandSession::describe(const RecordingDialogs::Entry &e)
{
    if (e.kind == "error") {
        QString text = "error " + e.errorNo + " in " + e.programName + ", " + e.routine + ":\n    " + indented(e.text);
        if (!e.comment.trimmed().isEmpty())
            text += "\n    " + indented(e.comment.trimmed());
        if (!e.logMessage.trimmed().isEmpty())
            text += "\n    log: " + indented(e.logMessage.trimmed());
        return text;
    }
    // The number of a question entry holds its answer: anything but 0 shows as "yes".
    if (e.kind == "question")
        return "question \"" + e.title + "\": " + e.text + " " + (e.number ? "yes" : "no");
    if (e.kind == "access")
        return "access denied: error " + e.errorNo + " in " + e.programName + ", " + e.routine;
    if (e.kind == "system")
        return e.title + ": " + indented(e.text);
    if (e.kind == "file")
        return "file chooser \"" + e.title + "\": no file chosen";
    // The program's message window tells of what went wrong.
    return "error: " + indented(e.text);
}

int CommandSession::prepare()
{
    // A password file wins over the environment, and the demo password counts only when the
    // variable is unset or empty. An empty file does not fall back to either: the password stays
    // blank and logIn() refuses it.
    if (!m_options.passwordFile.isEmpty()) {
        QFile file(m_options.passwordFile);
        if (!file.open(QIODevice::ReadOnly)) {
            m_progress.message("iqconvert: cannot read the password file " + m_options.passwordFile + ": "
                               + file.errorString());
            return ExitUsage;
        }
        // The first line, without its line end.
        m_password = QString::fromUtf8(file.readLine());
        // Handles both "\n" and "\r\n" ends; spaces at the end of the line stay in the password.
        while (m_password.endsWith('\n') || m_password.endsWith('\r'))
            m_password.chop(1);
    } else {
        m_password = qEnvironmentVariable("IQCONVERT_PASSWORD");
        if (m_password.isEmpty())
            m_password = m_options.demoPassword;
    }

    QString error;
    if (!SqlLog::open(m_options.sqlLog, &error)) {
        m_progress.message("iqconvert: " + error);
        return ExitUsage;
    }
    // Set before start(), so the dry run is already in force during the start-up and the login.
    SqlLog::setDryRun(m_options.dryRun);
    return ExitCompleted;
}

bool CommandSession::start()
{
    // As the main window does when it is first shown.
    gSuite = "SALVERN";
    gModCode = "SYS";
    sfg_InitGlobalVars();
    createDataModules();
    syssms_InstallBirthdayStep();   // the login sends the birthday messages, as the desktop's does
    tb_InstallTillSchemaStep();     // and upgrades the till database
    // Not used by name again, but it has to live until StartUp_Run() returns so that the till
    // upgrade's lines reach the progress.
    const TillUpgradeLines till([this](const QString &line) { m_progress.message(line); });
    if (StartUp_Run([this] { return logIn(); }))
        return true;
    bool settingsFound = false;
    // The hint is given only when none of the candidate files exists; with a settings file in
    // place the failure has another cause and the hint would mislead.
    for (const QString &path : sfg_SettingsFileCandidates())
        settingsFound = settingsFound || QFile::exists(path);
    if (!settingsFound)
        m_progress.message("iqconvert: name the workstation settings file with --settings FILE (or "
                           "IQCONVERT_SETTINGS), or create a demo workstation with: iqconvert demo");
    return false;
}

void CommandSession::refuse(const QString &reason) { m_progress.message("iqconvert: login refused: " + reason); }

bool CommandSession::logIn()
{
    TLoginWindowLogic login;
    login.FormShow();
    if (login.databases.isEmpty())
        return false;   // reported by the list itself

    // The database the window would offer, or the one named, from the same list.
    QString database = login.databases.value(login.selectedIndex);
    // The name is matched without regard to case or outer spaces, but the list's own spelling is
    // what goes to the login. The loop does not stop at a match, so the last of several wins. A
    // name not in the list is refused rather than replaced by the preselected database.
    if (!m_options.database.isEmpty()) {
        database.clear();
        for (const QString &listed : login.databases)
            if (listed.trimmed().compare(m_options.database.trimmed(), Qt::CaseInsensitive) == 0)
                database = listed;
        if (database.isEmpty()) {
            refuse("the company database \"" + m_options.database + "\" is not in the list ("
                   + login.databases.join(", ") + ")");
            return false;
        }
    }

    // What the login window would refuse with its own message, named as
    // this command takes it.
    if (m_options.user.trimmed().isEmpty()) {
        refuse("User Code Cannot be Blank: give the user with --user CODE");
        return false;
    }
    if (m_password.trimmed().isEmpty()) {
        refuse("Please enter your Password: set IQCONVERT_PASSWORD or use --password-file FILE");
        return false;
    }

    // Nobody types a new password here: a user who must change it is refused.
    bool mustChange = false;
    // Runs inside btnOKClick(). Returning false declines the change, and the flag lets the code
    // below tell this refusal from other failed logins.
    login.changePassword = [&mustChange] {
        mustChange = true;
        return false;
    };
    const TLoginWindowLogic::Outcome outcome =
        login.btnOKClick(database, asTyped(m_options.user), asTyped(m_password));
    if (outcome.close) {
        const SessionView session = SessionView::current();
        m_progress.message("Logged in to " + database + " as " + session.userCode + " (company " + session.co
                           + ", branch " + session.branch + (SqlLog::dryRun() ? "; dry run: nothing is written)" : ")"));
        return true;
    }
    // Checked before the outcome's message, so the user learns that the password must be changed
    // whatever text the login returned.
    if (mustChange)
        refuse(kMustChange + " Log in with the program to change it.");
    else
        refuse(outcome.message.isEmpty() ? QStringLiteral("the login failed") : outcome.message);
    return false;
}
