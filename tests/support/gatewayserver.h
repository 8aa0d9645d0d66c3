#pragma once
// A text-message gateway for the tests: a real HTTP server on 127.0.0.1 (a
// free port), optionally over TLS, that records every request and answers as
// told. It serves from the event loop of the thread that made it: the program's
// own wait for the answer lets it run.
#include <QByteArray>
#include <QList>
#include <QMetaType>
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
        Oversized,   // {"status":1,"message":"xxx...x"}: streamBytes in all, chunk by chunk
        Trickle,     // the accepted answer, a chunk (of 1 byte by default) at a time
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

    // How Oversized and Trickle answers are sent: the body's size (Oversized),
    // its chunks, the pause between two (0: each as soon as the connection
    // has taken the one before), whether the head says how long it is.
    qint64 streamBytes = 1 << 20;
    int chunkBytes = 16 * 1024;
    int chunkIntervalMs = 0;
    bool declareLength = true;
    // What went out of the last such answer: body bytes taken by the
    // connection, and whether it is still being sent (false once it ended:
    // sent whole, or the client went away).
    qint64 bodySent = 0;
    qint64 bodyTotal = 0;
    bool streaming = false;

private:
    void serve(QTcpSocket *socket);
    void respond(QTcpSocket *socket);
    void stream(QTcpSocket *socket, const QByteArray &body);

    std::unique_ptr<QTcpServer> m_server;
    bool m_tls = false;
    QList<QTcpSocket *> m_silent;   // kept open, never answered
};

// Writes a workstation settings file into folder (the embedded common.db and
// till.db of that folder, company 01, branch 001) with the gateway's time-out
// ([IQConvert] SMSTimeout, seconds) and reads it; the session's company,
// branch and session key stay as they were.
void useGatewayTimeout(const QString &folder, const QString &seconds);

Q_DECLARE_METATYPE(GatewayServer::Answer)
