#pragma once
// A text-message gateway for the tests: a real HTTP server on 127.0.0.1 (a
// free port), optionally over TLS, that records every request and answers as
// told. It serves from the event loop of the thread that made it: the program's
// own wait for the answer lets it run.
#include <QByteArray>
#include <QList>
#include <QSslConfiguration>
#include <QString>
#include <QStringList>
#include <QUrlQuery>
#include <memory>

class QTcpServer;
class QTcpSocket;

class GatewayServer
{
public:
    enum class Answer {
        Accepted,    // {"status":1,...}
        Refused,     // {"status":0,"message":"Insufficient credits","details":"..."}
        NotJson,     // a page that is no JSON
        HttpError,   // status 500
        NoAnswer,    // the request is read, nothing is ever sent back
    };

    struct Request
    {
        QByteArray method;
        QByteArray target;   // path and query as sent
        QByteArray head;     // the whole request head
        QUrlQuery query() const;
        // A field of the query, decoded.
        QString field(const QString &name) const;
    };

    // Plain HTTP, or HTTPS with the given certificate and key.
    GatewayServer();
    explicit GatewayServer(const QSslConfiguration &tls);
    ~GatewayServer();

    quint16 port() const;
    // The address to put into the gateway parameter: "http://127.0.0.1:port/api/sms?".
    QString address() const;

    // The recipient ("to") of every request, in order.
    QStringList recipients() const;

    Answer answer = Answer::Accepted;
    int delayMs = 0;           // before answering
    QList<Request> requests;   // in order of arrival

private:
    void serve(QTcpSocket *socket);
    void respond(QTcpSocket *socket);

    std::unique_ptr<QTcpServer> m_server;
    bool m_tls = false;
    QList<QTcpSocket *> m_silent;   // kept open, never answered
};

// Writes a workstation settings file into folder (the embedded common.db and
// till.db of that folder, company 01, branch 001) with the gateway's time-out
// ([IQConvert] SMSTimeout, seconds) and reads it; the session's company,
// branch and session key stay as they were.
void useGatewayTimeout(const QString &folder, const QString &seconds);
