#include "runcontext.h"
#include "login/systemcontext.h"
#include "session/commonfunctions.h"
#include "session/sessionstate.h"

RunContext RunContext::fromSession()
{
    RunContext c;
    c.co = gCO;
    c.branch = gBranch;
    c.stkBranch = gStkBranch;
    c.debBranch = gDebBranch;
    c.crdBranch = gCrdBranch;
    c.ap = gAP;
    c.apFrom = gAPFrom;
    c.userCode = gUserCode;
    c.pcName = gPCName;
    c.version = gVersion;
    c.serverDate = [] { return sfg_Date(0); };
    c.clockTime = [] { return sfg_Time(); };
    return c;
}

RunContext RunContext::fixed(const QString &date, const QString &time)
{
    RunContext c;
    c.serverDate = [date] { return date; };
    c.clockTime = [time] { return time; };
    return c;
}

bool RunContext::takeRunStamp()
{
    runDate = serverDate ? serverDate() : QString();
    runTime = clockTime ? clockTime() : QString();
    return !runDate.isEmpty();
}

bool RunContext::stampRow()
{
    rowDate = serverDate ? serverDate() : QString();
    rowTime = clockTime ? clockTime() : QString();
    return !rowDate.isEmpty();
}
