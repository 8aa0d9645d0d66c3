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
        // SQL Server gives a date and time; the embedded engine its text.
        QDateTime moment = v.typeId() == QMetaType::QDateTime ? v.toDateTime() : QDateTime();
        if (!moment.isValid()) {
            const QString text = v.toString().trimmed();
            for (const char *format : { "yyyy-MM-dd HH:mm:ss.zzz", "yyyy-MM-dd HH:mm:ss", "yyyy/MM/dd HH:mm:ss",
                                        "yyyy-MM-ddTHH:mm:ss.zzz", "yyyy-MM-ddTHH:mm:ss" }) {
                moment = QDateTime::fromString(text, format);
                if (moment.isValid())
                    break;
            }
        }
        if (moment.isValid())
            result = sfg_StripCodeSpace(moment.toString("yyyy/MM/dd HH:mm:ss"));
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
