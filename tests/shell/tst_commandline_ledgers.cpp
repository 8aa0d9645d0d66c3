// The debtor and creditor conversions run as the program itself on a fresh
// demo workstation: the samples convert whole, the creditors run twice
// after clearing keep one take-on each, a letter in a credit limit stops the
// run at that record with status 1, the transactions get the periods and
// descriptions of the demo, and their truncation empties their table only.
#include "testsupport.h"
#include <QRegularExpression>
#include <QTest>

namespace {
const QRegularExpression kSummary(
    "^form (\\w+), rows read (\\d+), rows written (\\d+), statements (\\d+), failures (\\d+), seconds \\d+\\.\\d\\d");

int lineCount(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    return int(f.readAll().count('\n'));
}
}

class TestCommandLineLedgers : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dir;
    DemoCopy demoCopy{ IQC_PROGRAM };
    QString demo, home, companyDb;

    ProgramRun convert(const QString &form, const QString &file, const QString &clear = QString())
    {
        QStringList arguments{ "convert", form, file, "--settings", demo + "/workstation.cnf", "--home", home,
                               "--user", "DEMO" };
        if (!clear.isEmpty())
            arguments << "--clear" << clear;
        return runProgram(IQC_PROGRAM, arguments, "DEMO");
    }
    QString sample(const QString &name) const { return demo + "/samples/" + name; }
    QStringList rows(const QString &sql) const { return readColumn(companyDb, sql); }

private slots:
    void init()
    {
        dir = std::make_unique<QTemporaryDir>();
        demo = demoCopy.demo();
        home = demoCopy.home();
        companyDb = demo + "/company.db";
        QString error;
        QVERIFY2(demoCopy.restore(&error), qPrintable(error));
    }
    void cleanup() { dir.reset(); }

    // With --reconcile the control totals of the file are compared with
    // what the run added: a line that stops the run is named with the
    // records it leaves unwritten, and the totals they explain.
    void reconcileNamesTheStoppedLine()
    {
        QFile f(sample("DEBTTRAN.TXT"));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QList<QByteArray> lines = f.readAll().split('\n');
        f.close();
        QList<QByteArray> fields = lines[2].split('|');
        fields[2] = "2026/02/31";
        lines[2] = fields.join('|');
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(lines.join('\n'));
        f.close();
        const ProgramRun r = runProgram(IQC_PROGRAM, { "convert", "IQC201", sample("DEBTTRAN.TXT"), "--reconcile", "--settings",
                                                       demo + "/workstation.cnf", "--home", home, "--user", "DEMO" },
                                        "DEMO");
        QCOMPARE(r.exit, 1);
        QVERIFY2(r.out.contains("reconcile (input) records: input 7, target 2, explained 5 by record 3 (failed: "),
                 qPrintable(r.out));
        QVERIFY(r.out.contains(QRegularExpression("reconcile DEBTxan rows TxTp=\\w+: input 1, target 0, explained 1 by record 4 "
                                                  "\\(not reached: the run stopped before it\\)")));
        QVERIFY(r.out.contains("reconcile: totals differ, every difference explained\n"));
        QVERIFY(kSummary.match(r.summary()).hasMatch());
    }

    // Every record of the sample read and written, nothing failed.
    void samplesConvert_data()
    {
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("table");
        QTest::newRow("IQC200") << "IQC200" << "DEBTORS.TXT" << "DEBMaster";
        QTest::newRow("IQC300") << "IQC300" << "CREDITRS.TXT" << "CRDMaster";
        QTest::newRow("IQC201") << "IQC201" << "DEBTTRAN.TXT" << "DEBTxan";
        QTest::newRow("IQC301") << "IQC301" << "CREDTXAN.TXT" << "CRDTxans";
    }
    void samplesConvert()
    {
        QFETCH(QString, form);
        QFETCH(QString, file);
        QFETCH(QString, table);
        const ProgramRun r = convert(form, sample(file));
        QVERIFY2(r.exit == 0, qPrintable(r.err));
        const QRegularExpressionMatch m = kSummary.match(r.summary());
        QVERIFY2(m.hasMatch(), qPrintable(r.out));
        const int records = lineCount(sample(file));
        QCOMPARE(m.captured(1), form);
        QCOMPARE(m.captured(2).toInt(), records);
        QCOMPARE(m.captured(3).toInt(), records);
        QCOMPARE(m.captured(5), QString("0"));
        QCOMPARE(rows("SELECT count(*) FROM " + table).value(0).toInt(), records);
    }

    // The creditors converted again after clearing: one take-on for each
    // creditor with a balance, not two.
    void creditorsTwice_data()
    {
        QTest::addColumn<QString>("clear");
        QTest::newRow("delete") << "delete";
        QTest::newRow("truncate") << "truncate";
    }
    void creditorsTwice()
    {
        QFETCH(QString, clear);
        for (int run = 0; run < 2; ++run) {
            const ProgramRun r = convert("IQC300", sample("CREDITRS.TXT"), clear);
            QVERIFY2(r.exit == 0, qPrintable(r.err));
        }
        QCOMPARE(rows("SELECT Account || ' ' || count(*) FROM CRDTxans GROUP BY Account ORDER BY Account"),
                 QStringList({ "C0001 1", "C0003 1", "C0004 1" }));
        QCOMPARE(rows("SELECT count(*) FROM CRDMaster"), QStringList{ "5" });
    }

    // A letter in one credit limit: status 1 at that record, which the
    // program names; the debtors before it are complete.
    // Debtor transactions converted again without clearing would be written
    // twice: refused with status 1, also under another name, unless --again
    // is given; another file goes in.
    void transactionsTwice()
    {
        QVERIFY(convert("IQC200", sample("DEBTORS.TXT")).exit == 0);
        // The master's take-ons are transactions too.
        const QStringList takeOns = rows("SELECT Account || ' ' || DocNo FROM DEBTxan ORDER BY RecID");
        const ProgramRun first = convert("IQC201", sample("DEBTTRAN.TXT"), "none");
        QVERIFY2(first.exit == 0, qPrintable(first.err));
        const QStringList once = rows("SELECT Account || ' ' || DocNo FROM DEBTxan ORDER BY RecID");
        const QString written = kSummary.match(first.summary()).captured(3);
        QVERIFY(written.toInt() > 0);

        const ProgramRun again = convert("IQC201", sample("DEBTTRAN.TXT"), "none");
        QCOMPARE(again.exit, 1);
        QVERIFY2(again.err.contains(QRegularExpression(
                     "DEBTTRAN\\.TXT was imported into company\\.db on \\d{4}/\\d\\d/\\d\\d \\d\\d:\\d\\d:\\d\\d \\("
                     + written + " rows written\\)\\. Run it again with --again to import it a second time\\.")),
                 qPrintable(again.err));
        QVERIFY(kSummary.match(again.summary()).hasMatch());
        QCOMPARE(rows("SELECT Account || ' ' || DocNo FROM DEBTxan ORDER BY RecID"), once);

        // The same bytes under another name.
        const QString copy = dir->filePath("COPY.TXT");
        QVERIFY(QFile::copy(sample("DEBTTRAN.TXT"), copy));
        const ProgramRun renamed = convert("IQC201", copy, "none");
        QCOMPARE(renamed.exit, 1);
        QVERIFY2(renamed.err.contains("COPY.TXT (then named DEBTTRAN.TXT) was imported into company.db"),
                 qPrintable(renamed.err));

        ProgramRun forced = runProgram(IQC_PROGRAM,
                                       { "convert", "IQC201", sample("DEBTTRAN.TXT"), "--clear", "none", "--again",
                                         "--settings", demo + "/workstation.cnf", "--home", home, "--user", "DEMO" },
                                       "DEMO");
        QVERIFY2(forced.exit == 0, qPrintable(forced.err));
        QCOMPARE(rows("SELECT Account || ' ' || DocNo FROM DEBTxan ORDER BY RecID"), once + once.mid(takeOns.size()));
        QCOMPARE(once.size() - takeOns.size(), written.toInt());

        // A file of other bytes is new.
        QFile part(dir->filePath("PART.TXT"));
        QFile whole(sample("DEBTTRAN.TXT"));
        QVERIFY(part.open(QIODevice::WriteOnly) && whole.open(QIODevice::ReadOnly));
        part.write(whole.readLine());
        part.close();
        const ProgramRun other = convert("IQC201", part.fileName(), "none");
        QVERIFY2(other.exit == 0, qPrintable(other.err));
        QCOMPARE(rows("SELECT count(*) FROM DEBTxan").value(0).toInt(), 2 * once.size() - takeOns.size() + 1);
    }

    void letterInACreditLimit()
    {
        QFile in(sample("DEBTORS.TXT"));
        QVERIFY(in.open(QIODevice::ReadOnly));
        QList<QByteArray> lines = in.readAll().split('\n');
        QList<QByteArray> fields = lines[3].split('|');
        fields[27] = "2O000";
        lines[3] = fields.join('|');
        const QString copy = dir->filePath("DEBTORS-BAD.TXT");
        QFile out(copy);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(lines.join('\n'));
        out.close();

        const ProgramRun r = convert("IQC200", copy);
        QCOMPARE(r.exit, 1);
        const QRegularExpressionMatch m = kSummary.match(r.summary());
        QVERIFY2(m.hasMatch(), qPrintable(r.out + r.err));
        QCOMPARE(m.captured(3), QString("3"));
        QCOMPARE(m.captured(5), QString("1"));
        QVERIFY2(r.err.contains("error: record 4 of " + copy + " was not written: "), qPrintable(r.err));
        QVERIFY2(r.err.contains("Error converting data type nvarchar to float."), qPrintable(r.err));
        QCOMPARE(rows("SELECT Account FROM DEBMaster ORDER BY RecID"), QStringList({ "D0001", "D0002", "D0003" }));
        QCOMPARE(rows("SELECT Account FROM DEBTxan ORDER BY RecID"), QStringList({ "D0001", "D0003" }));
        QFile failed(home + "/SQL/SQLError-Salvern.TXT");
        QVERIFY(failed.open(QIODevice::ReadOnly));
        QVERIFY(failed.readAll().contains("'2O000'"));
    }

    // The transactions after their master: truncating empties the
    // transaction table (the take-ons of the master run included) and
    // nothing else; every line is in a period of the demo and carries the
    // description of its type, the unknown code none.
    void transactionsAfterTheirMaster_data()
    {
        QTest::addColumn<QString>("master");
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("masterTable");
        QTest::addColumn<QStringList>("types");
        QTest::newRow("IQC201") << "IQC200" << "IQC201" << "DEBTTRAN.TXT" << "DEBTxan" << "DEBMaster"
                                << QStringList{ "POSASL Account Sale", "POSART Account Sale Return",
                                                "DEBPMT Debtor Payment", "DEBJCR Debtor Journal Credit",
                                                "DEBJDR Debtor Journal Debit", " ", "POSASL Account Sale" };
        QTest::newRow("IQC301") << "IQC300" << "IQC301" << "CREDTXAN.TXT" << "CRDTxans" << "CRDMaster"
                                << QStringList{ "CRDINV Creditor Invoice", " ", "CRDINV Creditor Invoice", " ",
                                                "CRDINV Creditor Invoice" };
    }
    void transactionsAfterTheirMaster()
    {
        QFETCH(QString, master);
        QFETCH(QString, form);
        QFETCH(QString, file);
        QFETCH(QString, table);
        QFETCH(QString, masterTable);
        QFETCH(QStringList, types);
        const ProgramRun first = convert(master, sample(master == "IQC200" ? "DEBTORS.TXT" : "CREDITRS.TXT"));
        QVERIFY2(first.exit == 0, qPrintable(first.err));
        const QStringList accounts = rows("SELECT Account FROM " + masterTable + " ORDER BY RecID");
        QVERIFY(!rows("SELECT count(*) FROM " + table).contains("0"));

        const ProgramRun r = convert(form, sample(file), "truncate");
        QVERIFY2(r.exit == 0, qPrintable(r.err));
        QCOMPARE(rows("SELECT TxTp || ' ' || Details FROM " + table + " ORDER BY RecID"), types);
        QCOMPARE(rows("SELECT count(*) FROM " + table + " WHERE AP = 0 OR AP IS NULL"), QStringList{ "0" });
        QCOMPARE(rows("SELECT Account FROM " + masterTable + " ORDER BY RecID"), accounts);
    }
};

QTEST_GUILESS_MAIN(TestCommandLineLedgers)
#include "tst_commandline_ledgers.moc"
