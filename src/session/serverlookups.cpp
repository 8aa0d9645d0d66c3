#include "commonfunctions.h"

// Filled in with the database layer.
QString sfg_GetServerDate() { return QStringLiteral("Not Found"); }
bool sfg_GetErrorMessage(int) { return false; }
