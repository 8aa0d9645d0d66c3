#include "gatewaycall.h"
#include "session/settings.h"
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRegularExpression>
#include <QTimer>
#include <QUrl>

int sysc_GatewayTimeoutMs()
{
    bool ok = false;
    const double seconds = sfg_WorkstationSetting("IQConvert", "SMSTimeout", "30").trimmed().toDouble(&ok);
    if (!ok || !(seconds > 0))
        return 30000;
    return int(qMin(seconds, 3600.0) * 1000);
}

QString sysc_MaskSecrets(const QString &text, const QStringList &secrets)
{
    QString out = text;
    for (const QString &secret : secrets) {
        if (secret.isEmpty())
            continue;
        // Encoded: "%2f" as well as "%2F".
        out.replace(QString::fromLatin1(QUrl::toPercentEncoding(secret)), kSecretMask, Qt::CaseInsensitive);
        out.replace(secret, kSecretMask);
    }
    return out;
}

namespace {
QString cleanError(const QString &error, const QList<QUrl> &urls, const QString &address,
                   const QString &shownAddress, const QStringList &secrets)
{
    QString out = error;
    QStringList spellings{ address };
    for (const QUrl &url : urls)
        spellings << url.toString() << url.toString(QUrl::FullyEncoded)
                  << url.toDisplayString() << url.toString(QUrl::RemoveQuery);
    // Longest first, so that no spelling is left half replaced.
    std::sort(spellings.begin(), spellings.end(),
              [](const QString &a, const QString &b) { return a.size() > b.size(); });
    for (const QString &spelling : spellings)
        if (!spelling.isEmpty())
            out.replace(spelling, shownAddress);
    // Any other address the client may name (after a redirect, say).
    static const QRegularExpression anyAddress(QStringLiteral("\\b[A-Za-z][A-Za-z0-9+.-]*://\\S+"));
    out.replace(anyAddress, shownAddress);
    return sysc_MaskSecrets(out, secrets);
}
}

GatewayAnswer sysc_PostToGateway(const QString &address, const QString &shownAddress, int timeoutMs,
                                 const QStringList &secrets)
{
    GatewayAnswer answer;
    const QUrl url(address);
    if (!url.isValid() || url.scheme().isEmpty() || url.host().isEmpty()) {
        answer.error = "The text message gateway address is not a valid address: " + shownAddress;
        return answer;
    }

    // The whole exchange (look-up, connection, request, answer) counts
    // against the one time-out.
    const QDeadlineTimer deadline(timeoutMs);
    QNetworkAccessManager manager;
    QNetworkRequest request(url);
    // No form of our own: the message travels in the address.
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArray("application/x-www-form-urlencoded"));
    QNetworkReply *reply = manager.post(request, QByteArray());
    // The client stops reading from the connection once this much waits
    // unread, so a gateway that sends without end cannot fill the memory.
    reply->setReadBufferSize(kGatewayAnswerLimit + 1);

    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    bool timedOut = false, tooLarge = false;
    QByteArray body;
    const auto stop = [&](bool &why) {
        why = true;
        loop.quit();
    };
    // An answer that says it is larger than the limit is not read at all;
    // one that turns out larger is given up as soon as it passes the limit.
    QObject::connect(reply, &QNetworkReply::metaDataChanged, &loop, [&] {
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid() && length.toLongLong() > kGatewayAnswerLimit)
            stop(tooLarge);
    });
    QObject::connect(reply, &QNetworkReply::readyRead, &loop, [&] {
        if (tooLarge || timedOut)
            return;
        body += reply->read(kGatewayAnswerLimit + 1 - body.size());
        if (body.size() > kGatewayAnswerLimit)
            stop(tooLarge);
        else if (deadline.hasExpired())
            stop(timedOut);   // the timer may wait behind a stream of arrivals
    });
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QObject::connect(&timer, &QTimer::timeout, &loop, [&] { stop(timedOut); });
    timer.start(int(qMax<qint64>(0, deadline.remainingTime())));
    if (!reply->isFinished())
        loop.exec();
    timer.stop();
    if (reply->isFinished())
        timedOut = false;   // the answer was whole at the last moment
    else if (!tooLarge && deadline.hasExpired())
        timedOut = true;
    // What has come but was not read yet still counts against the limit.
    if (!tooLarge && !timedOut) {
        body += reply->read(kGatewayAnswerLimit + 1 - body.size());
        tooLarge = body.size() > kGatewayAnswerLimit;
    }
    QObject::disconnect(reply, nullptr, &loop, nullptr);

    if (tooLarge) {
        reply->abort();
        answer.error = QString("The text message gateway's answer is larger than %1 KiB: not read")
                           .arg(kGatewayAnswerLimit / 1024);
    } else if (timedOut) {
        reply->abort();
        answer.kind = GatewayAnswer::Kind::TimedOut;
        answer.error = QString("No answer from the text message gateway within %1 seconds").arg(timeoutMs / 1000.0);
    } else if (reply->error() != QNetworkReply::NoError) {
        answer.error = cleanError(reply->errorString(), { url, reply->url() }, address, shownAddress, secrets);
    } else {
        answer.kind = GatewayAnswer::Kind::Answered;
        answer.body = body;
    }
    reply->deleteLater();
    return answer;
}
