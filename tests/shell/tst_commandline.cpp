// The program run from the command line against a demo workstation: a
// conversion that completes, runs that stop, refused logins, wrong usage, and
// the SQL log with and without a dry run. Every case runs the real program.
#include "testsupport.h"
#include <QProcess>
#include <QRegularExpression>
#include <QTest>

namespace {
using Run = ProgramRun;

// Runs the program; a null password leaves IQCONVERT_PASSWORD unset.
Run program(const QStringList &arguments, const QString &password = QString())
{
    return runProgram(IQC_PROGRAM, arguments, password);
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// The first field of every line of a sample file.
QStringList firstFields(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QStringList codes;
    for (const QByteArray &line : f.readAll().split('\n'))
        if (!line.trimmed().isEmpty())
            codes << QString::fromLatin1(line.split('|').first());
    return codes;
}

}

class TestCommandLine : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dir;
    DemoCopy demoCopy{ IQC_PROGRAM };
    QString demo, settings, home, companyDb, departments;

    QString path(const QString &name) const { return dir->filePath(name); }
    // The options every login needs, user DEMO.
    QStringList login() const { return { "--settings", settings, "--home", home, "--user", "DEMO" }; }
    QStringList departmentsKept(const QString &co = "01") const
    {
        return readColumn(companyDb, "SELECT DeptCode FROM STKDept WHERE CO = '" + co + "' ORDER BY RecID");
    }

private slots:
    void init()
    {
        dir = std::make_unique<QTemporaryDir>();
        demo = demoCopy.demo();
        home = demoCopy.home();
        QString error;
        QVERIFY2(demoCopy.restore(&error), qPrintable(error));
        settings = demo + "/workstation.cnf";
        companyDb = demo + "/company.db";
        departments = demo + "/samples/DEPTMNTS.TXT";
        QVERIFY(QFile::exists(settings) && QFile::exists(departments));
    }
    void cleanup() { dir.reset(); }

    void conversionCompletes_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("passwordFile");
        QTest::addColumn<QString>("sample");
        QTest::addColumn<QString>("table");
        QTest::addColumn<int>("statementsOverRows");   // clearing statements, and more per row
        QTest::addColumn<QStringList>("otherCompany");  // departments of company 02 after the run

        // Options after the arguments, the password from the environment in
        // lower case (the login window types upper case), truncate.
        QTest::newRow("IQC101, truncate") << QStringList{ "convert", "IQC101", "DEPTMNTS.TXT", "--clear", "truncate" }
                                          << false << "DEPTMNTS.TXT" << "STKDept" << 1 << QStringList{};
        // Options first, the password from a file, the window's own choice:
        // delete this company's rows only.
        QTest::newRow("IQC101, default clearing") << QStringList{ "convert", "IQC101", "DEPTMNTS.TXT" } << true
                                                  << "DEPTMNTS.TXT" << "STKDept" << 1 << QStringList{ "KEEP" };
        QTest::newRow("IQC100") << QStringList{ "convert", "iqc100", "STOCK.TXT", "--clear", "none" } << false
                                << "STOCK.TXT" << "STKMaster" << -1 << QStringList{ "KEEP" };
    }
    void conversionCompletes()
    {
        QFETCH(QStringList, arguments);
        QFETCH(bool, passwordFile);
        QFETCH(QString, sample);
        QFETCH(QString, table);
        QFETCH(int, statementsOverRows);
        QFETCH(QStringList, otherCompany);
        runOnSqliteFile(companyDb, { "INSERT INTO STKDept (CO, DeptCode) VALUES ('01', 'OLD')",
                                     "INSERT INTO STKDept (CO, DeptCode) VALUES ('02', 'KEEP')" });
        arguments[2] = demo + "/samples/" + sample;
        QString password = "demo";
        if (passwordFile) {
            writeFile(path("pw"), "DEMO\r\n");
            arguments = QStringList{ "--password-file", path("pw") } + login() + arguments;
            password = QString();
        } else {
            arguments += login();
        }

        const Run r = program(arguments, password);
        QVERIFY2(r.exit == 0, qPrintable(r.err));
        const QRegularExpressionMatch m = r.runSummary();
        QVERIFY2(m.hasMatch(), qPrintable(r.out));
        const QStringList codes = firstFields(demo + "/samples/" + sample);
        QCOMPARE(m.captured(1), arguments.contains("IQC101") ? QString("IQC101") : QString("IQC100"));
        QCOMPARE(m.captured(2).toInt(), codes.size());
        QCOMPARE(m.captured(3).toInt(), codes.size());
        if (statementsOverRows >= 0)
            QCOMPARE(m.captured(4).toInt(), codes.size() + statementsOverRows);
        else
            QVERIFY(m.captured(4).toInt() > codes.size());
        QCOMPARE(m.captured(5), QString("0"));

        QCOMPARE(readColumn(companyDb, "SELECT count(*) FROM " + table + " WHERE CO = '01'").value(0).toInt(),
                 codes.size());
        if (table == "STKDept")
            QCOMPARE(departmentsKept(), codes);
        QCOMPARE(departmentsKept("02"), otherCompany);
        QVERIFY2(r.err.contains("question \"Import CSV File\": Import"), qPrintable(r.err));
        QVERIFY2(r.err.contains(" Imported"), qPrintable(r.err));
    }

    // A failed batch and a bad input file end the run with status 1; what
    // was written before stays, and the failed batch is in its error file.
    void runStops_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QStringList>("kept");
        QTest::addColumn<QString>("counts");   // rows read, rows written, statements, failures
        QTest::addColumn<QString>("said");

        QTest::newRow("failed batch") << "dup.txt" << QStringList{ "D1", "D2" } << "4 2 3 1"
                                      << "error 900001 in DataSLV, slv_ExecSQL:";
        QTest::newRow("missing file") << "missing.txt" << QStringList{} << "0 0 0 0" << "error: Cannot open file";
        QTest::newRow("empty file") << "empty.txt" << QStringList{} << "0 0 0 0" << "error: No data loaded";
        // The grid holds two rows, neither a record: the message says why nothing is loaded.
        QTest::newRow("empty lines only") << "blank.txt" << QStringList{} << "0 0 0 0"
                                          << "Rows Imported : 0 (2 empty lines left out)\nerror: No data loaded: the file's 2 lines are all empty";
        QTest::newRow("not a department file")
            << "names.txt" << QStringList{} << "3 0 0 0"
            << "This is not a Department Master file (DEPTMNTS.TXT): a Department Master record has 25 fields, but its "
               "3 records have 1 field. Nothing was changed.";
        QTest::newRow("the stock file")
            << "STOCK.TXT" << QStringList{} << "12 0 0 0"
            << "This is not a Department Master file (DEPTMNTS.TXT): a Department Master record has 25 fields, but "
               "its 12 records have 146 fields. Nothing was changed.";
        QTest::newRow("the debtor transactions")
            << "DEBTTRAN.TXT" << QStringList{} << "7 0 0 0"
            << "This is not a Department Master file (DEPTMNTS.TXT): a Department Master record has 25 fields, but "
               "its 7 records have 60 fields. Nothing was changed.";
    }
    void runStops()
    {
        QFETCH(QString, file);
        QFETCH(QStringList, kept);
        QFETCH(QString, counts);
        QFETCH(QString, said);
        runOnSqliteFile(companyDb, { "CREATE UNIQUE INDEX STKDeptKey ON STKDept (CO, DeptCode)" });
        // Records as long as a department export's (25 fields).
        const QByteArray rest(23, '|');
        writeFile(path("dup.txt"), "D1|ONE" + rest + "\r\nD2|TWO" + rest + "\r\nD1|AGAIN" + rest + "\r\nD3|THREE" + rest + "\r\n");
        writeFile(path("names.txt"), "Anna\r\nBob\r\n\r\nCarla\r\n");
        writeFile(path("empty.txt"), "");
        writeFile(path("blank.txt"), "\r\n\r\n");

        const QString input = file.endsWith(".TXT") ? demo + "/samples/" + file : path(file);
        const Run r = program(QStringList{ "convert", "IQC101", input, "--clear", "none" } + login(), "DEMO");
        QCOMPARE(r.exit, 1);
        const QRegularExpressionMatch m = r.runSummary();
        QVERIFY2(m.hasMatch(), qPrintable(r.out + r.err));
        QCOMPARE(QStringList({ m.captured(2), m.captured(3), m.captured(4), m.captured(5) }).join(' '), counts);
        QCOMPARE(departmentsKept(), kept);
        QVERIFY2(r.err.contains(said), qPrintable(r.err));

        QFile failed(home + "/SQL/SQLError-Salvern.TXT");
        QCOMPARE(failed.exists(), !kept.isEmpty());
        if (failed.exists())
            QVERIFY(errorBatch(failed.fileName()).startsWith("INSERT INTO STKDept ( [CO], [DeptCode]"));
    }

    // A run changes nothing until it commits rows: the clearing goes with
    // the first rows that commit. A run whose first record fails (or whose
    // every line is refused) leaves every table as it was, with commit
    // groups or without; a failure later keeps the rows before it, and the
    // clearing. The last progress line and the summary say what is there.
    void clearingCommitsWithTheFirstRows_data()
    {
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("failing");   // which record fails
        QTest::addColumn<QByteArray>("settingsKeys");
        QTest::addColumn<int>("written");
        QTest::addColumn<bool>("oldRowsStay");
        const QByteArray noGroups = "CommitRows=0\r\n";
        QTest::newRow("IQC101, first record, commit groups") << "IQC101" << "first" << QByteArray() << 0 << true;
        QTest::newRow("IQC101, first record, CommitRows=0") << "IQC101" << "first" << noGroups << 0 << true;
        QTest::newRow("IQC200, first record, commit groups") << "IQC200" << "first" << QByteArray() << 0 << true;
        QTest::newRow("IQC200, first record, CommitRows=0") << "IQC200" << "first" << noGroups << 0 << true;
        // A field too many on every line: no longer the loader's file, refused before anything.
        QTest::newRow("IQC122 loader, every line refused") << "IQC122" << "every" << QByteArray() << 0 << true;
        QTest::newRow("IQC101, third record, commit groups") << "IQC101" << "third" << QByteArray() << 2 << false;
        QTest::newRow("IQC101, third record, CommitRows=0") << "IQC101" << "third" << noGroups << 2 << false;
        QTest::newRow("IQC200, fifth record, commit groups") << "IQC200" << "fifth" << QByteArray() << 4 << false;
    }
    void clearingCommitsWithTheFirstRows()
    {
        QFETCH(QString, form);
        QFETCH(QString, failing);
        QFETCH(QByteArray, settingsKeys);
        QFETCH(int, written);
        QFETCH(bool, oldRowsStay);
        {
            QFile ini(settings);
            QVERIFY(ini.open(QIODevice::Append));
            ini.write(settingsKeys);   // the last section is [IQConvert]
        }
        const QString stagingDb = demo + "/staging.db";
        // What a table holds: the rows of the sample converted (or loaded) before.
        QString db = companyDb, count = "SELECT count(*) FROM STKDept WHERE CO = '01'";
        QString sample = departments;
        if (form == "IQC200") {
            count = "SELECT (SELECT count(*) FROM DEBMaster) || '/' || (SELECT count(*) FROM DEBBalance) || '/' || "
                    "(SELECT count(*) FROM DEBTxan)";
            sample = demo + "/samples/DEBTORS.TXT";
        } else if (form == "IQC122") {
            db = stagingDb;
            count = "SELECT count(*) FROM IQStocTran";
            sample = demo + "/samples/IQSTOCTRAN.TXT";
        }
        const QString command = form == "IQC122" ? "load" : "convert";
        // A department code is cut to its column: the failing one clashes
        // with a department of company 02, which deleting company 01's
        // rows leaves.
        runOnSqliteFile(companyDb, { "CREATE UNIQUE INDEX STKDeptCode ON STKDept (DeptCode)",
                                     "INSERT INTO STKDept (CO, DeptCode) VALUES ('02', 'X02')" });
        const Run before = program(QStringList{ command, form, sample } + login(), "DEMO");
        QVERIFY2(before.exit == 0, qPrintable(before.err));
        const QStringList old = readColumn(db, count);

        // The sample again, a record made to fail: a code taken (IQC101), a
        // name too long for its column (IQC200), a field too many (the loader).
        QFile in(sample);
        QVERIFY(in.open(QIODevice::ReadOnly));
        QList<QByteArray> lines = in.readAll().trimmed().split('\n');
        const int bad = failing == "first" ? 0 : failing == "third" ? 2 : failing == "fifth" ? 4 : -1;
        for (int i = 0; i < lines.size(); ++i) {
            if (bad >= 0 && i != bad)
                continue;
            QList<QByteArray> fields = lines[i].trimmed().split('|');
            if (form == "IQC122")
                fields << "extra";
            else if (form == "IQC101")
                fields[0] = "X02";
            else
                fields[1] = QByteArray(80, 'X');
            lines[i] = fields.join('|');
        }
        writeFile(path("bad.txt"), lines.join("\r\n") + "\r\n");

        const Run r = program(QStringList{ command, form, path("bad.txt") } + login(), "DEMO");
        QCOMPARE(r.exit, 1);
        if (failing == "every") {
            QVERIFY2(r.err.contains("This is not an IQStocTran file"), qPrintable(r.err));
            QCOMPARE(readColumn(db, count), old);
            return;
        }
        const QRegularExpressionMatch m = r.runSummary();
        QVERIFY2(m.hasMatch(), qPrintable(r.out + r.err));
        QCOMPARE(m.captured(3).toInt(), written);
        // The last progress line: the rows written of the records.
        const QString progress = form + ": " + QString::number(written) + "/" + QString::number(lines.size()) + " rows";
        QStringList progressLines;
        for (const QString &line : r.err.split('\n'))
            if (line.startsWith(form + ": "))
                progressLines << line;
        QVERIFY2(progressLines.value(progressLines.size() - 1).startsWith(progress), qPrintable(r.err));
        if (oldRowsStay) {
            QCOMPARE(readColumn(db, count), old);
        } else {
            // The clearing went with the first rows; the rows before the failure stay.
            const QStringList codes = firstFields(sample).mid(0, written);
            if (form == "IQC101")
                QCOMPARE(departmentsKept(), codes);
            else
                QCOMPARE(readColumn(db, "SELECT Account FROM DEBMaster ORDER BY RecID"), codes);
        }
    }

    // All or nothing: the whole run one transaction. A failure in the middle
    // or a refused line leaves the old rows; a run that goes through
    // replaces them. Chosen with --all-or-nothing, or by the setting.
    void allOrNothing_data()
    {
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("how");       // "option" or "setting"
        QTest::addColumn<bool>("failing");
        QTest::newRow("IQC101 fails in the middle") << "IQC101" << "option" << true;
        QTest::newRow("IQC101 fails, chosen by the setting") << "IQC101" << "setting" << true;
        QTest::newRow("IQC101 goes through") << "IQC101" << "option" << false;
        QTest::newRow("IQC122 loader, a line refused") << "IQC122" << "option" << true;
        QTest::newRow("IQC122 loader goes through") << "IQC122" << "option" << false;
    }
    void allOrNothing()
    {
        QFETCH(QString, form);
        QFETCH(QString, how);
        QFETCH(bool, failing);
        const bool loader = form == "IQC122";
        const QString db = loader ? demo + "/staging.db" : companyDb;
        const QString table = loader ? "IQStocTran" : "STKDept";
        const QString key = loader ? "[NUMBER]" : "DeptCode";
        runOnSqliteFile(db, { "INSERT INTO " + table + " (" + key + ") VALUES ('OLD')" });
        if (!loader)
            runOnSqliteFile(db, { "UPDATE STKDept SET CO = '01'" });
        const QString sample = loader ? demo + "/samples/IQSTOCTRAN.TXT" : departments;
        QFile in(sample);
        QVERIFY(in.open(QIODevice::ReadOnly));
        QList<QByteArray> lines = in.readAll().trimmed().split('\n');
        for (QByteArray &line : lines)
            line = line.trimmed();
        if (failing && loader) {
            // A field too few: that line is not loaded.
            QByteArray &line = lines[lines.size() / 2];
            line.truncate(line.lastIndexOf('|'));
        }
        if (failing && !loader) {
            // The first record's code again.
            runOnSqliteFile(db, { "CREATE UNIQUE INDEX STKDeptCode ON STKDept (DeptCode)" });
            QList<QByteArray> fields = lines[lines.size() / 2].split('|');
            fields[0] = lines[0].split('|')[0];
            lines[lines.size() / 2] = fields.join('|');
        }
        writeFile(path("in.txt"), lines.join("\r\n") + "\r\n");
        QStringList arguments{ loader ? "load" : "convert", form, path("in.txt"), "--clear", "truncate" };
        if (how == "option") {
            arguments << "--all-or-nothing";
        } else {
            QFile ini(settings);
            QVERIFY(ini.open(QIODevice::Append));
            ini.write("AllOrNothing=1\r\n");
        }
        const Run r = program(arguments + login(), "DEMO");
        QCOMPARE(r.exit, failing ? 1 : 0);
        const QRegularExpressionMatch m = r.runSummary();
        QVERIFY2(m.hasMatch(), qPrintable(r.out + r.err));
        const QStringList kept = readColumn(db, "SELECT " + key + " FROM " + table + " ORDER BY RecID");
        if (failing) {
            QCOMPARE(kept, QStringList{ "OLD" });
            QCOMPARE(m.captured(3), QString("0"));
            QVERIFY2(r.err.contains("nothing was changed"), qPrintable(r.err));
        } else {
            QCOMPARE(kept, firstFields(sample));
            QCOMPARE(m.captured(3).toInt(), lines.size());
        }
    }

    // Another form's file, the deletion chosen: refused before the question
    // and the clearing, exit status 1, the departments as they were.
    void anotherFormsFileChangesNothing()
    {
        QCOMPARE(program(QStringList{ "convert", "IQC101", departments } + login(), "DEMO").exit, 0);
        const QStringList before = departmentsKept();
        QCOMPARE(before.size(), 14);
        const Run r = program(QStringList{ "convert", "IQC101", demo + "/samples/STOCK.TXT", "--clear", "delete" } + login(),
                              "DEMO");
        QCOMPARE(r.exit, 1);
        QVERIFY2(r.err.contains("This is not a Department Master file (DEPTMNTS.TXT): "), qPrintable(r.err));
        QVERIFY2(!r.err.contains("question \""), qPrintable(r.err));
        QCOMPARE(departmentsKept(), before);
    }

    // The login refuses what the login window refuses; start-up failures
    // end the command the same way. Nothing is converted, no summary.
    void loginRefused_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("said");
        QTest::newRow("wrong password") << QStringList{ "--user", "DEMO" } << "WRONG" << "Password INVALID";
        QTest::newRow("must change the password") << QStringList{ "--user", "NEWUSER" } << "QWT859"
                                                  << "login refused: You password must be changed.";
        QTest::newRow("no password") << QStringList{ "--user", "DEMO" } << QString()
                                     << "Please enter your Password: set IQCONVERT_PASSWORD or use --password-file FILE";
        QTest::newRow("no user") << QStringList{} << "DEMO" << "User Code Cannot be Blank: give the user with --user CODE";
        QTest::newRow("unknown database") << QStringList{ "--user", "DEMO", "--database", "Elsewhere" } << "DEMO"
                                          << "\"Elsewhere\" is not in the list (Demo Company)";
        QTest::newRow("no settings file") << QStringList{ "--user", "DEMO", "--settings", "/nonexistent/ws.cnf" }
                                          << "DEMO" << "settings file was not found";
        QTest::newRow("no settings file, what to do") << QStringList{ "--user", "DEMO", "--settings", "/nonexistent/ws.cnf" }
                                                      << "DEMO" << "--settings FILE (or IQCONVERT_SETTINGS), or create a demo workstation with: iqconvert demo";
    }
    void loginRefused()
    {
        QFETCH(QStringList, options);
        QFETCH(QString, password);
        QFETCH(QString, said);
        const Run r = program(QStringList{ "convert", "IQC101", departments, "--settings", settings, "--home", home }
                                  + options,
                              password);
        QCOMPARE(r.exit, 3);
        QVERIFY2(r.err.contains(said), qPrintable(r.err));
        QVERIFY2(r.out.isEmpty(), qPrintable(r.out));
        QVERIFY(departmentsKept().isEmpty());
    }

    void wrongUsage_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("said");
        QTest::newRow("no form") << QStringList{ "convert" } << "convert needs FORM and FILE";
        QTest::newRow("unknown form") << QStringList{ "convert", "IQC999", "F" } << "unknown form IQC999";
        QTest::newRow("extra argument") << QStringList{ "convert", "IQC101", "F", "G" } << "too many arguments: G";
        QTest::newRow("bad clearing") << QStringList{ "convert", "IQC101", "F", "--clear", "all" }
                                      << "--clear takes none, delete or truncate";
        QTest::newRow("password given") << QStringList{ "convert", "IQC101", "F", "--password=DEMO" }
                                        << "the password is never given on the command line";
        QTest::newRow("unknown option") << QStringList{ "convert", "IQC101", "F", "--fast" } << "unknown option --fast";
        QTest::newRow("another command's option") << QStringList{ "convert", "IQC101", "F", "--force" }
                                                  << "--force is not an option of convert";
        QTest::newRow("value missing") << QStringList{ "convert", "IQC101", "F", "--user" } << "--user needs a value";
    }
    void wrongUsage()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, said);
        const Run r = program(QStringList{ "--settings", settings, "--home", home } + arguments, "DEMO");
        QCOMPARE(r.exit, 2);
        // One line saying what is wrong, one saying where to look.
        const QStringList lines = r.err.trimmed().split('\n');
        QCOMPARE(lines.size(), 2);
        QVERIFY2(lines[0].startsWith("iqconvert: " + said), qPrintable(r.err));
        QCOMPARE(lines[1], QString("see iqconvert convert --help"));
        QVERIFY(r.out.isEmpty());
        QVERIFY(!QFile::exists(home + "/Session"));   // nothing started
    }

    // One table of exit statuses: 0 done, 1 a run or file failed, 2 wrong
    // usage (every wrong option value), 3 start-up or login failed, with no
    // summary line. --help shows the same table. (One demo for all cases.)
    void exitStatuses()
    {
        struct Case
        {
            const char *name;
            QStringList arguments;
            QString password;
            int exit;
            bool summary;
        };
        const QList<Case> cases{
            { "0 done", { "convert", "IQC101", "DEPTMNTS.TXT" }, "DEMO", 0, true },
            { "1 not the form's file", { "convert", "IQC101", "STOCK.TXT" }, "DEMO", 1, true },
            { "2 --from no date", { "process", "IQC140", "--from", "2024/02/30" }, "DEMO", 2, false },
            { "2 --from no date at all", { "process", "IQC410", "--from", "soon" }, "DEMO", 2, false },
            { "2 --doc-type", { "process", "IQC140", "--doc-type", "orders" }, "DEMO", 2, false },
            { "2 --clear", { "load", "IQC122", "IQSTOCTRAN.TXT", "--clear", "delete" }, "DEMO", 2, false },
            { "2 --demo and --settings", { "upgrade-till", "--demo" }, "DEMO", 2, false },
            { "3 login refused", { "convert", "IQC101", "DEPTMNTS.TXT" }, "WRONG", 3, false },
        };
        for (Case c : cases) {
            for (QString &a : c.arguments)
                if (a.endsWith(".TXT"))
                    a = demo + "/samples/" + a;
            const Run r = program(c.arguments + login(), c.password);
            QVERIFY2(r.exit == c.exit, qPrintable(QString(c.name) + ": exit " + QString::number(r.exit) + "\n" + r.err));
            QVERIFY2(!r.out.isEmpty() == c.summary, c.name);
            if (c.exit == 2)
                QVERIFY2(r.err.startsWith("iqconvert: "), qPrintable(QString(c.name) + ": " + r.err));
        }

        for (const QStringList &asked : { QStringList{ "--help" }, QStringList{ "convert", "--help" } }) {
            const Run help = program(asked);
            QCOMPARE(help.exit, 0);
            for (const char *line : { "Exit status:\n", "\n  0  done: ", "\n  1  a run or a file failed: ",
                                      "\n  2  wrong usage: ", "\n  3  start-up or login failed: " })
                QVERIFY2(help.out.contains(QLatin1String(line)), line);
        }
    }

    // --demo on a command: the demo workstation of the user's data folder
    // (made when missing), its user and password unless others are given.
    void demoOnACommand()
    {
        const QByteArray dataHome = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", path("data").toLocal8Bit());
        const QString ownDemo = path("data") + "/iqconvert/demo";
        const Run r = program({ "convert", "IQC101", departments, "--demo", "--home", home });
        if (dataHome.isNull())
            qunsetenv("XDG_DATA_HOME");
        else
            qputenv("XDG_DATA_HOME", dataHome);
        QVERIFY2(r.exit == 0, qPrintable(r.err));
        QVERIFY2(r.err.contains("Demo workstation created in " + ownDemo), qPrintable(r.err));
        QVERIFY2(r.err.contains("Logged in to Demo Company as DEMO"), qPrintable(r.err));
        QCOMPARE(readColumn(ownDemo + "/company.db", "SELECT DeptCode FROM STKDept ORDER BY RecID"), firstFields(departments));
        QVERIFY(departmentsKept().isEmpty());   // not the other demo's
    }

    void helpForEveryCommand_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("usage");
        QTest::newRow("program") << QString() << "usage: iqconvert [--settings FILE]";
        QTest::newRow("demo") << "demo" << "usage: iqconvert demo [DIR] [--force]";
        QTest::newRow("convert") << "convert" << "usage: iqconvert convert FORM FILE";
    }
    void helpForEveryCommand()
    {
        QFETCH(QString, command);
        QFETCH(QString, usage);
        const Run r = program(command.isEmpty() ? QStringList{ "--help" } : QStringList{ command, "--help" });
        QCOMPARE(r.exit, 0);
        QVERIFY2(r.out.startsWith(usage), qPrintable(r.out));
    }

    // A dry run logs what it would send and writes nothing; the real run
    // after it appends to the same log. Each block of the log: a comment
    // naming the connection and database, statements ending in " ;", GO.
    void sqlLogAndDryRun()
    {
        const QString log = path("run.sql");
        const QStringList arguments = QStringList{ "convert", "IQC101", departments, "--sql-log", log } + login();
        const QStringList codes = firstFields(departments);

        const Run dry = program(arguments + QStringList{ "--dry-run" }, "DEMO");
        QVERIFY2(dry.exit == 0, qPrintable(dry.err));
        // It says what it would write, never that it wrote or imported.
        QVERIFY2(dry.summary().contains(", rows read " + QString::number(codes.size()) + ", would write "
                                        + QString::number(codes.size()) + ", "),
                 qPrintable(dry.out));
        QVERIFY2(dry.summary().endsWith(", dry run: nothing changed"), qPrintable(dry.out));
        QVERIFY2(dry.err.contains("Dry run: would write " + QString::number(codes.size()) + " of "
                                  + QString::number(codes.size()) + " records; nothing was changed"),
                 qPrintable(dry.err));
        QVERIFY2(!dry.err.contains("Imported") && !dry.out.contains("rows written"),
                 qPrintable(dry.out + dry.err));
        QVERIFY(departmentsKept().isEmpty());
        const Run real = program(arguments, "DEMO");
        QVERIFY2(real.exit == 0, qPrintable(real.err));
        QCOMPARE(departmentsKept(), codes);

        QFile f(log);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QStringList lines = QString::fromUtf8(f.readAll()).split("\r\n");
        QCOMPARE(lines.last(), QString());   // ends with a line end
        static const QRegularExpression comment("^-- (read|batch) on (\\w+) \\(([\\w.]+)\\), \\d{4}/\\d\\d/\\d\\d "
                                                "\\d\\d:\\d\\d:\\d\\d(, dry run)?$");
        int inserts = 0, dryInserts = 0, deletes = 0, userReads = 0;
        QString block;   // the comment of the block being read
        QString previous;
        for (const QString &line : lines.mid(0, lines.size() - 1)) {
            const QRegularExpressionMatch m = comment.match(line);
            if (line.startsWith("--")) {
                QVERIFY2(m.hasMatch() && block.isEmpty(), qPrintable(line));
                block = line;
            } else if (line == "GO") {
                QVERIFY2(!block.isEmpty() && previous.endsWith(" ;"), qPrintable(previous));
                block.clear();
            } else {
                QVERIFY2(!block.isEmpty(), qPrintable(line));
                if (line.startsWith("INSERT INTO STKDept")) {
                    QVERIFY2(block.contains("-- batch on Salvern (company.db)"), qPrintable(block));
                    ++inserts;
                    dryInserts += block.endsWith(", dry run");
                }
                deletes += line == "DELETE FROM STKDept  WHERE CO = '01' ;";
                userReads += line.startsWith("SELECT * FROM SysUser WITH (NOLOCK)")
                    && block.startsWith("-- read on Salvern (company.db)");
            }
            previous = line;
        }
        QVERIFY(block.isEmpty());
        QCOMPARE(inserts, 2 * codes.size());
        QCOMPARE(dryInserts, codes.size());
        QCOMPARE(deletes, 2);
        QCOMPARE(userReads, 2);
    }

    // A demo that is there already is used, not refused: the command says
    // where it is and which settings file to start it with; its data stays.
    void demoThereAlready()
    {
        runOnSqliteFile(companyDb, { "INSERT INTO STKDept (CO, DeptCode) VALUES ('01', 'KEPT')" });
        const Run r = program({ "demo", demo });
        QCOMPARE(r.exit, 0);
        QVERIFY2(r.out.contains("A demo workstation already exists in " + QDir(demo).absolutePath()), qPrintable(r.out));
        QVERIFY2(r.out.contains("Start it with: iqconvert --settings " + QFileInfo(settings).absoluteFilePath()),
                 qPrintable(r.out));
        QCOMPARE(readColumn(companyDb, "SELECT count(*) FROM STKDept WHERE DeptCode = 'KEPT'"), QStringList{ "1" });
    }

    // Without a display the desktop program says so in one line that points
    // to the commands, exit status 2, instead of Qt's abort.
    void withoutADisplay()
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char *name : { "DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "IQCONVERT_SETTINGS" })
            env.remove(name);
        QProcess p;
        p.setProcessEnvironment(env);
        p.start(IQC_PROGRAM, { "--settings", settings, "--home", home });
        QVERIFY(p.waitForFinished(60000));
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QCOMPARE(p.exitCode(), 2);
        const QString err = QString::fromLocal8Bit(p.readAllStandardError());
        QCOMPARE(err.count('\n'), 1);
        QVERIFY2(err.startsWith("iqconvert: no display to show the window on"), qPrintable(err));
        QVERIFY2(err.contains("iqconvert --help"), qPrintable(err));
    }

    // After a conversion every file of the demo opens in the stock sqlite3
    // shell, which knows nothing of the program: each checks out (the till
    // database with the indexes its schema step made at the login), and the
    // converted departments can be read there.
    void demoFilesOpenInTheStockShell()
    {
        const Run r = program(QStringList{ "convert", "IQC101", departments } + login(), "DEMO");
        QVERIFY2(r.exit == 0, qPrintable(r.err));
        const ProgramRun count = runSqliteShell(companyDb, "SELECT count(*) FROM STKDept WHERE CO='01'");
        QVERIFY2(count.exit == 0 && count.err.isEmpty(), qPrintable(count.err));
        QCOMPARE(count.out.trimmed(), QString::number(firstFields(departments).size()));
        for (const char *file : { "common.db", "company.db", "staging.db", "till.db" }) {
            const ProgramRun check = runSqliteShell(demo + '/' + file, "PRAGMA integrity_check;");
            QVERIFY2(check.exit == 0 && check.err.isEmpty(), qPrintable(file + (": " + check.err)));
            QCOMPARE(check.out.trimmed(), QString("ok"));
        }
        const ProgramRun indexes = runSqliteShell(demo + "/till.db", "SELECT count(*) FROM sqlite_master WHERE type = 'index';");
        QVERIFY2(indexes.out.trimmed().toInt() > 200, qPrintable(indexes.out + indexes.err));
    }
};

QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_commandline.moc"
