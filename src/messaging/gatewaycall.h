#pragma once
// One call to the text-message gateway: an HTTP POST of a built address, its
// answer read as text. The call waits with a local event loop, so the windows
// keep repainting, and gives up when the whole exchange (connection, request
// and answer) has not ended within the time-out, or as soon as the answer
// passes kGatewayAnswerLimit bytes (a gateway's answer is a line of JSON).
#include <QByteArray>
#include <QString>
#include <QStringList>

// The largest answer read: 64 KiB. A larger one is a failure of the call.
inline constexpr qint64 kGatewayAnswerLimit = 64 * 1024;

struct GatewayAnswer
{
    enum class Kind { Answered, Failed, TimedOut };
    Kind kind = Kind::Failed;
    QByteArray body;   // the answer (Answered)
    QString error;     // what went wrong (Failed, TimedOut), secrets masked
};

// How long a call may take: [IQConvert] SMSTimeout in seconds (fractions
// allowed), 30 when it is not set or is no positive number.
int sysc_GatewayTimeoutMs();

// Posts to the address (no body of its own) and waits for the answer. The
// HTTP client likes to name the address it failed on: in its error text every
// spelling of the address becomes `shownAddress` (the address with its
// secrets masked), and every text in `secrets` is masked wherever it is left.
GatewayAnswer sysc_PostToGateway(const QString &address, const QString &shownAddress, int timeoutMs,
                                 const QStringList &secrets);

// The text with every secret, as written and percent-encoded, replaced by
// the mask.
QString sysc_MaskSecrets(const QString &text, const QStringList &secrets);
inline const QString kSecretMask = QStringLiteral("********");
