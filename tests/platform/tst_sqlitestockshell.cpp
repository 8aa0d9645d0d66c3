// A file written by the program's engine, opened in the stock sqlite3 shell
// with nothing of the program loaded: it checks out, and its text columns can
// be filtered, sorted, joined, grouped and written there; back in the program
// the server's comparisons still hold.
#include "testsupport.h"
#include "tst_sqlitedialect_db.h"
#include <QTest>
#include <memory>

class TestSqliteStockShell : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<SqliteTestDb> t;

    void run(const QString &tsql) { QVERIFY2(t->exec(tsql), qPrintable(tsql + "\n" + t->error())); }

    // The shell's output lines, or the error it gave.
    QStringList shell(const QString &sql)
    {
        const ProgramRun r = runSqliteShell(t->path(), sql);
        if (r.exit != 0 || !r.err.isEmpty())
            return { QString("shell failed (%1): %2").arg(r.exit).arg(r.err.trimmed()) };
        QStringList lines = r.out.split('\n');
        if (!lines.isEmpty() && lines.last().isEmpty())
            lines.removeLast();
        return lines;
    }

private slots:
    void init()
    {
        t = std::make_unique<SqliteTestDb>();
        QVERIFY2(t->ok(), qPrintable(t->error()));
    }
    void cleanup() { t.reset(); }

    void writtenByTheProgramReadByTheShell()
    {
        // Tables as the till schema makes them, with indexes on text columns
        // (one of them unique), filled through the engine with mixed case,
        // trailing blanks and accented case pairs.
        run("CREATE TABLE [dbo].[Customers] ( [RecID] int IDENTITY(1, 1) NOT NULL, [Code] nvarchar(10) NULL, "
            "[Name] nvarchar(30) NULL, [Town] nvarchar(20) NULL, [Balance] float NOT NULL DEFAULT 0 )");
        run("ALTER TABLE [dbo].[Customers]  ADD CONSTRAINT [Customers_idx00] PRIMARY KEY ([RecID])");
        run("CREATE NONCLUSTERED INDEX [Customers_idx01] ON [dbo].[Customers]  ([Code], [Town]) WITH (  PAD_INDEX = OFF, "
            " ALLOW_PAGE_LOCKS = ON)  ON [PRIMARY]");
        run("CREATE UNIQUE INDEX CustomersName ON Customers (Name)");
        run("CREATE TABLE [dbo].[Towns] ( [RecID] int IDENTITY(1, 1) NOT NULL, [Town] nvarchar(20) NULL, "
            "[Region] nvarchar(10) NULL )");
        run("CREATE NONCLUSTERED INDEX [Towns_idx01] ON [dbo].[Towns]  ([Town])");

        const QList<QStringList> people{ { "abc", "Anna", "Paris" },      { "ABC  ", "Bert", "paris  " },
                                         { "Émile", "Émile Zola", "Évry" }, { "émile", "émile jr", "évry" },
                                         { "b", "Cleo", "Lyon" },          { "Zed", "Dora", "LYON " },
                                         { "E", "Eve", "Nice" },           { "e", "Fay", "paris" } };
        for (const QStringList &p : people)
            run(QString("INSERT INTO Customers ( [Code], [Name], [Town] ) VALUES ( '%1', '%2', '%3' )").arg(p[0], p[1], p[2]));
        // Enough rows for the indexes to span several pages.
        const QStringList towns{ "Paris", "paris  ", "Évry", "évry", "Lyon", "LYON " };
        for (int i = 0; i < 600; ++i) {
            const QString base = QString("k%1").arg(i % 50, 2, 10, QChar('0'));
            const QStringList forms{ base, base.toUpper(), base + "  ", "É" + base, "é" + base.toUpper() + " " };
            run(QString("INSERT INTO Customers ( [Code], [Name], [Town], [Balance] ) VALUES ( '%1', 'Gen %2', '%3', '%2' )")
                    .arg(forms[i % forms.size()]).arg(i).arg(towns[i % towns.size()]));
        }
        for (const auto &[town, region] : { std::pair{ "PARIS", "IDF" }, { "évry  ", "IDF" }, { "Lyon", "ARA" }, { "nice", "PAC" } })
            run(QString("INSERT INTO Towns ( [Town], [Region] ) VALUES ( '%1', '%2' )").arg(town, region));

        // Updates and deletes through the engine, found the server's way.
        run("UPDATE Customers SET [Code] = 'ÉMILE  ' WHERE Code = 'émile'");
        run("UPDATE Customers SET [Name] = 'anna', [Code] = 'Abc' WHERE [Name] = 'ANNA'");
        run("UPDATE Customers SET [Town] = 'NICE  ' WHERE Town = 'lyon'");
        run("UPDATE Customers SET [Code] = 'K08' WHERE Code = 'ék08'");
        run("DELETE FROM Customers WHERE Code = 'zed'");
        run("DELETE FROM Customers WHERE Code IN ('k01', 'K02  ') AND Balance < '300'");
        QCOMPARE(t->firstColumn("SELECT COUNT(*) FROM Customers WHERE Code = 'émile'"), QString("2"));
        QCOMPARE(t->firstColumn("SELECT COUNT(*) FROM Customers"), QString("595"));
        t->db().close();

        // The shell: the file checks out and names no collation of ours.
        QCOMPARE(shell("PRAGMA integrity_check;"), QStringList{ "ok" });
        QCOMPARE(shell("SELECT count(*) FROM sqlite_master WHERE sql LIKE '%CI_AS%';"), QStringList{ "0" });
        // WHERE, ORDER BY, JOIN and GROUP BY on the text columns, compared as
        // SQLite's NOCASE compares: A-Z in any case, trailing blanks and
        // accented case pairs apart.
        QCOMPARE(shell("SELECT Name FROM Customers WHERE Code = 'ABC';"), QStringList{ "anna" });
        QCOMPARE(shell("SELECT Name FROM Customers WHERE Code = 'ÉMILE  ' ORDER BY RecID;"),
                 (QStringList{ "Émile Zola", "émile jr" }));
        QCOMPARE(shell("SELECT count(*) FROM Customers WHERE Code = 'k08';"), QStringList{ "12" });
        QCOMPARE(shell("SELECT Code FROM Customers WHERE RecID <= 7 ORDER BY Code, RecID;"),
                 (QStringList{ "Abc", "ABC  ", "b", "E", "ÉMILE  ", "ÉMILE  " }));
        QCOMPARE(shell("SELECT c.Name || '|' || t.Region FROM Customers c JOIN Towns t ON t.Town = c.Town "
                       "WHERE c.RecID <= 7 ORDER BY c.RecID;"),
                 (QStringList{ "anna|IDF", "Eve|PAC" }));
        QCOMPARE(shell("SELECT lower(Code) || '|' || count(*) FROM Customers WHERE RecID <= 8 GROUP BY Code ORDER BY Code;"),
                 (QStringList{ "abc|1", "abc  |1", "b|1", "e|2", "Émile  |2" }));

        // Written in the shell: the indexes stay in order.
        QCOMPARE(shell("INSERT INTO Customers (Code, Name, Town) VALUES ('shell', 'From the shell', 'Paris'); "
                       "UPDATE Customers SET Town = 'Évry' WHERE Code = 'abc'; DELETE FROM Customers WHERE Code = 'b'; "
                       "PRAGMA integrity_check;"),
                 QStringList{ "ok" });

        // Back in the program: the server's comparisons on the same file.
        QString error;
        QVERIFY(t->db().open());
        QVERIFY2(SqliteDialect::prepare(t->db(), &error), qPrintable(error));
        QCOMPARE(t->firstColumn("SELECT Name FROM Customers WHERE Code = 'SHELL  '"), QString("From the shell"));
        QCOMPARE(t->firstColumn("SELECT Code FROM Customers WHERE RecID <= 7 ORDER BY Code, RecID"),
                 QString("Abc,ABC  ,E,ÉMILE  ,ÉMILE  "));
        QCOMPARE(t->firstColumn("SELECT c.Name FROM Customers c INNER JOIN Towns t ON t.Town = c.Town "
                        "WHERE c.RecID <= 7 ORDER BY c.RecID"),
                 QString("anna,Bert,Émile Zola,émile jr,Eve"));
        QCOMPARE(t->firstColumn("SELECT COUNT(*) FROM Customers WHERE RecID <= 8 GROUP BY Town ORDER BY Town"), QString("3,1,2"));
        QCOMPARE(t->raw("PRAGMA integrity_check").toString(), QString("ok"));
    }
};

QTEST_GUILESS_MAIN(TestSqliteStockShell)
#include "tst_sqlitestockshell.moc"
