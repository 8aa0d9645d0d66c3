#include "supervisorwindows.h"
#include "supervisor.h"
#include "frmcmn900.h"
#include "frmcmn901.h"
#include <QApplication>

namespace {
// The override windows need a widget application; without one (the command
// line) nobody can authorise, so the access is refused.
bool canShowWindows() { return qobject_cast<QApplication *>(QCoreApplication::instance()) != nullptr; }

bool singleOverride(const QString &xModCode, int xAccessNo)
{
    if (!canShowWindows())
        return false;
    TfrmCMN900 form;
    form.check.xModCode = xModCode;
    form.check.xAccessNo = xAccessNo;
    form.exec();
    return form.check.xReturn == "OK";
}

bool doubleOverride(const QString &xModCode, int xAccessNo)
{
    if (!canShowWindows())
        return false;
    TfrmCMN901 form;
    form.check.xModCode = xModCode;
    form.check.xAccessNo = xAccessNo;
    form.exec();
    return form.check.xReturn == "OK";
}
}

void useSupervisorWindows() { installSupervisorWindows(singleOverride, doubleOverride); }
