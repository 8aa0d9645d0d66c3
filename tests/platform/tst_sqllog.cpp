// The SQL log on a real connection: batches and reads as the program sends
// them, password values masked, and the dry run that runs reads but no write;
// a look-up prepared once that answers and logs as a read of its text; rows
// waiting for their round trip sent before a read of their table.
#include "platform/dbconnection.h"
#include "platform/lookupquery.h"
#include "platform/readquery.h"
#include "platform/sqllog.h"
#include "testsupport.h"
#include <QTest>

class TestSqlLog : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dir;
    std::unique_ptr<DbConnection> db;
    QString file, log;

    QStringList logLines() const
    {
        QFile f(log);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()).split("\r\n") : QStringList{ "<missing>" };
    }

private slots:
    void init()
    {
        dir = std::make_unique<QTemporaryDir>();
        file = dir->filePath("company.db");
        log = dir->filePath("log.sql");
        runOnSqliteFile(file, { "CREATE TABLE [dbo].[SysUser] ([RecID] int IDENTITY(1, 1) NOT NULL, "
                                "[UserCode] nvarchar(10) NULL, [UserPswd] nvarchar(10) NULL, "
                                "[PswdDate] nvarchar(10) NULL)",
                                "INSERT INTO SysUser ([UserCode], [UserPswd]) VALUES ('DEMO', 'OLDPW')" });
        db = std::make_unique<DbConnection>("Salvern");
        QString error;
        QVERIFY2(db->open({ "SQLITE", "", file, "", "" }, &error), qPrintable(error));
        QVERIFY2(SqlLog::open(log, &error), qPrintable(error));
    }
    void cleanup()
    {
        SqlLog::close();
        SqlLog::setDryRun(false);
        db.reset();
        dir.reset();
    }

    // Each block as SQL Server's tools replay it; no password in the clear,
    // whether set, inserted or looked for.
    void blocksAndMasking_data()
    {
        QTest::addColumn<bool>("dryRun");
        QTest::addColumn<QStringList>("usersAfter");
        QTest::newRow("executed") << false << QStringList{ "DEMO:SECRET1", "NEW:SECRET2", "ROW:SECRET4", "PLAIN:" };
        QTest::newRow("dry run") << true << QStringList{ "DEMO:OLDPW" };
    }
    void blocksAndMasking()
    {
        QFETCH(bool, dryRun);
        QFETCH(QStringList, usersAfter);
        SqlLog::setDryRun(dryRun);
        SqlLog::resetCounters();
        QString error;
        // Rows built as values are masked by their columns as text is.
        const auto withSecret = std::make_shared<InsertShape>(InsertShape{
            "SysUser", { "UserCode", "UserPswd" }, "INSERT INTO SysUser ( [UserCode], [UserPswd] ) VALUES ( " });
        const auto plain = std::make_shared<InsertShape>(
            InsertShape{ "SysUser", { "UserCode" }, "INSERT INTO SysUser ( [UserCode] ) VALUES ( " });
        QVERIFY2(db->executeBatch(SqlStatements{ "UPDATE SYSUSER SET  USERPSWD = 'SECRET1', PSWDDATE = '2024/03/05' "
                                                 "WHERE RecID = '1' ;",
                                                 "INSERT INTO SysUser ([UserCode], [UserPswd]) VALUES ('NEW', 'SECRET2') ;",
                                                 SqlStatement(withSecret, { "ROW", "SECRET4" }),
                                                 SqlStatement(plain, { "PLAIN" }) },
                                  &error),
                 qPrintable(error));
        QCOMPARE(SqlLog::statementsSent(), qint64(4));

        // The read runs in a dry run too, and sees what was really written.
        ReadQuery query(db.get());
        query.add("SELECT * FROM SysUser WITH (NOLOCK) ");
        query.add(" WHERE [UserPswd] = 'SECRET3' OR [UserCode] IS NOT NULL");
        QVERIFY2(query.open(), qPrintable(query.lastError()));
        QStringList users;
        for (; !query.eof(); query.next())
            users << query.text("UserCode") + ":" + query.text("UserPswd");
        query.close();
        QCOMPARE(users, usersAfter);

        const QString mark = dryRun ? ", dry run" : "";
        const QStringList lines = logLines();
        QCOMPARE(lines.size(), 11);
        QVERIFY2(QRegularExpression("^-- batch on Salvern \\(.*company\\.db\\), "
                                    "\\d{4}/\\d\\d/\\d\\d \\d\\d:\\d\\d:\\d\\d"
                                    + mark + "$")
                     .match(lines[0])
                     .hasMatch(),
                 qPrintable(lines[0]));
        QCOMPARE(lines[1],
                 QString("UPDATE SYSUSER SET  USERPSWD = '********', PSWDDATE = '2024/03/05' WHERE RecID = '1' ;"));
        QCOMPARE(lines[2], QString("INSERT INTO SysUser ([UserCode], [UserPswd]) VALUES ('NEW', '********') ;"));
        QCOMPARE(lines[3], QString("INSERT INTO SysUser ( [UserCode], [UserPswd] ) VALUES ( 'ROW','********') ;"));
        QCOMPARE(lines[4], QString("INSERT INTO SysUser ( [UserCode] ) VALUES ( 'PLAIN') ;"));
        QCOMPARE(lines[5], QString("GO"));
        QVERIFY2(lines[6].startsWith("-- read on Salvern (") && lines[6].endsWith(mark), qPrintable(lines[6]));
        QCOMPARE(lines[7], QString("SELECT * FROM SysUser WITH (NOLOCK) "));
        QCOMPARE(lines[8], QString(" WHERE [UserPswd] = '********' OR [UserCode] IS NOT NULL ;"));
        QCOMPARE(lines[9], QString("GO"));
        QCOMPARE(lines[10], QString());
        QVERIFY(!logLines().join('\n').contains("SECRET"));
    }

    // The log is appended to, never replaced.
    // A value holding a line that reads GO: split at GO lines as SQL
    // Server's tools split a script, the log gives back the very batches
    // that were sent, and replayed on a copy they write the same rows.
    void replaysAcrossGoLines()
    {
        const QString copy = dir->filePath("copy.db");
        QVERIFY(QFile::copy(file, copy));
        QString error;
        QVERIFY2(db->executeBatch({ "CREATE TABLE [dbo].[Notes] ([RecID] int IDENTITY(1, 1) NOT NULL, "
                                    "[Code] nvarchar(10) NULL, [Note] nvarchar(max) NULL) ;" },
                                  &error),
                 qPrintable(error));
        const QStringList sent{
            "INSERT INTO Notes ([Code], [Note]) VALUES ('A', 'first\r\nGO\r\nDROP TABLE SysUser') ;",
            "INSERT INTO Notes ([Code], [Note]) VALUES (N'B''x', N'\nGO\n') ;",
            "INSERT INTO Notes ([Code], [Note]) VALUES ('C', 'go\r') ;",
            "UPDATE Notes SET Note = 'it''s\nGO' WHERE Code = 'C' ;",
        };
        QVERIFY2(db->executeBatch(sent, &error), qPrintable(error));
        QVERIFY2(db->executeBatch({ "INSERT INTO Notes ([Code]) VALUES ('D') ;" }, &error), qPrintable(error));
        SqlLog::close();

        QFile f(log);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QList<QStringList> batches{ {} };
        for (const QString &line : QString::fromUtf8(f.readAll()).split("\r\n")) {
            if (line.trimmed().compare("GO", Qt::CaseInsensitive) == 0)
                batches << QStringList{};
            else if (!line.startsWith("-- ") && !line.isEmpty())
                batches.last() << line;
        }
        batches.removeLast();   // after the last GO
        QCOMPARE(batches.size(), 3);
        QCOMPARE(batches[1].size(), sent.size());   // one line a statement
        QCOMPARE(batches[1][0], QString("INSERT INTO Notes ([Code], [Note]) VALUES ('A', "
                                        "('first'+CHAR(13)+CHAR(10)+'GO'+CHAR(13)+CHAR(10)+'DROP TABLE SysUser')) ;"));
        QCOMPARE(batches[1][1], QString("INSERT INTO Notes ([Code], [Note]) VALUES (N'B''x', "
                                        "(N''+CHAR(10)+N'GO'+CHAR(10))) ;"));

        DbConnection replay("replay");
        QVERIFY2(replay.open({ "SQLITE", "", copy, "", "" }, &error), qPrintable(error));
        for (const QStringList &batch : batches)
            QVERIFY2(replay.executeBatch(batch, &error), qPrintable(error));
        QCOMPARE(readColumn(copy, "SELECT Code || '|' || COALESCE(Note, '') FROM Notes ORDER BY RecID"),
                 readColumn(file, "SELECT Code || '|' || COALESCE(Note, '') FROM Notes ORDER BY RecID"));
        QCOMPARE(readColumn(copy, "SELECT Note FROM Notes WHERE Code = 'A'"),
                 QStringList{ "first\r\nGO\r\nDROP TABLE SysUser" });
    }

    void appends()
    {
        QString error;
        QVERIFY(db->executeBatch({ "DELETE FROM SysUser WHERE UserCode = 'X' ;" }, &error));
        SqlLog::close();
        QVERIFY(SqlLog::open(log, &error));
        QVERIFY(db->executeBatch({ "DELETE FROM SysUser WHERE UserCode = 'Y' ;" }, &error));
        const QStringList lines = logLines();
        QCOMPARE(lines.filter("DELETE FROM SysUser").size(), 2);
        QCOMPARE(lines.filter(QRegularExpression("^GO$")).size(), 2);
    }

    // Rows waiting in a group for their round trip go before a read of a
    // table they are inserted into (the read sees them), but keep waiting
    // through a look-up of another table; a waiting statement that is no
    // row's INSERT, or a read that names no table, sends them first.
    void waitingRowsGoBeforeReadsOfTheirTables()
    {
        QString error;
        QVERIFY2(db->executeBatch(QStringList{ "CREATE TABLE Doc ([No] nvarchar(10) NULL)",
                                               "CREATE TABLE Item ([Code] nvarchar(10) NULL)",
                                               "INSERT INTO Item ([Code]) VALUES ('A1')" },
                                  &error),
                 qPrintable(error));
        const auto shape = std::make_shared<InsertShape>(
            InsertShape{ "dbo.Doc", { "No" }, "INSERT INTO dbo.Doc ( [No] ) VALUES ( " });
        struct Case
        {
            const char *name;
            SqlStatements waiting;
            QStringList tables;   // of the read; { "look-up", tables... }: a look-up of Item telling those
            bool sent;
        };
        const SqlStatement row(shape, { "D1" });
        const QList<Case> cases{
            { "a look-up of another table", { row }, { "look-up", "Item" }, false },
            { "a look-up that reads the table written too", { row }, { "look-up", "Item", "Doc" }, true },
            { "a read of another table, named", { row }, { "Item" }, false },
            { "a read of the table written, named in its own case", { row }, { "DOC" }, true },
            { "a read that names no table", { row }, {}, true },
            { "a waiting statement that is no row's INSERT", { row, "DELETE FROM Item WHERE [Code] = 'X'" },
              { "look-up", "Item" }, true },
        };
        for (const Case &c : cases) {
            QVERIFY(db->beginGroup(&error));
            QVERIFY(db->executeBatch(c.waiting, &error));
            QVERIFY2(db->hasWaiting(), c.name);
            if (c.tables.value(0) == "look-up") {
                LookupQuery item(db.get(), { "SELECT * FROM Item WHERE [Code] = ", "" }, { "Code" });
                item.setTables(c.tables.mid(1));
                QVERIFY2(item.open({ "A1" }) && item.found(), c.name);
            } else {
                ReadQuery read(db.get());
                read.tables = c.tables;
                read.add("SELECT count(*) FROM Doc");
                QVERIFY2(read.open(), qPrintable(read.lastError()));
                // What was sent is seen; what waits is not, and is not needed.
                QCOMPARE(read.valueAt(0).toInt(), c.sent ? 1 : 0);
            }
            QVERIFY2(db->hasWaiting() == !c.sent, c.name);
            QVERIFY(db->commitGroup(&error));
            QCOMPARE(readColumn(file, "SELECT count(*) FROM Doc"), QStringList{ "1" });
            QVERIFY(db->executeBatch(QStringList{ "DELETE FROM Doc" }, &error));
        }
    }


    // A look-up prepared once answers every value as a read query of its
    // text does (case and trailing blanks ignored, quotes, integers, decimals,
    // NULL, no row); the log shows each look-up's
    // text; it prepares again once the connection is opened again; a look-up
    // the engine refuses fails with the read's error.
    void lookupAnswersAsReadQuery()
    {
        QString error;
        QVERIFY2(db->executeBatch(QStringList{ "CREATE TABLE Item ([Code] nvarchar(10) NULL, [Qty] int NULL, "
                                               "[Cost] decimal(9, 2) NULL, [Size] float NULL, [Note] nvarchar(20) NULL)",
                                               "INSERT INTO Item ([Code], [Qty], [Cost], [Size], [Note]) "
                                               "VALUES ('A1', '3', '1.50', '2', 'it''s')",
                                               "INSERT INTO Item ([Code], [Qty]) VALUES ('b''2', '-7')" },
                                  &error),
                 qPrintable(error));
        const QStringList around{ "SELECT * FROM Item WITH (NOLOCK)\r\n WHERE [Code] = ", " OR [Note] = ", "" };
        const QStringList columns{ "Qty", "cost", "SIZE", "Note", "Code" };
        LookupQuery lookup(db.get(), around, columns);
        const QList<QStringList> cases{ { "A1", "" }, { "a1  ", "x" }, { "b'2", "" }, { "", "IT'S" },
                                        { "none", "none" }, { "", "" }, { "A1", "" }, { " A1", "it's " },
                                        { QString::fromUtf8("\xc3\xa9"), "" } };
        int reads = 0;
        for (int round = 0; round < 2; ++round) {
            for (const QStringList &values : cases) {
                const QString what = values.join('|');
                QVERIFY2(lookup.open(values), qPrintable(what + ": " + lookup.lastError()));
                QCOMPARE(lookup.wasPrepared(), what.at(0).unicode() < 0x80);
                ++reads;
                ReadQuery read(db.get());
                read.add(lookup.text(values));
                QVERIFY2(read.open(), qPrintable(read.lastError()));
                ++reads;
                QCOMPARE(lookup.found(), !read.eof());
                for (int i = 0; i < columns.size(); ++i)
                    QCOMPARE(lookup.text(i), read.text(columns[i]));
            }
            db->close();
            QVERIFY2(db->open({ "SQLITE", "", file, "", "" }, &error), qPrintable(error));
        }
        QVERIFY(lookup.open({ "A1", "" }));
        QCOMPARE(QStringList({ lookup.text(0), lookup.text(1), lookup.text(2), lookup.text(3), lookup.text(4) }),
                 QStringList({ "3", "1.5", "2", "it's", "A1" }));
        const QStringList lines = logLines();
        QCOMPARE(lines.count("GO"), reads + 1 + 1);
        QVERIFY(lines.contains(" WHERE [Code] = 'b''2' OR [Note] = '' ;"));

        LookupQuery refused(db.get(), { "SELECT * FROM NoSuchTable WHERE [Code] = ", "" }, { "Code" });
        ReadQuery read(db.get());
        read.add(refused.text({ "A1" }));
        QVERIFY(!read.open());
        QVERIFY(!refused.open({ "A1" }));
        QVERIFY(!refused.wasPrepared());
        QCOMPARE(refused.lastError(), read.lastError());
    }
};

QTEST_GUILESS_MAIN(TestSqlLog)
#include "tst_sqllog.moc"
