// The embedded engine refuses what SQL Server refuses and stores what it
// would store: conversions of quoted literals into typed columns, declared
// text lengths, and the server's text comparison.
#include "platform/sqlite/sqlitecollation.h"
#include "tst_sqlitedialect_db.h"
#include <QSqlError>
#include <QTest>
#include <memory>

// Checks that statements run through the dialect store quoted literals as SQL Server would, or
// fail with its kind of error, and that text compares by its rules. The tests share one database
// object, rebuilt around each test call, so table names can be reused freely. Statements under
// test go through the translation, while results are read back with plain SQLite queries, so a
// fault in the translation cannot hide in the check. The collation test calls the comparison
// directly and needs no table.
class TestSqliteFidelity : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<SqliteTestDb> t;

    // A failed QVERIFY2 returns from this helper only: the failure is recorded, but the calling
    // test carries on with its next line.
    void run(const QString &tsql) { QVERIFY2(t->exec(tsql), qPrintable(tsql + "\n" + t->error())); }

    // The stored value and its storage class, or "error: <text>".
    QString outcome(bool ok)
    {
        // The error text belongs to the latest translated statement, so call this before another
        // exec() or rows() clears it.
        if (!ok)
            return "error: " + t->error();
        // The highest RecID is the row inserted last, so callers must make sure that this is the
        // row they mean. A NULL gives "null: ", because its text is empty.
        QSqlQuery q(t->db());
        if (!q.exec("SELECT V, typeof(V) FROM T ORDER BY RecID DESC LIMIT 1") || !q.next())
            return "no row";
        return q.value(1).toString() + ": " + q.value(0).toString();
    }

private slots:
    // Qt Test calls this before every data row too, so each literal starts with an empty database
    // file.
    void init()
    {
        t = std::make_unique<SqliteTestDb>();
        QVERIFY2(t->ok(), qPrintable(t->error()));
    }
    // Runs after the test function has returned, when its local queries are gone, so the
    // connection can be closed and removed.
    void cleanup() { t.reset(); }

    void literalIntoTypedColumn_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("literal");
        QTest::addColumn<QString>("expected");

        QTest::newRow("int 12") << "int" << "'12'" << "integer: 12";
        QTest::newRow("int empty is 0") << "int" << "''" << "integer: 0";
        QTest::newRow("int blanks") << "int" << "'  7 '" << "integer: 7";
        QTest::newRow("int leading zeros") << "int" << "'007'" << "integer: 7";
        // Blanks around the digits are ignored, and a sign without digits counts as 0, just like
        // an empty literal.
        QTest::newRow("int lone sign") << "int" << "'-'" << "integer: 0";
        QTest::newRow("int lowest") << "int" << "'-2147483648'" << "integer: -2147483648";
        QTest::newRow("int decimal") << "int" << "'12.50'"
                                     << "error: Conversion failed when converting the nvarchar value '12.50' to data type int.";
        QTest::newRow("int text") << "int" << "'abc'"
                                  << "error: Conversion failed when converting the nvarchar value 'abc' to data type int.";
        QTest::newRow("int exponent") << "int" << "'1E-5'"
                                      << "error: Conversion failed when converting the nvarchar value '1E-5' to data type int.";
        // One past the highest int, 2147483647. Digits out of range give the overflow message, not
        // the conversion message that malformed text gets.
        QTest::newRow("int overflow") << "int" << "'2147483648'"
                                      << "error: The conversion of the nvarchar value '2147483648' overflowed an int column.";
        QTest::newRow("smallint overflow") << "smallint" << "'40000'"
                                           << "error: The conversion of the nvarchar value '40000' overflowed a smallint column.";
        QTest::newRow("tinyint negative") << "tinyint" << "'-1'"
                                          << "error: The conversion of the nvarchar value '-1' overflowed a tinyint column.";
        // A double cannot hold this number exactly, so a detour through floating point would
        // change the stored value.
        QTest::newRow("bigint highest") << "bigint" << "'9223372036854775807'" << "integer: 9223372036854775807";
        QTest::newRow("int NULL") << "int" << "NULL" << "null: ";

        QTest::newRow("float empty is 0") << "float" << "''" << "real: 0";
        QTest::newRow("float 12.5") << "float" << "'12.5'" << "real: 12.5";
        // Only the floating types take an exponent; the same literal is refused for int and
        // decimal.
        QTest::newRow("float exponent") << "float" << "'1E-5'" << "real: 1e-05";
        QTest::newRow("float blanks") << "float" << "' 3 '" << "real: 3";
        QTest::newRow("float text") << "float" << "'abc'" << "error: Error converting data type nvarchar to float.";
        QTest::newRow("float comma") << "float" << "'1,5'" << "error: Error converting data type nvarchar to float.";
        QTest::newRow("real text") << "real" << "'x'" << "error: Error converting data type nvarchar to real.";

        QTest::newRow("decimal 12.50") << "decimal(18,2)" << "'12.50'" << "real: 12.5";
        // Ties round away from zero: 12.345 becomes 12.35, where rounding half to even would give
        // 12.34.
        QTest::newRow("decimal rounds") << "decimal(18,2)" << "'12.345'" << "real: 12.35";
        QTest::newRow("decimal rounds away from zero") << "decimal(18,2)" << "'-0.005'" << "real: -0.01";
        // A decimal without a fraction comes back with storage class integer, so the class depends
        // on the value and not on the column type alone.
        QTest::newRow("decimal whole") << "decimal(18,2)" << "'7'" << "integer: 7";
        // Unlike int, float, money and bit, a decimal does not read an empty literal as 0.
        QTest::newRow("decimal empty") << "decimal(18,2)" << "''" << "error: Error converting data type nvarchar to numeric.";
        QTest::newRow("numeric text") << "numeric(18,2)" << "'abc'" << "error: Error converting data type nvarchar to numeric.";
        QTest::newRow("decimal exponent") << "decimal(18,5)" << "'1E-5'" << "error: Error converting data type nvarchar to numeric.";
        // decimal(5,2) leaves three digits before the point, so 999.99 is the limit and 12345.6
        // cannot fit.
        QTest::newRow("decimal overflow") << "decimal(5,2)" << "'12345.6'"
                                          << "error: Arithmetic overflow error converting nvarchar to data type numeric.";

        QTest::newRow("money empty is 0") << "money" << "''" << "integer: 0";
        // Money drops the thousands separator, while float refuses a comma.
        QTest::newRow("money separators") << "money" << "'1,234.5'" << "real: 1234.5";
        QTest::newRow("bit empty is 0") << "bit" << "''" << "integer: 0";
        QTest::newRow("bit true") << "bit" << "'true'" << "integer: 1";
        QTest::newRow("bit non-zero") << "bit" << "'5'" << "integer: 1";
        QTest::newRow("bit text") << "bit" << "'x'"
                                  << "error: Conversion failed when converting the nvarchar value 'x' to data type bit.";
        QTest::newRow("datetime empty is the base date") << "datetime" << "''" << "text: 1900-01-01 00:00:00.000";
        // Only the empty literal is turned into a date; this text is kept as written, slashes
        // included.
        QTest::newRow("datetime text kept") << "datetime" << "'2024/03/05'" << "text: 2024/03/05";

        QTest::newRow("nvarchar empty") << "nvarchar(5)" << "''" << "text: ";
        QTest::newRow("nvarchar fits") << "nvarchar(5)" << "'abcde'" << "text: abcde";
        QTest::newRow("nvarchar too long") << "nvarchar(5)" << "'abcdef'" << "error: String or binary data would be truncated.";
        // Both this literal and 'abcdef' have six characters for five places. Surplus blanks at
        // the end are cut silently, but losing a letter is an error.
        QTest::newRow("nvarchar trailing blanks cut") << "nvarchar(5)" << "'abc   '" << "text: abc  ";
        // Length is measured after unescaping: the doubled quote counts once, so it's has four
        // characters and just fits.
        QTest::newRow("nvarchar doubled quote") << "nvarchar(4)" << "'it''s'" << "text: it's";
        QTest::newRow("varchar doubled quote too long") << "varchar(3)" << "'O''Neil'"
                                                        << "error: String or binary data would be truncated.";
        // Length counts characters, not bytes: these five letters take ten bytes in UTF-8.
        QTest::newRow("nvarchar unicode") << "nvarchar(5)" << "N'ÄÖÜäö'" << "text: ÄÖÜäö";
        QTest::newRow("nvarchar code stays text") << "nvarchar(10)" << "'007'" << "text: 007";
        QTest::newRow("char padded") << "char(3)" << "'a'" << "text: a  ";
        QTest::newRow("char empty padded") << "char(3)" << "''" << "text:    ";
        // 6000 characters exceed the 4000 that nvarchar(n) can declare, so max must mean no length
        // check.
        QTest::newRow("nvarchar max") << "nvarchar(max)" << "'" + QString(6000, 'x') + "'" << "text: " + QString(6000, 'x');
        QTest::newRow("ntext") << "ntext" << "'" + QString(6000, 'y') + "'" << "text: " + QString(6000, 'y');
    }

    // Sends each literal through three statement forms, which must all give the same outcome.
    void literalIntoTypedColumn()
    {
        QFETCH(QString, type);
        QFETCH(QString, literal);
        QFETCH(QString, expected);
        // The inserts below list W before V, the reverse of the table, so types must be matched by
        // column name and not by position.
        run("CREATE TABLE [dbo].[T] ( [RecID] int IDENTITY(1, 1) NOT NULL, [V] " + type + " NULL, [W] nvarchar(1) NULL )");

        // INSERT ... (columns) VALUES (...)
        const bool inserted = t->exec("INSERT INTO T ( [W], [V] ) VALUES ( 'a', " + literal + " ) ;");
        QCOMPARE(outcome(inserted), expected);
        if (!inserted)
            QCOMPARE(t->raw("SELECT COUNT(*) FROM T").toInt(), 0);

        // The same in a statement of several rows (rewritten as text, not bound).
        const bool twoRows = t->exec("INSERT INTO T ( [W], [V] ) VALUES ( 'z', NULL ), ( 'a', " + literal + " ) ;");
        // The tested literal is in the second row, which gets the higher RecID and is therefore
        // the one read back.
        QCOMPARE(outcome(twoRows), expected);

        // UPDATE ... SET col = literal
        run("INSERT INTO T ( [W] ) VALUES ( 'b' )");
        // 'B' finds the row holding 'b' only because the column compares without regard to case.
        const bool updated = t->exec("UPDATE T SET [W] = 'c', [V] = " + literal + " WHERE [W] = 'B' ;");
        QCOMPARE(outcome(updated), expected);
        // W is assigned in the same statement, so an unchanged 'b' shows that a refused UPDATE
        // changes none of its columns.
        if (!updated)
            QCOMPARE(t->raw("SELECT W FROM T ORDER BY RecID DESC LIMIT 1").toString(), QString("b"));
    }

    void rejectedRowStopsTheBatch()
    {
        run("CREATE TABLE [dbo].[DEBMaster] ( [RecID] int IDENTITY(1, 1) NOT NULL, [Account] nvarchar(10) NULL, "
            "[CreditLimit] float NOT NULL DEFAULT 0 )");
        // The table is created before the transaction starts, so the rollback removes the accepted
        // row A1 but leaves the table to be counted.
        QVERIFY(t->db().transaction());
        run("INSERT INTO DEBMaster ( [Account], [CreditLimit] ) VALUES ( 'A1', '100' ) ;");
        QVERIFY(!t->exec("INSERT INTO DEBMaster ( [Account], [CreditLimit] ) VALUES ( 'A2', 'R 1 000' ) ;"));
        QVERIFY(t->db().rollback());
        QCOMPARE(t->raw("SELECT COUNT(*) FROM DEBMaster").toInt(), 0);
    }

    void columnListsMayDifferBetweenInserts()
    {
        run("CREATE TABLE [dbo].[T] ( [RecID] int IDENTITY(1, 1) NOT NULL, [N] int NULL, [S] nvarchar(3) NULL )");
        run("INSERT INTO T ( [N], [S] ) VALUES ( '1', 'abc' )");
        run("INSERT INTO T ( [S], [N] ) VALUES ( 'abc', '' )");
        QVERIFY(!t->exec("INSERT INTO T ( [S], [N] ) VALUES ( 'abcd', '2' )"));
        // 1 from the first insert plus 0 from the empty literal; the refused row would have made
        // it 3.
        QCOMPARE(t->raw("SELECT SUM(N) FROM T").toInt(), 1);
        // Several rows in one statement.
        run("INSERT INTO T ( [N] ) VALUES ( '5' ), ( '' )");
        // The sum of 1 grows by 5 and by 0 for the empty literal.
        QCOMPARE(t->raw("SELECT SUM(N) FROM T").toInt(), 6);
        QVERIFY(!t->exec("INSERT INTO T ( [N] ) VALUES ( '5' ), ( 'x' )"));
    }

    void valuesWithoutColumnListSkipTheIdentity()
    {
        run("CREATE TABLE [dbo].[T] ( [RecID] int IDENTITY(1, 1) NOT NULL, [N] int NULL, [S] nvarchar(3) NULL )");
        // The identity column takes no value, so the first literal belongs to N and becomes 0, and
        // the second to S.
        run("INSERT INTO T VALUES ( '', 'abc' )");
        run("INSERT INTO T VALUES ( '4', 'd' )");
        QCOMPARE(t->raw("SELECT group_concat(RecID || ':' || N || ':' || S, ',') FROM T").toString(),
                 QString("1:0:abc,2:4:d"));
        QVERIFY(!t->exec("INSERT INTO T VALUES ( '4', 'dddd' )"));
    }

    void insertsKeepWorkingAcrossReopening()
    {
        run("CREATE TABLE [dbo].[T] ( [RecID] int IDENTITY(1, 1) NOT NULL, [N] int NULL, [S] nvarchar(3) NULL )");
        run("INSERT INTO T ( [N], [S] ) VALUES ( '1', 'a' )");
        t->db().close();
        // SQLite refuses to close while a prepared statement is still alive, so one kept by the
        // dialect would show up as an error here.
        QVERIFY2(!t->db().lastError().isValid(), qPrintable(t->db().lastError().text()));   // nothing left open
        QVERIFY(t->db().open());
        run("INSERT INTO T ( [N], [S] ) VALUES ( '2', 'b' )");   // even before preparing again
        QString error;
        QVERIFY2(SqliteDialect::prepare(t->db(), &error), qPrintable(error));
        run("INSERT INTO T ( [N], [S] ) VALUES ( '3', 'c' )");
        QVERIFY(!t->exec("INSERT INTO T ( [N], [S] ) VALUES ( 'x', 'c' )"));
        QCOMPARE(t->raw("SELECT group_concat(N || S, ',') FROM T").toString(), QString("1a,2b,3c"));
        // A table dropped and made again with other types.
        run("DROP TABLE [T]");
        // N and S swap types. With the old types remembered, 'x' would be refused as an int and ''
        // would not become 0.
        run("CREATE TABLE [dbo].[T] ( [RecID] int IDENTITY(1, 1) NOT NULL, [N] nvarchar(5) NULL, [S] int NULL )");
        run("INSERT INTO T ( [N], [S] ) VALUES ( 'x', '' )");
        QCOMPARE(t->raw("SELECT N || ':' || S FROM T").toString(), QString("x:0"));
    }

    void typesAreReadAgainWhenForgotten()
    {
        QSqlQuery q(t->db());
        // Created directly on the connection, so the dialect does not see the statement and has to
        // read the column types from the database.
        QVERIFY(q.exec("CREATE TABLE X ( V nvarchar(3) COLLATE CI_AS )"));
        QVERIFY(!t->exec("INSERT INTO X ( [V] ) VALUES ( 'abcd' )"));
        // Changed behind the dialect's back: stale until forgotten.
        QVERIFY(q.exec("DROP TABLE X"));
        QVERIFY(q.exec("CREATE TABLE X ( V nvarchar(10) COLLATE CI_AS )"));
        // Without this the four letters would still be measured against the old length of 3.
        SqliteDialect::forgetSchema(t->db());
        run("INSERT INTO X ( [V] ) VALUES ( 'abcd' )");
    }

    void plainInsertPassesThroughUnchanged()
    {
        // The quoted note holds things the translation might act on outside a literal: a
        // semicolon, a plus, a lock hint and a dbo prefix. Only the closing semicolon may go, and
        // the text must stay one statement.
        const QString insert = "INSERT INTO STKMaster ( [CO], [Units], [Notes] ) VALUES ( 'C1', '12', 'a ; b + c WITH (NOLOCK) dbo.x' )";
        QCOMPARE(SqliteDialect::translate(insert + " ;"), QStringList{ insert });
    }

    void collationOrder_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<int>("expected");
        QTest::newRow("case and trailing blanks") << "ABC" << "abc  " << 0;
        QTest::newRow("blank and empty") << "" << "   " << 0;
        QTest::newRow("letters") << "abc" << "ABD" << -1;
        QTest::newRow("prefix") << "abc" << "ab" << 1;
        // Only blanks are ignored at the end; a tab still counts, so the longer text sorts later.
        QTest::newRow("tab is no blank") << "ab\t" << "ab" << 1;
        QTest::newRow("leading blank counts") << " a" << "a" << -1;
        // In ASCII the underscore lies between the upper and lower case letters, so folding to
        // upper case would put it after them.
        QTest::newRow("underscore before letters") << "_" << "a" << -1;
        QTest::newRow("accented case") << "Émile" << "émile" << 0;
        QTest::newRow("accents count") << "Émile" << "Emile" << 1;
        // The UTF-8 bytes of É are higher than F, so a plain byte comparison would give the
        // opposite order.
        QTest::newRow("accented letter with its base") << "Émile" << "F" << -1;
        QTest::newRow("after ascii prefix") << "zé" << "ZÉ  " << 0;
    }

    void collationOrder()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(int, expected);
        const QByteArray ua = a.toUtf8(), ub = b.toUtf8();
        // Only the sign of a comparison has a meaning, so its size is levelled to -1, 0 or 1.
        auto sign = [](int v) { return v < 0 ? -1 : (v > 0 ? 1 : 0); };
        QCOMPARE(sign(SqliteCollation::compareUtf8(ua.constData(), int(ua.size()), ub.constData(), int(ub.size()))),
                 expected);
        // Swapping the arguments must flip the sign. SQLite requires this of a collation, as
        // sorting and indexes depend on it.
        QCOMPARE(sign(SqliteCollation::compareUtf8(ub.constData(), int(ub.size()), ua.constData(), int(ua.size()))),
                 -expected);
    }
};

// Runs without a GUI application, so no display is needed. The moc include below is required
// because the Q_OBJECT class is declared in a source file.
QTEST_GUILESS_MAIN(TestSqliteFidelity)
#include "tst_sqlitedialect_fidelity.moc"
