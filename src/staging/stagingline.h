#pragma once
#include <QString>
#include <QStringList>

// The fields of an export line: every double quote dropped, then split at
// every "|" (a quote protects nothing); blanks stay; a trailing "|" gives
// one more empty field, an empty line one empty field.
QStringList splitStagingLine(const QString &line);
