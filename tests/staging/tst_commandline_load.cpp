// "iqconvert load" run for real against a fresh demo workstation: every
// sample loads line for line and field for field, a file with a short line
// exits 1 with the other lines loaded and the report naming the line, the
// invoice headers keep their table when their file cannot be read, and
// wrong usage and a refused login have their own exit statuses.
#include "testsupport.h"
#include <QRegularExpression>
#include <QStringEncoder>
#include <QTest>

namespace {
// The password travels apart from the arguments, and defaults to the one that fits the DEMO user
// of login().
ProgramRun program(const QStringList &arguments, const QString &password = "DEMO")
{
    return runProgram(IQC_PROGRAM, arguments, password);
}

// Splits the whole file at CR LF and drops the one empty entry that a final line end leaves, so
// "a\r\nb\r\n" gives two lines. A file that cannot be opened gives an empty list, which callers
// must guard against. Latin-1 maps each byte to one character, so toLatin1() restores the same
// bytes.
QStringList fileLines(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QStringList lines = QString::fromLatin1(f.readAll()).split("\r\n");
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

}

class TestCommandLineLoad : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dir;
    // One copy serves the whole test object and is restored before each test, while dir is new for
    // each test.
    DemoCopy demoCopy{ IQC_PROGRAM };
    QString demo, home, stagingDb;

    // Options for the end of the argument list. They use demo and home, which init() fills, so the
    // result is of use only inside a test.
    QStringList login() const { return { "--settings", demo + "/workstation.cnf", "--home", home, "--user", "DEMO" }; }
    // Every row of a staging table, its columns (RecID aside) joined by "|".
    QStringList tableLines(const QString &table, const QStringList &columns) const
    {
        // Columns A and B become SELECT [A] || '|' || [B], which rebuilds a row in the shape of
        // its file line. Ordering by RecID lets the rows be compared with the lines in file order.
        return readColumn(stagingDb, "SELECT [" + columns.join("] || '|' || [") + "] FROM " + table + " ORDER BY RecID");
    }
    QStringList columnsOf(const QString &table) const
    {
        // The ordinal position gives the columns in table order, which must be the order of the
        // fields in a line for the comparison with the file to hold.
        QStringList names = readColumn(stagingDb, "SELECT COLUMN_NAME FROM INFORMATION_SCHEMA.[Columns] WHERE "
                                                  "TABLE_NAME = '" + table + "' ORDER BY ORDINAL_POSITION");
        // RecID has no counterpart in the files, so leaving it in would put an extra field into
        // every rebuilt line.
        names.removeAll("RecID");
        return names;
    }

private slots:
    void init()
    {
        dir = std::make_unique<QTemporaryDir>();
        demo = demoCopy.demo();
        home = demoCopy.home();
        QString error;
        // Tests fill and empty the staging tables, so without this restore one test's rows and
        // import records would reach the next, and sameFileTwice() could not count on its first
        // load being accepted.
        QVERIFY2(demoCopy.restore(&error), qPrintable(error));
        stagingDb = demo + "/staging.db";
    }
    // Destroying the QTemporaryDir also deletes the files a test wrote into it.
    void cleanup() { dir.reset(); }

    // On a fresh demo every sample loads: one row a line, every field in its
    // column, quotes dropped.
    void everySampleLoads_data()
    {
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("sample");
        QTest::addColumn<int>("clearing");   // statements besides the lines'
        // The runs give no --clear, so each form's default applies. IQC110 defaults to none and
        // adds no statement; the other forms add one for emptying their table.
        QTest::newRow("IQC110") << "IQC110" << "IQInvoices" << "IQINVOICES.TXT" << 0;
        QTest::newRow("IQC120") << "IQC120" << "IQInvItems" << "IQINVITEMS.TXT" << 1;
        QTest::newRow("IQC121") << "IQC121" << "IQSales" << "IQSALES.TXT" << 1;
        // The form is given in lower case on purpose: the program must accept it and report it in
        // upper case.
        QTest::newRow("IQC122") << "iqc122" << "IQStocTran" << "IQSTOCTRAN.TXT" << 1;
        QTest::newRow("IQC123") << "IQC123" << "IQDebtTran" << "IQDEBTTRAN.TXT" << 1;
        QTest::newRow("IQC124") << "IQC124" << "IQCredTran" << "IQCREDTRAN.TXT" << 1;
        QTest::newRow("IQC125") << "IQC125" << "IQTenderDetail" << "IQTENDERDETAIL.TXT" << 1;
        QTest::newRow("IQC126") << "IQC126" << "IQTillHist" << "IQTILLHIST.TXT" << 1;
    }
    void everySampleLoads()
    {
        QFETCH(QString, form);
        QFETCH(QString, table);
        QFETCH(QString, sample);
        QFETCH(int, clearing);
        const QString file = demo + "/samples/" + sample;
        const ProgramRun r = program(QStringList{ "load", form, file } + login());
        QVERIFY2(r.exit == 0, qPrintable(r.err));
        // The captured groups are, in order, the form, the lines read, the rows loaded, the
        // statements run and the lines rejected.
        const QRegularExpressionMatch m = r.runSummary();
        QVERIFY2(m.hasMatch(), qPrintable(r.out));
        const QStringList lines = fileLines(file);
        // Stops the test if the sample could not be read, since an empty list would make the later
        // comparisons meaningless.
        QVERIFY(lines.size() >= 4);
        QCOMPARE(m.captured(1), form.toUpper());
        QCOMPARE(m.captured(2).toInt(), lines.size());
        QCOMPARE(m.captured(3).toInt(), lines.size());
        QCOMPARE(m.captured(4).toInt(), lines.size() + clearing);
        QCOMPARE(m.captured(5).toInt(), 0);
        QStringList expected;
        for (const QString &line : lines)
            expected << QString(line).remove('"');
        // Compares whole rows in order, so a missing, doubled, swapped or misplaced field shows up
        // as well as a wrong count.
        QCOMPARE(tableLines(table, columnsOf(table)), expected);
    }

    // A copy of a sample with a short line: the other lines are loaded, the
    // exit status is 1, and the report, named on standard error, lists the line.
    void shortLineExitsOne()
    {
        QStringList lines = fileLines(demo + "/samples/IQSALES.TXT");
        // Fields 0 to 9 are kept, which gives the "10 fields" of the report against the 20 columns
        // of the table.
        const QString shortLine = lines[2].section('|', 0, 9);
        // Index 3 is the fourth line, the number expected in the report. The full line it was cut
        // from stays in place, so every line of the sample itself still loads.
        lines.insert(3, shortLine);
        const QString file = dir->filePath("sales.txt");
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write((lines.join("\r\n") + "\r\n").toLatin1());
        // Closing flushes the text to disk before the other process reads it.
        f.close();

        const ProgramRun r = program(QStringList{ "load", "IQC121", file, "--clear", "truncate" } + login());
        QCOMPARE(r.exit, 1);
        const QRegularExpressionMatch m = r.runSummary();
        QVERIFY2(m.hasMatch(), qPrintable(r.out));
        QCOMPARE(m.captured(2).toInt(), lines.size());
        QCOMPARE(m.captured(3).toInt(), lines.size() - 1);
        QCOMPARE(m.captured(5).toInt(), 1);
        QCOMPARE(readColumn(stagingDb, "SELECT COUNT(*) FROM IQSales"), QStringList{ QString::number(lines.size() - 1) });
        const QString report = home + "/TEMP/IQSales-rejects.TXT";
        // The message shows the path with the platform's separators, while QFile takes the form
        // with forward slashes.
        QVERIFY2(r.err.contains(QDir::toNativeSeparators(report)), qPrintable(r.err));
        QFile rf(report);
        QVERIFY(rf.open(QIODevice::ReadOnly));
        // The whole report is compared, heading included, so it must hold exactly one rejected
        // line, with tabs between the fields and plain line feeds at the ends.
        QCOMPARE(QString::fromUtf8(rf.readAll()),
                 "Line\tReason\tText\n4\tfield count: 10 fields, IQSales has 20 columns\t" + shortLine + "\n");
    }

    // Another export given to a loader, truncation chosen: refused before
    // the table is emptied, exit status 1, the table as it was and no line
    // listed.
    void anotherFormsFileChangesNothing()
    {
        // Fills the table first; on an empty one, "nothing was changed" would prove nothing.
        QCOMPARE(program(QStringList{ "load", "IQC122", demo + "/samples/IQSTOCTRAN.TXT" } + login()).exit, 0);
        const QStringList before = readColumn(stagingDb, "SELECT CODE FROM IQStocTran ORDER BY RecID");
        QVERIFY(!before.isEmpty());
        const ProgramRun r =
            program(QStringList{ "load", "IQC122", demo + "/samples/IQINVOICES.TXT", "--clear", "truncate" } + login());
        QCOMPARE(r.exit, 1);
        QVERIFY2(r.err.contains("This is not an IQStocTran file (IQSTOCTRAN.TXT): an IQStocTran line has 64 fields, but "
                                "its 8 lines have 117 fields. Nothing was changed."),
                 qPrintable(r.err));
        QCOMPARE(readColumn(stagingDb, "SELECT CODE FROM IQStocTran ORDER BY RecID"), before);
        // A file refused as a whole is not treated as a set of rejected lines, so no report may
        // appear.
        QVERIFY(!QFile::exists(home + "/TEMP/IQStocTran-rejects.TXT"));
    }

    // A sample written in UTF-16 (little-endian, with its mark) loads as
    // its text.
    void utf16FileLoads()
    {
        const QString sample = demo + "/samples/IQSALES.TXT";
        const QStringList lines = fileLines(sample);
        const QString file = dir->filePath("sales16.txt");
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The encoder writes no byte order mark by default, so the two bytes FF FE are put in
        // front by hand.
        QStringEncoder encode(QStringEncoder::Utf16LE);
        f.write(QByteArray("\xFF\xFE") + QByteArray(encode(lines.join("\r\n") + "\r\n")));
        f.close();
        const ProgramRun r = program(QStringList{ "load", "IQC121", file } + login());
        QVERIFY2(r.exit == 0, qPrintable(r.err));
        QStringList expected;
        for (const QString &line : lines)
            expected << QString(line).remove('"');
        QCOMPARE(tableLines("IQSales", columnsOf("IQSales")), expected);
    }

    // The invoice headers' file is read before the table is emptied.
    void invoiceHeadersMissingFileKeepsTheTable()
    {
        const ProgramRun first = program(QStringList{ "load", "IQC110", demo + "/samples/IQINVOICES.TXT" } + login());
        QCOMPARE(first.exit, 0);
        const QStringList before = readColumn(stagingDb, "SELECT DOCUMENT FROM IQInvoices ORDER BY RecID");
        QVERIFY(!before.isEmpty());
        // The path lies in the test's new directory, where nothing has been written, so opening it
        // must fail. Truncation is requested so that emptying the table too early would be
        // noticed.
        const ProgramRun r = program(QStringList{ "load", "IQC110", dir->filePath("missing.txt"), "--clear", "truncate" }
                                     + login());
        QCOMPARE(r.exit, 1);
        QVERIFY2(r.err.contains("Cannot open file"), qPrintable(r.err));
        QCOMPARE(readColumn(stagingDb, "SELECT DOCUMENT FROM IQInvoices ORDER BY RecID"), before);
    }

    // A file loaded again without truncation would put its lines in twice:
    // refused (status 1, the table as it was) unless --again is given; a
    // load that truncates first is not asked.
    void sameFileTwice()
    {
        const QString file = demo + "/samples/IQINVOICES.TXT";
        // The demo is fresh, so this first load needs no --again, and its rows are the only ones
        // the table gains.
        const ProgramRun first = program(QStringList{ "load", "IQC110", file, "--clear", "none" } + login());
        QVERIFY2(first.exit == 0, qPrintable(first.err));
        const QStringList once = readColumn(stagingDb, "SELECT DOCUMENT FROM IQInvoices ORDER BY RecID");
        QVERIFY(!once.isEmpty());

        // No --clear is given and IQC110 defaults to none, so this run would append and has to be
        // refused.
        const ProgramRun again = program(QStringList{ "load", "IQC110", file } + login());
        QCOMPARE(again.exit, 1);
        // The time is matched by its shape only, while the row count must equal what the first
        // load wrote.
        QVERIFY2(again.err.contains(QRegularExpression(
                     "IQINVOICES\\.TXT was imported into staging\\.db on \\d{4}/\\d\\d/\\d\\d \\d\\d:\\d\\d:\\d\\d \\("
                     + QString::number(once.size())
                     + " rows written\\)\\. Run it again with --again to import it a second time\\.")),
                 qPrintable(again.err));
        QCOMPARE(readColumn(stagingDb, "SELECT DOCUMENT FROM IQInvoices ORDER BY RecID"), once);

        const ProgramRun forced = program(QStringList{ "load", "IQC110", file, "--again" } + login());
        QVERIFY2(forced.exit == 0, qPrintable(forced.err));
        // The second copy is appended and gets higher RecIDs, so in that order the table reads as
        // the first list followed by itself.
        QCOMPARE(readColumn(stagingDb, "SELECT DOCUMENT FROM IQInvoices ORDER BY RecID"), once + once);

        // Runs without --again, although the file has by now been loaded twice; the table must
        // shrink back to one copy.
        const ProgramRun truncated = program(QStringList{ "load", "IQC110", file, "--clear", "truncate" } + login());
        QVERIFY2(truncated.exit == 0, qPrintable(truncated.err));
        QCOMPARE(readColumn(stagingDb, "SELECT DOCUMENT FROM IQInvoices ORDER BY RecID"), once);
    }

    void usageAndLogin_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("password");
        QTest::addColumn<int>("exit");
        QTest::addColumn<QString>("says");
        // Status 2 stands for wrong usage and 3 for a refused login, apart from the 1 of a failed
        // load. No x.txt is ever created, so these statuses also show that the arguments and the
        // login are checked before the file is opened.
        QTest::newRow("no file") << QStringList{ "load", "IQC121" } << "DEMO" << 2 << "load needs FORM and FILE";
        QTest::newRow("unknown form") << QStringList{ "load", "IQC101", "x.txt" } << "DEMO" << 2 << "unknown form IQC101";
        // IQC121 offers only none and truncate, so the value is refused for this form.
        QTest::newRow("clearing not offered") << QStringList{ "load", "IQC121", "x.txt", "--clear", "delete" } << "DEMO"
                                              << 2 << "--clear delete is not offered by IQC121";
        QTest::newRow("wrong password") << QStringList{ "load", "IQC121", "x.txt" } << "WRONG" << 3 << QString();
        QTest::newRow("again with a value") << QStringList{ "load", "IQC121", "x.txt", "--again=yes" } << "DEMO" << 2
                                            << "--again takes no value";
        // The option belongs to load, so another command must refuse it by name.
        QTest::newRow("again of upgrade-till") << QStringList{ "upgrade-till", "--again" } << "DEMO" << 2
                                               << "--again is not an option of upgrade-till";
    }
    void usageAndLogin()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, password);
        QFETCH(int, exit);
        QFETCH(QString, says);
        const ProgramRun r = program(arguments + login(), password);
        QCOMPARE(r.exit, exit);
        QVERIFY2(r.err.contains(says), qPrintable(r.err));
    }

    // The usage names the loaders with their clearing choices and defaults.
    void help()
    {
        // No login options are passed: the help has to work without settings, home or user.
        const ProgramRun r = program({ "load", "--help" });
        QCOMPARE(r.exit, 0);
        // The defaults named here are the ones everySampleLoads() relies on, none for IQC110 and
        // truncate for IQC121.
        QVERIFY2(r.out.contains("IQC110  Create IQ Invoice Header Data (--clear none|truncate; default none)"),
                 qPrintable(r.out));
        QVERIFY2(r.out.contains("IQC121  Import CSV into IQSales Table (--clear none|truncate; default truncate)"),
                 qPrintable(r.out));
    }
};

// A QCoreApplication is enough because the tests only start another program and read files and
// tables, so no display is needed.
QTEST_GUILESS_MAIN(TestCommandLineLoad)
#include "tst_commandline_load.moc"
