#pragma once
// SysComms: checking a cell number and sending one text message through the
// HTTP gateway named by the system parameters ("SYS" 104 the address, 105 the
// user name, 106 the password, 99 the default sender).
#include <QString>

// What the last sysc_SendSMS came to.
enum class SmsOutcome {
    None,
    Sent,            // the gateway answered with status "1"
    DryRun,          // described on standard error instead of sent (--dry-run)
    InvalidNumber,   // refused before the gateway
    NotConfigured,   // no gateway address: nothing sent
    Refused,         // the gateway answered, with another status or no JSON
    Failed,          // the HTTP call failed
    TimedOut,        // no answer within the time-out
};

// The call's fields; sysc_InitCommsFelds empties them.
inline QString sysc_CellNo;       // recipient
inline QString sysc_BodyHeader;   // message text
inline QString sysc_Name;         // sender ("from")
inline QString sysc_ReturnMsg;    // outcome text
inline QString sysc_TxTp, sysc_Account, sysc_AccountDB, sysc_Email, sysc_Subject, sysc_BodyTrailer,
    sysc_BodyDetails, sysc_Attachment, sysc_From;
inline SmsOutcome sysc_Outcome = SmsOutcome::None;

void sysc_InitCommsFelds();

// True when the whole number is ten digits in groups of 3, 3 and 4: the first
// group may stand in parentheses, "-", "." or "●" may separate the groups;
// nothing else (no blanks, no international prefix).
bool sysc_ValidatePhoneNumber(const QString &xNumber);

// Sends sysc_BodyHeader to sysc_CellNo; true when the gateway took it (or, in
// a dry run, when it was described instead). A refused number, a missing
// gateway address, a failed or timed-out call and a refusal by the gateway
// show nothing: the reason is left in sysc_ReturnMsg and sysc_Outcome.
bool sysc_SendSMS();

// The request address for the current fields: every value percent-encoded.
// With `masked` the password shows as the mask (for texts a person reads).
QString sysc_RequestAddress(bool masked);
