#pragma once
// What the staged conversions share in reading staging text: dates from the
// first ten characters, whatever their separator, and numbers that must be
// numbers (a text that is none stops the run, naming the document and the
// column, rather than being written as something else).
#include <QString>

namespace Staged {

// "yyyy/mm/dd" of the first ten characters of a staging date ("yyyy/mm/dd",
// "yyyy-mm-dd", either with a time after it): characters 1-4, 6-7 and 9-10.
QString genDate(const QString &text);
// The same as "yyyy-mm-dd".
QString iqDate(const QString &text);
// A date as the date boxes and --from take it ("yyyy/mm/dd" or "yyyy-mm-dd",
// a real day): its "yyyy-mm-dd" text; empty when it is none.
QString isoDay(const QString &text);
// The staging expression of a column's calendar day as "yyyy-mm-dd" text, for
// comparing with isoDay, whatever separator the staging text uses.
QString dayExpression(const QString &column);

// The trimmed text as a number; false when it is none (empty included).
bool number(const QString &text, double *value);
// The trimmed text as a whole number; false when it is none.
bool wholeNumber(const QString &text, qint64 *value);

}
