/*
 * Reads the commit policy from the workstation settings; a missing, malformed or negative number
 * gives way to the fallback.
 */
#include "commitpolicy.h"
#include "session/settings.h"

namespace {
int setting(const char *key, int fallback)
{
    bool ok = false;
    const int value = sfg_WorkstationSetting(QStringLiteral("IQConvert"), QLatin1String(key), QString()).trimmed().toInt(&ok);
    // Zero is kept, since rows = 0 turns grouping off.
    return ok && value >= 0 ? value : fallback;
}
}

CommitPolicy CommitPolicy::fromSettings()
{
    CommitPolicy p;
    p.rows = setting("CommitRows", p.rows);
    p.millis = setting("CommitMillis", p.millis);
    p.allOrNothing = setting("AllOrNothing", 0) != 0;
    return p;
}
