// Every command's login sends the birthday messages, as the desktop's does;
// a dry run sends nothing and records nothing; the gateway password is in no
// file the program writes and not on its standard error. The real program
// runs against a demo workstation and a real HTTP gateway on 127.0.0.1.
#include "gatewayserver.h"
#include "session/commonfunctions.h"
#include "testsupport.h"
#include <QDirIterator>
#include <QEventLoop>
#include <QProcess>
#include <QTimer>
#include <QTest>

namespace {
const QString kGatewayPassword = QStringLiteral("Gw#Secret&1 x");

struct Run
{
    int exit = -1;
    QString out;
    QString err;
};

// Runs the program while this thread's event loop keeps serving the gateway.
Run program(const QStringList &arguments)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char *name : { "IQCONVERT_SETTINGS", "IQCONVERT_HOME" })
        env.remove(name);
    env.insert("IQCONVERT_PASSWORD", "DEMO");
    QProcess p;
    p.setProcessEnvironment(env);
    QEventLoop loop;
    QObject::connect(&p, &QProcess::finished, &loop, &QEventLoop::quit);
    QTimer::singleShot(120000, &loop, &QEventLoop::quit);
    p.start(IQC_PROGRAM, arguments);
    loop.exec();
    Run r;
    if (p.state() != QProcess::NotRunning) {
        p.kill();
        p.waitForFinished();
        return r;
    }
    r.exit = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromLocal8Bit(p.readAllStandardOutput());
    r.err = QString::fromLocal8Bit(p.readAllStandardError());
    return r;
}

// The password in every spelling a text could carry it.
QStringList passwordForms()
{
    return { kGatewayPassword, QString::fromLatin1(QUrl::toPercentEncoding(kGatewayPassword)), "Gw#Secret", "Secret&1" };
}
}


class TestCommandLineBirthdays : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dir;
    std::unique_ptr<GatewayServer> server;
    QString demo, home, settings, companyDb, departments, log;
    QString allOutput;   // stdout and stderr of every run of a test

    Run convert(const QStringList &extra = {})
    {
        const Run r = program(QStringList{ "convert", "IQC101", departments, "--clear", "truncate", "--settings",
                                           settings, "--home", home, "--user", "DEMO", "--sql-log", log }
                              + extra);
        allOutput += r.out + r.err;
        return r;
    }
    QStringList recorded() const { return readColumn(companyDb, "SELECT EmplNo FROM EMPTxans ORDER BY RecID"); }

private slots:
    void init()
    {
        dir = std::make_unique<QTemporaryDir>();
        demo = dir->filePath("demo");
        home = dir->filePath("home");
        log = dir->filePath("run.sql");
        allOutput.clear();
        const Run made = program({ "demo", demo });
        QVERIFY2(made.exit == 0, qPrintable(made.err));
        settings = demo + "/workstation.cnf";
        companyDb = demo + "/company.db";
        departments = demo + "/samples/DEPTMNTS.TXT";
        server = std::make_unique<GatewayServer>();
        runOnSqliteFile(companyDb,
                        { "UPDATE SYSParameter SET ParamValue = " + sfg_Quoted(server->address()) + " WHERE ParamNo = 104",
                          "UPDATE SYSParameter SET ParamValue = 'demo' WHERE ParamNo = 105",
                          "UPDATE SYSParameter SET ParamValue = " + sfg_Quoted(kGatewayPassword) + " WHERE ParamNo = 106" });
        // A short time-out for the gateway that does not answer.
        QFile cnf(settings);
        QVERIFY(cnf.open(QIODevice::Append));
        cnf.write("SMSTimeout=1\r\n");
    }
    void cleanup()
    {
        server.reset();
        dir.reset();
    }

    // The command's login sends the birthday message of the demo's employee
    // and records it; the next command's login sends nothing.
    void commandLoginSendsOnce()
    {
        const Run first = convert();
        QVERIFY2(first.exit == 0, qPrintable(first.err));
        QCOMPARE(server->requests.size(), 1);
        QCOMPARE(server->requests[0].field("to"), QString("0825550101"));
        QCOMPARE(server->requests[0].field("password"), kGatewayPassword);
        QCOMPARE(recorded(), QStringList{ "E001" });

        const Run second = convert();
        QVERIFY2(second.exit == 0, qPrintable(second.err));
        QCOMPARE(server->requests.size(), 1);
        QCOMPARE(recorded(), QStringList{ "E001" });
    }

    // A gateway whose answer has no end, or comes a byte at a time: the
    // command's login gives up on it (at the size limit, at the time-out),
    // records nothing, and the command goes on to its conversion.
    void endlessOrSlowAnswer_data()
    {
        QTest::addColumn<GatewayServer::Answer>("answer");
        QTest::newRow("64 MiB without a length") << GatewayServer::Answer::Oversized;
        QTest::newRow("a byte every 200 ms") << GatewayServer::Answer::Trickle;
    }
    void endlessOrSlowAnswer()
    {
        QFETCH(GatewayServer::Answer, answer);
        server->answer = answer;
        server->streamBytes = qint64(64) << 20;
        server->declareLength = false;
        if (answer == GatewayServer::Answer::Trickle) {
            server->chunkBytes = 1;
            server->chunkIntervalMs = 200;
        }
        const Run r = convert();
        QVERIFY2(r.exit == 0, qPrintable(r.err));
        QVERIFY2(r.out.contains("rows written"), qPrintable(r.out));
        QCOMPARE(server->requests.size(), 1);
        QVERIFY(recorded().isEmpty());
    }

    // A dry run describes the request, password masked, and neither sends
    // it nor writes the record (whose statement is logged).
    void dryRunSendsNothing()
    {
        const Run r = convert({ "--dry-run" });
        QVERIFY2(r.exit == 0, qPrintable(r.err));
        QTest::qWait(50);
        QVERIFY(server->requests.isEmpty());
        QVERIFY(recorded().isEmpty());
        const QString expected = "dry run: text message not sent: POST " + server->address()
            + "action=message_send&username=demo&password=********&to=0825550101&text=";
        QVERIFY2(r.err.contains(expected), qPrintable(r.err));
        QFile f(log);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QVERIFY(QString::fromUtf8(f.readAll()).contains("INSERT INTO EMPTxans ( [CO], [Branch], [EmplNo]"));
    }

    // Whatever the gateway does, its password is in no file the program
    // writes (program folder, SQL log, the workstation's other files) and not
    // in what it prints.
    void passwordNowhere()
    {
        for (const GatewayServer::Answer answer : { GatewayServer::Answer::HttpError, GatewayServer::Answer::NoAnswer,
                                                    GatewayServer::Answer::Refused })
        {
            server->answer = answer;
            QCOMPARE(convert().exit, 0);
        }
        QCOMPARE(convert({ "--dry-run" }).exit, 0);
        server->answer = GatewayServer::Answer::Accepted;
        QCOMPARE(convert().exit, 0);
        QCOMPARE(recorded(), QStringList{ "E001" });
        // A batch that fails leaves its statements in the error file.
        runOnSqliteFile(companyDb, { "CREATE UNIQUE INDEX OneDept ON STKDept (CO, DeptCode)" });
        // (--again: the same file, imported before, would otherwise be refused before any batch.)
        QCOMPARE(convert({ "--clear", "none", "--again" }).exit, 1);

        QStringList scanned;
        QDirIterator files(dir->path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            const QString path = files.next();
            if (path.startsWith(companyDb))
                continue;   // where the password is kept (and its journal)
            QFile f(path);
            QVERIFY(f.open(QIODevice::ReadOnly));
            const QByteArray bytes = f.readAll();
            for (const QString &form : passwordForms())
                QVERIFY2(!bytes.contains(form.toUtf8()) && !bytes.contains(form.toUtf8().toLower()),
                         qPrintable(path + " holds " + form));
            scanned << QFileInfo(path).fileName();
        }
        QVERIFY2(scanned.contains("run.sql") && scanned.contains("SQLError-Salvern.TXT"), qPrintable(scanned.join(", ")));
        for (const QString &form : passwordForms())
            QVERIFY2(!allOutput.contains(form), qPrintable(allOutput));
        QVERIFY(allOutput.contains("password=********"));
    }
};

QTEST_GUILESS_MAIN(TestCommandLineBirthdays)
#include "tst_commandline_birthdays.moc"
