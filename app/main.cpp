#include "login/frmcmn999.h"
#include "login/startup.h"
#include "login/supervisorwindows.h"
#include "messaging/birthdaysms.h"
#include "session/datamodules.h"
#include "session/dialogseam.h"
#include "cli/commandline.h"
#include "shell/mainwindow.h"
#include "shell/qtdialogs.h"
#include "platform/demoworkstation.h"
#include "tillschema/upgradedisplays.h"
#include <QApplication>
#include <QCoreApplication>
#include <QTimer>
#include <cstdio>

namespace {
// The login window, modal and centred; true when it ends with "OK".
bool LogIn()
{
    TfrmCMN999 window;
    const TillUpgradeStatusBar tillStatus(window.StatusBar1, &window);
    window.exec();
    return window.xReturn() == "OK";
}
}

// Program entry: the main window, then the data modules; the message loop
// runs until the main window closes. With a command, the command runs
// without the desktop (see --help).
//
// IQC_SCREENSHOT=<file.png> saves a picture of the main window once it has
// been shown and started, then closes the program.
int main(int argc, char **argv)
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const ProgramOptions options = parseProgramOptions(arguments);
    if (options.help || !options.error.isEmpty())
        return reportUsage(options);
    if (!options.command.isEmpty()) {
        QCoreApplication app(argc, argv);
        applyProgramOptions(options);
        return runCommand(options);
    }

#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    // Without a display the window cannot be shown (and Qt would abort):
    // one line that points to what runs without one.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY")
        && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
        std::fputs("iqconvert: no display to show the window on (DISPLAY is not set); the commands run "
                   "without one: see iqconvert --help\n",
                   stderr);
        return 2;
    }
#endif
    QApplication app(argc, argv);
    applyProgramOptions(options);
    if (options.demo && !useDemoWorkstation(DemoWorkstation::defaultFolder()))
        return ExitLoginFailed;

    QtDialogs windows;
    installDialogSeam(&windows);
    useSupervisorWindows();

    syssms_InstallBirthdayStep();
    tb_InstallTillSchemaStep();
    StartUp_SetSettingsMissing(offerDemoWorkstation);
    TfrmMAIN000::setStartUpSteps([] { return StartUp_Run(LogIn); });
    TfrmMAIN000::installBranchSwitchWindow();

    TfrmMAIN000 mainWindow;
    createDataModules();
    mainWindow.showMaximized();

    const QString screenshot = qEnvironmentVariable("IQC_SCREENSHOT");
    if (!screenshot.isEmpty()) {
        QTimer::singleShot(1500, &mainWindow, [&mainWindow, screenshot] {
            mainWindow.grab().save(screenshot);
            mainWindow.close();
        });
    }

    const int rc = app.exec();
    installDialogSeam(nullptr);
    // A start-up that did not complete (no settings file, the login
    // cancelled or refused) ends the program with its own status.
    return mainWindow.startUpDone() ? rc : int(ExitLoginFailed);
}
