#include "session/datamodules.h"
#include "session/dialogseam.h"
#include "shell/mainwindow.h"
#include "shell/qtdialogs.h"
#include <QApplication>
#include <QSqlDatabase>
#include <QTimer>

// Program entry: the main window, then the data modules; the message loop
// runs until the main window closes.
//
// IQC_SCREENSHOT=<file.png> saves a picture of the main window once it has
// been shown and started, then closes the program.
int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QtDialogs windows;
    installDialogSeam(&windows);

    TfrmMAIN000 mainWindow;
    // Qt's list of named connections must be set up before the data modules,
    // so that it still exists when they close their connections at exit.
    QSqlDatabase::connectionNames();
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
    return rc;
}
