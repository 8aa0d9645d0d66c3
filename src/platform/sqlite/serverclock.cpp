/*
 * Serves the current time, overridable process-wide.
 */
#include "serverclock.h"

namespace {
// Starts out invalid, meaning no override.
QDateTime g_fixed;
}

QDateTime ServerClock::now() { return g_fixed.isValid() ? g_fixed : QDateTime::currentDateTime(); }

void ServerClock::setFixed(const QDateTime &moment) { g_fixed = moment; }
