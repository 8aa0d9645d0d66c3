/*
 * Finds the branch's employees whose birthday is today, sends text messages to those who have had
 * none today and records each success, so that a later login on the same day skips them. One query
 * gives the employees with their count of today's records; the loop then sends through the shared
 * syssms_ fields, reads the outcome from syssms_Tally and counts it in sli_BirthdayReport. The
 * login reaches this through the callback that syssms_InstallBirthdayStep registers.
 */
#include "birthdaysms.h"
#include "syssendsms.h"
#include "login/loginsequence.h"
#include "login/reportedquery.h"
#include "login/sessionview.h"
#include "platform/readquery.h"
#include "session/blockingcall.h"
#include "session/commonfunctions.h"
#include "session/datamodules.h"
#include <QList>

namespace {
const QString kTxTp = QStringLiteral("POSEMP");

QString q(const QString &v) { return sfg_Quoted(v); }

struct Employee
{
    QString number, name, birthDate, idNo, cellPhone;
    int messagesToday = 0;
};

// Company, branch, employee number, date and type are the columns by which the employee query
// counts today's messages. Changing one here without the query would send the message again at the
// next login.
bool record(const SessionView &session, const Employee &e, const QString &today)
{
    sfg_AddSQL("INSERT INTO EMPTxans ( "
               "[CO], [Branch], [EmplNo], [TranDate], [TxTp], [Details], [Reference], [DrCr], [Amount]"
               " ) VALUES ( "
                   + QStringList{ q(session.co), q(session.branch), q(e.number), q(today), q(kTxTp), q(e.cellPhone), q(e.idNo),
                                  q(QString()), q("0") }
                         .join(",")
                   + ")",
               "NEW");
    return TgData::instance().slv_ExecSQL(1);
}
}

bool sli_Process_Employee_Birthday_SMS(const SessionView &session)
{
    // Reset first, so a run that ends early does not show the counts of the run before.
    sli_BirthdayReport = BirthdayReport{};
    const QString today = sfg_Date(0);
    if (today.isEmpty())
        return false;   // the server's date could not be read (reported)

    // The branch's employees whose birthday (month and day) is today, with
    // the number of today's messages each has had.
    ReadQuery &query = TgData::instance().vLoadQuery2;
    // The conditions on T1 stand in the join, not in WHERE, so employees without a message today
    // stay in the result with a count of 0. SUBSTRING from 6 for 5 turns "2024/03/15" into
    // "03/15", which leaves the year out of the comparison.
    const QStringList lines{
        "SELECT T0.[EmplNo], T0.[EmplName], T0.[BirthDate], T0.[IDNo], T0.[Telephone], T0.[CellPhone], ",
        " COUNT(T1.EmplNo) AS [SMSSent]",
        " FROM EMPMaster T0 WITH (NOLOCK)",
        " LEFT OUTER JOIN EMPTxans T1",
        " ON T1.[CO] = T0.[CO]",
        " AND T1.[Branch] = T0.[Branch]",
        " AND T1.[EmplNo] = T0.[EmplNo]",
        " AND T1.[TranDate] = " + q(today),
        " AND T1.[TxTp] = " + q(kTxTp),
        " WHERE T0.[CO] = " + q(session.co),
        " AND T0.[Branch] = " + q(session.branch),
        " AND SUBSTRING(T0.[BirthDate], 6, 5) = SUBSTRING(" + q(today) + ", 6, 5)",
        " GROUP BY T0.[EmplNo], T0.[EmplName], T0.[BirthDate], T0.[IDNo], T0.[Telephone], T0.[CellPhone]",
        " ORDER BY [EmplName]",
    };
    if (!openReported(query, lines,
                      { "999999", "SQL Error on Table: [EMPMaster] :-", "DataSLV", "sli_Process_Birthday_SMSs" }))
        return false;
    // The rows are copied and the query closed before the first message goes out, so it is not
    // held open while the gateway is awaited.
    QList<Employee> employees;
    for (; !query.eof(); query.next())
        employees.append({ query.text("EmplNo"), query.text("EmplName"), query.text("BirthDate"), query.text("IDNo"),
                           query.text("CellPhone"), query.value("SMSSent").toInt() });
    query.close();
    if (employees.isEmpty())
        return false;

    BirthdayReport &report = sli_BirthdayReport;
    report.birthdays = int(employees.size());
    bool gatewayDown = false;
    // With five birthdays, one already served, one sent and a time-out on the third, the report
    // ends with alreadySent 1, recorded 1, notSent 1 and notAttempted 2.
    for (const Employee &e : employees) {
        if (e.messagesToday >= 1) {
            ++report.alreadySent;
            continue;
        }
        if (gatewayDown) {
            // A gateway that does not answer must not hold the login for
            // minutes: the next login tries these again.
            ++report.notAttempted;
            continue;
        }
        syssms_Init(session);
        syssms_TxTp = kTxTp;
        syssms_Account = e.number;
        syssms_AccName = e.name;
        syssms_TranDate = e.birthDate;
        const bool processed = syssms_SendSMS(session);
        const SmsTally &tally = syssms_Tally;
        // A time-out stops the sending for later employees, but if the gateway took at least one
        // message for this one, the employee is still recorded below.
        gatewayDown = tally.timedOut > 0;
        if (!processed || tally.sent == 0) {
            ++report.notSent;
            if (tally.notConfigured > 0)
                ++report.notConfigured;
            continue;
        }
        if (!record(session, e, today))
            return false;
        ++report.recorded;
    }
    return !gatewayDown;
}

void syssms_InstallBirthdayStep()
{
    sli_SetBirthdayStep([]() -> bool {
        // The whole step counts as one call: between two messages the window
        // messages run too.
        BlockingCall busy;
        // The session is read when the step runs, not when it is installed, since installation
        // comes before the login.
        return sli_Process_Employee_Birthday_SMS(SessionView::current());
    });
}
