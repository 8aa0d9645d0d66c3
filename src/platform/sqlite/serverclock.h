#pragma once
// The clock that stands in for the database server's on the embedded engine.
// Tests fix it to say "today is 2024/03/05".
#include <QDateTime>

namespace ServerClock {
QDateTime now();                          // the fixed moment, or the local clock
void setFixed(const QDateTime &moment);   // an invalid moment goes back to the clock
}
