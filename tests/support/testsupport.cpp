#include "testsupport.h"
#include "session/commonfunctions.h"
#include "session/dialogseam.h"

ScopedRecorder::ScopedRecorder() { installDialogSeam(this); }
ScopedRecorder::~ScopedRecorder() { installDialogSeam(nullptr); }

TestHome::TestHome()
{
    sfg_SetProgramFolder(m_dir.path());
    sfg_InitGlobalVars();
}

TestHome::~TestHome() { sfg_SetProgramFolder(QString()); }

void useOffscreenPlatform()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}
