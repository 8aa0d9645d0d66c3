// Connection strings, the connect routines and the batch execute routines,
// against real SQLite files and the real ODBC driver manager.
#include "platform/sqlite/serverclock.h"
#include "session/commonfunctions.h"
#include "session/batchtarget.h"
#include "session/datamodules.h"
#include "session/sessionstate.h"
#include "testsupport.h"
#include <QFile>
#include <QDir>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTcpServer>
#include <QTest>

namespace {
// A file that can't be opened gives "<missing>", so a failed comparison shows the reason. It is
// opened without text mode, which keeps the \r\n that the callers compare.
QString readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString("<missing>");
}
// An error file without its heading comments: the batch as it was sent.
QString batchOf(const QString &file)
{
    // Only leading "-- " lines are dropped; one further down belongs to the batch and stays.
    // Splitting and joining on the same \r\n keeps the final line end: "-- a\r\nX ;\r\n" becomes
    // "X ;\r\n".
    QStringList lines = file.split("\r\n");
    while (!lines.isEmpty() && lines.first().startsWith("-- "))
        lines.removeFirst();
    return lines.join("\r\n");
}
}

// The connections are process-wide singletons: TcData for the common database, TgData for the
// company, TtData for the till and TnData for staging. init() gives each test new files and opens
// the first two; cleanup() closes all four. Tests usually queue statements in gSQL, send them
// through an execute routine, then close the connection and read the file directly to see what was
// really committed.
class TestDataModules : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestHome> home;
    // Full paths, for reading the files past the session's own connections; the connect routines
    // get the bare names.
    QString companyDb, commonDb;

private slots:
    void init()
    {
        // Comes first because setting up a TestHome puts the session globals back to their
        // defaults, the connector included. The SQLITE settings below would be lost if they came
        // earlier.
        home = std::make_unique<TestHome>();
        // Bare names such as "company.db" are looked up in this folder.
        setEmbeddedDatabaseFolder(home->path());
        companyDb = home->path() + "company.db";
        commonDb = home->path() + "common.db";
        // The tables are declared in SQL Server's form, with the dbo schema and IDENTITY columns,
        // although the file is SQLite.
        runOnSqliteFile(companyDb, {
            "CREATE TABLE [dbo].[T1] ([RecID] int IDENTITY(1, 1) NOT NULL, [Code] nvarchar(10) NULL, [Note] nvarchar(50) NULL)",
            "CREATE TABLE [dbo].[SYSUSER] ([RecID] int IDENTITY(1, 1) NOT NULL, [UserCode] nvarchar(10) NULL, [UserPswd] nvarchar(10) NULL)",
        });
        // Error 12 is the only stored message, so the lookup tests use 12 for a hit and 13 for a
        // miss.
        runOnSqliteFile(commonDb, {
            "CREATE TABLE [dbo].[vcErrorMessages] ([RecID] int IDENTITY(1, 1) NOT NULL, [Suite] nvarchar(20) NULL, "
            "[ErrorNo] int NOT NULL DEFAULT (0), [Message] nvarchar(250) NULL, [Comment] nvarchar(250) NULL)",
            "INSERT INTO vcErrorMessages ([Suite], [ErrorNo], [Message], [Comment]) VALUES ('SALVERN', '12', 'Table message', 'Table comment')",
        });
        gSuite = "SALVERN";
        gCmnConnector = "SQLITE";
        gCmnDBName = "common.db";
        QVERIFY(TcData::instance().ConnectDB_Common());
        QVERIFY(TgData::instance().ConnectDB_SLV("SQLITE", "", "", "", "company.db"));
        // A statement left in a buffer would be sent with the next test's batch;
        // secondBufferLeavesFirst() ends with one still in gSQL.
        gSQL.clear();
        gSQL2.clear();
        // The date tests count from this fixed day, 2024/03/05, so their results don't depend on
        // when they run.
        ServerClock::setFixed(QDateTime(QDate(2024, 3, 5), QTime(10, 11, 12)));
    }

    void cleanup()
    {
        ServerClock::setFixed(QDateTime());
        // The query is closed before the connection it reads from.
        TgData::instance().Close_Query_SLV();
        TgData::instance().Salvern.close();
        TcData::instance().CloseDB_Common();
        TtData::instance().SalvernTILL.close();
        TnData::instance().SalvernVPN.close();
        // sqlServerOnClosedPortFails() changes the driver and the timeout, which are shared
        // settings.
        odbcSettings() = OdbcSettings();
        // The home goes last, after the connections are closed, because Windows won't delete a
        // database file that is still open.
        home.reset();
    }

    void connectionStrings_data()
    {
        QTest::addColumn<QString>("connector");
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("expected");
        // A blank user name selects Windows authentication: Trusted_Connection=Yes, with no Uid or
        // Pwd at all.
        QTest::newRow("SQLODBC windows") << "SQLODBC" << " " << "" <<
            "Driver={ODBC Driver 18 for SQL Server};Trusted_Connection=Yes;Initial Catalog=DB1;Keep Alive=Yes;"
            "Connection Timeout=60;Server=HOST\\SQL;Encrypt=Optional;";
        // The user name alone decides the sign-in. With "sa" and no password it stays a SQL Server
        // login and sends an empty Pwd.
        QTest::newRow("SQLODBC blank password") << "SQLODBC" << "sa" << "" <<
            "Driver={ODBC Driver 18 for SQL Server};Uid=sa;Pwd=;Trusted_Connection=No;Initial Catalog=DB1;"
            "Keep Alive=Yes;Connection Timeout=60;Server=HOST\\SQL;Encrypt=Optional;";
        // The keyword is mapped to another provider name, MSOLEDBSQL. This form also sets Command
        // Timeout=0, which the SQLNCLI and OLEDB forms leave out.
        QTest::newRow("SQLOLEDB") << "SQLOLEDB" << "sa" << "pw" <<
            "Provider=MSOLEDBSQL;Persist Security Info=True;User ID=sa;Password=pw;Initial Catalog=DB1;"
            "Keep Alive=Yes;Connection Timeout=60;Command Timeout=0;Data Source=HOST\\SQL;Encrypt=Optional;";
        QTest::newRow("SQLNCLI") << "SQLNCLI" << "sa" << "pw" <<
            "Provider=SQLNCLI11;Persist Security Info=True;User ID=sa;Password=pw;Initial Catalog=DB1;"
            "Keep Alive=Yes;Connection Timeout=60;Data Source=HOST\\SQL;Encrypt=Optional;";
        QTest::newRow("OLEDB") << "OLEDB" << "sa" << "pw" <<
            "Provider=SQLOLEDB;Persist Security Info=True;User ID=sa;Password=pw;Initial Catalog=DB1;"
            "Keep Alive=Yes;Connection Timeout=60;Data Source=HOST\\SQL;Encrypt=Optional;";
        // The shortest form: no provider, no timeouts, and the user and password keys stay even
        // when they are empty.
        QTest::newRow("ADO") << "ADO" << "" << "" <<
            "Data Source=HOST\\SQL;Initial Catalog=DB1;User ID=;Password=;Encrypt=Optional;";
        // A connector that isn't a known keyword is used as the provider name itself, and the
        // string then ends without an Encrypt setting.
        QTest::newRow("default keyword") << "SQLOLEDB.1" << "sa" << "pw" <<
            "Provider=SQLOLEDB.1;Persist Security Info=True;User ID=sa;Password=pw;Initial Catalog=DB1;"
            "Keep Alive=Yes;Connection Timeout=60;Command Timeout=0;Data Source=HOST\\SQL;";
        // In lower case the keyword isn't recognised, so it takes the default form and ends up as
        // Provider=sqlodbc.
        QTest::newRow("keywords are case-sensitive") << "sqlodbc" << "sa" << "pw" <<
            "Provider=sqlodbc;Persist Security Info=True;User ID=sa;Password=pw;Initial Catalog=DB1;"
            "Keep Alive=Yes;Connection Timeout=60;Command Timeout=0;Data Source=HOST\\SQL;";
    }
    void connectionStrings()
    {
        QFETCH(QString, connector);
        QFETCH(QString, user);
        QFETCH(QString, password);
        QFETCH(QString, expected);
        // Host and database are passed with extra spaces, which must not reach the string. The
        // password comes before the user here, the reverse of the table's columns.
        QCOMPARE(sfg_BuildConnectionStr(connector, "  HOST\\SQL ", " DB1  ", password, user), expected);
    }

    void odbcMapping()
    {
        OdbcSettings ms;
        // The password holds the two characters that matter in an ODBC string: ";" ends a value
        // and "}" ends a braced one.
        const QString msString = odbcConnectionString({ "SQLOLEDB", "srv,1433", "DB1", "sa", "p;w}x" }, ms);
        // Braces protect the semicolon, and a closing brace inside the value is doubled: p;w}x is
        // sent as {p;w}}x}.
        QCOMPARE(msString, QString("Driver={ODBC Driver 18 for SQL Server};Server={srv,1433};Encrypt=Optional;"
                                   "Database={DB1};UID={sa};PWD={p;w}}x};"));
        QVERIFY(odbcConnectionString({ "SQLODBC", "srv", "DB1", "", "" }, ms).contains("Trusted_Connection=Yes"));
        // Only the SQLODBC form signs in with Windows authentication.
        QVERIFY(odbcConnectionString({ "SQLOLEDB", "srv", "DB1", "", "" }, ms).contains("UID={};PWD={}"));
        // FreeTDS gets the port as a key of its own, so "srv,1444" is split into Server={srv} and
        // Port=1444. The Microsoft driver takes "srv,1433" whole.
        OdbcSettings tds;
        tds.driver = "FreeTDS";
        QCOMPARE(odbcConnectionString({ "SQLODBC", "srv,1444", "DB1", "sa", "pw" }, tds),
                 QString("Driver={FreeTDS};Server={srv};Port=1444;TDS_Version=7.4;Database={DB1};UID={sa};PWD={pw};"));
    }

    void connectFailures()
    {
        ScopedRecorder rec;
        // SQLite would normally create a file that isn't there; the connect routine has to report
        // a missing database instead of opening an empty one.
        gCmnDBName = "missing.db";
        QVERIFY(!TcData::instance().ConnectDB_Common());
        QCOMPARE(rec.last().errorNo, QString("999992"));
        QCOMPARE(rec.last().text, QString("Connection to the Common Database FAILED\n\n Database Name : missing.db"));
        QVERIFY(rec.last().comment.startsWith(" Log Into the Setup Module"));
        QCOMPARE(rec.last().programName, QString("DataCMN"));
        // After a failed common connection gErrorMsg still holds the reason for the caller. A
        // failed company connection, further down, leaves it empty.
        QVERIFY(gErrorMsg.startsWith("Common DB Connection Error: "));
        // The connection string is set even though the connection failed, so it can still be
        // looked at afterwards.
        QVERIFY(gCmnString.startsWith("Provider=SQLITE;"));
        QVERIFY(!TcData::instance().SalvernCommon.isOpen());

        QVERIFY(!TgData::instance().ConnectDB_SLV("SQLITE", "", "", "", "nothere.db"));
        QCOMPARE(rec.last().errorNo, QString("999999"));
        QVERIFY(rec.last().text.startsWith("Database Connection Error:\n"));
        QCOMPARE(rec.last().routine, QString("ConnectDB_SLV"));
        QVERIFY(gErrorMsg.isEmpty());

        gLocConnector = "SQLITE";
        gLocDBName = "till-missing.db";
        QVERIFY(!TtData::instance().ConnectDB_TIL());
        // Till and staging share the number 999991; the program name tells them apart.
        QCOMPARE(rec.last().errorNo, QString("999991"));
        QCOMPARE(rec.last().programName, QString("DataTIL"));

        QVERIFY(!TnData::instance().ConnectDB_VPN("SQLITE", "", "", "", "vpn-missing.db"));
        QCOMPARE(rec.last().errorNo, QString("999991"));
        QVERIFY(rec.last().text.startsWith("SalvernVPN Database Connection Error:\n"));
        QCOMPARE(rec.last().programName, QString("SalvernVPN"));
        // Four failed connections gave four error dialogs: none is reported twice.
        QCOMPARE(rec.ofKind("error").size(), 4);
    }

    // The real ODBC driver manager and FreeTDS against a port nobody listens on.
    void sqlServerOnClosedPortFails()
    {
        QVERIFY2(QSqlDatabase::isDriverAvailable("QODBC"), "the Qt ODBC driver is not installed");
        // Listening without a port number lets the system pick a free one. Once the server is
        // closed, a connection to that port is refused, with no SQL Server needed.
        QTcpServer probe;
        QVERIFY(probe.listen(QHostAddress::LocalHost));
        const quint16 port = probe.serverPort();
        probe.close();

        ScopedRecorder rec;
        odbcSettings().driver = "FreeTDS";
        // Limits how long the test can wait if the refusal doesn't come at once.
        odbcSettings().loginTimeoutSeconds = 5;
        gCmnConnector = "SQLODBC";
        gCmnHost = QString("127.0.0.1,%1").arg(port);
        gCmnDBName = "SalvernCommon";
        gCmnUser = "sa";
        // The semicolon would end an unprotected value early; the word "secret" is what the check
        // on gErrorMsg looks for.
        gCmnPswd = "secret;pw";
        QVERIFY(!TcData::instance().ConnectDB_Common());
        QCOMPARE(rec.ofKind("error").size(), 1);
        QCOMPARE(rec.last().errorNo, QString("999992"));
        QCOMPARE(rec.last().text, QString("Connection to the Common Database FAILED\n\n Database Name : SalvernCommon"));
        QVERIFY2(gErrorMsg.startsWith("Common DB Connection Error: "), qPrintable(gErrorMsg));
        // Longer than the fixed prefix means that some text from the driver follows it.
        QVERIFY2(gErrorMsg.size() > QString("Common DB Connection Error: ").size(), "the driver's reason is kept");
        QVERIFY(!gErrorMsg.contains("secret"));
        // gCmnString keeps the SQLODBC wording, ODBC Driver 18 included, although the driver in
        // use is FreeTDS. It is the session's form of the string, not the one
        // odbcConnectionString() makes.
        QCOMPARE(gCmnString,
                 QString("Driver={ODBC Driver 18 for SQL Server};Uid=sa;Pwd=secret;pw;Trusted_Connection=No;"
                         "Initial Catalog=SalvernCommon;Keep Alive=Yes;Connection Timeout=60;Server=127.0.0.1,%1;"
                         "Encrypt=Optional;").arg(port));
    }

    // With no open connection, true can only mean that an empty buffer counts as success before
    // the database is touched. The till and staging connections aren't opened here either.
    void emptyBufferSendsNothing()
    {
        TgData::instance().Salvern.close();   // nothing may reach the connection
        QVERIFY(TgData::instance().slv_ExecSQL(1));
        QVERIFY(TtData::instance().til_ExecSQL());
        QVERIFY(TnData::instance().vpn_ExecSQL());
    }

    void batchCommitsAsOne()
    {
        // A log text left by an earlier error must not survive a successful batch.
        gErrorLogMsg = "stale";
        // The values hold text that could be misread as SQL: the colons of a time look like named
        // parameters, and " ; " looks like the end of a statement. Both have to arrive unchanged.
        sfg_AddSQL("INSERT INTO T1 ([Code], [Note]) VALUES ('A', 'at 10:11:12')", "NEW");
        sfg_AddSQL("INSERT INTO T1 ([Code], [Note]) VALUES ('B', 'x ; y')", "ADD");
        QVERIFY(TgData::instance().slv_ExecSQL(1));
        QVERIFY(gSQL.isEmpty());
        QVERIFY(gErrorLogMsg.isEmpty());
        // Closed before reading, so the file shows only what was committed.
        TgData::instance().Salvern.close();
        QCOMPARE(readColumn(companyDb, "SELECT Note FROM T1 ORDER BY RecID"), QStringList({ "at 10:11:12", "x ; y" }));
    }

    void failedBatchRollsBackAndIsSaved()
    {
        ScopedRecorder rec;
        sfg_AddSQL("INSERT INTO T1 ([Code], [Note]) VALUES ('A', '1')", "NEW");
        sfg_AddSQL("INSERT INTO T1 ([Code], [Note]) VALUES ('B', '2')", "ADD");
        // The two inserts before it are valid, so an empty T1 at the end proves a rollback, not
        // just a batch that failed at its start.
        sfg_AddSQL("INSERT INTO NoSuchTable ([Code]) VALUES ('C')", "ADD");
        QVERIFY(!TgData::instance().slv_ExecSQL(1));
        // The buffer is emptied on failure too; otherwise the failed statements would go out again
        // with the next batch.
        QVERIFY(gSQL.isEmpty());
        QCOMPARE(rec.last().errorNo, QString("900001"));
        // The number in brackets is the buffer passed to slv_ExecSQL(), not the position of the
        // failing statement, which was the third.
        QVERIFY(rec.last().text.startsWith("SQL Error on Command[1] : \n"));
        QCOMPARE(rec.last().programName, QString("DataSLV"));
        QCOMPARE(rec.last().routine, QString("slv_ExecSQL"));
        QVERIFY(gErrorMsg.contains("NoSuchTable"));
        const QString file = readFile(gSQLPath + "SQLError-Salvern.TXT");
        // Above the batch: when and where it failed, and the database's error.
        const QStringList heading = file.split("\r\n").mid(0, 2);
        QVERIFY2(QRegularExpression("^-- \\d{4}/\\d\\d/\\d\\d \\d\\d:\\d\\d:\\d\\d failed on company\\.db; the batch was rolled back$")
                     .match(heading.value(0)).hasMatch(),
                 qPrintable(file));
        QVERIFY2(heading.value(1).startsWith("-- ") && heading.value(1).contains("NoSuchTable"), qPrintable(file));
        QCOMPARE(batchOf(file), QString("INSERT INTO T1 ([Code], [Note]) VALUES ('A', '1') ;\r\n"
                               "INSERT INTO T1 ([Code], [Note]) VALUES ('B', '2') ;\r\n"
                               "INSERT INTO NoSuchTable ([Code]) VALUES ('C') ;\r\n"));
        TgData::instance().Salvern.close();
        QVERIFY(readColumn(companyDb, "SELECT Code FROM T1").isEmpty());

        // The next failure replaces the file; a password never lands in it.
        QVERIFY(TgData::instance().ConnectDB_SLV("SQLITE", "", "", "", "company.db"));
        // The unknown column Missing makes the update fail, so the statement is written to the
        // error file. The password there becomes eight asterisks, while the other value, 'd',
        // stays readable.
        sfg_AddSQL("UPDATE SYSUSER SET USERPSWD = 'TopSecret', Missing = 'd' WHERE RecID = '1'", "NEW");
        QVERIFY(!TgData::instance().slv_ExecSQL(1));
        const QString second = readFile(gSQLPath + "SQLError-Salvern.TXT");
        QVERIFY(!second.contains("TopSecret"));
        QVERIFY(batchOf(second).startsWith("UPDATE SYSUSER SET USERPSWD = '********', Missing = 'd'"));
        QVERIFY(!second.contains("NoSuchTable"));
    }

    // A database another program holds: the error window keeps the routine's
    // message and names, under it, the run and the database; it says what to
    // do next and where the batch is saved. The file says when, and why.
    void lockedDatabaseSaysWhatToDo()
    {
        ScopedRecorder rec;
        // Another connection writes and holds the lock; this one waits for none.
        QSqlDatabase holder = QSqlDatabase::addDatabase("QSQLITE", "holder");
        holder.setDatabaseName(companyDb);
        QVERIFY(holder.open());
        QSqlQuery hold(holder);
        // BEGIN IMMEDIATE takes SQLite's write lock at once instead of at the first write.
        QVERIFY(hold.exec("BEGIN IMMEDIATE"));
        QVERIFY(hold.exec("INSERT INTO T1 (Code) VALUES ('HELD')"));
        // With no busy timeout the second writer fails straight away instead of waiting for the
        // lock.
        QVERIFY(QSqlQuery(TgData::instance().Salvern.database()).exec("PRAGMA busy_timeout = 0"));

        // Runs a batch from its own list instead of gSQL, but reports under the same program and
        // routine names as slv_ExecSQL().
        BatchTarget company(BatchTarget::Database::Company);
        company.setRunName("IQC101 Department Master");
        QVERIFY(!company.execute({ "INSERT INTO T1 ([Code]) VALUES ('X') ;" }));
        // The order matters: Qt warns that a connection is still in use if a query or a
        // QSqlDatabase copy outlives removeDatabase(), so both are dropped first.
        hold.exec("ROLLBACK");
        hold = QSqlQuery();
        holder.close();
        holder = QSqlDatabase();
        QSqlDatabase::removeDatabase("holder");

        const RecordingDialogs::Entry e = rec.last();
        QCOMPARE(e.kind, QString("error"));
        QCOMPARE(e.errorNo, QString("900001"));
        QCOMPARE(e.programName, QString("DataSLV"));
        QCOMPARE(e.routine, QString("slv_ExecSQL"));
        QVERIFY2(e.text.startsWith("SQL Error on Command[1] : \n"), qPrintable(e.text));
        QVERIFY2(e.text.contains("database is locked"), qPrintable(e.text));
        QVERIFY2(e.text.endsWith("\n\nRun: IQC101 Department Master\nDatabase: company.db"), qPrintable(e.text));
        QVERIFY2(e.comment.contains("Another program is using the database: wait until it has finished (or close "
                                    "it), then run IQC101 Department Master again."),
                 qPrintable(e.comment));
        const QString path = QDir::toNativeSeparators(gSQLPath + "SQLError-Salvern.TXT");
        QCOMPARE(e.logMessage, "The failed batch is saved in " + path);
        const QStringList lines = readFile(gSQLPath + "SQLError-Salvern.TXT").split("\r\n");
        // The run name is added to the heading only when one was set; the failed batch sent
        // through slv_ExecSQL() has none.
        QVERIFY2(lines.value(0).endsWith(" failed on company.db, run IQC101 Department Master; the batch was rolled back"),
                 qPrintable(lines.join('|')));
        QVERIFY2(lines.value(1).startsWith("-- ") && lines.value(1).contains("database is locked"), qPrintable(lines.join('|')));
        QCOMPARE(lines.value(2), QString("INSERT INTO T1 ([Code]) VALUES ('X') ;"));
        // Nothing of it was written, and the session's fields are consumed.
        TgData::instance().Salvern.close();
        // The holder's own row was rolled back as well, so T1 has to be completely empty.
        QVERIFY(readColumn(companyDb, "SELECT Code FROM T1").isEmpty());
        QVERIFY(gErrorComment.isEmpty() && gErrorLogMsg.isEmpty());
    }

    void secondBufferLeavesFirst()
    {
        sfg_AddSQL("INSERT INTO T1 ([Code]) VALUES ('ONE')", "NEW");
        // Filled by hand because sfg_AddSQL() writes to gSQL, so the closing " ;" has to be given
        // here.
        gSQL2 = QStringList{ "INSERT INTO T1 ([Code]) VALUES ('TWO') ;" };
        QVERIFY(TgData::instance().slv_ExecSQL(2));
        QVERIFY(gSQL2.isEmpty());
        // The statement waiting in the first buffer is neither sent nor dropped.
        QCOMPARE(gSQL.size(), 1);
        TgData::instance().Salvern.close();
        QCOMPARE(readColumn(companyDb, "SELECT Code FROM T1"), QStringList({ "TWO" }));
    }

    void tillAndStagingErrorFiles()
    {
        ScopedRecorder rec;
        // An empty statement list still leaves a database file, which the connect routine
        // requires. Without tables, the inserts below are bound to fail.
        runOnSqliteFile(home->path() + "till.db", {});
        runOnSqliteFile(home->path() + "vpn.db", {});
        gLocConnector = "SQLITE";
        gLocDBName = "till.db";
        QVERIFY(TtData::instance().ConnectDB_TIL());
        QVERIFY(TnData::instance().ConnectDB_VPN("SQLITE", "", "", "", "vpn.db"));
        sfg_AddSQL("INSERT INTO Nowhere ([A]) VALUES ('1')", "NEW");
        QVERIFY(!TtData::instance().til_ExecSQL());
        QCOMPARE(rec.last().programName, QString("DataTIL"));
        // No number in brackets here, as til_ExecSQL() takes no buffer argument.
        QVERIFY(rec.last().text.startsWith("SQL Error on Command : \n"));
        QVERIFY(batchOf(readFile(gSQLPath + "SQLError-TIL.TXT")).startsWith("INSERT INTO Nowhere"));
        sfg_AddSQL("INSERT INTO Elsewhere ([A]) VALUES ('1')", "NEW");
        QVERIFY(!TnData::instance().vpn_ExecSQL());
        QCOMPARE(rec.last().programName, QString("DataVPN"));
        // The staging batch is saved in the temp folder as SQLError.SQL, while the till's goes to
        // the SQL folder under its own name.
        QVERIFY(batchOf(readFile(gTempPath + "SQLError.SQL")).startsWith("INSERT INTO Elsewhere"));
    }

    void serverDate_data()
    {
        QTest::addColumn<int>("offset");
        QTest::addColumn<QString>("expected");
        QTest::newRow("today") << 0 << "2024/03/05";
        // 2024 is a leap year, so five days before 5 March is 29 February.
        QTest::newRow("leap day") << -5 << "2024/02/29";
        // 301 days lead from 5 March to 31 December 2024; one more crosses into 2025.
        QTest::newRow("next year") << 302 << "2025/01/01";
    }
    void serverDate()
    {
        QFETCH(int, offset);
        QFETCH(QString, expected);
        QCOMPARE(sfg_GetServerDate(), QString("2024/03/05"));
        QCOMPARE(sfg_Date(offset), expected);
    }

    void serverDateUnreadable()
    {
        ScopedRecorder rec;
        // The date is read through the common connection, so closing it makes the read fail.
        TcData::instance().CloseDB_Common();
        // The failure comes back as the text "Not Found", not as an empty string, so callers must
        // not take every result for a date.
        QCOMPARE(sfg_GetServerDate(), QString("Not Found"));
        QCOMPARE(rec.last().errorNo, QString("SFG-007"));
        QVERIFY(rec.last().text.startsWith("Error reading GetServerDate\n\n"));
        QCOMPARE(rec.last().programName, QString("SysFuncGlobal"));
        QVERIFY(sfg_Date(0).isEmpty());   // handled: no exception, an empty date
    }

    void errorMessageLookup()
    {
        ScopedRecorder rec;
        QVERIFY(sfg_GetErrorMessage(12));
        QCOMPARE(gErrorMsg, QString("Table message"));
        QCOMPARE(gErrorComment, QString("Table comment"));
        QVERIFY(!sfg_GetErrorMessage(13));
        // A miss clears the message of the earlier hit, so old text can't be shown for a new
        // error.
        QVERIFY(gErrorMsg.isEmpty());

        // The "&" has the dialog look up 12 and use the stored message and comment; the number
        // shown keeps its "&".
        sfg_ErrorDlg("&12", "Caller's text", "PRG", "Routine");
        QCOMPARE(rec.last().errorNo, QString("&12"));
        QCOMPARE(rec.last().text, QString("Table message"));
        QCOMPARE(rec.last().comment, QString("Table comment"));
        sfg_ErrorDlg("&13", "Caller's text", "PRG", "Routine");
        QCOMPARE(rec.last().text, QString("Caller's text"));
        // The missing number 13 isn't reported as an error of its own: two calls, two dialogs.
        QCOMPARE(rec.ofKind("error").size(), 2);
    }

    void errorMessageLookupFails()
    {
        ScopedRecorder rec;
        // Without the table the lookup itself fails, which is a different case from a number that
        // isn't in it.
        runOnSqliteFile(commonDb, { "DROP TABLE vcErrorMessages" });
        sfg_ErrorDlg("&12", "Caller's text", "PRG", "Routine");
        QCOMPARE(rec.ofKind("error").size(), 2);
        // The failed lookup is reported first, under its own number; the caller's error follows
        // with its own text, so it isn't lost.
        QCOMPARE(rec.entries[0].errorNo, QString("999999"));
        QVERIFY(rec.entries[0].text.startsWith("SQL Error on Table: vcErrorMessages :-\n"));
        QCOMPARE(rec.entries[1].errorNo, QString("&12"));
        QCOMPARE(rec.entries[1].text, QString("Caller's text"));
    }
};

// As no GUI application exists, the tests count on ScopedRecorder to take the error dialogs.
QTEST_GUILESS_MAIN(TestDataModules)
#include "tst_datamodules.moc"
