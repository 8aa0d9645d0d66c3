#pragma once
// The employees' birthday messages, sent by the login once the session key
// is set: every employee of the branch whose birthday is today and who has
// not had today's message gets the messages of transaction type "POSEMP".
// A message is recorded (EMPTxans) only when the gateway took at least one
// message for the employee, so a login after a failure tries again.

struct SessionView;

// What the last run came to, employee by employee.
struct BirthdayReport
{
    int birthdays = 0;       // employees whose birthday is today
    int alreadySent = 0;     // had today's message before
    int recorded = 0;        // sent and recorded
    int notSent = 0;         // no message taken by the gateway (see notConfigured)
    int notConfigured = 0;   // of those, no gateway address was set up
    int notAttempted = 0;    // left after the gateway timed out
};
inline BirthdayReport sli_BirthdayReport;

// Sends the birthday messages of the session's branch. False when there is no
// birthday today, on a database error (reported), or when a time-out of the
// gateway cut the run short; the login does not look at it.
bool sli_Process_Employee_Birthday_SMS(const SessionView &session);

// Makes the login's birthday step send them: the desktop start-up and every
// command that logs in call it before the login.
void syssms_InstallBirthdayStep();
