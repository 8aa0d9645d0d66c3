/*
 * Plays a scripted HTTP gateway on the loopback address so that a client under test talks to a
 * real socket. Each accepted connection goes to serve(), which collects bytes until the request
 * head is complete, records it in requests and, after delayMs, hands the socket to respond(). That
 * writes a short fixed answer in one go or passes a body to stream(), which sends it in chunks and
 * keeps bodySent and streaming up to date. The work is driven by signals and timers, so nothing
 * moves unless the owning thread's event loop runs. The public settings are read when an answer
 * starts, so set them before the request is made.
 */
#include "gatewayserver.h"
#include "testsupport.h"
#include "session/sessionstate.h"
#include "session/settings.h"
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QSslServer>
#include <QSslSocket>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>
#include <cstring>
#include <functional>
#include <QTest>

QUrlQuery GatewayServer::Request::query() const
{
    // For "/api/sms?to=1" the mark is at 8 and the query is "to=1"; a target without a question
    // mark gives an empty query.
    const qsizetype mark = target.indexOf('?');
    return QUrlQuery(mark < 0 ? QString() : QString::fromLatin1(target.mid(mark + 1)));
}

QString GatewayServer::Request::field(const QString &name) const
{
    return query().queryItemValue(name, QUrl::FullyDecoded);
}

GatewayServer::GatewayServer()
    : m_server(std::make_unique<QTcpServer>())
{
    // Port 0 lets the system pick a free port, which port() reports afterwards.
    QVERIFY(m_server->listen(QHostAddress::LocalHost, 0));
    // One signal may stand for several waiting connections, hence the loop until none is left.
    QObject::connect(m_server.get(), &QTcpServer::newConnection, [this] {
        while (QTcpSocket *socket = m_server->nextPendingConnection())
            serve(socket);
    });
}

GatewayServer::GatewayServer(const QSslConfiguration &tls)
    : m_tls(true)
{
    auto server = std::make_unique<QSslServer>();
    server->setSslConfiguration(tls);
    m_server = std::move(server);
    QVERIFY(m_server->listen(QHostAddress::LocalHost, 0));
    // A TLS connection is handed out once its handshake is done.
    QObject::connect(m_server.get(), &QTcpServer::pendingConnectionAvailable, [this] {
        while (QTcpSocket *socket = m_server->nextPendingConnection())
            serve(socket);
    });
}

GatewayServer::~GatewayServer()
{
    // Closing the server stops listening but leaves accepted sockets open, so the unanswered ones
    // are aborted here, while m_server, their parent, still exists.
    for (QTcpSocket *socket : m_silent)
        if (socket)
            socket->abort();
    m_server->close();
}

QStringList GatewayServer::recipients() const
{
    QStringList numbers;
    // A request without "to" adds an empty string, so positions match those in requests.
    for (const Request &r : requests)
        numbers << r.field("to");
    return numbers;
}

quint16 GatewayServer::port() const { return m_server->serverPort(); }

QString GatewayServer::address() const
{
    return QString("%1://127.0.0.1:%2/api/sms?").arg(m_tls ? "https" : "http").arg(port());
}

void GatewayServer::serve(QTcpSocket *socket)
{
    // The server owns the socket, which keeps the plain pointers in m_silent valid until m_server
    // is destroyed.
    socket->setParent(m_server.get());
    // A request head may arrive in several pieces, so the buffer has to outlive a single
    // readyRead; the lambda shares its ownership.
    auto buffer = std::make_shared<QByteArray>();
    QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, buffer] {
        buffer->append(socket->readAll());
        const qsizetype end = buffer->indexOf("\r\n\r\n");
        if (end < 0)
            return;
        Request r;
        r.head = buffer->left(end);
        const QList<QByteArray> first = r.head.left(r.head.indexOf("\r\n")).split(' ');
        r.method = first.value(0);
        r.target = first.value(1);
        requests.append(r);
        buffer->clear();
        if (answer == Answer::NoAnswer) {
            m_silent.append(socket);
            return;
        }
        QPointer<QTcpSocket> later(socket);
        // The timer's context is the server, so it cannot fire after the server is gone, and the
        // QPointer covers a socket deleted during the delay. The answer is chosen when the timer
        // fires, not when the request came in.
        QTimer::singleShot(delayMs, m_server.get(), [this, later] {
            if (later)
                respond(later);
        });
    });
}

void GatewayServer::respond(QTcpSocket *socket)
{
    QByteArray status = "200 OK", type = "application/json", body;
    switch (answer) {
    case Answer::Accepted:
        body = "{\"status\":1,\"message\":\"Message queued\",\"details\":\"1 credit used\"}";
        break;
    case Answer::Refused:
        body = "{\"status\":0,\"message\":\"Insufficient credits\",\"details\":\"Top up your account\"}";
        break;
    case Answer::NotJson:
        type = "text/html";
        body = "<html><body>Service temporarily unavailable</body></html>";
        break;
    case Answer::HttpError:
        status = "500 Internal Server Error";
        type = "text/plain";
        body = "internal error";
        break;
    // Reached when answer was switched to NoAnswer during the delay.
    case Answer::NoAnswer:
        return;
    case Answer::Oversized: {
        const QByteArray head = "{\"status\":1,\"message\":\"", tail = "\"}";
        // The frame takes 23 + 2 bytes, so the default 1048576 leaves 1048551 fill characters.
        // Below 25 the fill is empty and the body stays 25 bytes long.
        stream(socket, head + QByteArray(qMax<qint64>(0, streamBytes - head.size() - tail.size()), 'x') + tail);
        return;
    }
    case Answer::Trickle:
        stream(socket, "{\"status\":1,\"message\":\"Message queued\",\"details\":\"1 credit used\"}");
        return;
    }
    socket->write("HTTP/1.1 " + status + "\r\nContent-Type: " + type + "\r\nContent-Length: "
                  + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
    // Qt sends what is still queued before it closes the connection.
    socket->disconnectFromHost();
}

void GatewayServer::stream(QTcpSocket *socket, const QByteArray &body)
{
    QByteArray head = "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\n";
    if (declareLength)
        head += "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
    head += "Connection: close\r\n\r\n";
    socket->write(head);
    bodySent = 0;
    bodyTotal = body.size();
    streaming = true;

    // What the connection has taken: the head first, then the body.
    auto headLeft = std::make_shared<qint64>(head.size());
    QObject::connect(socket, &QTcpSocket::bytesWritten, socket, [this, headLeft](qint64 n) {
        // With 20 head bytes left, a report of 50 uses up those 20 and adds 30 to bodySent.
        const qint64 ofHead = qMin(n, *headLeft);
        *headLeft -= ofHead;
        bodySent += n - ofHead;
    });
    const auto ended = [this] { streaming = false; };
    QObject::connect(socket, &QTcpSocket::disconnected, socket, ended);
    QObject::connect(socket, &QAbstractSocket::errorOccurred, socket, ended);

    // One chunk more when the pause is over (or, without a pause, when the
    // connection has taken the last one), so that nothing piles up here.
    struct Sender
    {
        QPointer<QTcpSocket> socket;
        QByteArray body;
        qint64 offset = 0;
        int chunk = 1;
        int intervalMs = 0;
        std::function<void()> ended;
    };
    // A chunk of at least 1 byte keeps offset moving; with 0 the body would never end.
    auto sender = std::make_shared<Sender>(Sender{ socket, body, 0, qMax(1, chunkBytes), chunkIntervalMs, ended });
    // A lambda cannot name itself, so it receives itself as self to be able to schedule the next
    // call. paused is true for the first call and for those from the timer, false for those from
    // bytesWritten.
    const auto step = [](const std::shared_ptr<Sender> &s, bool paused, auto &&self) -> void {
        if (!s->socket || s->socket->state() != QAbstractSocket::ConnectedState) {
            s->ended();
            return;
        }
        if (s->offset >= s->body.size()) {
            // The last chunk may still be queued; the bytesWritten that empties the queue calls
            // step again and closes then.
            if (s->socket->bytesToWrite() == 0) {
                s->ended();
                s->socket->disconnectFromHost();
            }
            return;
        }
        // With a pause set, calls from bytesWritten must not send, or they would cut the pause
        // short. Without one, a chunk waits until the queue is empty, including the response head.
        if (s->intervalMs > 0 ? !paused : s->socket->bytesToWrite() > 0)
            return;
        // mid() shortens the last chunk, while offset may run past the body's size, which is why
        // the end test uses >=.
        s->socket->write(s->body.mid(s->offset, s->chunk));
        s->offset += s->chunk;
        if (s->intervalMs > 0)
            QTimer::singleShot(s->intervalMs, s->socket.get(), [s, self] { self(s, true, self); });
    };
    QObject::connect(socket, &QTcpSocket::bytesWritten, socket, [sender, step] { step(sender, false, step); });
    step(sender, true, step);
}

void useGatewayTimeout(const QString &folder, const QString &seconds)
{
    useWorkstationSettings(folder, "SMSTimeout=" + seconds.toLatin1() + "\r\n");
}
