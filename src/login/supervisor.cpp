/*
 * Passes each override check to the window function installed for it. Until
 * installSupervisorWindows has run, both pointers are null and both checks return false.
 */
#include "supervisor.h"

namespace {
SupervisorWindow g_single = nullptr;
SupervisorWindow g_double = nullptr;
}

void installSupervisorWindows(SupervisorWindow single, SupervisorWindow twoSupervisors)
{
    g_single = single;
    g_double = twoSupervisors;
}

bool sfslv_SupervisorCheck(const QString &xModCode, int xAccessNo)
{
    return g_single && g_single(xModCode, xAccessNo);
}

bool sfslv_DoubleSuperCheck(const QString &xModCode, int xAccessNo)
{
    return g_double && g_double(xModCode, xAccessNo);
}
