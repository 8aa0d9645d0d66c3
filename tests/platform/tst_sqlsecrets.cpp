// No password leaves the program in the clear: the values of password
// columns (and of the one-time-password message) are masked in every form a
// statement can carry them, and after a password change and a failing batch
// that carries a password, no file the program wrote holds it.
#include "companyworkstation.h"
#include "login/passwordchange.h"
#include "platform/sqllog.h"
#include "platform/sqlsecrets.h"
#include "session/batchtarget.h"
#include "session/sessionstate.h"
#include <QDirIterator>
#include <QTest>

// The first test feeds single statements to maskSecrets and compares text; the second makes the
// program write its log and error file, then searches the bytes on disk.
class TestSqlSecrets : public QObject
{
    Q_OBJECT

private slots:
    void masked_data()
    {
        QTest::addColumn<QString>("statement");
        QTest::addColumn<QString>("expected");
        // The mask has one fixed width, so it gives away nothing about the value's length. The N
        // of a national literal stays in front of it: N'S1' becomes N'********'.
        const QString m = "'********'";
        // PSWDDATE must come through unchanged although its name resembles the password column's.
        QTest::newRow("set") << "UPDATE SYSUSER SET  USERPSWD = 'S1', PSWDDATE = 'x'"
                             << "UPDATE SYSUSER SET  USERPSWD = " + m + ", PSWDDATE = 'x'";
        QTest::newRow("set national") << "UPDATE SysUser SET [UserPswd] = N'S1' WHERE RecID = '1'"
                                      << "UPDATE SysUser SET [UserPswd] = N" + m + " WHERE RecID = '1'";
        QTest::newRow("not equal") << "SELECT * FROM SysUser WHERE UserPswd <> 'S1' AND UserPswd != N'S2'"
                                   << "SELECT * FROM SysUser WHERE UserPswd <> " + m + " AND UserPswd != N" + m;
        QTest::newRow("like") << "SELECT * FROM SysUser WHERE [UserPswd] LIKE 'S1%' OR UserPswd NOT LIKE N'%S2'"
                              << "SELECT * FROM SysUser WHERE [UserPswd] LIKE " + m + " OR UserPswd NOT LIKE N" + m;
        // Each value in the list is masked by itself and the separators stay as written, with or
        // without a blank. The second IN shows that masking ends with the password column's own
        // list.
        QTest::newRow("in") << "SELECT * FROM SysUser WHERE UserPswd IN ('S1', N'S2','S3') AND UserCode IN ('A')"
                            << "SELECT * FROM SysUser WHERE UserPswd IN (" + m + ", N" + m + "," + m
                + ") AND UserCode IN ('A')";
        QTest::newRow("insert") << "INSERT INTO SysUser ([UserCode], [UserPswd]) VALUES (N'A', N'S1')"
                                << "INSERT INTO SysUser ([UserCode], [UserPswd]) VALUES (N'A', N" + m + ")";
        // In an INSERT the value is tied to its column by position: the second and third values
        // are masked, while '01' under CO stays.
        QTest::newRow("one-time password message")
            << "INSERT INTO SysTxanOTP ( [CO], [OTP], [SMSMessage] ) VALUES ('01','4711','Your PIN is 4711')"
            << "INSERT INTO SysTxanOTP ( [CO], [OTP], [SMSMessage] ) VALUES ('01'," + m + "," + m + ")";
        QTest::newRow("message updated") << "UPDATE SysTxanOTP SET SMSMessage = 'PIN 4711' WHERE OTP = 4711"
                                         << "UPDATE SysTxanOTP SET SMSMessage = " + m + " WHERE OTP = 4711";
        // The control row: the same operators on ordinary columns must leave the statement as it
        // was.
        QTest::newRow("other columns") << "SELECT * FROM SysUser WHERE UserCode <> 'A' AND Name LIKE 'B%'"
                                       << "SELECT * FROM SysUser WHERE UserCode <> 'A' AND Name LIKE 'B%'";
    }
    void masked()
    {
        QFETCH(QString, statement);
        QFETCH(QString, expected);
        QCOMPARE(maskSecrets(statement), expected);
    }

    // A password change (logged) and a failing batch carrying a password
    // (logged and saved to the error file): every file written is scanned.
    void noFileHoldsThePassword()
    {
        CompanyWorkstation ws({ "INSERT INTO SysUser ([UserCode], [UserPswd], [UserName]) VALUES ('DEMO', 'OLD1', 'D')" });
        QVERIFY(ws.ready());
        QDir().mkpath(ws.home() + "LOGS");
        // Opened before the password change, so that the change goes through the log.
        QVERIFY(SqlLog::open(ws.home() + "LOGS/sql.log"));

        TPasswordChange change;
        change.sUserRecID = 1;
        QVERIFY(change.Store("Secret#One"));
        // Proves the password really was written, without which the scan below would pass for
        // nothing.
        QCOMPARE(ws.column("SELECT UserPswd FROM SysUser"), QStringList{ "Secret#One" });

        BatchTarget company(BatchTarget::Database::Company);
        company.setQuiet(true);
        // The second statement names a table that does not exist, so the batch fails with three
        // secrets in its text: one set, one compared with LIKE and one inserted.
        QVERIFY(!company.execute({ "UPDATE SysUser SET UserPswd = N'Secret#Two' WHERE UserPswd LIKE 'Secret#One'",
                                   "INSERT INTO NoSuchTable ([UserPswd]) VALUES ('Secret#Three')" }));
        SqlLog::close();
        // An empty or absent error file would leave the scan with nothing to prove about failures.
        QVERIFY(QFileInfo(company.errorFile()).size() > 0);

        int scanned = 0;
        QDirIterator files(ws.home(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            const QString path = files.next();
            // The second condition passes over the files SQLite keeps beside a database, such as a
            // name ending in .db-wal or .db-journal.
            if (path.endsWith(".db") || path.contains(".db-"))
                continue;   // the database itself holds the password, as it must
            QFile f(path);
            QVERIFY(f.open(QIODevice::ReadOnly));
            const QByteArray bytes = f.readAll();
            ++scanned;
            for (const char *secret : { "Secret#One", "Secret#Two", "Secret#Three" })
                QVERIFY2(!bytes.contains(secret), qPrintable(path + " holds " + secret));
        }
        // Guards against a scan that found next to nothing: with every file skipped, the loop
        // would succeed without a single check.
        QVERIFY(scanned >= 2);
    }
};

QTEST_GUILESS_MAIN(TestSqlSecrets)
#include "tst_sqlsecrets.moc"
