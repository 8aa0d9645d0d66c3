// System parameters, VAT rates and the program title, loaded from SQLite
// files of the common and company databases.
#include "login/exetitle.h"
#include "login/sysparams.h"
#include "login/systemcontext.h"
#include "login/vatrates.h"
#include "platform/dbconnection.h"
#include "platform/schemas.h"
#include "platform/sqlite/serverclock.h"
#include "session/datamodules.h"
#include "session/sessionstate.h"
#include "testsupport.h"
#include <QTest>

namespace {
// A declaration of the common database's parameter table.
QString decl(const QString &suite, const QString &type, const QString &mod, int no, const QString &name,
             const QString &value)
{
    // The type is C for a company default, B for a branch default and M for a module default, and
    // only type M fills in the module. The suite decides whether a declaration is loaded at all.
    return QString("INSERT INTO vcSysParmControl ([Suite], [ParmType], [ModCode], [ParmNo], [ParmName], "
                   "[DefaultValue]) VALUES ('%1', '%2', '%3', '%4', '%5', '%6')")
        .arg(suite, type, mod, QString::number(no), name, value);
}

// A company-database value.
QString value(const QString &co, const QString &branch, const QString &mod, const QString &user, int no,
              const QString &name, const QString &v)
{
    // An empty branch makes a company-wide row, and an empty user a row that belongs to no single
    // user. Only the company code has its quotes doubled, for the O'B case in quotedValues; other
    // arguments must hold no quote.
    return QString("INSERT INTO SYSParameter ([CO], [Branch], [ModCode], [UserCode], [ParamNo], [ParamName], "
                   "[ParamValue]) VALUES ('%1', '%2', '%3', '%4', '%5', '%6', '%7')")
        .arg(QString(co).replace("'", "''"), branch, mod, user, QString::number(no), name, v);
}

// This table has no name column, which is why namesAndOrder expects an empty name on a group row.
QString groupValue(const QString &co, const QString &group, int no, const QString &v)
{
    return QString("INSERT INTO SYSGrpParam ([CO], [UserGroup], [ParamNo], [ParamValue]) "
                   "VALUES ('%1', '%2', '%3', '%4')")
        .arg(co, group, QString::number(no), v);
}

// The rate fills both places marked %3, so tax(1, "S", 15, "", "") also gets the description 'Rate
// 15'. An empty date is stored as an empty string, which the lookup treats as an open end.
QString tax(int seq, const QString &code, double rate, const QString &from, const QString &to)
{
    return QString("INSERT INTO SysTax ([SeqNo], [TaxCode], [TaxDesc], [TaxRate], [FromDate], [ToDate]) "
                   "VALUES ('%1', '%2', 'Rate %3', '%3', '%4', '%5')")
        .arg(QString::number(seq), code, QString::number(rate), from, to);
}

// Returns the first row with exactly this key, unlike sfslv_GetParam, which ignores the case of
// the scope asked for and returns the last match. The pointer leads into grdParams and is valid
// only until that table changes; it is null when no row matches.
const ParamRow *findRow(const QString &key, int no)
{
    for (const ParamRow &r : grdParams)
        if (r.ModCode == key && r.ParamNo == no)
            return &r;
    return nullptr;
}
}

// Checks how a load merges its sources into the global table grdParams: declared defaults from the
// common file first, then company, branch, module and group values from the company file. VAT
// rates go to grdVATRate in the same load. Tests write their rows first, connect, load and then
// ask through the lookup functions. Program titles are read straight from the common file.
class TestSysParams : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestHome> home;
    QString commonDb, companyDb;

    void connect()
    {
        QVERIFY(TcData::instance().ConnectDB_Common());
        QVERIFY(TgData::instance().ConnectDB_SLV("SQLITE", "", "", "", "company.db"));
    }

private slots:
    // Runs before each test function and each data row, so all of them start with empty tables in
    // fresh files.
    void init()
    {
        home = std::make_unique<TestHome>();
        setEmbeddedDatabaseFolder(home->path());
        commonDb = home->path() + "common.db";
        companyDb = home->path() + "company.db";
        runOnSqliteFile(commonDb, Schemas::common());
        runOnSqliteFile(companyDb, Schemas::company());
        // Company and branch are passed to par_LoadParameters, but the suite and the user group
        // are taken from these globals.
        gSuite = "SALVERN";
        gCmnConnector = "SQLITE";
        gCmnDBName = "common.db";
        gUserGroup = "GRP1";
        // Pins the server's date to 2019/01/01. The VAT rows with a blank date depend on it, since
        // their periods are laid out around that day.
        ServerClock::setFixed(QDateTime(QDate(2019, 1, 1), QTime(9, 0, 0)));
        sfslv_InitSystem();
    }

    // The fixed clock is shared by the whole process, so it is taken back here and not left to the
    // next test. The home folder goes last, once both databases in it are closed.
    void cleanup()
    {
        ServerClock::setFixed(QDateTime());
        TgData::instance().Close_Query_SLV();
        TgData::instance().Salvern.close();
        TcData::instance().CloseDB_Common();
        home.reset();
    }

    // Which value a scope key and number give after a load for company 01,
    // branch 01 and group GRP1.
    void mergeRule_data()
    {
        // The first two columns are SQL statements for the common and the company file. An empty
        // expected value means that the load produced no row for that scope and number.
        QTest::addColumn<QStringList>("common");
        QTest::addColumn<QStringList>("company");
        QTest::addColumn<QString>("scope");
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("expected");

        // The default is 2 and the company value 3, so the result alone shows which source won.
        const QString cDecl = decl("SALVERN", "C", "", 7, "Cost Decimals", "2");
        const QString coValue = value("01", "", "", "", 7, "Cost", "3");
        // Asks for "co" in lower case: the lookup raises the scope to upper case before it
        // compares.
        QTest::newRow("company value replaces the company default")
            << QStringList{ cDecl } << QStringList{ coValue } << "co" << 7 << "3";
        QTest::newRow("declared default without a company value") << QStringList{ cDecl } << QStringList{} << "CO"
                                                                   << 7 << "2";
        QTest::newRow("declaration of another suite is not loaded")
            << QStringList{ decl("OTHER", "C", "", 7, "X", "9") } << QStringList{} << "CO" << 7 << "";
        // A row is identified by scope and number together. Number 7 exists here as CO with 3 and
        // as STK with 9, and neither may overwrite the other; the next row reads the STK side of
        // the same data.
        QTest::newRow("module value does not replace the company one")
            << QStringList{ cDecl } << QStringList{ coValue, value("01", "01", "STK", "", 7, "Stk", "9") } << "CO"
            << 7 << "3";
        QTest::newRow("module value lives under its module")
            << QStringList{ cDecl } << QStringList{ coValue, value("01", "01", "STK", "", 7, "Stk", "9") }
            << "stk" << 7 << "9";
        // Unlike an access right, a company value needs no declaration: when the merge finds no
        // row to update, it adds one.
        QTest::newRow("undeclared company value is appended")
            << QStringList{ cDecl } << QStringList{ value("01", "", "", "", 55, "Extra", "X") } << "CO" << 55
            << "X";
        // Group values are kept under the scope USER. With 5 for the group and 3 for the company,
        // both stay readable side by side.
        QTest::newRow("group value and company value keep apart (USER)")
            << QStringList{} << QStringList{ coValue, groupValue("01", "GRP1", 7, "5") } << "USER" << 7 << "5";
        QTest::newRow("group value and company value keep apart (CO)")
            << QStringList{} << QStringList{ coValue, groupValue("01", "GRP1", 7, "5") } << "CO" << 7 << "3";
        QTest::newRow("another group's value is not loaded")
            << QStringList{} << QStringList{ groupValue("01", "GRP2", 7, "5") } << "USER" << 7 << "";
        QTest::newRow("branch value under BRANCH")
            << QStringList{ decl("SALVERN", "B", "", 134, "Br", "N") }
            << QStringList{ value("01", "01", "", "", 134, "Br", "Y") } << "branch" << 134 << "Y";
        // The row of branch 02 does not match the load for branch 01, so the declared default N is
        // what remains.
        QTest::newRow("another branch's value is not loaded")
            << QStringList{ decl("SALVERN", "B", "", 134, "Br", "N") }
            << QStringList{ value("01", "02", "", "", 134, "Br", "Y") } << "BRANCH" << 134 << "N";
        // A row with a user code is left out even for the right company and number. The result is
        // the default 2, not BOB's 4.
        QTest::newRow("rows of one user are not loaded")
            << QStringList{ cDecl } << QStringList{ value("01", "", "", "BOB", 7, "Cost", "4") } << "CO" << 7
            << "2";
        QTest::newRow("another company's value is not loaded")
            << QStringList{ cDecl } << QStringList{ value("02", "", "", "", 7, "Cost", "4") } << "CO" << 7 << "2";
        QTest::newRow("module declaration default, code trimmed")
            << QStringList{ decl("SALVERN", "M", "TIL", 3, "Till", "D") } << QStringList{} << "TIL" << 3 << "D";
        // Modules differ in the row they read. GLG takes the row with an empty branch and passes
        // over one for branch 01, as the next data row shows.
        QTest::newRow("ledger module reads the company-wide row")
            << QStringList{} << QStringList{ value("01", "", "GLG", "", 28, "Sub", "Y") } << "GLG" << 28 << "Y";
        QTest::newRow("ledger module ignores a branch row")
            << QStringList{} << QStringList{ value("01", "01", "GLG", "", 28, "Sub", "Y") } << "GLG" << 28 << "";
        // CRD has only a branch row here and finds nothing, just as GLG does with one.
        QTest::newRow("creditor module ignores a branch row")
            << QStringList{} << QStringList{ value("01", "01", "CRD", "", 20, "Ord", "Y") } << "CRD" << 20 << "";
        // STK works the other way round from GLG: it reads the row of the loaded branch and
        // ignores the one with an empty branch.
        QTest::newRow("stock module reads the session branch")
            << QStringList{} << QStringList{ value("01", "01", "STK", "", 5, "S", "Y") } << "STK" << 5 << "Y";
        QTest::newRow("stock module ignores another branch")
            << QStringList{} << QStringList{ value("01", "02", "STK", "", 5, "S", "Y") } << "STK" << 5 << "";
        QTest::newRow("stock module ignores the company-wide row")
            << QStringList{} << QStringList{ value("01", "", "STK", "", 5, "S", "Y") } << "STK" << 5 << "";
        QTest::newRow("last of the modules is loaded")
            << QStringList{} << QStringList{ value("01", "01", "SVR", "", 1, "S", "on") } << "SVR" << 1 << "on";
        QTest::newRow("unknown scope") << QStringList{ cDecl } << QStringList{ coValue } << "XYZ" << 7 << "";
        QTest::newRow("unknown number") << QStringList{ cDecl } << QStringList{ coValue } << "CO" << 8 << "";
    }
    // Both files get their rows before the connection is opened. The load must finish without a
    // message in all cases, also where the expected value is empty.
    void mergeRule()
    {
        QFETCH(QStringList, common);
        QFETCH(QStringList, company);
        QFETCH(QString, scope);
        QFETCH(int, number);
        QFETCH(QString, expected);
        runOnSqliteFile(commonDb, common);
        runOnSqliteFile(companyDb, company);
        connect();
        ScopedRecorder rec;
        par_LoadParameters("01", "01");
        QVERIFY(rec.entries.isEmpty());
        QCOMPARE(sfslv_GetParam(scope, number), expected);
    }

    // Follows two declarations through the merge. Company value 7 updates its declared row in
    // place, value 9 has no declaration and is added, and the group value comes after that.
    void namesAndOrder()
    {
        runOnSqliteFile(commonDb, { decl("SALVERN", "C", "", 7, "Cost Decimals", "2"),
                                    decl("SALVERN", "M", "STK", 1, "Stock One", "A") });
        runOnSqliteFile(companyDb, { value("01", "", "", "", 7, "Renamed", "3"), value("01", "", "", "", 9, "New", "4"),
                                     groupValue("01", "GRP1", 2, "G") });
        connect();
        par_LoadParameters("01", "01");
        // The declared name stays on a merge; an appended row brings its own
        // name, a group row none.
        QVERIFY(findRow("CO", 7));
        // The stored value came with the name "Renamed", but a merge takes over only the value.
        QCOMPARE(findRow("CO", 7)->ParamName, QString("Cost Decimals"));
        QCOMPARE(findRow("CO", 9)->ParamName, QString("New"));
        QVERIFY(findRow("USER", 2));
        QCOMPARE(findRow("USER", 2)->ParamName, QString());
        QStringList keys;
        for (const ParamRow &r : grdParams)
            keys << r.ModCode + "/" + QString::number(r.ParamNo) + "=" + r.ParamValue;
        // The declarations come first and keep their places, so CO/9 stands behind STK/1 although
        // it shares its scope with CO/7.
        QCOMPARE(keys, QStringList({ "CO/7=3", "STK/1=A", "CO/9=4", "USER/2=G" }));
    }

    // Lookup and merge treat a doubled key differently: sfslv_GetParam returns the last row, while
    // par_MergeParam changes the first and leaves the last alone.
    void lastMatchWins()
    {
        grdParams = { { "CO", 7, "a", "first" }, { "CO", 7, "b", "second" } };
        QCOMPARE(sfslv_GetParam("Co", 7), QString("second"));
        // A merge updates the first of them.
        par_MergeParam("CO", 7, "c", "merged");
        QCOMPARE(grdParams.at(0).ParamValue, QString("merged"));
        QCOMPARE(grdParams.at(1).ParamValue, QString("second"));
        // The key stored is compared exactly: a lower-case key is never found.
        grdParams = { { "stk", 1, "", "x" } };
        // The request is raised to STK and then compared with the stored "stk", so even the same
        // spelling does not match.
        QCOMPARE(sfslv_GetParam("stk", 1), QString());
    }

    // The two branches use different numbers, so a value left over from the first load would show
    // up. After the second load 134 must be gone and 135 present, and the VAT table must hold one
    // row rather than two.
    void reloadStartsAfresh()
    {
        runOnSqliteFile(companyDb, { value("01", "01", "", "", 134, "Br", "one"), value("01", "02", "", "", 135, "Br", "two"),
                                     tax(1, "S", 15, "", "") });
        connect();
        par_LoadParameters("01", "01");
        QCOMPARE(sfslv_GetParam("BRANCH", 134), QString("one"));
        QCOMPARE(grdVATRate.size(), 1);
        par_LoadParameters("01", "02");
        // The load also records the branch it was run for.
        QCOMPARE(par_Branch, QString("02"));
        QCOMPARE(sfslv_GetParam("BRANCH", 134), QString());
        QCOMPARE(sfslv_GetParam("BRANCH", 135), QString("two"));
        QCOMPARE(grdVATRate.size(), 1);
    }

    void quotedValues()
    {
        // Codes with quotes are literals, never SQL.
        gUserGroup = "G'1";
        // The group row is written out by hand because groupValue does not double quotes.
        runOnSqliteFile(companyDb, { value("O'B", "", "", "", 7, "Cost", "3"),
                                     "INSERT INTO SYSGrpParam ([CO], [UserGroup], [ParamNo], [ParamValue]) "
                                     "VALUES ('O''B', 'G''1', '2', 'g')" });
        connect();
        ScopedRecorder rec;
        // Branch B'1 has no rows, but its quote still goes into the queries. A broken statement
        // would leave an error in the recorder.
        par_LoadParameters("O'B", "B'1");
        QVERIFY(rec.entries.isEmpty());
        QCOMPARE(sfslv_GetParam("CO", 7), QString("3"));
        QCOMPARE(sfslv_GetParam("USER", 2), QString("g"));
    }

    // The windows column is the number of errors that one load reports. The text column holds only
    // the start of the message, and loadFailures demands more after it.
    void loadFailures_data()
    {
        QTest::addColumn<QString>("database");
        QTest::addColumn<QString>("table");
        QTest::addColumn<int>("windows");
        QTest::addColumn<QString>("errorNo");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("routine");
        QTest::newRow("declarations") << "common" << "vcSysParmControl" << 1 << "999999"
                                      << "SQL Error on Table: vcSysParmControl :-\n" << "DataCMN"
                                      << "par_Load_ParamControl";
        // SYSParameter is read 16 times in a load: once for the company, once for the branch and
        // 14 times for modules. The columns describe the first failure; parameterFailureNumbers
        // goes through the others.
        QTest::newRow("company values") << "company" << "SYSParameter" << 16 << "800001"
                                        << "SQL Error on Table: SYSParameter\n" << "SysLoadParams"
                                        << "par_LoadParam_CO";
        // Group values and VAT rates both report 800003, so the table name and the routine are
        // what tells them apart.
        QTest::newRow("group values") << "company" << "SYSGrpParam" << 1 << "800003"
                                      << "SQL Error on Table: SYSGrpParam\n" << "SysLoadParams"
                                      << "par_LoadParam_UserGroup";
        QTest::newRow("VAT rates") << "company" << "SysTax" << 1 << "800003" << "SQL Error on Table: SysTax\n"
                                   << "SysLoadParams" << "par_LoadVATRates";
    }
    void loadFailures()
    {
        QFETCH(QString, database);
        QFETCH(QString, table);
        QFETCH(int, windows);
        QFETCH(QString, errorNo);
        QFETCH(QString, text);
        QFETCH(QString, program);
        QFETCH(QString, routine);
        runOnSqliteFile(commonDb, { decl("SALVERN", "C", "", 7, "Cost", "2") });
        // One group value and one VAT rate, so that the steps after a failed one have something to
        // load.
        runOnSqliteFile(companyDb, { groupValue("01", "GRP1", 2, "g"), tax(1, "S", 15, "", "") });
        // Dropped only after the inserts above, which need the table.
        runOnSqliteFile(database == "common" ? commonDb : companyDb, { "DROP TABLE " + table });
        connect();
        ScopedRecorder rec;
        // A leftover rate that the load has to remove, even when reading SysTax fails. That is why
        // the count at the end is 0 for the missing table and 1, not 2, otherwise.
        grdVATRate = { { "OLD", "", 1, "", "" } };
        par_LoadParameters("01", "01");
        QCOMPARE(rec.ofKind("error").size(), windows);
        // The count has been checked by now, so the list is known to hold an entry before first()
        // is used.
        const auto first = rec.ofKind("error").first();
        QCOMPARE(first.errorNo, errorNo);
        QVERIFY2(first.text.startsWith(text) && first.text.size() > text.size(), qPrintable(first.text));
        QCOMPARE(first.programName, program);
        QCOMPARE(first.routine, routine);
        // The other steps still ran.
        QCOMPARE(sfslv_GetParam("CO", 7), table == "vcSysParmControl" ? QString() : QString("2"));
        // A failed query for parameters, declarations or VAT rates does not keep the group value
        // from loading.
        QCOMPARE(sfslv_GetParam("USER", 2), table == "SYSGrpParam" ? QString() : QString("g"));
        QCOMPARE(grdVATRate.size(), table == "SysTax" ? 0 : 1);
    }

    // Fixes the order of the reads through their errors: company at index 0, branch at 1 and
    // modules from 2 to 15. Each kind has its own number and routine.
    void parameterFailureNumbers()
    {
        runOnSqliteFile(companyDb, { "DROP TABLE SYSParameter" });
        connect();
        ScopedRecorder rec;
        par_LoadParameters("01", "01");
        const auto errors = rec.ofKind("error");
        QCOMPARE(errors.size(), 16);
        QCOMPARE(errors.at(1).errorNo, QString("800002"));
        // The branch message spells the table in capitals, unlike the other two kinds. startsWith
        // compares case, so this spelling is part of what is tested.
        QVERIFY(errors.at(1).text.startsWith("SQL Error on Table: SYSPARAMETER\n"));
        QCOMPARE(errors.at(1).routine, QString("par_LoadParam_Branch"));
        for (int i = 2; i < 16; ++i) {
            QCOMPARE(errors.at(i).errorNo, QString("800003"));
            QVERIFY(errors.at(i).text.startsWith("SQL Error on Table: SYSParameter\n"));
            QCOMPARE(errors.at(i).routine, QString("par_LoadParam_Module"));
        }
    }

    // The default passed is 2. Text with blanks around a whole number is accepted, so " 4 " gives
    // 4; text that is no whole number falls back to the default.
    void wholeNumbers_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("expected");
        QTest::newRow("whole") << "3" << 3;
        QTest::newRow("blanks around") << " 4 " << 4;
        QTest::newRow("blank keeps the default") << "  " << 2;
        QTest::newRow("decimal keeps the default") << "2.5" << 2;
        QTest::newRow("word keeps the default") << "two" << 2;
    }
    void wholeNumbers()
    {
        QFETCH(QString, text);
        QFETCH(int, expected);
        QCOMPARE(sfslv_WholeNumber(text, 2), expected);
        // Puts the same text into a parameter row, to show that sfslv_GetParamInt follows the same
        // rule as the direct conversion.
        grdParams = { { "CO", 40, "", text } };
        QCOMPARE(sfslv_GetParamInt("CO", 40, 2), expected);
    }

    // The VAT percentage of a code on a date, from the rows of SysTax.
    void vatPeriods_data()
    {
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("date");
        QTest::addColumn<double>("expected");
        // Both rows cover 2019/01/01, since the first has no dates. The row with the higher
        // sequence number decides, which gives 15.
        const QStringList laterWins{ tax(1, "S", 14, "", ""), tax(2, "S", 15, "2018/04/01", "") };
        // The same two periods with the sequence numbers swapped. Now the undated 14 comes last
        // and wins, so it is the sequence that decides and not the later start date.
        const QStringList earlierWins{ tax(1, "S", 15, "2018/04/01", ""), tax(2, "S", 14, "", "") };
        QTest::newRow("two periods, the later row wins") << laterWins << "S" << "2019/01/01" << 15.0;
        QTest::newRow("two periods, the later row wins (order reversed)") << earlierWins << "S" << "2019/01/01"
                                                                          << 14.0;
        // On 2017/12/31 the second period has not begun, so only the undated row applies and the
        // rate is 14.
        QTest::newRow("before the second period") << laterWins << "S" << "2017/12/31" << 14.0;
        QTest::newRow("first day of a period counts") << laterWins << "S" << "2018/04/01" << 15.0;
        // Two periods that meet without overlapping. On 2018/03/31 only the first one applies, so
        // a result of 14 proves that the end date itself still counts.
        const QStringList closed{ tax(1, "S", 14, "2000/01/01", "2018/03/31"), tax(2, "S", 15, "2018/04/01", "") };
        QTest::newRow("last day of a period counts") << closed << "S" << "2018/03/31" << 14.0;
        // A date that no period covers gives 0.0 and no message. The same goes for a code that has
        // no rate.
        QTest::newRow("day after a period") << QStringList{ tax(1, "S", 14, "", "2018/03/31") } << "S"
                                            << "2018/04/01" << 0.0;
        // An empty start date does not reach back without limit: the day before 2000/01/01 is
        // already outside the period.
        QTest::newRow("blank from date reads 2000/01/01") << QStringList{ tax(1, "S", 14, "", "") } << "S"
                                                          << "1999/12/31" << 0.0;
        // Together with the next row this marks the exact limit of an empty end date: 2100/01/01
        // still gives 14, and one day later gives 0.
        QTest::newRow("blank to date reads 2100/01/01") << QStringList{ tax(1, "S", 14, "", "") } << "S"
                                                        << "2100/01/01" << 14.0;
        QTest::newRow("beyond the open end") << QStringList{ tax(1, "S", 14, "", "") } << "S" << "2100/01/02" << 0.0;
        QTest::newRow("code passed with blanks") << laterWins << " S " << "2019/01/01" << 15.0;
        QTest::newRow("code with no rate") << laterWins << "Z" << "2019/01/01" << 0.0;
        QTest::newRow("other codes keep apart")
            << QStringList{ tax(1, "S", 15, "", ""), tax(2, "E", 0, "", ""), tax(3, "Z", 7.5, "", "") } << "Z"
            << "2019/01/01" << 7.5;
        // Inserted with sequence 2 ahead of 1. The load sorts them, so the 15 ends up last and
        // wins; in insert order the 14 would.
        QTest::newRow("seq order, not insert order")
            << QStringList{ tax(2, "S", 15, "2018/04/01", ""), tax(1, "S", 14, "", "") } << "S" << "2019/01/01"
            << 15.0;
        QTest::newRow("blank date: the server's today") << laterWins << "S" << "" << 15.0;
        // The fixed date 2019/01/01 falls in the gap between the two periods, so the answer is 0.
        // Taking the first or the last row for a blank date would give 14 or 16. A date of blanks
        // only counts as blank too.
        QTest::newRow("blank date: the server's today, not the first period")
            << QStringList{ tax(1, "S", 14, "", "2018/12/31"), tax(2, "S", 16, "2019/01/02", "") } << "S" << "  "
            << 0.0;
    }
    void vatPeriods()
    {
        QFETCH(QStringList, rows);
        QFETCH(QString, code);
        QFETCH(QString, date);
        QFETCH(double, expected);
        runOnSqliteFile(companyDb, rows);
        connect();
        ScopedRecorder rec;
        par_LoadVATRates();
        // The load takes over all rows, whatever their code or period. The choice by code and date
        // is made in the lookup.
        QCOMPARE(grdVATRate.size(), rows.size());
        QCOMPARE(sfslv_GetVATRate(code, date), expected);
        // Checked last, so that it covers the lookup as well as the load.
        QVERIFY(rec.entries.isEmpty());
    }

    // The table keeps an empty end date as it is stored. The limit of 2100/01/01 is applied when a
    // rate is looked up, not when it is loaded.
    void vatRowsAsStored()
    {
        runOnSqliteFile(companyDb, { tax(1, "S", 15, "2018/04/01", "") });
        connect();
        par_LoadVATRates();
        QCOMPARE(grdVATRate.size(), 1);
        QCOMPARE(grdVATRate.at(0).VATCode, QString("S"));
        QCOMPARE(grdVATRate.at(0).Description, QString("Rate 15"));
        QCOMPARE(grdVATRate.at(0).VATRate, 15.0);
        QCOMPARE(grdVATRate.at(0).FromDate, QString("2018/04/01"));
        QCOMPARE(grdVATRate.at(0).ToDate, QString());
    }

    // The name asked for is the part before the first dot, so "iqconvert.old.exe" looks for
    // "iqconvert". An unlisted program gives an empty title.
    void programTitle_data()
    {
        QTest::addColumn<QString>("exeName");
        QTest::addColumn<QString>("expected");
        QTest::newRow("name before the first dot") << "iqconvert.exe" << "Salvern : IQ Conversion";
        QTest::newRow("several dots") << "iqconvert.old.exe" << "Salvern : IQ Conversion";
        QTest::newRow("not listed") << "other.exe" << "";
        QTest::newRow("no extension: the whole name") << "iqconvert" << "Salvern : IQ Conversion";
        // Nothing stands before the first dot, so the name looked for is empty. The menu row with
        // an empty name makes this visible; without it the result would look the same as for an
        // unlisted program.
        QTest::newRow("leading dot asks for the empty name") << ".iqconvert" << "Nameless";
        QTest::newRow("quote in the name") << "o'neil.exe" << "Quoted";
    }
    void programTitle()
    {
        QFETCH(QString, exeName);
        QFETCH(QString, expected);
        // The quote is doubled for the insert only. The lookup is given the raw name o'neil.exe.
        runOnSqliteFile(commonDb, { "INSERT INTO vcMainMenu ([PgmName], [DisplayName]) VALUES ('iqconvert', "
                                    "'Salvern : IQ Conversion')",
                                    "INSERT INTO vcMainMenu ([PgmName], [DisplayName]) VALUES ('o''neil', 'Quoted')",
                                    "INSERT INTO vcMainMenu ([PgmName], [DisplayName]) VALUES ('', 'Nameless')" });
        connect();
        ScopedRecorder rec;
        const QString title = slc_GetEXETitle(exeName);
        QVERIFY(rec.entries.isEmpty());
        QCOMPARE(title, expected);
    }

    // A failed query gives the same empty title as an unlisted program, and only the recorded
    // error tells the two apart.
    void programTitleFailure()
    {
        runOnSqliteFile(commonDb, { "DROP TABLE vcMainMenu" });
        connect();
        ScopedRecorder rec;
        QCOMPARE(slc_GetEXETitle("iqconvert.exe"), QString());
        QCOMPARE(rec.ofKind("error").size(), 1);
        QCOMPARE(rec.last().errorNo, QString("SLC-004"));
        // Compared as a whole: unlike the errors of the loaders, this one has nothing after the
        // table name.
        QCOMPARE(rec.last().text, QString("SQL Error on : vcMainMenu"));
        QCOMPARE(rec.last().programName, QString("DataCMN"));
        QCOMPARE(rec.last().routine, QString("slc_GetEXETitle"));
    }

    // Fills both tables by hand, so no connection is needed. After the reset the lookups must
    // still work on empty tables and answer with an empty string and 0.0.
    void initSystemEmptiesTables()
    {
        grdParams = { { "CO", 1, "", "x" } };
        grdVATRate = { { "S", "", 15, "", "" } };
        sfslv_InitSystem();
        QVERIFY(grdParams.isEmpty());
        QVERIFY(grdVATRate.isEmpty());
        QCOMPARE(sfslv_GetParam("CO", 1), QString());
        QCOMPARE(sfslv_VATRateOn("S", "2019/01/01"), 0.0);
    }
};

// Needs only a QCoreApplication and therefore no display. The moc output is included after it
// because the Q_OBJECT class lives in this .cpp file.
QTEST_GUILESS_MAIN(TestSysParams)
#include "tst_sysparams.moc"
