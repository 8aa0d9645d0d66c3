// The common routines that read the common database.
#include "commonfunctions.h"
#include "datamodules.h"
#include "sessionstate.h"
#include <QDateTime>

QString sfg_GetServerDate()
{
    ReadQuery &q = TcData::instance().vcLoadQuery1;
    q.close();
    q.clear();
    q.add("SELECT current_timestamp as SDate");
    QString result = QStringLiteral("Not Found");
    if (!q.open()) {
        const QString error = q.lastError();
        q.close();
        sfg_ErrorDlg("SFG-007", "Error reading GetServerDate\n\n" + error, "SysFuncGlobal", "sfg_GetServerDate");
        return result;
    }
    if (!q.eof()) {
        const QVariant v = q.value("SDate");
        if (v.typeId() == QMetaType::QDateTime) {
            // SQL Server through ODBC gives a date and time.
            result = sfg_StripCodeSpace(v.toDateTime().toString("yyyy/MM/dd HH:mm:ss"));
        } else {
            // The embedded engine gives its text, "yyyy-MM-dd HH:mm:ss.zzz". Read
            // the date part as it stands: this runs for every row converted.
            const QString text = v.toString().trimmed();
            const QDate date = QDate::fromString(text.left(10).replace('-', '/'), "yyyy/MM/dd");
            if (date.isValid())
                result = date.toString("yyyy/MM/dd");
        }
    }
    q.close();
    return result;
}

bool sfg_GetErrorMessage(int xErrorNo)
{
    gErrorMsg.clear();
    gErrorComment.clear();
    ReadQuery &q = TcData::instance().vcLoadQuery1;
    q.close();
    q.clear();
    q.add("SELECT [ErrorNo], [Message], [Comment] ");
    q.add(" FROM vcErrorMessages WITH (NOLOCK) ");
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
