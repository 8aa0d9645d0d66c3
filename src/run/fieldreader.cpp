#include "fieldreader.h"
#include "session/commonfunctions.h"

QString cutText(const QString &text, int length)
{
    if (length < 0 || text.size() <= length)
        return text;
    // Keep a surrogate pair together: a cut after its first half drops it.
    if (length > 0 && text.at(length - 1).isHighSurrogate())
        --length;
    return text.left(length);
}

double FieldReader::number(int i) const { return sfg_IsNumeric(text(i)); }
double FieldReader::rawNumber(int i) const { return sfg_IsNumeric(raw(i)); }
double FieldReader::number(const QString &name) const { return sfg_IsNumeric(text(name)); }
