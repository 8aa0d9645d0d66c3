#pragma once
// The display title of a program file, from the common database's program list.
#include <QString>

// The DisplayName of the program whose name is the file name up to its first
// "." (the whole name when there is no "."); empty when the program is not
// listed or the read fails ("SLC-004").
QString slc_GetEXETitle(const QString &xEXEName);
