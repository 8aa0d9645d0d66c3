// Sending one text message through the gateway: a real HTTP server on
// 127.0.0.1 that records the request and answers as told.
#include "gatewayserver.h"
#include "login/sysparams.h"
#include "messaging/gatewaycall.h"
#include "messaging/syscomms.h"
#include "platform/sqllog.h"
#include "session/blockingcall.h"
#include "session/settings.h"
#include "testsupport.h"
#include <QElapsedTimer>
#include <QFile>
#include <QSslCertificate>
#include <QSslKey>
#include <QSslSocket>
#include <QTimer>
#include <QTest>

namespace {
// A password with every character that could cut or reshape a request.
const QString kPassword = QStringLiteral("p@ss w&rd#1+%41=");

// A later call for the same number replaces the value, which lets a test overrule one parameter
// after prepare() has set them all.
void setParam(int no, const QString &value) { par_MergeParam("SYS", no, QString(), value); }

// The query as a typical gateway decodes it: "+" is a blank, then %XX.
QMap<QString, QString> formDecoded(const QByteArray &target)
{
    // Decoding happens after the split at "&", so an encoded "%26" inside a value does not start a
    // new field. A name that comes twice keeps its last value, as QMap::insert overwrites.
    QMap<QString, QString> fields;
    // Without a "?" indexOf gives -1, the offset becomes 0 and the whole target is read as the
    // query.
    const QByteArray query = target.mid(target.indexOf('?') + 1);
    for (QByteArray pair : query.split('&')) {
        // This has to come before the percent decoding: the other way round, a real plus sent as
        // "%2B" would be decoded to "+" and then turned into a blank.
        pair.replace('+', ' ');
        // The first "=" separates name and value; any further one stays in the value.
        const qsizetype eq = pair.indexOf('=');
        fields.insert(QUrl::fromPercentEncoding(pair.left(eq)), QUrl::fromPercentEncoding(pair.mid(eq + 1)));
    }
    return fields;
}

// Every spelling of the password that a text could carry.
void verifyNoPassword(const QString &text)
{
    // The two fragments catch a password that was cut or only partly masked. The encoded form
    // differs from the plain one in, for instance, "%40" for "@" and "%26" for "&". A failed check
    // here marks the test as failed but returns from this helper alone, so the calling test runs
    // on.
    for (const QString &form : { kPassword, QString::fromLatin1(QUrl::toPercentEncoding(kPassword)),
                                 QString("w&rd#1"), QString("p@ss") })
        QVERIFY2(!text.contains(form), qPrintable(text));
}

// If either file cannot be opened the result is an empty configuration, which the caller
// recognises by its null certificate and key.
QSslConfiguration serverTls()
{
    QFile cert(QStringLiteral(IQC_TEST_DATA) + "/gateway-cert.pem");
    QFile key(QStringLiteral(IQC_TEST_DATA) + "/gateway-key.pem");
    if (!cert.open(QIODevice::ReadOnly) || !key.open(QIODevice::ReadOnly))
        return {};
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setLocalCertificate(QSslCertificate(cert.readAll()));
    tls.setPrivateKey(QSslKey(key.readAll(), QSsl::Rsa));
    // The server asks the client for no certificate of its own; what is under test is the client's
    // check of the server.
    tls.setPeerVerifyMode(QSslSocket::VerifyNone);
    return tls;
}
}

// Lets the outcome be a column of the data tables, where values are kept as QVariant.
Q_DECLARE_METATYPE(SmsOutcome)

class TestGateway : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestHome> home;

    // Needs the home directory that init() creates. A test calls it again to replace the five
    // seconds set there.
    void useTimeout(const QString &seconds) { useGatewayTimeout(home->path(), seconds); }

    // A message to a valid number through the given gateway address.
    void prepare(const QString &address)
    {
        // The parameters and the sysc_ fields are shared by the whole process, so each message
        // starts from a cleared list. A test that wants other values sets them after this call, or
        // they are overwritten here.
        grdParams.clear();
        setParam(99, "SALVERN");
        // The address already ends where the query begins ("/api/sms?"), so the fields of the
        // request follow it directly.
        setParam(104, address);
        setParam(105, "iq user");
        setParam(106, kPassword);
        sysc_InitCommsFelds();
        sysc_CellNo = "0825551234";
        sysc_BodyHeader = "hello  Thandi !";
    }

private slots:
    // Qt Test runs this before each row of a data table too, so rows share neither settings nor
    // parameters.
    void init()
    {
        home = std::make_unique<TestHome>();
        useTimeout("5");
    }
    // Runs after a failed check as well, which is why the dry-run switch is put back here and not
    // at the end of the test that sets it. The settings file is let go before the home directory
    // that holds it is removed.
    void cleanup()
    {
        SqlLog::setDryRun(false);
        sfg_SetSettingsFile(QString());
        grdParams.clear();
        home.reset();
    }

    void answers_data()
    {
        QTest::addColumn<GatewayServer::Answer>("answer");
        QTest::addColumn<bool>("sent");
        QTest::addColumn<SmsOutcome>("outcome");
        QTest::addColumn<QString>("returned");   // sysc_ReturnMsg, or how it starts (ending in "...")

        QTest::newRow("accepted") << GatewayServer::Answer::Accepted << true << SmsOutcome::Sent << "";
        // A refusal is an answer the gateway gave over a working connection; its status, message
        // and detail are passed on in the text.
        QTest::newRow("refused") << GatewayServer::Answer::Refused << false << SmsOutcome::Refused
                                 << "SMS Not Sent\n\nResponse Status = 0\nMessage = Insufficient credits\n"
                                    "Detail = Top up your account";
        // An answer that cannot be parsed counts as a refusal with blank details, not as a failed
        // call, and so is not mistaken for a sent message.
        QTest::newRow("not JSON") << GatewayServer::Answer::NotJson << false << SmsOutcome::Refused
                                  << "SMS Not Sent\n\nResponse Status = \nMessage = \nDetail = ";
        // The rest of this text comes from the HTTP client, so the row fixes just its first line.
        QTest::newRow("HTTP error") << GatewayServer::Answer::HttpError << false << SmsOutcome::Failed
                                    << "Error Sending Text Message\n...";
        // The seconds in the text are the setting of the test, 0.5, and change with it.
        QTest::newRow("no answer") << GatewayServer::Answer::NoAnswer << false << SmsOutcome::TimedOut
                                   << "Error Sending Text Message\nNo answer from the text message gateway "
                                      "within 0.5 seconds";
    }
    void answers()
    {
        QFETCH(GatewayServer::Answer, answer);
        QFETCH(bool, sent);
        QFETCH(SmsOutcome, outcome);
        QFETCH(QString, returned);
        useTimeout("0.5");
        GatewayServer server;
        server.answer = answer;
        prepare(server.address());
        ScopedRecorder rec;

        QElapsedTimer clock;
        clock.start();
        QCOMPARE(sysc_SendSMS(), sent);
        // The limit lies below the five seconds set by init(), so the row without an answer would
        // also fail if the shorter setting were not picked up.
        QVERIFY(clock.elapsed() < 4000);   // bounded by the time-out, whatever the gateway does
        QCOMPARE(sysc_Outcome, outcome);
        // "Error Sending Text Message\n..." loses its last three characters and is compared as a
        // prefix. The empty text of the accepted row takes the other branch and must match
        // exactly.
        if (returned.endsWith("..."))
            QVERIFY2(sysc_ReturnMsg.startsWith(returned.chopped(3)), qPrintable(sysc_ReturnMsg));
        else
            QCOMPARE(sysc_ReturnMsg, returned);
        // One request even after a failure: the call does not repeat a message by itself.
        QCOMPARE(server.requests.size(), 1);
        QCOMPARE(server.requests[0].method, QByteArray("POST"));
        QVERIFY(rec.entries.isEmpty());   // failures of the gateway show nothing
        verifyNoPassword(sysc_ReturnMsg);
    }

    // The HTTP client names the address it failed on; the password in it
    // never reaches the outcome text.
    void errorTextsNeverCarryThePassword_data()
    {
        QTest::addColumn<bool>("listening");
        QTest::newRow("server error") << true;
        QTest::newRow("nobody listening") << false;
    }
    void errorTextsNeverCarryThePassword()
    {
        QFETCH(bool, listening);
        // Declared outside the block because the address must outlive the server: the second row
        // needs a port that was real a moment ago and has no listener now.
        QString address;
        {
            GatewayServer server;
            server.answer = GatewayServer::Answer::HttpError;
            address = server.address();
            if (listening) {
                prepare(address);
                QVERIFY(!sysc_SendSMS());
                QVERIFY2(sysc_ReturnMsg.contains("server replied: Internal Server Error"), qPrintable(sysc_ReturnMsg));
                // The mask shows that the text did quote the request address. Without this check,
                // the search for the password could pass merely because no address was in the
                // text.
                QVERIFY2(sysc_ReturnMsg.contains("password=********"), qPrintable(sysc_ReturnMsg));
            }
        }
        if (!listening) {
            prepare(address);   // the server is gone: the connection is refused
            QVERIFY(!sysc_SendSMS());
            QCOMPARE(sysc_Outcome, SmsOutcome::Failed);
            QVERIFY(sysc_ReturnMsg.startsWith("Error Sending Text Message\n"));
        }
        verifyNoPassword(sysc_ReturnMsg);
    }

    // Every value is percent-encoded: "#", "%", "+", "&", "=" and blanks can
    // neither cut the request nor add a field of their own.
    void everyValueEncoded_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("sender");
        QTest::newRow("plain") << "iquser" << "0825551234" << "hello" << "SALVERN";
        // Numbers with separators are accepted and reach the gateway as typed; the separators are
        // not stripped.
        QTest::newRow("blanks and plus") << "iq user" << "082-555-1234" << "1 + 1 = 2" << "Demo Shop";
        // Sent raw, "&to=" would open a second recipient field, and "#" would start a fragment, so
        // that everything behind it would be lost.
        QTest::newRow("would cut the request") << "a&to=0000000000" << "(082)555.1234"
                                               << "Order #12 &from=EVIL" << "S#1";
        // A raw "%41" would arrive as "A" and a raw "%20" as a blank, while "%zz" is no valid
        // escape. All three have to come back unchanged.
        QTest::newRow("percent") << "100%" << "082\u25CF555\u25CF1234" << "50% off %41 %zz" << "%20";
        QTest::newRow("other letters") << "\u00e9t\u00e9" << "0825551234" << "Gr\u00fc\u00dfe \u263A\nline 2"
                                       << "Caf\u00e9";
    }
    void everyValueEncoded()
    {
        QFETCH(QString, user);
        QFETCH(QString, number);
        QFETCH(QString, text);
        QFETCH(QString, sender);
        GatewayServer server;
        prepare(server.address());
        // These four follow prepare(), which fills the same parameter and fields with its
        // defaults.
        setParam(105, user);
        sysc_CellNo = number;
        sysc_BodyHeader = text;
        sysc_Name = sender;
        QVERIFY2(sysc_SendSMS(), qPrintable(sysc_ReturnMsg));
        QCOMPARE(server.requests.size(), 1);
        const QByteArray target = server.requests[0].target;
        QVERIFY(target.startsWith("/api/sms?"));
        // Looks at the target before decoding. With "+" forbidden too, blanks must have gone out
        // as "%20", which does not depend on how a gateway reads a plus. "&", "=" and "%" are left
        // out of the list because the query itself is built with them.
        for (const char c : { ' ', '+', '#', '\n' })
            QVERIFY2(!target.contains(c), target.constData());
        const QMap<QString, QString> fields = formDecoded(target);
        // QMap returns its keys sorted, so this list says which fields exist and not their order.
        // A field smuggled in under a new name would make it longer; one that repeats a known name
        // shows up in the value checks below.
        QCOMPARE(fields.keys(), QStringList({ "action", "from", "password", "text", "to", "username" }));
        QCOMPARE(fields["action"], QString("message_send"));
        QCOMPARE(fields["username"], user);
        QCOMPARE(fields["password"], kPassword);
        QCOMPARE(fields["to"], number);
        QCOMPARE(fields["text"], text);
        QCOMPARE(fields["from"], sender);
        // The order the gateway is used to.
        QVERIFY(target.indexOf("username=") < target.indexOf("&password=")
                && target.indexOf("&password=") < target.indexOf("&to=")
                && target.indexOf("&to=") < target.indexOf("&text=")
                && target.indexOf("&text=") < target.indexOf("&from="));
    }

    void sender_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("param99");
        QTest::addColumn<QString>("from");
        QTest::newRow("from the parameter") << "" << "SALVERN" << "SALVERN";
        // A name made of blanks counts as none, so the parameter steps in.
        QTest::newRow("blank name") << "   " << "SALVERN" << "SALVERN";
        QTest::newRow("given") << "SHOP" << "SALVERN" << "SHOP";
        // A missing sender does not stop the message: it is sent with an empty "from".
        QTest::newRow("neither") << "" << " " << "";
    }
    void sender()
    {
        QFETCH(QString, name);
        QFETCH(QString, param99);
        QFETCH(QString, from);
        GatewayServer server;
        prepare(server.address());
        setParam(99, param99);
        sysc_Name = name;
        QVERIFY(sysc_SendSMS());
        // value(0) gives an empty request when none arrived, so the comparison is made without
        // indexing into an empty list.
        QCOMPARE(server.requests.value(0).field("from"), from);
    }

    // Nothing reaches the gateway for a refused number or without an address,
    // and no window opens.
    void nothingSent_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<bool>("withAddress");
        QTest::addColumn<SmsOutcome>("outcome");
        QTest::addColumn<QString>("returned");
        // The local form of the same number, 0825551234, is accepted elsewhere in these tests; it
        // is the leading "+27" form that is refused.
        QTest::newRow("international number") << "+27825551234" << true << SmsOutcome::InvalidNumber
                                              << "CANNOT SEND SMS\nInvalid Cellphone Number Format";
        QTest::newRow("blank number") << "" << true << SmsOutcome::InvalidNumber
                                      << "CANNOT SEND SMS\nInvalid Cellphone Number Format";
        QTest::newRow("no gateway address") << "0825551234" << false << SmsOutcome::NotConfigured
                                            << "CANNOT SEND SMS\nNo text message gateway is set up (system "
                                               "parameter SYS 104 is blank)";
    }
    void nothingSent()
    {
        QFETCH(QString, number);
        QFETCH(bool, withAddress);
        QFETCH(SmsOutcome, outcome);
        QFETCH(QString, returned);
        GatewayServer server;
        // Three blanks stand for the missing address, so the row also shows that a parameter of
        // blanks is treated as blank.
        prepare(withAddress ? server.address() : QString("   "));
        sysc_CellNo = number;
        ScopedRecorder rec;
        QVERIFY(!sysc_SendSMS());
        QCOMPARE(sysc_Outcome, outcome);
        QCOMPARE(sysc_ReturnMsg, returned);
        // Gives the event loop time to deliver a request that might still be on its way; checked
        // at once, the list could be empty just because the server had not run yet.
        QTest::qWait(50);
        QVERIFY(server.requests.isEmpty());
        QVERIFY(rec.entries.isEmpty());
    }

    // A dry run describes the request instead of sending it.
    void dryRunSendsNothing()
    {
        GatewayServer server;
        prepare(server.address());
        SqlLog::setDryRun(true);
        // A dry run reports success, so a caller that must know whether a message really left has
        // to look at sysc_Outcome.
        QVERIFY(sysc_SendSMS());
        QCOMPARE(sysc_Outcome, SmsOutcome::DryRun);
        QTest::qWait(50);
        QVERIFY(server.requests.isEmpty());
        const QString shown = sysc_RequestAddress(true);
        // The "&" on both sides shows that the mask replaces the entire value, with no tail of the
        // password left behind it.
        QVERIFY(shown.contains("&password=********&"));
        verifyNoPassword(shown);
    }

    // The call lets events run, and tells the windows it is going.
    void windowsKnowWhileTheCallRuns()
    {
        GatewayServer server;
        server.delayMs = 300;
        prepare(server.address());
        bool runningDuring = false;
        // Started before the call, because sysc_SendSMS() does not return until the answer is
        // there. At 100 ms it falls inside the 300 ms delay, and it fires then only if the call
        // keeps the event loop going; otherwise the flag is still false afterwards.
        QTimer::singleShot(100, [&] { runningDuring = BlockingCall::running(); });
        QVERIFY(!BlockingCall::running());
        QVERIFY(sysc_SendSMS());
        QVERIFY(runningDuring);
        QVERIFY(!BlockingCall::running());
    }

    // The gateway's certificate is checked: one that nobody vouches for is
    // refused before the request goes out; the same server, trusted, takes it.
    void certificateIsVerified_data()
    {
        QTest::addColumn<bool>("trusted");
        QTest::newRow("self-signed") << false;
        QTest::newRow("trusted") << true;
    }
    void certificateIsVerified()
    {
        QFETCH(bool, trusted);
        if (!QSslSocket::supportsSsl())
            QSKIP("no TLS support on this machine");
        const QSslConfiguration tls = serverTls();
        // Without this check, unreadable test files would make the self-signed row pass for the
        // wrong reason, as a server without a certificate cannot be reached either.
        QVERIFY(!tls.localCertificate().isNull() && !tls.privateKey().isNull());
        const QSslConfiguration original = QSslConfiguration::defaultConfiguration();
        if (trusted) {
            QSslConfiguration withCa = original;
            // The certificate is self-signed, so adding it as an authority is enough to complete
            // its chain.
            withCa.addCaCertificate(tls.localCertificate());
            QSslConfiguration::setDefaultConfiguration(withCa);
        }
        GatewayServer server(tls);
        prepare(server.address());
        const bool sent = sysc_SendSMS();
        // The default configuration belongs to the whole process. It is restored before the first
        // comparison, since a failed QCOMPARE leaves the function at once and later tests would go
        // on trusting the certificate.
        QSslConfiguration::setDefaultConfiguration(original);
        QCOMPARE(sent, trusted);
        // A rejected certificate ends the TLS handshake, so no HTTP request, and with it no
        // password, was received.
        QCOMPARE(server.requests.size(), trusted ? 1 : 0);
        if (!trusted) {
            QCOMPARE(sysc_Outcome, SmsOutcome::Failed);
            verifyNoPassword(sysc_ReturnMsg);
        }
    }

    // An answer larger than the limit is a failure of the gateway, found as
    // soon as the limit is passed: the rest is never taken off the
    // connection. A JSON body saying status 1 would have counted as sent.
    void oversizedAnswer_data()
    {
        QTest::addColumn<qint64>("bytes");
        QTest::addColumn<bool>("declared");   // Content-Length in the head
        QTest::addColumn<int>("intervalMs");  // between chunks of 16 KiB (0: as fast as taken)
        QTest::addColumn<bool>("cutShort");   // the server could not send it whole
        // False in the last column means that the amount sent is not checked, not that the answer
        // must arrive whole: a megabyte sent fast may already be in the network buffers when the
        // client hangs up. The casts are needed because a value must have exactly the type of its
        // column.
        QTest::newRow("1 MiB, length declared") << qint64(1 << 20) << true << 0 << false;
        QTest::newRow("1 MiB, fast, no length") << qint64(1 << 20) << false << 0 << false;
        // 64 chunks at 20 ms take about 1.3 seconds, while the limit of 64 KiB is passed with the
        // fifth chunk, leaving the server ample time to notice the closed connection.
        QTest::newRow("1 MiB, slowly, no length") << qint64(1 << 20) << false << 20 << true;
        QTest::newRow("64 MiB, fast, no length") << qint64(64) * (1 << 20) << false << 0 << true;
        QTest::newRow("just over the limit") << kGatewayAnswerLimit + 1 << false << 0 << false;
    }
    void oversizedAnswer()
    {
        QFETCH(qint64, bytes);
        QFETCH(bool, declared);
        QFETCH(int, intervalMs);
        QFETCH(bool, cutShort);
        // Longer than the 15 seconds allowed below, so a call that ended by its time-out would
        // fail the test.
        useTimeout("20");
        GatewayServer server;
        server.answer = GatewayServer::Answer::Oversized;
        server.streamBytes = bytes;
        server.declareLength = declared;
        server.chunkIntervalMs = intervalMs;
        prepare(server.address());
        ScopedRecorder rec;

        QElapsedTimer clock;
        clock.start();
        QVERIFY(!sysc_SendSMS());
        QVERIFY(clock.elapsed() < 15000);   // not the time-out: the size ended it
        QCOMPARE(sysc_Outcome, SmsOutcome::Failed);
        QCOMPARE(sysc_ReturnMsg, QString("Error Sending Text Message\nThe text message gateway's answer is larger "
                                         "than 64 KiB: not read"));
        QVERIFY(rec.entries.isEmpty());
        QCOMPARE(server.requests.size(), 1);
        if (cutShort) {
            // The server learns of the closed connection through the event loop, after the call
            // has returned; until it stops streaming, its byte count may still grow.
            QTRY_VERIFY_WITH_TIMEOUT(!server.streaming, 15000);
            QVERIFY2(server.bodySent < server.bodyTotal,
                     qPrintable(QString("%1 of %2 bytes taken").arg(server.bodySent).arg(server.bodyTotal)));
        }
    }

    // An answer of the limit's size exactly is read.
    void answerAtTheLimit()
    {
        GatewayServer server;
        server.answer = GatewayServer::Answer::Oversized;
        // Together with the row one byte larger this pins the boundary: the limit itself is
        // accepted, and the next byte is too much.
        server.streamBytes = kGatewayAnswerLimit;
        server.declareLength = false;
        prepare(server.address());
        QVERIFY(sysc_SendSMS());
        QCOMPARE(sysc_Outcome, SmsOutcome::Sent);
    }

    // A gateway that answers a byte at a time, slower than the time-out
    // allows: the call ends at the time-out, before the answer is whole,
    // whether or not the head said how long it would be.
    void tricklingAnswer_data()
    {
        QTest::addColumn<bool>("declared");
        QTest::newRow("length declared") << true;
        QTest::newRow("no length") << false;
    }
    void tricklingAnswer()
    {
        QFETCH(bool, declared);
        // The time-out covers the whole call and not the silence between bytes: each gap of 200 ms
        // is shorter than these 500 ms, so a limit on idle time would not end it.
        useTimeout("0.5");
        GatewayServer server;
        server.answer = GatewayServer::Answer::Trickle;
        server.chunkBytes = 1;
        server.chunkIntervalMs = 200;   // the answer would take some 13 seconds
        server.declareLength = declared;
        prepare(server.address());

        QVERIFY(!sysc_SendSMS());
        QCOMPARE(sysc_Outcome, SmsOutcome::TimedOut);
        QCOMPARE(sysc_ReturnMsg,
                 QString("Error Sending Text Message\nNo answer from the text message gateway within 0.5 seconds"));
        QVERIFY2(server.bodySent < server.bodyTotal, "the answer was whole before the call ended");
        // The wait is shorter than the 13 seconds of the full answer, so streaming can stop in
        // time only because the connection was cut.
        QTRY_VERIFY_WITH_TIMEOUT(!server.streaming, 10000);   // the call closed the connection
        QVERIFY(server.bodySent < server.bodyTotal);
    }

    void timeoutSetting_data()
    {
        QTest::addColumn<QString>("setting");
        QTest::addColumn<int>("ms");
        QTest::newRow("seconds") << "12" << 12000;
        QTest::newRow("fraction") << "0.25" << 250;
        QTest::newRow("not a number") << "soon" << 30000;
        // Zero does not mean waiting without end: like every value that is no positive number, it
        // falls back to 30 seconds.
        QTest::newRow("zero") << "0" << 30000;
        QTest::newRow("negative") << "-5" << 30000;
        QTest::newRow("blank") << "" << 30000;
    }
    void timeoutSetting()
    {
        QFETCH(QString, setting);
        QFETCH(int, ms);
        // init() has already set five seconds, so the result also shows that a changed setting is
        // read again.
        useTimeout(setting);
        QCOMPARE(sysc_GatewayTimeoutMs(), ms);
    }
};

// Provides the event loop that sockets and timers need, without a GUI application, so the test
// runs on a machine with no display.
QTEST_GUILESS_MAIN(TestGateway)
#include "tst_gateway.moc"
