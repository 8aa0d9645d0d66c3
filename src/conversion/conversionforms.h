#pragma once
// The conversions of the catalogue: the file conversions, each built from
// its description, and the conversions of the staging tables.
#include "run/clearing.h"
#include "run/formentry.h"
#include <QList>

const QList<FormSpec> &scv_Forms();

// The clearing of a file conversion ("IQC100", "IQC101", "IQC200",
// "IQC201", "IQC300", "IQC301") for a company and branch; nothing for any
// other code.
ClearingBatches scv_ClearingBatches(const QString &formCode, const QString &co, const QString &branch);
