// Text compared and ordered by the program's statements on the embedded
// engine: the columns are declared NOCASE (what every SQLite tool knows), the
// translated statements compare with SQL Server's collation all the same.
// Each case runs on a real file through SqliteDialect: statements in, rows out.
#include "tst_sqlitedialect_db.h"
#include <QTest>
#include <memory>

// Checks from two sides that text compares as on the server: by the rows that come back and by the
// exact text a statement is translated into. Before a test function or data row runs, init builds
// Codes and Other in a new database, and cleanup drops it afterwards, so the expected RecIDs hold
// whatever ran before. Behaviour cases write through run and read with firstColumn, while the text
// cases call SqliteDialect::translate alone. The remaining tests look beneath the rows, at the
// query plan, the definitions in sqlite_master and integrity_check, because the collation stored
// with a column differs from the one statements compare with.
class TestSqliteComparison : public QObject
{
    Q_OBJECT

private:
    // Lives from init to cleanup, so a write made by one data row, such as the DELETE case, is
    // gone before the next row starts.
    std::unique_ptr<SqliteTestDb> t;

    // QVERIFY2 returns from this helper only. A refused statement marks the test as failed and
    // prints its text and error, but the calling test goes on to its next line.
    void run(const QString &tsql) { QVERIFY2(t->exec(tsql), qPrintable(tsql + "\n" + t->error())); }

private slots:
    // Codes 1-9: 'ABC', 'abc  ', 'Émile', 'émile', 'b', 'Zed', 'F', '', '   '
    // (the last two are equal on the server); an index on the codes.
    void init()
    {
        t = std::make_unique<SqliteTestDb>();
        QVERIFY2(t->ok(), qPrintable(t->error()));
        run("CREATE TABLE [dbo].[Codes] ( [RecID] int IDENTITY(1, 1) NOT NULL, [Code] nvarchar(10) NULL, "
            "[Qty] int NOT NULL DEFAULT 0, [Label] nvarchar(10) NULL )");
        run("CREATE NONCLUSTERED INDEX [Codes_idx01] ON [dbo].[Codes]  ([Code]) WITH ( PAD_INDEX = OFF) ON [PRIMARY]");
        // The position in this list fixes the RecID: the identity starts at 1, so 'Émile', third
        // here, is RecID 3. The expected row lists below rest on this order, so a new code belongs
        // at the end, and even there it changes the results of the wider conditions.
        const QStringList codes{ "ABC", "abc  ", "Émile", "émile", "b", "Zed", "F", "", "   " };
        // Qty gets the same number as RecID, which lets the number cases below name a row by its
        // Qty. It is sent in quotes and must be stored as a number by the int column.
        for (int i = 0; i < codes.size(); ++i)
            run(QString("INSERT INTO Codes ( [Code], [Qty] ) VALUES ( '%1', '%2' )").arg(codes[i]).arg(i + 1));
        run("CREATE TABLE [dbo].[Other] ( [RecID] int IDENTITY(1, 1) NOT NULL, [Code] nvarchar(10) NULL, "
            "[Note] nvarchar(10) NULL )");
        // The notes tell which row of Other was met: x pairs with Codes 1 and 2, y with 3 and 4,
        // and z with none, which gives the outer joins an unmatched row.
        for (const auto &[code, note] : { std::pair{ "abc", "x" }, { "ÉMILE  ", "y" }, { "zz", "z" } })
            run(QString("INSERT INTO Other ( [Code], [Note] ) VALUES ( '%1', '%2' )").arg(code, note));
    }
    void cleanup() { t.reset(); }

    // The statements before the last are writes; the last is read.
    void statementsInRowsOut_data()
    {
        QTest::addColumn<QStringList>("statements");
        QTest::addColumn<QString>("rows");

        // Wraps a single read in a list, so that the loop over writes in statementsInRowsOut has
        // nothing to run for it.
        auto read = [](const QString &sql) { return QStringList{ sql }; };
        // A quoted literal compared with a column, on either side.
        QTest::newRow("literal: case and trailing blanks")
            << read("SELECT RecID FROM Codes WITH (NOLOCK) WHERE [Code] = 'abc' ORDER BY RecID") << "1,2";
        QTest::newRow("literal on the left") << read("SELECT RecID FROM Codes WHERE 'ABC  ' = Code ORDER BY RecID")
                                             << "1,2";
        QTest::newRow("literal: accented case pair") << read("SELECT RecID FROM Codes WHERE Code = N'ÉMILE' ORDER BY RecID")
                                                     << "3,4";
        // Only case and trailing blanks are ignored. 'emile' differs from rows 3 and 4 by its
        // accent, so nothing is found.
        QTest::newRow("literal: accents count") << read("SELECT RecID FROM Codes WHERE Code = 'emile'") << "";
        QTest::newRow("literal: blanks are empty") << read("SELECT RecID FROM Codes WHERE Code = '' ORDER BY RecID")
                                                   << "8,9";
        // The opposite of the case before: the row of three blanks equals '' as well, so both 8
        // and 9 drop out.
        QTest::newRow("literal: <>") << read("SELECT RecID FROM Codes WHERE Code <> '' ORDER BY RecID")
                                     << "1,2,3,4,5,6,7";
        QTest::newRow("literal: !=") << read("SELECT RecID FROM Codes WHERE Code != 'abc' AND Code != '' ORDER BY RecID")
                                     << "3,4,5,6,7";
        // The order is blanks, abc, b, émile, F, Zed. By bytes É comes after every ASCII letter,
        // and rows 3 and 4 would be missing here.
        QTest::newRow("literal: < puts É with E") << read("SELECT RecID FROM Codes WHERE Code < 'F' ORDER BY RecID")
                                                  << "1,2,3,4,5,8,9";
        // 'f' equals 'F', so row 7 meets the bound itself, and only 'Zed' lies above it.
        QTest::newRow("literal: >=") << read("SELECT RecID FROM Codes WHERE Code >= 'f' ORDER BY RecID") << "6,7";
        // A collation the statement names wins. By bytes neither 'ABC' nor 'abc  ' equals 'abc',
        // so the result is empty where the same read without it gives 1,2.
        QTest::newRow("literal: named collation kept")
            << read("SELECT RecID FROM Codes WHERE Code = 'abc' COLLATE BINARY") << "";
        // The collation added to the literal must not turn this into a text comparison: '05' has
        // to become 5 and meet Qty 5, while as texts '05' and '5' differ.
        QTest::newRow("literal: number column converts it") << read("SELECT RecID FROM Codes WHERE Qty = '05'") << "5";
        QTest::newRow("literal: number column orders numerically")
            << read("SELECT RecID FROM Codes WHERE [Qty] <= '3' ORDER BY RecID") << "1,2,3";
        QTest::newRow("literal: identity") << read("SELECT Code FROM Codes WHERE RecID = '3'") << "Émile";
        // LTRIM takes off leading blanks only, so the trailing ones of 'abc  ' are still there and
        // have to be ignored by the comparison.
        QTest::newRow("literal: a function's result") << read("SELECT RecID FROM Codes WHERE LTRIM(Code) = 'ABC' ORDER BY RecID")
                                                      << "1,2";

        // Two calls compared: the birthday read compares SUBSTRINGs.
        QTest::newRow("calls: SUBSTRING = SUBSTRING")
            << read("SELECT RecID FROM Codes WHERE SUBSTRING(Code, 1, 1) = SUBSTRING('éa', 1, 1) ORDER BY RecID")
            << "3,4";

        // Two columns compared: joins. SQLite looks the rows up through an
        // index it makes for the query, which must not prefilter them by
        // their bytes ('abc' meets 'ABC' and 'abc  ').
        QTest::newRow("join: ON a = b")
            << read("SELECT c.RecID FROM Other o WITH (NOLOCK) INNER JOIN Codes c WITH (NOLOCK) ON c.Code = o.Code "
                    "ORDER BY c.RecID")
            << "1,2,3,4";
        // The literal stands in ON, so it limits the matches without removing rows of Other. Rows
        // 3 and 4 meet 'ÉMILE  ' but are not 'ABC', hence y:- just as for the unmatched z.
        QTest::newRow("join: LEFT JOIN with a literal in ON")
            << read("SELECT o.Note || ':' || COALESCE(c.RecID, '-') FROM Other o LEFT JOIN Codes c "
                    "ON c.Code = o.Code AND c.Code = 'ABC' ORDER BY o.RecID, c.RecID")
            << "x:1,x:2,y:-,z:-";

        // IN and BETWEEN compare with the collation of their left operand.
        QTest::newRow("IN") << read("SELECT RecID FROM Codes WHERE Code IN ('abc', 'ÉMILE') ORDER BY RecID") << "1,2,3,4";
        // The empty literal in the list also removes the row of blanks, so 1 to 4, 8 and 9 go and
        // 5,6,7 stay.
        QTest::newRow("NOT IN") << read("SELECT RecID FROM Codes WHERE Code NOT IN ('abc', 'ÉMILE', '') ORDER BY RecID")
                                << "5,6,7";
        QTest::newRow("IN a subquery") << read("SELECT RecID FROM Codes WHERE Code IN (SELECT Code FROM Other) ORDER BY RecID")
                                       << "1,2,3,4";
        // Both ends belong to the range and ignore case: 'Émile' and 'émile' sort after 'e' and
        // before 'F', and row 7 equals the upper end. 'b' is below it and 'Zed' above.
        QTest::newRow("BETWEEN") << read("SELECT RecID FROM Codes WHERE Code BETWEEN 'e' AND 'F' ORDER BY RecID") << "3,4,7";

        // ORDER BY and GROUP BY items.
        QTest::newRow("ORDER BY") << read("SELECT RecID FROM Codes ORDER BY Code, RecID") << "8,9,1,2,5,3,4,7,6";
        // DESC belongs to Code alone. Codes that compare equal keep RecID ascending, so the pairs
        // read 3,4 then 1,2 then 8,9, not reversed.
        QTest::newRow("ORDER BY DESC") << read("SELECT RecID FROM Codes ORDER BY [Code] DESC, RecID")
                                       << "6,7,3,4,5,1,2,8,9";
        // The number must still pick the second selected column once a collation follows it.
        // Sorting by a constant 2 would leave the rows in RecID order.
        QTest::newRow("ORDER BY a position") << read("SELECT RecID, Code FROM Codes ORDER BY 2, 1") << "8,9,1,2,5,3,4,7,6";
        // With both items descending the equal pairs turn round as well: 4,3 then 2,1 then 9,8.
        QTest::newRow("ORDER BY an alias") << read("SELECT RecID, Code AS Name FROM Codes ORDER BY Name DESC, RecID DESC")
                                           << "6,7,4,3,5,2,1,9,8";
        QTest::newRow("ORDER BY a qualified name")
            << read("SELECT T0.RecID FROM Codes T0 WHERE T0.Code <> '' ORDER BY T0.Code, T0.RecID") << "1,2,5,3,4,7,6";
        // No second sort item is needed for a fixed answer, as 'Zed' and 'F' have no equals among
        // the codes.
        QTest::newRow("ORDER BY with TOP") << read("SELECT TOP(2) RecID FROM Codes ORDER BY Code DESC") << "6,7";
        // Rows 3 and 4 tie for the third place of the inner read, and its RecID item settles it
        // for 3. The outer ORDER BY then lists 6,7,3 as 3,6,7.
        QTest::newRow("ORDER BY with TOP in a subquery")
            << read("SELECT RecID FROM Codes WHERE RecID IN (SELECT TOP 3 RecID FROM Codes ORDER BY Code DESC, RecID) "
                    "ORDER BY RecID")
            << "3,6,7";
        // Equal codes fall into one group: 1 with 2, 3 with 4, 8 with 9, and 5, 6 and 7 alone.
        // Sorted by their smallest RecID the counts are 2,2,1,1,1,2.
        QTest::newRow("GROUP BY") << read("SELECT COUNT(*) FROM Codes GROUP BY Code ORDER BY MIN(RecID)") << "2,2,1,1,1,2";
        QTest::newRow("GROUP BY, HAVING") << read("SELECT MIN(RecID) FROM Codes GROUP BY Code HAVING COUNT(*) > 1 ORDER BY 1")
                                          << "1,3,8";
        // COUNT of a column skips NULL, so the unmatched 'zz' counts 0, where COUNT(*) would give
        // 1 for its outer-joined row.
        QTest::newRow("GROUP BY a join, COUNT")
            << read("SELECT COUNT(c.RecID) FROM Other o LEFT OUTER JOIN Codes c ON c.Code = o.Code "
                    "GROUP BY o.Code ORDER BY o.Code")
            << "2,2,0";

        // Writes: the comparisons of UPDATE, DELETE and IF; SET assigns.
        QTest::newRow("UPDATE ... WHERE")
            << QStringList{ "UPDATE Codes SET Label = 'hit' WHERE Code = 'ÉMILE'",
                            "SELECT RecID FROM Codes WHERE Label = 'HIT' ORDER BY RecID" }
            << "3,4";
        // The = after SET assigns, but the one inside CASE compares and needs the collation. Rows
        // 1 and 2 take the THEN text, the other seven get 'other'.
        QTest::newRow("UPDATE ... SET a CASE")
            << QStringList{ "UPDATE Codes SET Label = CASE WHEN Code = 'abc' THEN 'abc' ELSE 'other' END",
                            "SELECT COUNT(*) FROM Codes WHERE Label = 'ABC'" }
            << "2";
        QTest::newRow("DELETE ... WHERE") << QStringList{ "DELETE FROM Codes WHERE Code = 'abc'", "SELECT COUNT(*) FROM Codes" }
                                          << "7";
        // The condition and the UPDATE spell the code differently from the stored 'Zed', and both
        // must find it. Had the ELSE run, a second row with Qty 0 would be read too.
        QTest::newRow("IF EXISTS ... UPDATE ... ELSE INSERT")
            << QStringList{ "IF EXISTS ( SELECT RecID FROM Codes WHERE Code = 'zed  ' ) UPDATE Codes SET [Qty] = '60' "
                            "WHERE Code = 'ZED' ELSE INSERT INTO Codes ( [Code] ) VALUES ( 'zed' ) ;",
                            "SELECT Qty FROM Codes WHERE Code = 'Zed'" }
            << "60";
    }
    void statementsInRowsOut()
    {
        QFETCH(QStringList, statements);
        QFETCH(QString, rows);
        // Stops one short of the end, so a list of one statement runs no write at all.
        for (int i = 0; i + 1 < statements.size(); ++i)
            run(statements[i]);
        QCOMPARE(t->firstColumn(statements.last()), rows);
        // Reports an index whose entries are missing or out of order for its collation, which a
        // correct row list alone could hide.
        QCOMPARE(t->raw("PRAGMA integrity_check").toString(), QString("ok"));
    }

    // Where the collation goes in the text, and where it must not go.
    void translatedText_data()
    {
        QTest::addColumn<QString>("tsql");
        QTest::addColumn<QString>("sqlite");

        // Only the equality gets a range beside it. The <> just takes the collation, as the rows
        // it wants do not lie in one stretch of an index. The N prefix goes in both.
        QTest::newRow("literal right") << "SELECT * FROM T WHERE a = 'x' AND b <> N'y'"
                                       << "SELECT * FROM T WHERE (a = 'x' COLLATE CI_AS AND a >= 'x' COLLATE NOCASE AND a < 'x!' COLLATE NOCASE) AND "
                                          "b <> 'y' COLLATE CI_AS";
        // A read's look-up of a plain ASCII text also gets the range an index
        // on the column can seek: the text without its trailing blanks, up to
        // the same followed by '!'.
        QTest::newRow("look-up narrowed for an index")
            << "SELECT * FROM T T1 WHERE NOT T1.[Code] = 'AB''C  ' OR c = N'x'"
            << "SELECT * FROM T T1 WHERE NOT (T1.[Code] = 'AB''C  ' COLLATE CI_AS AND T1.[Code] >= 'AB''C' COLLATE NOCASE "
               "AND T1.[Code] < 'AB''C!' COLLATE NOCASE) OR (c = 'x' COLLATE CI_AS AND c >= 'x' COLLATE NOCASE AND "
               "c < 'x!' COLLATE NOCASE)";
        // NOCASE folds the ASCII letters only, so a NOCASE range starting at 'É' could leave out
        // 'é', which CI_AS counts as equal.
        QTest::newRow("no range for accented text")
            << QString::fromUtf8("SELECT * FROM T WHERE a = 'É'")
            << QString::fromUtf8("SELECT * FROM T WHERE a = 'É' COLLATE CI_AS");
        QTest::newRow("literal left") << "SELECT * FROM T WHERE 'x' >= a" << "SELECT * FROM T WHERE 'x' COLLATE CI_AS >= a";
        // With a plain column on both sides the collation follows the right one. An explicit
        // COLLATE on either operand decides for the whole comparison in SQLite.
        QTest::newRow("two columns") << "SELECT * FROM A T0 JOIN B T1 ON T1.[a] = T0.[b]"
                                     << "SELECT * FROM A T0 JOIN B T1 ON T1.[a] = T0.[b] COLLATE CI_AS";
        // A call or a subquery on the right moves the collation to the left operand, where it has
        // to come after the closing parenthesis of a call.
        QTest::newRow("calls") << "SELECT * FROM T WHERE SUBSTRING(a, 6, 5) = SUBSTRING('2024/03/05', 6, 5)"
                               << "SELECT * FROM T WHERE SUBSTRING(a, 6, 5) COLLATE CI_AS = SUBSTRING('2024/03/05', 6, 5)";
        QTest::newRow("subquery") << "SELECT * FROM T WHERE a = (SELECT MAX(b) FROM U)"
                                  << "SELECT * FROM T WHERE a COLLATE CI_AS = (SELECT MAX(b) FROM U)";
        // A number, a signed number or NULL on one side leaves the comparison as written, since no
        // text order is involved.
        QTest::newRow("numbers and NULL") << "SELECT * FROM T WHERE a = 5 AND b > -1 AND c = NULL AND (SELECT COUNT(*) FROM U) > 0"
                                          << "SELECT * FROM T WHERE a = 5 AND b > -1 AND c = NULL AND (SELECT COUNT(*) FROM U) > 0";
        // A collation named on either operand stops both additions, the CI_AS and the range.
        QTest::newRow("named collation") << "SELECT * FROM T WHERE a COLLATE NOCASE = 'x' AND 'y' = b COLLATE BINARY"
                                         << "SELECT * FROM T WHERE a COLLATE NOCASE = 'x' AND 'y' = b COLLATE BINARY";
        // SQLite takes the collation for IN from its left operand, so it goes ahead of IN or NOT
        // IN and not into the list.
        QTest::newRow("IN, NOT IN") << "SELECT * FROM T WHERE a IN ('x', 'y') AND T.b NOT IN (SELECT c FROM U)"
                                    << "SELECT * FROM T WHERE a COLLATE CI_AS IN ('x', 'y') AND T.b COLLATE CI_AS NOT IN (SELECT c FROM U)";
        QTest::newRow("BETWEEN") << "SELECT * FROM T WHERE a NOT BETWEEN 'x' AND 'y'"
                                 << "SELECT * FROM T WHERE a COLLATE CI_AS NOT BETWEEN 'x' AND 'y'";
        // The collation belongs to the item, so it must come before ASC, DESC or NULLS LAST. The
        // fourth item has its own and is left alone.
        QTest::newRow("ORDER BY items") << "SELECT * FROM T ORDER BY [a] DESC, T.b, 3 ASC, c COLLATE BINARY, d NULLS LAST"
                                        << "SELECT * FROM T ORDER BY [a] COLLATE CI_AS DESC, T.b COLLATE CI_AS, 3 COLLATE CI_AS ASC, "
                                           "c COLLATE BINARY, d COLLATE CI_AS NULLS LAST";
        // HAVING ends the GROUP BY list. Its comparison with a number stays as it is, and ORDER BY
        // starts a new list of items.
        QTest::newRow("GROUP BY then ORDER BY") << "SELECT a, COUNT(*) FROM T GROUP BY a, b HAVING COUNT(*) > 1 ORDER BY a"
                                                << "SELECT a, COUNT(*) FROM T GROUP BY a COLLATE CI_AS, b COLLATE CI_AS "
                                                   "HAVING COUNT(*) > 1 ORDER BY a COLLATE CI_AS";
        QTest::newRow("ORDER BY before LIMIT") << "SELECT TOP(2) a FROM T ORDER BY a"
                                               << "SELECT  a FROM T ORDER BY a COLLATE CI_AS LIMIT (2)";
        // Two rewrites meet here: the sort item takes its collation first and the LIMIT follows
        // it, still inside the parentheses. The double space is where TOP stood.
        QTest::newRow("ORDER BY in a subquery")
            << "SELECT * FROM T WHERE a IN (SELECT TOP 1 a FROM U ORDER BY b)"
            << "SELECT * FROM T WHERE a COLLATE CI_AS IN (SELECT  a FROM U ORDER BY b COLLATE CI_AS LIMIT 1 )";
        // The translator has to tell the assignments, also those after a comma, from the
        // comparisons inside CASE and WHERE. No index range is added in an UPDATE, and the DELETE
        // case shows the same.
        QTest::newRow("SET assigns") << "UPDATE T SET a = 'x', T.b = c, d = CASE WHEN e = 'y' THEN 1 END WHERE f = 'z'"
                                     << "UPDATE T SET a = 'x', T.b = c, d = CASE WHEN e = 'y' COLLATE CI_AS THEN 1 END "
                                        "WHERE f = 'z' COLLATE CI_AS";
        QTest::newRow("DELETE") << "DELETE FROM T WHERE CO = 'x' AND Branch = 'y'"
                                << "DELETE FROM T WHERE CO = 'x' COLLATE CI_AS AND Branch = 'y' COLLATE CI_AS";
        // A text column gets NOCASE in its definition, an int column nothing. The comparison in
        // CHECK is left alone, because its text is stored in the file, where CI_AS must not
        // appear.
        QTest::newRow("schema statements name no collation of ours")
            << "CREATE TABLE T ( a nvarchar(5) NULL, b int NOT NULL DEFAULT 0, CHECK (a <> 'x') )"
            << "CREATE TABLE T ( a nvarchar(5) COLLATE NOCASE NULL, b int NOT NULL DEFAULT 0, CHECK (a <> 'x') )";
        // The case-insensitive collation becomes NOCASE and the case-sensitive one RTRIM, SQLite's
        // built-in that compares bytes but ignores trailing blanks.
        QTest::newRow("server collations become stock ones")
            << "CREATE TABLE T ( a nvarchar(5) COLLATE Latin1_General_CI_AS, b varchar(5) COLLATE Latin1_General_CS_AS )"
            << "CREATE TABLE T ( a nvarchar(5) COLLATE NOCASE, b varchar(5) COLLATE RTRIM )";
        QTest::newRow("text inside literals") << "SELECT 'a = b ORDER BY c' FROM T"
                                              << "SELECT 'a = b ORDER BY c' FROM T";
    }
    void translatedText()
    {
        QFETCH(QString, tsql);
        QFETCH(QString, sqlite);
        // Comparing with a list of one also proves that the statement was not split. Nothing is
        // run, so T and U need not exist.
        QCOMPARE(SqliteDialect::translate(tsql), QStringList{ sqlite });
    }

    // A look-up finds the rows the server would find through the column's
    // index: blanks and case as CI_AS compares them.
    void lookUpsUseTheIndex()
    {
        run("CREATE TABLE [dbo].[K] ( [RecID] int IDENTITY(1, 1) NOT NULL, [Code] nvarchar(10) NULL, [CO] nvarchar(5) NULL )");
        run("CREATE INDEX IX_K_Code ON dbo.K (Code, CO)");
        // A column of SQLite's own binary order still finds every row.
        QSqlQuery raw(t->db());
        // Made by a plain query, past the translator, which would have declared the column NOCASE.
        QVERIFY(raw.exec("CREATE TABLE B ( Code TEXT )"));
        QVERIFY(raw.exec("INSERT INTO B VALUES ('ABC'), ('abc '), ('abd')"));
        QCOMPARE(t->firstColumn("SELECT Code FROM B WHERE Code = 'abc' ORDER BY Code"), QString("ABC,abc "));
        for (const char *code : { "abc", "ABC  ", "abd", "ab", "abc!", "ab c", "" })
            run(QString("INSERT INTO K ( [Code], [CO] ) VALUES ( '%1', '01' )").arg(code));
        // The range runs from 'Abc' up to but not including 'Abc!'. A blank sorts just before '!',
        // so 'ABC  ' lies inside, while 'abc!' is at the excluded end, and 'ab c' and 'ab' lie
        // below.
        QCOMPARE(t->firstColumn("SELECT RecID FROM K WHERE Code = 'Abc ' AND CO = '01' ORDER BY RecID"), QString("1,2"));
        QCOMPARE(t->firstColumn("SELECT RecID FROM K WHERE Code = '' ORDER BY RecID"), QString("7"));
        QSqlQuery q(t->db());
        // Asks for the plan of the translated text. Column 3 of a plan row, read below, is its
        // description.
        QVERIFY(q.exec("EXPLAIN QUERY PLAN " + SqliteDialect::translate("SELECT * FROM K WHERE Code = 'abc'").first()));
        QStringList plan;
        while (q.next())
            plan << q.value(3).toString();
        // Both bounds must be in the plan. The CI_AS comparison alone cannot seek in an index kept
        // in NOCASE order, so this fails if the added range is lost or no longer fits the index.
        QVERIFY2(plan.join(" ").contains("IX_K_Code (Code>? AND Code<?)"), qPrintable(plan.join(" / ")));
    }

    // The stored definitions name only collations that every SQLite tool has.
    void storedDefinitionsNameStockCollations()
    {
        run("ALTER TABLE [dbo].[Codes] ADD [Extra] nvarchar(5) NOT NULL DEFAULT ('')");
        run("ALTER TABLE [dbo].[Codes]  ALTER COLUMN [Label] nvarchar(50)");
        run("ALTER TABLE [dbo].[Codes]  ADD CONSTRAINT [Codes_idx00] PRIMARY KEY ([RecID])");
        // Looks after three kinds of schema change, as an added column, an altered column and a
        // constraint each write to the stored definitions.
        QCOMPARE(t->raw("SELECT COUNT(*) FROM sqlite_master WHERE sql LIKE '%CI_AS%'").toInt(), 0);
        // Counts definitions, not columns: the tables Codes and Other. An index takes its column's
        // collation without spelling it out.
        QCOMPARE(t->raw("SELECT COUNT(*) FROM sqlite_master WHERE sql LIKE '%COLLATE NOCASE%'").toInt(), 2);
        // The default '' equals two blanks in the nine rows that were there before the column, and
        // widening Label left its NULLs alone.
        QCOMPARE(t->value("SELECT COUNT(*) FROM Codes WHERE Extra = '  ' AND Label IS NULL").toInt(), 9);
    }

    // A column given another collation by ALTER COLUMN gets its index built
    // again in that order.
    void changedCollationRebuildsTheIndex()
    {
        run("ALTER TABLE [dbo].[Codes]  ALTER COLUMN [Code] nvarchar(10) COLLATE Latin1_General_CS_AS NULL");
        // The case-sensitive server collation is stored as RTRIM. The index made in init holds its
        // codes in NOCASE order, so integrity_check would complain if only the column's definition
        // had changed.
        QVERIFY(t->raw("SELECT sql FROM sqlite_master WHERE name = 'Codes'").toString().contains("COLLATE RTRIM"));
        QCOMPARE(t->raw("PRAGMA integrity_check").toString(), QString("ok"));
    }

    // Files written before text columns were declared NOCASE keep working.
    void olderFilesKeepTheirCollation()
    {
        QSqlQuery q(t->db());
        // Plain queries keep the definition as written, with CI_AS in it. The translator would
        // have put NOCASE in its place.
        QVERIFY(q.exec("CREATE TABLE Old ( RecID INTEGER PRIMARY KEY, Code nvarchar(10) COLLATE CI_AS )"));
        QVERIFY(q.exec("CREATE INDEX OldCode ON Old (Code)"));
        run("INSERT INTO Old ( [Code] ) VALUES ( 'Émile' )");
        run("INSERT INTO Old ( [Code] ) VALUES ( 'abc' )");
        run("ALTER TABLE [dbo].[Old]  ALTER COLUMN [Code] nvarchar(20)");
        // The widening names no collation, so the column must keep its own. Replacing it by NOCASE
        // would also leave OldCode in the wrong order.
        QVERIFY(t->raw("SELECT sql FROM sqlite_master WHERE name = 'Old'").toString().contains("COLLATE CI_AS"));
        QCOMPARE(t->value("SELECT RecID FROM Old WHERE Code = 'ÉMILE  '").toInt(), 1);
        // 'abc' was inserted second but sorts first.
        QCOMPARE(t->value("SELECT Code FROM Old ORDER BY Code").toString(), QString("abc"));
        QCOMPARE(t->raw("PRAGMA integrity_check").toString(), QString("ok"));
    }
};

QTEST_GUILESS_MAIN(TestSqliteComparison)
#include "tst_sqlitecomparison.moc"
