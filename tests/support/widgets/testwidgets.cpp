// Linked into every test program that drives windows (and the source of their
// precompiled header): such a program opens the supervisor override windows
// as the desktop program does.
#include "login/supervisorwindows.h"

namespace {
[[maybe_unused]] const bool supervisorWindows = (useSupervisorWindows(), true);
}
