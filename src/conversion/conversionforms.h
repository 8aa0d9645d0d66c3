#pragma once
// The conversion windows of the catalogue, one line each.
#include "run/formentry.h"
#include <QList>

const QList<FormSpec> &scv_Forms();
