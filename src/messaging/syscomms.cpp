/*
 * Sends one text message as a POST to an HTTP gateway and sorts the result into an SmsOutcome. The
 * sysc_ globals carry both input and result: a caller empties them, fills in number, text and
 * perhaps sender, calls sysc_SendSMS, and reads sysc_Outcome and sysc_ReturnMsg before the next
 * call overwrites them. The number and the gateway address are checked before anything is sent.
 */
#include "syscomms.h"
#include "gatewaycall.h"
#include "messaging/sysjsonparser.h"
#include "login/sysparams.h"
#include "platform/sqllog.h"
#include "session/blockingcall.h"
#include "session/commonfunctions.h"
#include <QRegularExpression>
#include <QUrl>
#include <cstdio>

namespace {
QString encoded(const QString &value) { return QString::fromLatin1(QUrl::toPercentEncoding(value)); }

// Trimmed, so that an address of blanks alone counts as no gateway. The first field is appended
// directly to it, so the parameter must already end in its own "?" or "&".
QString gatewayAddress() { return sfslv_GetParam("SYS", 104).trimmed(); }
QString gatewayPassword() { return sfslv_GetParam("SYS", 106); }

// Returns false so that a failing step can record its reason and leave sysc_SendSMS in one
// statement.
bool fail(SmsOutcome outcome, const QString &message)
{
    sysc_Outcome = outcome;
    sysc_ReturnMsg = message;
    return false;
}
}

void sysc_InitCommsFelds()
{
    for (QString *field : { &sysc_CellNo, &sysc_BodyHeader, &sysc_Name, &sysc_ReturnMsg, &sysc_TxTp,
                            &sysc_Account, &sysc_AccountDB, &sysc_Email, &sysc_Subject, &sysc_BodyTrailer,
                            &sysc_BodyDetails, &sysc_Attachment, &sysc_From })
        field->clear();
    sysc_Outcome = SmsOutcome::None;
}

bool sysc_ValidatePhoneNumber(const QString &xNumber)
{
    // The whole text must match: anchored at both ends, so not even a line
    // end may follow.
    static const QRegularExpression pattern(QRegularExpression::anchoredPattern(
        QStringLiteral("\\(?([0-9]{3})\\)?[-.\u25CF]?([0-9]{3})[-.\u25CF]?([0-9]{4})")));
    // Separators are optional: "0123456789" passes as 012, 345 and 6789, while "+0123456789" fails
    // at the plus sign.
    return pattern.match(xNumber).hasMatch();
}

QString sysc_RequestAddress(bool masked)
{
    // The address as the gateway expects it, each value percent-encoded so
    // that no "&", "#", "%", "+" or blank of a value can cut the request or
    // add a field of its own.
    return gatewayAddress() + "action=message_send&username=" + encoded(sfslv_GetParam("SYS", 105))
        + "&password=" + (masked ? kSecretMask : encoded(gatewayPassword())) + "&to=" + encoded(sysc_CellNo)
        + "&text=" + encoded(sysc_BodyHeader) + "&from=" + encoded(sysc_Name);
}

bool sysc_SendSMS()
{
    sysc_Outcome = SmsOutcome::None;
    sysc_ReturnMsg.clear();
    if (!sysc_ValidatePhoneNumber(sysc_CellNo))
        return fail(SmsOutcome::InvalidNumber, "CANNOT SEND SMS\nInvalid Cellphone Number Format");

    const QString sender = sfslv_GetParam("SYS", 99);
    // The default goes into sysc_Name itself, so it stays there after the call until
    // sysc_InitCommsFelds clears it.
    if (sysc_Name.trimmed().isEmpty() && !sender.trimmed().isEmpty())
        sysc_Name = sender;

    if (gatewayAddress().isEmpty())
        return fail(SmsOutcome::NotConfigured,
                    "CANNOT SEND SMS\nNo text message gateway is set up (system parameter SYS 104 is blank)");

    // This copy has the password masked because it is printed in a dry run and handed to the
    // gateway call beside the real address.
    const QString shown = sysc_RequestAddress(true);
    if (SqlLog::dryRun()) {
        std::fprintf(stderr, "dry run: text message not sent: POST %s\n", qPrintable(shown));
        sysc_Outcome = SmsOutcome::DryRun;
        sysc_ReturnMsg = "Dry run: text message not sent";
        return true;
    }

    BlockingCall busy;
    sfg_ProcessMessages();
    const GatewayAnswer answer =
        sysc_PostToGateway(sysc_RequestAddress(false), shown, sysc_GatewayTimeoutMs(),
                           { gatewayPassword() });
    if (answer.kind != GatewayAnswer::Kind::Answered)
        return fail(answer.kind == GatewayAnswer::Kind::TimedOut ? SmsOutcome::TimedOut : SmsOutcome::Failed,
                    "Error Sending Text Message\n" + answer.error);

    sfg_ProcessMessages();
    const QString body = QString::fromUtf8(answer.body);
    const QString status = sj_Parse_Tag(body, "status");
    const QString message = sj_Parse_Tag(body, "message");
    const QString details = sj_Parse_Tag(body, "details");
    // The parser gives a number as written, so 1 and "1" both pass but 1.0 does not. A reply that
    // is no JSON object gives an empty status and ends here as Refused.
    if (status != "1")
        return fail(SmsOutcome::Refused,
                    sysc_MaskSecrets("SMS Not Sent\n\nResponse Status = " + status + "\nMessage = " + message
                                         + "\nDetail = " + details,
                                     { gatewayPassword() }));
    sysc_Outcome = SmsOutcome::Sent;
    return true;
}
