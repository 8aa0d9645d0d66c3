#pragma once
// The statements that clear old rows before an import, per conversion window:
// "truncate" empties the tables (every company and branch), "delete" removes
// the session company's rows (and the window's branch where it has one).
// The creditors master's clearings also remove this company's and branch's
// take-on rows from CRDTxans, which neither of them empties.
#include "run/runmember.h"

// The batches of a form code ("IQC100", "IQC101", "IQC200", "IQC201",
// "IQC300", "IQC301"); empty for any other. co is the session company, branch
// the window's branch (not used by IQC101).
ClearingBatches scv_ClearingBatches(const QString &formCode, const QString &co, const QString &branch);
