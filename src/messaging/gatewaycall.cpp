#include "gatewaycall.h"
#include "session/settings.h"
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

    QNetworkAccessManager manager;
    QNetworkRequest request(url);
    // No form of our own: the message travels in the address.
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArray("application/x-www-form-urlencoded"));
    QNetworkReply *reply = manager.post(request, QByteArray());

    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    bool timedOut = false;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QObject::connect(&timer, &QTimer::timeout, &loop, [&] {
        timedOut = true;
        loop.quit();
    });
    timer.start(timeoutMs);
    if (!reply->isFinished())
        loop.exec();
    timer.stop();

    if (timedOut && !reply->isFinished()) {
        reply->abort();
        answer.kind = GatewayAnswer::Kind::TimedOut;
        answer.error = QString("No answer from the text message gateway within %1 seconds").arg(timeoutMs / 1000.0);
    } else if (reply->error() != QNetworkReply::NoError) {
        answer.error = cleanError(reply->errorString(), { url, reply->url() }, address, shownAddress, secrets);
    } else {
        answer.kind = GatewayAnswer::Kind::Answered;
        answer.body = reply->readAll();
    }
    reply->deleteLater();
    return answer;
}
