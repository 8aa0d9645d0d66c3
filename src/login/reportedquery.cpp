/*
 * Opens read queries and turns a database error into an error window and a false return. After
 * success the query stays open on its result, and the caller closes it.
 */
#include "reportedquery.h"
#include "platform/readquery.h"
#include "session/commonfunctions.h"

bool openFilledReported(ReadQuery &q, const QueryErrorReport &report, QString *dbError)
{
    if (q.open())
        return true;
    // Copied before the close, so the message does not depend on the closed query.
    const QString error = q.lastError();
    q.close();
    sfg_ErrorDlg(report.errorNo, report.withDbText ? report.text + "\n" + error : report.text, report.program,
                 report.routine);
    if (dbError)
        *dbError = error;
    return false;
}

bool openReported(ReadQuery &q, const QStringList &lines, const QueryErrorReport &report)
{
    q.close();
    q.clear();
    for (const QString &line : lines)
        q.add(line);
    return openFilledReported(q, report);
}
