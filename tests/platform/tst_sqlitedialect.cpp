// The SQL Server statements the program sends, run on a real SQLite file
// through SqliteDialect: each rewrite must work on the engine.
#include "platform/sqlite/serverclock.h"
#include "platform/sqlite/sqliteraw.h"
#include "platform/sqltext/sqlstatement.h"
#include "tst_sqlitedialect_db.h"
#include <QTest>
#include <memory>

// Sends the program's SQL Server statements to a SQLite file and checks the rows, the catalogue
// and the error texts that come back. A test makes its own tables in the database init opened,
// mostly through run, and reads them with value, rows or count. Where the text of a rewrite
// matters, SqliteDialect::translate is called directly, and its statements are sometimes run on a
// plain QSqlQuery to show that they work without the wrapper. The insertAsValues tests run the
// same INSERT by its text and by its values and compare the outcomes. ServerClock is shared by the
// whole process, so cleanup has to reset it as well as the database.
class TestSqliteDialect : public QObject
{
    Q_OBJECT

private:
    // A fresh database for each test function and data row, which is why the tests can reuse table
    // names and count on identities starting at 1.
    std::unique_ptr<SqliteTestDb> t;

    // On a refusal only this helper is left, not the test that called it, so later checks still
    // run and may fail as a consequence. The first failure printed is the one to look at.
    void run(const QString &tsql)
    {
        QVERIFY2(t->exec(tsql), qPrintable(tsql + "\n" + t->error()));
    }
    // Counts the rows a read returns. A SELECT COUNT(*) returns one row whatever it counted, so
    // those reads go through value instead.
    int count(const QString &tsql) { return t->rows(tsql).size(); }

    // A till-style table made the way sdb_CreateTable makes one.
    void createApTable()
    {
        run("CREATE TABLE [dbo].[SYSAP] ( [RecID] int IDENTITY(1, 1) NOT NULL, [CO] nvarchar(10) NULL, "
            "[AP] int NOT NULL DEFAULT 0, [FromDate] nvarchar(10) NULL, [ToDate] nvarchar(10) NULL, "
            "[APActive] nvarchar(20) NULL ) ;");
        // The key is added by a second statement, as a named constraint, which
        // primaryKeyConstraintIsANamedUniqueIndex then looks for.
        run("ALTER TABLE [dbo].[SYSAP]  ADD CONSTRAINT [SYSAP_idx00] PRIMARY KEY ([RecID]) ;");
        // One arg call fills every %1, so pass 3 writes AP '3', '2024/03/01' and '2024/03/28'.
        // RecID and AP are equal in these rows, and tests rely on there being five.
        for (int ap = 1; ap <= 5; ++ap)
            run(QString("INSERT INTO SYSAP ( [CO], [AP], [FromDate], [ToDate] ) VALUES ( 'C1', '%1', "
                        "'2024/0%1/01', '2024/0%1/28' ) ;").arg(ap));
    }

private slots:
    void init()
    {
        t = std::make_unique<SqliteTestDb>();
        QVERIFY2(t->ok(), qPrintable(t->error()));
    }
    void cleanup()
    {
        t.reset();
        // A null date-time replaces whatever time a test fixed, so it cannot reach the next test.
        ServerClock::setFixed(QDateTime());
    }

    void tableHintsAreDroppedButNotInsideLiterals()
    {
        createApTable();
        // The stored text looks just like a hint. A search for hints that did not know about
        // quotes would empty it, and the read below would show that.
        run("UPDATE SYSAP SET [APActive] = 'WITH (NOLOCK)' WHERE CO = 'C1' AND AP = '2'");
        const auto r = t->rows("SELECT [APActive] FROM SYSAP WITH (NOLOCK) WHERE [CO] = 'C1' AND [AP] = '2'");
        QCOMPARE(r.size(), 1);
        QCOMPARE(r.first().first().toString(), QString("WITH (NOLOCK)"));
        // Hints after aliases in a join (the registered-users read).
        QCOMPARE(count("SELECT T0.AP FROM SYSAP T0 WITH (NOLOCK) INNER JOIN SYSAP T1 WITH (NOLOCK) "
                       "ON T0.AP = T1.AP WHERE T0.CO = 'C1'"),
                 5);
        // The hint goes and leaves the blank before it, and the closing semicolon goes too, so the
        // expected text ends in one space.
        QCOMPARE(SqliteDialect::translate("SELECT 'WITH (NOLOCK)' AS x FROM T WITH (NOLOCK) ;"),
                 QStringList{ "SELECT 'WITH (NOLOCK)' AS x FROM T " });
    }

    // A NUL inside a literal is part of the value, as on the server: SQLite
    // reads a literal only up to a NUL, so the literal is spelled with
    // char(0) and the statement is never cut, in a write that is no plain
    // INSERT of literals and in a read.
    void nulInsideALiteralIsPartOfTheValue()
    {
        createApTable();
        // The NUL is joined on as a QChar, since one written inside the C string would end the
        // text there.
        const QString nul = QString("2024/03") + QChar(0) + "/05";
        run("UPDATE SYSAP SET [APActive] = '" + nul + "' WHERE CO = 'C1' AND AP = '3'");
        const auto r = t->rows("SELECT AP, [APActive] FROM SYSAP WITH (NOLOCK) WHERE [APActive] = '" + nul + "'");
        QCOMPARE(r.size(), 1);
        QCOMPARE(r.first().value(0).toInt(), 3);
        // Compares the whole value, so a text cut at the NUL, '2024/03', would fail here even
        // though a row was found.
        QCOMPARE(r.first().value(1).toString(), nul);
        // '2024/03<NUL>' sorts before '2024/03/01', as on the server.
        QCOMPARE(count("SELECT AP FROM SYSAP WHERE [FromDate] <= '" + nul + "' AND [CO] = 'C1'"), 2);
        // An INSERT from a SELECT, so the NUL is also tried where the values are not a plain
        // VALUES list.
        run("INSERT INTO SYSAP ( [CO], [AP] ) SELECT 'C" + QString(QChar(0)) + "2', '9'");
        QCOMPARE(count("SELECT AP FROM SYSAP WHERE [CO] = 'C" + QString(QChar(0)) + "2'"), 1);
        // Quotes, names and comments around it stay as they stand.
        QCOMPARE(SqliteRaw::keepNulls(QString("SELECT 'a''") + QChar(0) + "b' AS [x'], \"y'\" -- it's\n, 'c'"),
                 QString("SELECT ('a'''||char(0)||'b') AS [x'], \"y'\" -- it's\n, 'c'"));
        // Text without a NUL comes back as it was, with no char(0) or parentheses put in.
        QCOMPARE(SqliteRaw::keepNulls(u"SELECT 'no NUL'"), QString("SELECT 'no NUL'"));
    }

    void schemaPrefixIsDropped()
    {
        createApTable();
        // The prefix is dropped before the table name only. The 'dbo.x' in quotes is data and must
        // be stored whole.
        run("INSERT INTO dbo.SYSAP ( [CO], [AP] ) VALUES ( 'dbo.x', '9' )");
        QCOMPARE(t->value("SELECT [CO] FROM [dbo].[SYSAP] WHERE AP = '9'").toString(), QString("dbo.x"));
    }

    void truncateEmptiesAndRestartsTheIdentity()
    {
        createApTable();
        // Shows that the identity had reached 5, so the 1 read at the end comes from a restart and
        // not from a new table.
        QCOMPARE(t->value("SELECT MAX(RecID) FROM SYSAP").toInt(), 5);
        run("TRUNCATE TABLE dbo.SYSAP ;");
        QCOMPARE(t->value("SELECT COUNT(*) FROM SYSAP").toInt(), 0);
        run("INSERT INTO SYSAP ( [CO], [AP] ) VALUES ( 'C1', '1' )");
        QCOMPARE(t->value("SELECT RecID FROM SYSAP").toInt(), 1);
    }

    void truncateRollsBackWithTheBatch()
    {
        createApTable();
        // The truncate is made of ordinary statements inside the caller's transaction, so it must
        // not commit on its own. After the rollback the five rows are back and the next RecID is
        // 6.
        QVERIFY(t->db().transaction());
        run("TRUNCATE TABLE dbo.SYSAP ;");
        QVERIFY(t->db().rollback());
        QCOMPARE(t->value("SELECT COUNT(*) FROM SYSAP").toInt(), 5);
        run("INSERT INTO SYSAP ( [CO], [AP] ) VALUES ( 'C1', '6' )");
        QCOMPARE(t->value("SELECT MAX(RecID) FROM SYSAP").toInt(), 6);
    }

    void truncateWorksWithoutAnyIdentityTable()
    {
        // Plain has no identity column. SQLite creates its sqlite_sequence table only with the
        // first AUTOINCREMENT table, so resetting a counter must not be a condition for emptying
        // this one.
        run("CREATE TABLE Plain ( [Code] nvarchar(5) NULL )");
        run("INSERT INTO Plain ( [Code] ) VALUES ( 'a' )");
        run("TRUNCATE TABLE dbo.Plain ;");
        QCOMPARE(t->value("SELECT COUNT(*) FROM Plain").toInt(), 0);
    }

    void topBecomesLimit()
    {
        createApTable();
        // AP 1 to 4 pass the filter, and descending order with a limit of 2 leaves 4 and 3. The
        // limit has to follow ORDER BY, or it would cut before the sort. The table name and 'c1'
        // differ in case from what was created and stored.
        const auto r = t->rows("SELECT TOP(2) AP, FromDate, ToDate FROM SysAP WITH (NOLOCK) WHERE [CO] = 'c1' "
                               "AND [AP] <= '4' ORDER BY [AP] DESC");
        QCOMPARE(r.size(), 2);
        QCOMPARE(r.at(0).at(0).toInt(), 4);
        QCOMPARE(r.at(1).at(0).toInt(), 3);
        // Here TOP stands directly before the star, with no ORDER BY to place the limit after.
        QCOMPARE(count("SELECT TOP(1) * FROM SYSAP WHERE CO = 'C1'"), 1);
        // In a sub-query the limit stays inside its parentheses.
        QCOMPARE(t->value("SELECT COUNT(*) FROM SYSAP WHERE AP IN (SELECT TOP 2 AP FROM SYSAP ORDER BY AP DESC)").toInt(),
                 2);
    }

    void currentTimestampComesFromTheServerClock()
    {
        // SQLite's own CURRENT_TIMESTAMP is in UTC and has whole seconds. The fixed time with its
        // 123 milliseconds can therefore only come from the clock.
        ServerClock::setFixed(QDateTime(QDate(2024, 3, 5), QTime(23, 59, 58, 123)));
        QCOMPARE(t->value("SELECT current_timestamp as SDate").toString(), QString("2024-03-05 23:59:58.123"));
        // The same words in quotes are a text and stay one.
        QCOMPARE(t->value("SELECT 'current_timestamp' as SDate").toString(), QString("current_timestamp"));
    }

    void fullTextPropertyReadsAsZero()
    {
        // SQLite has no such function itself, so the dialect supplies an answer, and 0 means that
        // full-text search is not installed.
        QCOMPARE(t->value("SELECT FULLTEXTSERVICEPROPERTY('IsFullTextInstalled') AS Installed").toInt(), 0);
    }

    void informationSchemaDescribesTablesAndColumns()
    {
        // The types are chosen for their lengths: a plain width, max, ntext, a fixed char(1), and
        // numbers, which have none.
        run("CREATE TABLE [dbo].[STKMaster] ( [RecID] int IDENTITY(1, 1) NOT NULL, [CO] nvarchar(10) NULL, "
            "[Descriptions] nvarchar(max) NULL, [Units] int NOT NULL DEFAULT 0, [Weight] float NOT NULL DEFAULT 0, "
            "[Notepad] ntext NULL, [OrdCase] char(1) NULL, [Version] varchar(20) NULL, [Cost] decimal(18,2) NULL )");
        // The four reads show how a name is matched: case and trailing blanks are ignored, while a
        // missing letter or a leading blank makes it another name.
        QCOMPARE(count("SELECT * FROM INFORMATION_SCHEMA.[TABLES]  WHERE TABLE_NAME = 'stkmaster'"), 1);
        QCOMPARE(count("SELECT * FROM INFORMATION_SCHEMA.[TABLES]  WHERE TABLE_NAME = 'STKMaste'"), 0);
        QCOMPARE(count("SELECT * FROM INFORMATION_SCHEMA.[TABLES]  WHERE TABLE_NAME = 'STKMaster '"), 1);
        QCOMPARE(count("SELECT * FROM INFORMATION_SCHEMA.[TABLES]  WHERE TABLE_NAME = ' STKMaster'"), 0);
        const auto r = t->rows("SELECT ORDINAL_POSITION, COLUMN_NAME, DATA_TYPE, CHARACTER_MAXIMUM_LENGTH "
                               "FROM INFORMATION_SCHEMA.[Columns] WHERE TABLE_NAME = 'STKMaster' ORDER BY ORDINAL_POSITION");
        // The last part is the length: the declared width, -1 for max, 1073741823 for ntext, and a
        // dash where it is NULL. A decimal's 18,2 is no length, so it shows the dash too.
        const QStringList expected{ "1 RecID int -", "2 CO nvarchar 10", "3 Descriptions nvarchar -1",
                                    "4 Units int -", "5 Weight float -", "6 Notepad ntext 1073741823",
                                    "7 OrdCase char 1", "8 Version varchar 20", "9 Cost decimal -" };
        QStringList got;
        for (const QVariantList &row : r)
            got << QString("%1 %2 %3 %4").arg(row[0].toString(), row[1].toString(), row[2].toString(),
                                              row[3].isNull() ? "-" : row[3].toString());
        QCOMPARE(got, expected);
        QCOMPARE(count("SELECT * FROM INFORMATION_SCHEMA.[COLUMNS]  WHERE TABLE_NAME = 'StkMaster' AND COLUMN_NAME = 'co'"),
                 1);
        QCOMPARE(count("SELECT * FROM INFORMATION_SCHEMA.[COLUMNS]  WHERE TABLE_NAME = 'StkMaster' AND COLUMN_NAME = 'Nope'"),
                 0);
    }

    void indexIsCreatedAndFoundInSysIndexes()
    {
        run("CREATE TABLE [dbo].[DEBMaster] ( [RecID] int IDENTITY(1, 1) NOT NULL, [CO] nvarchar(10) NULL, "
            "[Branch] nvarchar(10) NULL, [Account] nvarchar(10) NULL )");
        // SQLite's CREATE INDEX knows neither NONCLUSTERED nor the WITH options nor ON [PRIMARY].
        // They have to go, while the name, the table and the three columns stay.
        run("CREATE NONCLUSTERED INDEX [DEBMaster_idx01] ON [dbo].[DEBMaster]  ([CO], [Branch], [Account]) WITH (  "
            "PAD_INDEX = OFF,  DROP_EXISTING = OFF,  STATISTICS_NORECOMPUTE = OFF,  SORT_IN_TEMPDB = OFF,  "
            "ONLINE = OFF,  ALLOW_ROW_LOCKS = ON,  ALLOW_PAGE_LOCKS = ON)  ON [PRIMARY]  ;");
        // Asks SQLite's own catalogue, so the index is proved to exist apart from the SysIndexes
        // view of it that the next two reads use.
        QCOMPARE(t->raw("SELECT tbl_name FROM sqlite_master WHERE type = 'index' AND name = 'DEBMaster_idx01'").toString(),
                 QString("DEBMaster"));
        QCOMPARE(count("SELECT * FROM SysIndexes  WHERE LTRIM(NAME) = 'debmaster_IDX01'"), 1);
        QCOMPARE(count("SELECT * FROM SysIndexes  WHERE LTRIM(NAME) = 'DEBMaster_idx02'"), 0);
        // The same name again is refused, as on the server.
        QVERIFY(!t->exec("CREATE NONCLUSTERED INDEX [DEBMaster_idx01] ON [dbo].[DEBMaster]  ([CO])"));
    }

    void primaryKeyConstraintIsANamedUniqueIndex()
    {
        createApTable();
        QCOMPARE(count("SELECT * FROM SysIndexes  WHERE LTRIM(NAME) = 'SYSAP_idx00'"), 1);
        // The table has no other key under this name, so the second request is refused because the
        // index made by createApTable is already there.
        QVERIFY(!t->exec("ALTER TABLE [dbo].[SYSAP]  ADD CONSTRAINT [SYSAP_idx00] PRIMARY KEY ([RecID])"));
    }

    void createTableWithIdentityMaxAndOtherTypes()
    {
        run("CREATE TABLE [dbo].[Notes] ( [RecID] int IDENTITY(1, 1) NOT NULL, [Body] nvarchar(max) NULL, "
            "[Pic] image NULL, [Any] sql_variant NULL, [Flag] varchar(1) NOT NULL DEFAULT ('N') )");
        // Well past the widths declared elsewhere here: a max column must take the text and return
        // it uncut.
        const QString longText(5000, 'x');
        run("INSERT INTO Notes ( [Body] ) VALUES ( '" + longText + "' )");
        run("INSERT INTO Notes ( [Body] ) VALUES ( 'short' )");
        QCOMPARE(t->value("SELECT MAX(RecID) FROM Notes").toInt(), 2);
        QCOMPARE(t->value("SELECT Body FROM Notes WHERE RecID = '1'").toString(), longText);
        // The INSERT named only Body, so Flag comes from the default, which was written in
        // parentheses.
        QCOMPARE(t->value("SELECT Flag FROM Notes WHERE RecID = '2'").toString(), QString("N"));
    }

    void scriptedTableDefinition()
    {
        // The form a server's own scripting tool writes.
        run("CREATE TABLE [dbo].[SYSTax]( [RecID] [int] IDENTITY(1,1) NOT NULL, [TaxCode] [nvarchar](2) NULL, "
            "[TaxRate] [float] NOT NULL CONSTRAINT [DF_SYSTax_TaxRate] DEFAULT ((0)), "
            "[Notes] [nvarchar](max) COLLATE SQL_Latin1_General_CP1_CI_AS NULL, "
            "CONSTRAINT [PK_SYSTax] PRIMARY KEY CLUSTERED ( [RecID] ASC ) WITH (PAD_INDEX = OFF, "
            "STATISTICS_NORECOMPUTE = OFF) ON [PRIMARY] ) ON [PRIMARY] TEXTIMAGE_ON [PRIMARY]");
        // The rows differ in case and in a trailing blank, which the read below depends on.
        run("INSERT INTO SYSTax ( [TaxCode], [Notes] ) VALUES ( 'a', 'x' )");
        run("INSERT INTO SYSTax ( [TaxCode], [Notes] ) VALUES ( 'B', 'X ' )");
        // Only the first row counts: 'A' meets 'a', 'X' meets 'x', and TaxRate is 0 from the named
        // default in double parentheses. The second row has matching Notes but another TaxCode.
        QCOMPARE(t->value("SELECT COUNT(*) FROM SYSTax WHERE TaxCode = 'A' AND Notes = 'X' AND TaxRate = 0").toInt(), 1);
        QCOMPARE(t->value("SELECT MAX(RecID) FROM SYSTax").toInt(), 2);
        // Three characters for a width of 2: the width must be understood although the type name
        // stands in brackets.
        QVERIFY(!t->exec("INSERT INTO SYSTax ( [TaxCode] ) VALUES ( 'abc' )"));
        QCOMPARE(t->value("SELECT DATA_TYPE FROM INFORMATION_SCHEMA.[COLUMNS] WHERE TABLE_NAME = 'SYSTax' "
                          "AND COLUMN_NAME = 'TaxCode'").toString(),
                 QString("nvarchar"));
    }

    void addColumnGivesExistingRowsTheDefault()
    {
        createApTable();
        // SQLite adds a NOT NULL column only when its default is not NULL, and the default is what
        // the rows already in the table then show.
        run("ALTER TABLE [dbo].[SYSAP] ADD [Flag] nvarchar(1) NOT NULL DEFAULT ('Y')  ;");
        run("ALTER TABLE [dbo].[SYSAP] ADD [Qty] int NOT NULL DEFAULT (0) ;");
        run("ALTER TABLE [dbo].[SYSAP] ADD [Memo] ntext NOT NULL DEFAULT ('')  ;");
        run("ALTER TABLE [dbo].[SYSAP] ADD [Big] nvarchar(max) NOT NULL DEFAULT ('')  ;");
        run("ALTER TABLE [dbo].[SYSAP] ADD [Stamp] datetime ;");
        // The five old rows must hold the defaults, with 'Y' equal to 'y '. Stamp was added
        // without a default and stays NULL.
        QCOMPARE(t->value("SELECT COUNT(*) FROM SYSAP WHERE Flag = 'y ' AND Qty = 0 AND Memo = '' AND Big = '' "
                          "AND Stamp IS NULL").toInt(),
                 5);
        QCOMPARE(t->value("SELECT CHARACTER_MAXIMUM_LENGTH FROM INFORMATION_SCHEMA.[COLUMNS] "
                          "WHERE TABLE_NAME = 'SYSAP' AND COLUMN_NAME = 'Big'").toInt(),
                 -1);
        // The new column's width is enforced straight away.
        QVERIFY(!t->exec("UPDATE SYSAP SET [Flag] = 'YES' WHERE AP = '1'"));
        // The text is the server's own wording, so a caller gets the same message from either
        // engine.
        QCOMPARE(t->error(), QString("String or binary data would be truncated."));
    }

    void alterColumnWidensInTheCatalogue()
    {
        run("CREATE TABLE [dbo].[DOCHeader] ( [RecID] int IDENTITY(1, 1) NOT NULL, [CO] nvarchar(10) NULL )");
        run("ALTER TABLE [dbo].[DOCHeader] ADD [OnlineAccount] nvarchar(10) NOT NULL DEFAULT ('')  ;");
        run("CREATE NONCLUSTERED INDEX [DOCHeader_idx09] ON [dbo].[DOCHeader]  ([OnlineAccount])");
        run("INSERT INTO DOCHeader ( [CO], [OnlineAccount] ) VALUES ( 'C1', 'abc' )");
        const QString width = "SELECT CHARACTER_MAXIMUM_LENGTH FROM INFORMATION_SCHEMA.[COLUMNS] "
                              "WHERE TABLE_NAME = 'DOCHeader' AND COLUMN_NAME = 'OnlineAccount'";
        // The same 40 characters are tried before and after the widening: refused at width 10,
        // accepted at 50.
        QVERIFY(!t->exec("INSERT INTO DOCHeader ( [OnlineAccount] ) VALUES ( '" + QString(40, 'w') + "' )"));

        run("ALTER TABLE [dbo].[DOCHeader]  ALTER COLUMN [OnlineAccount] nvarchar(50) ;");
        QCOMPARE(t->value(width).toInt(), 50);
        // The column was added as NOT NULL. ALTER COLUMN without NOT NULL makes it nullable, as on
        // the server, and the INSERT of a NULL further down shows that this is enforced and not
        // only reported.
        QCOMPARE(t->value("SELECT IS_NULLABLE FROM INFORMATION_SCHEMA.[COLUMNS] WHERE TABLE_NAME = 'DOCHeader' "
                          "AND COLUMN_NAME = 'OnlineAccount'").toString(),
                 QString("YES"));
        run("INSERT INTO DOCHeader ( [OnlineAccount] ) VALUES ( '" + QString(40, 'w') + "' )");
        run("INSERT INTO DOCHeader ( [CO], [OnlineAccount] ) VALUES ( 'C2', NULL )");
        // Data, collation and index survive.
        QCOMPARE(t->value("SELECT CO FROM DOCHeader WHERE OnlineAccount = 'ABC  '").toString(), QString("C1"));
        // The table's definition changed under an existing index, so the index is checked against
        // the rows.
        QCOMPARE(t->raw("PRAGMA integrity_check").toString(), QString("ok"));

        // Asking for the same width again changes nothing in the catalogue.
        const QVariant sql = t->raw("SELECT sql FROM sqlite_master WHERE name = 'DOCHeader'");
        // SQLite raises this number whenever the schema changes. Comparing it catches a rewrite
        // that stored the very same text again, which comparing the definition alone would miss.
        const QVariant version = t->raw("PRAGMA schema_version");
        run("ALTER TABLE [dbo].[DOCHeader]  ALTER COLUMN [OnlineAccount] nvarchar(50) ;");
        QCOMPARE(t->raw("SELECT sql FROM sqlite_master WHERE name = 'DOCHeader'"), sql);
        QCOMPARE(t->raw("PRAGMA schema_version"), version);

        run("ALTER TABLE [dbo].[DOCHeader]  ALTER COLUMN [OnlineAccount] nvarchar(max) ;");
        QCOMPARE(t->value(width).toInt(), -1);

        // The text form of the widening does the same catalogue edit.
        for (const QString &s : SqliteDialect::translate("ALTER TABLE [dbo].[DOCHeader]  ALTER COLUMN [CO] nvarchar(60)"))
            QVERIFY2(QSqlQuery(t->db()).exec(s), qPrintable(s));
        // The statements were run one by one on a plain query, so the width of 60 comes from their
        // text and not from anything exec does besides.
        QCOMPARE(t->value("SELECT CHARACTER_MAXIMUM_LENGTH FROM INFORMATION_SCHEMA.[COLUMNS] "
                          "WHERE TABLE_NAME = 'DOCHeader' AND COLUMN_NAME = 'CO'").toInt(),
                 60);
    }

    void alterColumnRefusesToCutDataAndRollsBack()
    {
        run("CREATE TABLE [dbo].[T] ( [RecID] int IDENTITY(1, 1) NOT NULL, [Code] nvarchar(20) NULL )");
        // Twelve characters: they fit the declared 20 but not the 10 asked for next.
        run("INSERT INTO T ( [Code] ) VALUES ( '123456789012' )");
        QVERIFY(!t->exec("ALTER TABLE [dbo].[T]  ALTER COLUMN [Code] nvarchar(10)"));
        QCOMPARE(t->error(), QString("String or binary data would be truncated."));
        const QString width = "SELECT CHARACTER_MAXIMUM_LENGTH FROM INFORMATION_SCHEMA.[COLUMNS] "
                              "WHERE TABLE_NAME = 'T' AND COLUMN_NAME = 'Code'";
        // The refusal must leave the definition as it was, not only the data.
        QCOMPARE(t->value(width).toInt(), 20);

        // A widening inside a batch that is rolled back leaves the old width.
        QVERIFY(t->db().transaction());
        run("ALTER TABLE [dbo].[T]  ALTER COLUMN [Code] nvarchar(250)");
        // Inside the transaction the new width is visible at once, and the rollback must take it
        // back together with the rest of the batch.
        QCOMPARE(t->value(width).toInt(), 250);
        QVERIFY(t->db().rollback());
        QCOMPARE(t->value(width).toInt(), 20);
        // One character past the old width. The limit that is enforced must return to 20 too, not
        // just the one the catalogue reports.
        QVERIFY(!t->exec("INSERT INTO T ( [Code] ) VALUES ( '" + QString(21, 'x') + "' )"));
    }

    void dropColumnRemovesIt()
    {
        createApTable();
        run("ALTER TABLE [dbo].[SYSAP]  DROP COLUMN [ToDate]  ;");
        QCOMPARE(count("SELECT * FROM INFORMATION_SCHEMA.[COLUMNS]  WHERE TABLE_NAME = 'SYSAP' AND COLUMN_NAME = 'ToDate'"),
                 0);
        // Five rows as before: if the table is made again to drop the column, its rows have to
        // come along.
        QCOMPARE(t->value("SELECT COUNT(*) FROM SYSAP").toInt(), 5);
    }

    void ifExistsRunsTheRightBranch()
    {
        run("CREATE TABLE [dbo].[SYSTillControl] ( [RecID] int IDENTITY(1, 1) NOT NULL, [PCName] nvarchar(50) NULL, "
            "[MacID] nvarchar(50) NULL, [Key] nvarchar(50) NULL, [DBVersion] nvarchar(20) NULL, "
            "[LastMaint] nvarchar(10) NULL, [LastUpgrade] nvarchar(10) NULL )");
        // Builds one statement with both branches. The UPDATE sets the version and the upgrade
        // date only, while the INSERT fills the whole row, so the tests can tell which branch ran.
        auto upsert = [](const QString &version, const QString &today) {
            return "IF EXISTS ( SELECT RECID FROM SYSTillControl WHERE PCName = 'PC1' ) UPDATE SYSTillControl SET "
                   "[DBVersion] = '" + version + "',[LastUpgrade] = '" + today + "' WHERE PCName = 'PC1' ELSE "
                   "INSERT INTO SYSTillControl ( [PCName], [MacID], [Key], [DBVersion], [LastMaint], [LastUpgrade]   "
                   " ) VALUES ( 'PC1','','','" + version + "','','" + today + "') ;";
        };
        // The table is still empty, so the condition fails and the ELSE branch inserts the row.
        run(upsert("0.0.0", "2024/03/04"));
        auto r = t->rows("SELECT DBVersion, LastMaint, LastUpgrade FROM SYSTillControl");
        QCOMPARE(r.size(), 1);
        QCOMPARE(r.first(), (QVariantList{ "0.0.0", "", "2024/03/04" }));
        // Now PC1 exists and the UPDATE runs. A second row would mean that the INSERT had run as
        // well.
        run(upsert("14.08.41", "2024/03/05"));
        r = t->rows("SELECT DBVersion, LastMaint, LastUpgrade FROM SYSTillControl");
        QCOMPARE(r.size(), 1);
        QCOMPARE(r.first(), (QVariantList{ "14.08.41", "", "2024/03/05" }));

        // The text form: the two branches, each guarded by the condition, do
        // the same on the engine.
        const QStringList two = SqliteDialect::translate(upsert("15.00.00", "2024/03/06"));
        // Both statements are sent each time and the condition inside them decides. With PC1
        // present only the UPDATE takes effect, so there is still one row, now at 15.00.00.
        QCOMPARE(two.size(), 2);
        for (const QString &s : two)
            QVERIFY2(QSqlQuery(t->db()).exec(s), qPrintable(s));
        QCOMPARE(t->value("SELECT COUNT(*) FROM SYSTillControl").toInt(), 1);
        QCOMPARE(t->value("SELECT DBVersion FROM SYSTillControl").toString(), QString("15.00.00"));
        // Tries the same two statements on an empty table, where the UPDATE finds nothing and the
        // INSERT has to make the row.
        run("DELETE FROM SYSTillControl");
        for (const QString &s : two)
            QVERIFY2(QSqlQuery(t->db()).exec(s), qPrintable(s));
        QCOMPARE(t->value("SELECT COUNT(*) FROM SYSTillControl").toInt(), 1);
    }

    void plusBetweenTextsConcatenates()
    {
        run("CREATE TABLE GLGCALENDAR ( [CO] nvarchar(10) NULL, [GLYear] int NULL, [FromAP] int NULL, [ToAP] int NULL )");
        run("INSERT INTO GLGCALENDAR ( [CO], [GLYear], [FromAP], [ToAP] ) VALUES ( 'x', '2024', '1', '12' )");
        // Both casts give text, so these plus signs join. Left as they are, SQLite would add the
        // operands as numbers.
        QCOMPARE(t->value("SELECT CAST(FromAP as nvarchar(6)) + ' - ' + CAST(ToAP as nvarchar(6)) AS Period "
                          "FROM GLGCALENDAR WITH (NOLOCK) WHERE CO = 'x' ORDER BY GLYear DESC").toString(),
                 QString("1 - 12"));
        QCOMPARE(t->value("SELECT ' [ ' + CAST(FromAP AS varchar(3)) + '  to  ' + CAST(ToAP AS varchar(3)) + ']' "
                          "FROM GLGCALENDAR").toString(),
                 QString(" [ 1  to  12]"));
        // Two int columns must still be added: 1 and 12 give 13, where joining them would give
        // 112.
        QCOMPARE(t->value("SELECT FromAP + ToAP FROM GLGCALENDAR").toInt(), 13);
        QCOMPARE(t->value("SELECT 'a + b' AS x").toString(), QString("a + b"));
        // The type of x is not known from the statement. The literal on the left is enough to make
        // the plus a join, while the plus inside the quotes stays.
        QCOMPARE(SqliteDialect::translate("SELECT 'a + b' + x FROM T"), QStringList{ "SELECT 'a + b' || x FROM T" });
    }

    void strFormatsLikeTheServer()
    {
        run("CREATE TABLE STKMstSplitCodes ( [CO] nvarchar(10) NULL, [SplitCode] int NULL, [Description1] nvarchar(50) NULL )");
        run("INSERT INTO STKMstSplitCodes ( [CO], [SplitCode], [Description1] ) VALUES ( 'x', '7', 'Seven' )");
        // STR pads on the left to its width, and TRIM takes that away again, leaving '7'.
        const auto r = t->rows("SELECT TRIM(STR([SplitCode])), [Description1] FROM STKMstSplitCodes WITH (NOLOCK) "
                               "WHERE CO = 'x' ORDER BY [SplitCode]");
        QCOMPARE(r.size(), 1);
        QCOMPARE(r.first().first().toString(), QString("7"));
        // Without further arguments the width is ten and there are no decimals: 12.5 is rounded to
        // 13 behind eight blanks.
        QCOMPARE(t->value("SELECT STR(12.5)").toString(), QString("        13"));
        // Width 6 with two decimals: '3.14' takes four places, so two blanks come first.
        QCOMPARE(t->value("SELECT STR(3.14159, 6, 2)").toString(), QString("  3.14"));
    }

    void castAndUnicodeLiterals()
    {
        // SQLite accepts numbers but not the word max in a type's parentheses, so the type has to
        // be rewritten even inside a CAST.
        QCOMPARE(t->value("SELECT CAST(5 AS nvarchar(max))").toString(), QString("5"));
        QCOMPARE(t->value("SELECT N'Ünïcode'").toString(), QString("Ünïcode"));
    }

    void textComparesLikeTheServer()
    {
        run("CREATE TABLE [dbo].[SysUser] ( [RecID] int IDENTITY(1, 1) NOT NULL, [UserCode] nvarchar(10) NULL, "
            "[CellNo] nvarchar(20) NULL )");
        // As in the other tables the place in the list gives the RecID: 'ABC' is 2, 'Émile' 4 and
        // 'F' 5. 'zz' and 'yy' follow as 7 and 8.
        for (const char *code : { "b", "ABC", "a", "Émile", "F", "C" })
            run(QString("INSERT INTO SysUser ( [UserCode], [CellNo] ) VALUES ( '%1', '' )").arg(code));
        run("INSERT INTO SysUser ( [UserCode], [CellNo] ) VALUES ( 'zz', '   ' )");
        run("INSERT INTO SysUser ( [UserCode], [CellNo] ) VALUES ( 'yy', '082' )");
        QCOMPARE(t->value("SELECT RecID FROM SysUser WHERE [UserCode] = 'abc  '").toInt(), 2);
        QCOMPARE(t->value("SELECT RecID FROM SysUser WHERE [UserCode] = 'émile'").toInt(), 4);
        QCOMPARE(t->value("SELECT RecID FROM SysUser WHERE [UserCode] = 'f'").toInt(), 5);
        QCOMPARE(count("SELECT RecID FROM SysUser WHERE [UserCode] = 'Emile'"), 0);   // accents count
        QCOMPARE(count("SELECT RecID FROM SysUser WHERE [CellNo] <> ''"), 1);          // blanks are empty
        // 'yy' has a CellNo and is left out, while 'zz' with its three blanks counts as empty and
        // stays. By bytes the capitals would come first and É last.
        QStringList order;
        for (const QVariantList &r : t->rows("SELECT UserCode FROM SysUser WHERE CellNo = '' ORDER BY UserCode"))
            order << r.first().toString();
        QCOMPARE(order, (QStringList{ "a", "ABC", "b", "C", "Émile", "F", "zz" }));
    }

    // An INSERT carried as values is bound without being read back from
    // text: it keeps every rule of the text's path, with the same refusals
    // and the same stored values. Each case runs both ways on twin tables.
    void insertAsValuesKeepsTheRulesOfItsText_data()
    {
        // The rows give no expected outcome. What the text of the INSERT does with the value is
        // the measure for the other way.
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("value");
        QTest::newRow("number into int") << "int" << "42";
        QTest::newRow("letter into int") << "int" << "4x";
        QTest::newRow("empty into int") << "int" << "";
        QTest::newRow("decimal into int") << "int" << "12.5";
        QTest::newRow("out of range int") << "smallint" << "70000";
        QTest::newRow("number into float") << "float" << " 1.25 ";
        QTest::newRow("letter into float") << "float" << "1,25";
        QTest::newRow("rounded decimal") << "decimal(9,2)" << "3.14159";
        QTest::newRow("text that fits") << "nvarchar(5)" << "ab'cd";
        QTest::newRow("text past its width") << "nvarchar(5)" << "abcdef";
        // Six characters for a width of 3, but the surplus is blanks only, unlike 'abcdef' above,
        // so the two ways have to agree on what becomes of blanks.
        QTest::newRow("trailing blanks past the width") << "nvarchar(3)" << "abc   ";
        QTest::newRow("fixed text padded") << "nchar(4)" << "ab";
        QTest::newRow("date") << "datetime" << "2024/03/05";
        QTest::newRow("no date") << "datetime" << "2024/13/45";
        QTest::newRow("bit") << "bit" << "7";
        // Holds what could upset a path that reads text: line breaks, a line with just GO, which
        // SQL Server tools take as the end of a batch, and a NUL.
        QTest::newRow("line break and nul") << "nvarchar(max)" << QString("a\r\nGO\r\nb") + QChar(0) + "c";
    }
    void insertAsValuesKeepsTheRulesOfItsText()
    {
        QFETCH(QString, type);
        QFETCH(QString, value);
        for (const char *table : { "ByText", "ByValues" })
            run(QString("CREATE TABLE [dbo].[%1] ( [RecID] int IDENTITY(1, 1) NOT NULL, [Code] nvarchar(10) NULL, "
                        "[V] %2 NULL )").arg(table, type));
        // The shape holds what stays the same from one INSERT to the next: the table, the columns
        // and the opening text up to the parenthesis. The values come separately with the
        // statement.
        auto shape = std::make_shared<InsertShape>();
        shape->table = "ByValues";
        shape->columns = QStringList{ "Code", "V" };
        shape->head = "INSERT INTO ByValues ( [Code], [V] ) VALUES ( ";
        // The value is the template's own the second time round: the
        // outcome of its check is kept, and must be the same.
        const QStringList values{ "K1", value };
        // Round 0 runs without a template, round 1 sets it just before the insert, and round 2
        // meets it already in use. An accepted value therefore leaves three rows in each table.
        for (int round = 0; round < 3; ++round) {
            if (round == 1)
                shape->setTemplate(values);
            const SqlStatement statement(shape, values);
            // The text comes from the same statement and is then pointed at ByText, so both ways
            // start from the same values and write to tables of the same make.
            QString text = statement.text();
            text.replace("INSERT INTO ByValues", "INSERT INTO ByText");
            const bool byText = t->exec(text);
            const QString textError = t->error();
            QString valuesError;
            const bool byValues = SqliteDialect::insert(t->db(), *shape, statement.values(), &valuesError);
            // The outcome is compared first and then the message, so a value refused by both must
            // also be refused for the same reason.
            QCOMPARE(byValues, byText);
            QCOMPARE(valuesError, textError);
        }
        // typeof tells the stored number 42 from the text '42', which would look alike once read
        // as strings. For a value refused in all rounds both tables are empty and both results
        // NULL.
        const QString stored = "SELECT group_concat(typeof(V) || ':' || quote(V), '|') FROM %1";
        QCOMPARE(t->raw(stored.arg("ByValues")).toString(), t->raw(stored.arg("ByText")).toString());
    }

    // An INSERT whose table or column the connection lacks is refused as its
    // text is.
    void insertAsValuesOfAnUnknownTableOrColumn()
    {
        run("CREATE TABLE [dbo].[T] ( [RecID] int IDENTITY(1, 1) NOT NULL, [Code] nvarchar(10) NULL )");
        // One case lacks the table, the other has the table but not the column, so both look-ups
        // are tried.
        for (const auto &[table, column] : { std::pair{ "Missing", "Code" }, std::pair{ "T", "Nope" } }) {
            auto shape = std::make_shared<InsertShape>();
            shape->table = table;
            shape->columns = QStringList{ column };
            shape->head = QString("INSERT INTO %1 ( [%2] ) VALUES ( ").arg(table, column);
            const SqlStatement statement(shape, QStringList{ "x" });
            // The text goes first and must fail, since its error is what the values' error is
            // compared with.
            QVERIFY(!t->exec(statement.text()));
            const QString textError = t->error();
            QString error;
            QVERIFY(!SqliteDialect::insert(t->db(), *shape, statement.values(), &error));
            QCOMPARE(error, textError);
        }
    }

    void prepareSetsUpTheConnection()
    {
        // Write-ahead logging needs a database in a file. One held in memory would not report wal.
        QCOMPARE(t->raw("PRAGMA journal_mode").toString(), QString("wal"));
        QCOMPARE(t->raw("PRAGMA synchronous").toInt(), 1);   // NORMAL
        // A connection that meets a lock has to wait at least a second before it gives up. The
        // exact time is left open.
        QVERIFY(t->raw("PRAGMA busy_timeout").toInt() >= 1000);
        QCOMPARE(SqliteDialect::collationName(), QString("CI_AS"));
        QString error;
        // A default-made QSqlDatabase has no driver and is not open, so prepare must report
        // failure instead of setting it up.
        QSqlDatabase none;
        QVERIFY(!SqliteDialect::prepare(none, &error));
    }

    void readsAndWritesReportErrors()
    {
        QSqlQuery q(t->db());
        QString error;
        // A read takes one statement. Two in one text are refused as a whole rather than the first
        // being run.
        QVERIFY(!SqliteDialect::select(q, "SELECT 1 ; SELECT 2", &error));
        QVERIFY(!SqliteDialect::select(q, "SELECT * FROM Missing", &error));
        QVERIFY2(error.contains("no such table: Missing"), qPrintable(error));
        // Reads and writes take different ways to the engine, and both must pass on its message
        // naming the table.
        QVERIFY(!t->exec("INSERT INTO Missing ( [A] ) VALUES ( '1' )"));
        QVERIFY2(t->error().contains("no such table: Missing"), qPrintable(t->error()));
        // Preparing an open connection again keeps it working.
        QVERIFY2(SqliteDialect::prepare(t->db(), &error), qPrintable(error));
        // The function is supplied by the dialect and belongs to the connection, so an answer here
        // shows that it still works after the second prepare.
        QCOMPARE(t->value("SELECT FULLTEXTSERVICEPROPERTY('IsFullTextInstalled')").toInt(), 0);
    }
};

QTEST_GUILESS_MAIN(TestSqliteDialect)
#include "tst_sqlitedialect.moc"
