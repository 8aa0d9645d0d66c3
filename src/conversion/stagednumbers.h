#pragma once
// What the staged conversions share in reading staging text: dates from the
// first ten characters, whatever their separator, and numbers that must be
// numbers (a text that is none stops the run, naming the document and the
// column, rather than being written as something else).
#include <QString>
#include <QStringList>

class DbConnection;
class FieldReader;
struct RunSummary;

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

// Whether a staging or export date is a calendar date: "yyyy/mm/dd" or
// "yyyy-mm-dd" of a real day, optionally followed by a time of day
// ("hh:mm", "hh:mm:ss", fractions of a second, an AM/PM marker) after a blank
// or a "T", and trailing blanks. Anything else (month 20, 31 February, day 0,
// "20261201", "31/02/2026", an empty text, a NUL or other character inside)
// is none.
bool calendarDate(const QString &text);

// Whether every one of `columns` of a row holds a calendar date; false with
// *bad naming the first that does not ("INVDATE "2026/20/01" is not a date
// (yyyy/mm/dd)").
bool datesOf(const FieldReader &row, const QStringList &columns, QString *bad);

// A staging or export text as a message quotes it: in double quotes, each
// control character (NUL included) as \xNN, at most 40 characters.
QString shown(const QString &text);

// The trimmed text as a number; false when it is none (empty included).
bool number(const QString &text, double *value);
// The same, naming the column when it is none: *bad "TOTAL holds no number".
bool numberIn(const QString &text, const QString &column, double *value, QString *bad);
// The trimmed text as a whole number; false when it is none.
bool wholeNumber(const QString &text, qint64 *value);

// Columns of a staging header table that together must name one header:
// their names as messages give them and their expressions in the query.
struct HeaderKey
{
    QStringList names;
    QStringList expressions;
};
// Looks for a key that occurs more than once among the rows of `from` (a
// FROM clause with its WHERE). True when the query ran: *found is then empty,
// or names the first such key and how often it occurs ("the header NUMBER
// "12" occurs 2 times"); false with the database's message in *found.
bool findTwice(DbConnection &connection, const QString &from, const QList<HeaderKey> &keys, QString *found);
// True when no key of `table`'s headers among `from` occurs twice; else the
// error window (unit, routine) names it, or the database's message, and the
// run must not start.
bool headersOnce(DbConnection &connection, const QString &table, const QString &from, const QList<HeaderKey> &keys,
                 const QString &unit, const QString &routine);

// Documents a run left out, named for its closing message and its summary.
struct NamedDocuments
{
    explicit NamedDocuments(const QString &what) : what(what) {}

    QString what;            // "document(s) without lines not written"
    qint64 count = 0;
    QStringList names;       // the first kListed
    static constexpr int kListed = 20;

    void clear()
    {
        count = 0;
        names.clear();
    }
    void add(const QString &name);
    // " : 2 document(s) without lines not written (Document G1 (account S1), ...)";
    // empty when there were none.
    QString message() const;
    // "document(s) without lines not written: 2" and a line for each named.
    void addNotes(RunSummary &summary) const;
};

}
