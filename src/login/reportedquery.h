#pragma once
// Opening a read query whose database error is reported at once.
#include <QString>
#include <QStringList>

class ReadQuery;

// What the error window shows when the read fails: the number, the text
// (followed by a line break and the database's message unless withDbText is
// false), the program and the routine.
struct QueryErrorReport
{
    QString errorNo;
    QString text;
    QString program;
    QString routine;
    bool withDbText = true;
};

// Opens q as it is filled. On a database error closes the query, shows the
// error window and returns false; the database's message in *dbError.
bool openFilledReported(ReadQuery &q, const QueryErrorReport &report, QString *dbError = nullptr);

// Closes q, fills it with the lines and opens it. On a database error closes
// the query, shows the error window and returns false.
bool openReported(ReadQuery &q, const QStringList &lines, const QueryErrorReport &report);
