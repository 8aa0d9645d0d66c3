// The department conversion (IQC101) without its window: the statement, the
// mapping of each field into STKDept on a real SQLite company database, the
// clearing options, a failing row, the server date, and the sample file of
// the demo.
#include "conversiontests.h"
#include "companyworkstation.h"
#include "conversion/exportreader.h"
#include "conversion/formcatalogue.h"
#include "conversion/frmiqc101.h"
#include "conversion/gridrows.h"
#include "run/filelines.h"
#include "run/formentry.h"
#include "run/runcore.h"
#include "run/runjournal.h"
#include "session/batchtarget.h"
#include "run/rowsource.h"
#include "run/runcontext.h"
#include "run/rundisplay.h"
#include "session/commonfunctions.h"
#include "session/datamodules.h"
#include "session/sessionstate.h"
#include "platform/sqllog.h"
#include <QFile>
#include <QRegularExpression>
#include <QTest>

namespace {

// Record `row` of a fixture file as a run reads it.
ListRow recordOf(const QString &file, int row)
{
    // The file is loaded again on each call, so the caller gets a record of its own and no table
    // is shared between tests.
    ExportTable grid;
    CompanyWorkstation::load(file, grid);
    ListRow r;
    // The count is taken for this record, not for the file, so a record with fewer fields gives a
    // shorter list instead of being padded.
    for (int c = 0; c < grid.fieldCount(row); ++c)
        r.fields << grid.cell(c, row);
    // Row 0 becomes record 1: the argument counts from zero, the record's number from one.
    r.number = row + 1;
    return r;
}
}

// Every test function, and every data row of one, runs between its own init() and cleanup(), so it
// starts with a new workstation. The expected RecID values and the lists without leftovers from
// another test rest on that.
class TestSTKDept : public QObject
{
    Q_OBJECT

    std::unique_ptr<CompanyWorkstation> ws;

    // Both arguments go into the statement as they are, so the condition must be complete SQL with
    // its own quotes. Sorting by RecID gives the values in the order the rows were added, which
    // the list comparisons rely on.
    QStringList column(const QString &name, const QString &where = "1 = 1")
    {
        return ws->column("SELECT [" + name + "] FROM STKDept WHERE " + where + " ORDER BY RecID");
    }
    // Only the outcome is handed back. A test that also needs the messages passes its own QuietRun
    // and reads it afterwards.
    RunSummary::Outcome convert(const QString &file, ClearOption clear, QuietRun *shown = nullptr)
    {
        STKDeptImport member;
        return ws->convertFile(member, file, clear, shown).outcome;
    }
    // Puts a department in place by plain SQL, without the conversion, so a test can tell rows
    // that were there before from rows the run wrote.
    void addDepartment(const QString &co, const QString &code)
    {
        ws->exec({ "INSERT INTO STKDept ([CO], [DeptCode], [Description]) VALUES (" + sfg_Quoted(co) + ", "
                   + sfg_Quoted(code) + ", 'Old')" });
    }

private slots:
    // A failed check in init() makes Qt Test pass over the test function, so no test works on a
    // workstation that did not come up.
    void init()
    {
        ws = std::make_unique<CompanyWorkstation>();
        QVERIFY(ws->ready());
    }
    void cleanup() { ws.reset(); }

    void statementText()
    {
        // Built from the run's context alone: no session field is read.
        RunContext context = RunContext::fixed("2024/03/05", "10:11:12");
        // The quote in the company code must come out doubled: 0'1 is rendered as '0''1'.
        context.co = "0'1";
        context.userCode = "DEMO";
        context.pcName = "WS-07";
        QVERIFY(context.stampRow());
        // The session's company differs from the context's on purpose. If the statement took it
        // from the session, '99' would stand where '0''1' is expected.
        gCO = "99";
        // Index 5 is the record with a quote in its description and a negative GP. The text is
        // compared character for character, including the two blanks before [StockCodeSeq] and the
        // four before the closing bracket, and numbers are quoted like text.
        QCOMPARE(STKDeptImport::insertStatement(recordOf(fixture("deptmnts.txt"), 5), context),
                 QString("INSERT INTO STKDept ( [CO], [DeptCode], [Description], [DefGP], [PriceRounding], "
                         "[StockCodePrefix],  [StockCodeSeq], [GLSubAccNo], [DTODate], [DTOTime], [DTOUser], "
                         "[DTOMacID], [OnlineID]    ) VALUES ( '0''1','D6','O''Brien','-2.5','0','','0','0',"
                         "'2024/03/05','10:11:12','DEMO','WS-07','0')"));
    }

    // The row column is the zero-based position of the record in deptmnts.txt; the other columns
    // are what the table must hold for it afterwards.
    void fieldsIntoColumns_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("defGP");
        QTest::newRow("plain") << 0 << "D1" << "Dairy" << "30";
        // The description is cut to ten characters, the inner blank counted, and 12.50 loses its
        // last zero because it is stored as a number.
        QTest::newRow("description of 25 characters, GP 12.50") << 1 << "D2" << "A descript" << "12.5";
        // A blank after the GP makes it unreadable as a number and gives 0, while a blank before
        // it does no harm: the last data row still gives 7.
        QTest::newRow("code with a leading blank, GP with a trailing blank") << 2 << "D3" << "Leading" << "0";
        QTest::newRow("code with trailing blanks, GP with a comma") << 3 << "D4   " << "Trailing" << "0";
        // Eight letters and two blanks make the ten characters the code may have; trailing blanks
        // are part of the code and are not trimmed.
        QTest::newRow("long code keeps its blanks up to 10, GP with %") << 4 << "ABCDEFGH  " << "Long code" << "0";
        QTest::newRow("quote in the description, negative GP") << 5 << "D6" << "O'Brien" << "-2.5";
        QTest::newRow("record without field 22") << 6 << "D7" << "Short" << "0";
        // Blanks before the description are dropped and the two behind it stay, so the expected
        // text is eight characters long.
        QTest::newRow("blanks around the description and before the GP") << 7 << "D8" << "Blanks  " << "7";
    }
    void fieldsIntoColumns()
    {
        QFETCH(int, row);
        QFETCH(QString, code);
        QFETCH(QString, description);
        QFETCH(QString, defGP);
        // The whole file is converted for every data row, although the checks below look at one
        // record.
        QCOMPARE(convert(fixture("deptmnts.txt"), ClearOption::Delete), RunSummary::Outcome::Completed);
        // This holds because the table starts empty and every record before the one checked was
        // written as one row: record index 5 has RecID 6.
        const QString where = "RecID = " + QString::number(row + 1);
        QCOMPARE(column("DeptCode", where), QStringList{ code });
        QCOMPARE(column("Description", where), QStringList{ description });
        QCOMPARE(column("DefGP", where), QStringList{ defGP });
        for (const char *zero : { "PriceRounding", "StockCodeSeq", "GLSubAccNo", "OnlineID" })
            QCOMPARE(column(zero, where), QStringList{ "0" });
        QCOMPARE(column("StockCodePrefix", where), QStringList{ "" });
        QCOMPARE(column("CO", where), QStringList{ "01" });
        QCOMPARE(column("DTODate", where), QStringList{ "2024/03/05" });
        // The date above is compared exactly, the time only by its shape of two digits, three
        // times, between colons.
        QVERIFY(QRegularExpression("^\\d\\d:\\d\\d:\\d\\d$").match(column("DTOTime", where).value(0)).hasMatch());
        QCOMPARE(column("DTOUser", where), QStringList{ "DEMO" });
        QCOMPARE(column("DTOMacID", where), QStringList{ "WS-07" });
    }

    // Numbers are read and written with "." whatever the workstation's locale.
    void numbersIgnoreTheLocale()
    {
        // German rules use a decimal comma, so a number written by the default locale would appear
        // as 12,5.
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        QCOMPARE(convert(fixture("deptmnts.txt"), ClearOption::None), RunSummary::Outcome::Completed);
        // RecID 2 and 6 are the records at index 1 and 5, one with a fraction and one that is
        // negative as well.
        QCOMPARE(column("DefGP", "RecID IN (2, 6)"), QStringList({ "12.5", "-2.5" }));
        QVERIFY(STKDeptImport::insertStatement(recordOf(fixture("deptmnts.txt"), 1), RunContext::fixed("d", "t"))
                    .text().contains(",'12.5',"));
    }

    void oneLineConverts()
    {
        QuietRun shown;
        QCOMPARE(convert(fixture("onedept.txt"), ClearOption::None, &shown), RunSummary::Outcome::Completed);
        QCOMPARE(column("DeptCode"), QStringList{ "ONE" });
        // The list is compared whole, so an additional message or another order fails too.
        QCOMPARE(shown.messages, QStringList({ "Info: Importing CSV Data.....", "Msg: Department Master Imported" }));
        // Only the first line of the question is compared. If nothing was asked, value(0) gives an
        // empty entry and the comparison fails without reading past the list.
        QCOMPARE(ws->dialogs().ofKind("question").value(0).text.section('\n', 0, 0), QString("Import Department Master?"));
    }

    // The file is read once, when it is loaded: the run takes the print of
    // what was loaded for its journal, and a second run of the same input
    // that clears nothing is asked first.
    void fileReadOnce()
    {
        const QString file = fixture("onedept.txt");
        // The counter runs on through the process, so the checks use the difference from this
        // starting value.
        const qint64 before = InputReads::bytes();
        ExportTable grid;
        QVERIFY(CompanyWorkstation::load(file, grid));
        QCOMPARE(InputReads::bytes() - before, QFileInfo(file).size());
        // Each call builds a new member, row source and core over the one loaded grid, so the
        // second run sees the same input without a load in between.
        const auto run = [&] {
            STKDeptImport member;
            GridRows rows(grid);
            BatchTarget company(BatchTarget::Database::Company);
            RunDisplay quiet;
            RunCore core(member, rows, company, quiet, ws->runContext());
            core.setInputName(file);
            return core.process(ClearOption::None);
        };
        QCOMPARE(run().rowsWritten, qint64(1));
        // The difference is still one file size after the run, so process() took nothing more from
        // the file.
        QCOMPARE(InputReads::bytes() - before, QFileInfo(file).size());
        QFile journal(RunJournal::pathIn(ws->runContext().logPath));
        QVERIFY(journal.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(journal.readAll());
        const InputPrint print = InputPrint::ofFile(file);
        QVERIFY2(text.contains("\tonedept.txt\t" + QString::number(print.size) + "\t" + print.hash + "\n"), qPrintable(text));
        QCOMPARE(run().rowsWritten, qint64(1));   // asked, and answered yes
        QStringList titles;
        for (const auto &question : ws->dialogs().ofKind("question"))
            titles << question.title;
        // The second run adds two questions to the first one's: the warning about the earlier
        // import comes before the usual one.
        QCOMPARE(titles, QStringList({ "Import CSV File", "Imported Before", "Import CSV File" }));
    }

    // Nothing loaded: the table is neither emptied nor given a blank department.
    void nothingLoadedLeavesTheTable()
    {
        addDepartment("01", "KEEP");
        QuietRun shown;
        // Truncate is chosen so that KEEP would be lost if the table were cleared before the
        // missing data is noticed.
        QCOMPARE(convert(fixture("empty.txt"), ClearOption::Truncate, &shown), RunSummary::Outcome::NoData);
        QCOMPARE(shown.messages, QStringList{ "Error: No data loaded" });
        QCOMPARE(column("DeptCode"), QStringList{ "KEEP" });
    }

    void clearing_data()
    {
        // The option travels as an int and is cast back in clearing(), so the enum needs no
        // metatype declaration.
        QTest::addColumn<int>("clear");
        QTest::addColumn<QStringList>("left");
        QTest::newRow("delete: this company's departments") << int(ClearOption::Delete) << QStringList{ "OTHER" };
        QTest::newRow("truncate: every department") << int(ClearOption::Truncate) << QStringList{};
    }
    void clearing()
    {
        QFETCH(int, clear);
        QFETCH(QStringList, left);
        addDepartment("01", "OLD");
        addDepartment("02", "OTHER");
        QCOMPARE(convert(fixture("onedept.txt"), ClearOption(clear)), RunSummary::Outcome::Completed);
        // Departments of other companies tell the two options apart: OTHER belongs to company 02
        // and survives Delete but not Truncate. OLD belongs to company 01 and goes in both cases.
        QCOMPARE(column("DeptCode", "CO <> '01'"), left);
        QCOMPARE(column("DeptCode", "CO = '01'"), QStringList{ "ONE" });
    }

    // Sent twice without clearing: with a key on the code, the first
    // department sent again stops the run; the rows before it stay.
    void failingRowStopsTheRun()
    {
        ws->exec({ "CREATE UNIQUE INDEX STKDeptKey ON STKDept (CO, DeptCode)" });
        addDepartment("01", "D2");
        QuietRun shown;
        QCOMPARE(convert(fixture("deptmnts.txt"), ClearOption::None, &shown), RunSummary::Outcome::Stopped);
        // D2 was there first, D1 was written by the run, and the file's own D2 then broke the key.
        // Nothing after it was written.
        QCOMPARE(column("DeptCode"), QStringList({ "D2", "D1" }));
        QCOMPARE(ws->dialogs().ofKind("error").size(), 1);
        QCOMPARE(shown.messages, QStringList{ "Info: Importing CSV Data....." });
        // The refused statement is found in the error file, so it can be looked at after the run.
        QVERIFY(errorBatch(gSQLPath + "SQLError-Salvern.TXT").startsWith("INSERT INTO STKDept ( [CO], [DeptCode]"));
    }

    // Without the server's date no department is written undated.
    void unreadableServerDateStopsTheRun()
    {
        // Only the common connection is closed. The company database stays open, as the query for
        // the department codes below shows.
        TcData::instance().CloseDB_Common();
        QCOMPARE(convert(fixture("deptmnts.txt"), ClearOption::None), RunSummary::Outcome::Stopped);
        QVERIFY(column("DeptCode").isEmpty());
        QCOMPARE(ws->dialogs().ofKind("error").value(0).errorNo, QString("SFG-007"));
    }

    // Every department carries today's date, read from the server once for
    // the run rather than once a row.
    void serverDateReadOnce()
    {
        const QString log = ws->home() + "run.sql";
        QVERIFY(SqlLog::open(log));
        QCOMPARE(convert(fixture("deptmnts.txt"), ClearOption::None), RunSummary::Outcome::Completed);
        // The log is closed before it is read, so that everything written to it is in the file.
        SqlLog::close();
        QFile f(log);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // The file has at least eight records, so a query for each row would be counted eight
        // times or more.
        QCOMPARE(f.readAll().count("SELECT current_timestamp"), 1);
        QCOMPARE(ws->column("SELECT DISTINCT DTODate FROM STKDept"), QStringList{ "2024/03/05" });
    }

    void demoSampleConverts()
    {
        const FormSample sample = findForm("IQC101")->samples.value(0);
        const QString path = ws->home() + sample.fileName;
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(sample.content(QDate(2024, 3, 5)));
        // Closing writes out what is still buffered; the conversion opens the file by its path
        // straight after.
        f.close();
        QCOMPARE(convert(path, ClearOption::Delete), RunSummary::Outcome::Completed);
        const QStringList descriptions = column("Description");
        QCOMPARE(descriptions.size(), 14);
        // GROCERIES has nine letters, so the cut at ten characters leaves the blank behind it.
        QCOMPARE(descriptions.mid(0, 1), QStringList{ "GROCERIES " });
        // An accented letter, an apostrophe and a vertical bar pass through unchanged.
        QCOMPARE(descriptions.mid(6, 3), QStringList({ "CAFÉ DELI", "KIDS' WEAR", "HOME|GARDE" }));
        QCOMPARE(column("DefGP").mid(12), QStringList({ "15", "0" }));
    }
};

// This main creates a QCoreApplication, so the tests run without a display and the conversion must
// not create a widget here.
QTEST_GUILESS_MAIN(TestSTKDept)
#include "tst_stkdept.moc"
