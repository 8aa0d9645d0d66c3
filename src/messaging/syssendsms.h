#pragma once
// SysSendSMS: the text messages of a transaction. The company and branch
// configure, per transaction type, which messages go out (SysTxanSMS: the
// kind and the header and trailer templates); the recipients are the users
// registered for the type, the customer's contacts or the loyalty (VIP)
// member. One-time-password messages also leave a request record.
//
// A caller initialises the context, fills it, sends, and reads the outcome.
#include <QString>

struct SessionView;

// The message context (syssms_Init empties it).
inline QString syssms_TxTp;       // transaction type; required
inline QString syssms_TxTpKey;    // key of the transaction, kept with one-time-password requests
inline QString syssms_MsgType;    // "O" asks for the one-time-password kinds
inline QString syssms_Account;    // customer account, VIP card or cell number, or employee number
inline QString syssms_AccName, syssms_TranDate, syssms_User, syssms_DocNo, syssms_RefNo, syssms_Details;
inline QString syssms_AddText;
inline double syssms_Amount = 0, syssms_Balance = 0;
inline int syssms_OTP = 0;
inline QString syssms_TxtHeader, syssms_TxtTrailer, syssms_Message;   // templates of the row, the message
inline QString syssms_ReturnMsg;                                       // outcome text for the caller

// What the last syssms_SendSMS came to, message by message.
struct SmsTally
{
    int sent = 0;            // taken by the gateway (or described, in a dry run)
    int notConfigured = 0;   // no gateway address
    int invalidNumber = 0;
    int refused = 0;         // answered with another status
    int failed = 0;          // the call failed
    int timedOut = 0;
    int notAttempted = 0;    // left after a time-out
};
inline SmsTally syssms_Tally;

// Empties the context; the user becomes the session's user.
void syssms_Init(const SessionView &session);

// Sends every message configured for the context: true when the message rows
// were found and processed without a database error, whatever the gateway
// made of each message (see syssms_Tally). After a time-out of the gateway the
// rest of the messages are not attempted. The messages and their recipients
// are those of the session's company and branch (the customer's contacts:
// of its debtors' branch).
bool syssms_SendSMS(const SessionView &session);

// The template with its tags filled (see the table in the source), then "&"
// turned into "n" and every "H" into "h".
QString syssms_Make_Message(const QString &xTemplate);

// Writes a one-time-password request for a cell number, of the session's
// company, branch, user and workstation; the result is that of the write
// (callers go on regardless).
bool syssms_Create_OTP_Request(const SessionView &session, const QString &xCellNo);
