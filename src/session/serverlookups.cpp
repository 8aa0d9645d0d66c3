// The common routines that read the common database.
#include "commonfunctions.h"
#include "datamodules.h"
#include "sessionstate.h"
#include <QDateTime>

// Shares vcLoadQuery1 with sfg_GetErrorMessage, so a caller must not be reading rows from that
// query when it calls either one. A missing row or unreadable text still returns true, with an
// invalid date and time in now.
bool sfg_GetServerDateTime(QDateTime *now)
{
    ReadQuery &q = TcData::instance().vcLoadQuery1;
    q.close();
    q.clear();
    q.add("SELECT current_timestamp as SDate");
    if (!q.open()) {
        // Copied before close(), so that closing the query cannot affect the text shown.
        const QString error = q.lastError();
        q.close();
        sfg_ErrorDlg("SFG-007", "Error reading GetServerDate\n\n" + error, "SysFuncGlobal", "sfg_GetServerDate");
        return false;
    }
    QDateTime read;
    if (!q.eof()) {
        const QVariant v = q.value("SDate");
        if (v.typeId() == QMetaType::QDateTime) {
            // SQL Server through ODBC gives a date and time.
            read = v.toDateTime();
        } else {
            // The embedded engine gives its text, "yyyy-MM-dd HH:mm:ss.zzz".
            // Read it as it stands: no time zone is looked up.
            const QString text = v.toString().trimmed();
            // The date takes positions 0 to 9 and the time starts at position 11. A text of 23
            // characters is read with milliseconds, one of 19 without.
            const QDate date = QDate::fromString(text.left(10).replace('-', '/'), "yyyy/MM/dd");
            const QTime time = QTime::fromString(text.mid(11, 12), text.size() > 19 ? "HH:mm:ss.zzz" : "HH:mm:ss");
            // An unreadable time becomes midnight, while an unreadable date leaves the result
            // invalid. UTC only labels the value; the digits stay as read.
            if (date.isValid())
                read = QDateTime(date, time.isValid() ? time : QTime(0, 0), Qt::UTC);
        }
    }
    q.close();
    if (now)
        *now = read;
    return true;
}

QString sfg_GetServerDate()
{
    QDateTime now;
    // Both a failed query and a missing or unreadable date end up as "Not Found"; only the failed
    // query has shown a window.
    if (!sfg_GetServerDateTime(&now) || !now.isValid())
        return QStringLiteral("Not Found");
    return now.date().toString("yyyy/MM/dd");
}

// False means either that the query failed, after an error window, or that the table has no such
// number, without one.
bool sfg_GetErrorMessage(int xErrorNo)
{
    // Cleared first so that an unknown number does not leave the texts of an earlier error behind.
    gErrorMsg.clear();
    gErrorComment.clear();
    ReadQuery &q = TcData::instance().vcLoadQuery1;
    q.close();
    q.clear();
    q.add("SELECT [ErrorNo], [Message], [Comment] ");
    q.add(" FROM vcErrorMessages WITH (NOLOCK) ");
    // The number is compared as quoted text, and only messages of the current gSuite are found, so
    // gSuite must be set before the call.
    q.add(" WHERE [Suite] = " + sfg_Quoted(gSuite) + " AND [ErrorNo] = " + sfg_Quoted(QString::number(xErrorNo)));
    if (!q.open()) {
        const QString error = q.lastError();
        q.close();
        sfg_ErrorDlg("999999", "SQL Error on Table: vcErrorMessages :-\n" + error, "DataCMN", "");
        return false;
    }
    if (q.eof()) {
        q.close();
        return false;
    }
    gErrorMsg = q.text("Message");
    gErrorComment = q.text("Comment");
    q.close();
    return true;
}
