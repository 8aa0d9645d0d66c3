/*
 * Copies the session's global fields into one value. Later changes to the globals do not reach a
 * copy already taken, so work that needs a newly chosen branch or period must call current()
 * again.
 */
#include "sessionview.h"
#include "systemcontext.h"
#include "session/sessionstate.h"

SessionView SessionView::current()
{
    SessionView s;
    s.co = gCO;
    s.branch = gBranch;
    s.stkBranch = gStkBranch;
    s.debBranch = gDebBranch;
    s.crdBranch = gCrdBranch;
    s.ap = gAP;
    s.apFrom = gAPFrom;
    s.userCode = gUserCode;
    s.defAccount = gDefAccount;
    s.defSalesRep = gDefSalesRep;
    s.pcName = gPCName;
    s.version = gVersion;
    s.suite = gSuite;
    s.sqlPath = gSQLPath;
    s.tempPath = gTempPath;
    s.logPath = gLogPath;
    s.tillHost = gLocHost;
    s.tillDatabase = gLocDBName;
    s.tillVersion = gTillDBVersion;
    return s;
}
