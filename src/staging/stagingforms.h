#pragma once
// The staging loaders of the catalogue, one line each.
#include "run/formentry.h"
#include <QList>

const QList<FormSpec> &sstg_Forms();
