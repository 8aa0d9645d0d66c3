// Access rights and report access, loaded from SQLite files of the common
// and company databases, and the access check without an override.
#include "login/sysaccess.h"
#include "login/sysparams.h"
#include "login/systemcontext.h"
#include "platform/dbconnection.h"
#include "platform/schemas.h"
#include "session/datamodules.h"
#include "session/sessionstate.h"
#include "testsupport.h"
#include <QTest>

namespace {
// The four-string form of arg() fills the markers in one pass and takes strings only, hence
// QString::number. Markers %2 and %3 occur twice, so declare("SALVERN", "SYS", 5) also yields the
// name 'Point SYS 5' that declarationsInOrder expects.
QString declare(const QString &suite, const QString &mod, int no)
{
    return QString("INSERT INTO vcSysAccess ([Suite], [ModCode], [AccessNo], [AccessName]) "
                   "VALUES ('%1', '%2', '%3', 'Point %2 %3')")
        .arg(suite, mod, QString::number(no));
}

// A group right has no branch column, so it holds for the whole company. Options carries the
// access code itself, such as Y, N, G or D. The arguments go into the SQL as they are and must
// hold no quote.
QString groupRight(const QString &co, const QString &group, const QString &mod, int no, const QString &options)
{
    return QString("INSERT INTO SYSGrpAccess ([CO], [UserGroup], [ModCode], [AccessNo], [Options]) "
                   "VALUES ('%1', '%2', '%3', '%4', '%5')")
        .arg(co, group, mod, QString::number(no), options);
}

// Only the user code has its quotes doubled, which the O'NEIL row needs; the other arguments must
// come without quotes. The replace works on a copy, as QString::replace changes the string it is
// called on.
QString userRight(const QString &co, const QString &branch, const QString &user, const QString &mod, int no,
                  const QString &options)
{
    return QString("INSERT INTO SYSUserAccess ([CO], [Branch], [UserCode], [ModCode], [AccessNo], [Options]) "
                   "VALUES ('%1', '%2', '%3', '%4', '%5', '%6')")
        .arg(co, branch, QString(user).replace("'", "''"), mod, QString::number(no), options);
}

// One arg() call replaces both occurrences of %1, so level(2) inserts '2' and 'Level 2'.
QString level(int no) { return QString("INSERT INTO SysRepAccessLevel ([AccessLevel], [Description]) VALUES ('%1', 'Level %1')").arg(no); }
QString groupLevel(const QString &group, int no)
{
    return QString("INSERT INTO SYSGrpRepAccess ([UserGroup], [AccessLevel]) VALUES ('%1', '%2')").arg(group).arg(no);
}
// The parameters run user, then branch, while the SQL wants branch, then user. The first arg()
// fills %1 and %2 together, and the next two fill the lowest marker left, %3 and then %4. The
// company is fixed at 01, and allow is 1 to grant the level or 0 to refuse it.
QString userLevel(const QString &user, const QString &branch, int no, int allow)
{
    return QString("INSERT INTO SYSUserRepAccess ([CO], [Branch], [UserCode], [AccessLevel], [AllowAccess]) "
                   "VALUES ('01', '%1', '%2', '%3', '%4')")
        .arg(branch, user)
        .arg(no)
        .arg(allow);
}

// Puts grdRepAccess into one comparable string: level 1 denied and level 2 allowed read "1N 2Y".
// Rows keep their table order, so a comparison also checks the order of the load.
QString repAccessText()
{
    QStringList out;
    for (const RepAccessRow &r : grdRepAccess)
        out << r.AccessLevel + r.Allowed;
    return out.join(' ');
}
}

// Runs the loaders against two real SQLite files that are built anew for each test and data row. A
// loading test writes its rows with runOnSqliteFile, calls connect(), runs the load and reads the
// result from the global tables grdAccess and grdRepAccess, while a ScopedRecorder collects the
// messages. The tests of the check itself need no connection and fill grdAccess by hand.
class TestSysAccess : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestHome> home;
    // Full paths for runOnSqliteFile. The connections use the bare file names instead and find
    // them through the folder passed to setEmbeddedDatabaseFolder, so the names in init() and
    // connect() must agree.
    QString commonDb, companyDb;

    // Stays outside the private slots, since Qt Test would run it there as a test of its own. It
    // relies on the session values that init() sets, such as gCmnDBName.
    void connect()
    {
        QVERIFY(TcData::instance().ConnectDB_Common());
        QVERIFY(TgData::instance().ConnectDB_SLV("SQLITE", "", "", "", "company.db"));
    }

private slots:
    // Qt Test calls this before each test function and again before each data row, so rights
    // written by one row cannot reach the next.
    void init()
    {
        home = std::make_unique<TestHome>();
        setEmbeddedDatabaseFolder(home->path());
        commonDb = home->path() + "common.db";
        companyDb = home->path() + "company.db";
        // The tables have to exist before the declarations below can be inserted.
        runOnSqliteFile(commonDb, Schemas::common());
        runOnSqliteFile(companyDb, Schemas::company());
        // Five points belong to suite SALVERN and one to OTHER. That is why accessCodes expects
        // five rows in grdAccess, and why DEB 4 must not be found. The insert order differs on
        // purpose from the sorted order that declarationsInOrder expects.
        runOnSqliteFile(commonDb, { declare("SALVERN", "SYS", 1), declare("SALVERN", "SYS", 5),
                                    declare("SALVERN", "STK", 3), declare("SALVERN", "UTL", 1),
                                    declare("SALVERN", "EMM", 2), declare("OTHER", "DEB", 4) });
        // The load takes company, branch and user as arguments, but the suite and the user group
        // only reach it through these globals. A test that needs other values must set them after
        // init().
        gSuite = "SALVERN";
        gCmnConnector = "SQLITE";
        gCmnDBName = "common.db";
        gCO = "01";
        gBranch = "01";
        gUserCode = "BOB";
        gUserGroup = "GRP1";
        sfslv_InitSystem();
    }

    // Runs after failed tests too, and after tests that never connected, so the close calls must
    // cope with a database that was not opened. The home folder goes last because both database
    // files lie in it.
    void cleanup()
    {
        TgData::instance().Close_Query_SLV();
        TgData::instance().Salvern.close();
        TcData::instance().CloseDB_Common();
        home.reset();
    }

    // The access code of a point after a load for company 01, branch 01 and
    // the user (group GRP1).
    void accessCodes_data()
    {
        // The rights are SQL statements for the company file. An expected "N" means a declared
        // point that is denied, while an empty string means that the point is not in grdAccess at
        // all.
        QTest::addColumn<QStringList>("rights");
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("module");
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("expected");
        QTest::newRow("declared point starts denied") << QStringList{} << "BOB" << "SYS" << 5 << "N";
        QTest::newRow("group right") << QStringList{ groupRight("01", "GRP1", "SYS", 5, "G") } << "BOB" << "SYS" << 5
                                     << "G";
        // Both rows match the load. The group's Y is set first and the user's N then overwrites
        // it, so a user row can also take a right away.
        QTest::newRow("user right replaces the group's")
            << QStringList{ groupRight("01", "GRP1", "SYS", 5, "Y"), userRight("01", "01", "BOB", "SYS", 5, "N") }
            << "BOB" << "SYS" << 5 << "N";
        QTest::newRow("user right without a group right")
            << QStringList{ userRight("01", "01", "BOB", "STK", 3, "D") } << "BOB" << "STK" << 3 << "D";
        // The load is for branch 01, so the N stored for branch 02 is passed over and the group's
        // Y stays.
        QTest::newRow("user right of another branch is not loaded")
            << QStringList{ groupRight("01", "GRP1", "SYS", 5, "Y"), userRight("01", "02", "BOB", "SYS", 5, "N") }
            << "BOB" << "SYS" << 5 << "Y";
        QTest::newRow("another user's right is not loaded")
            << QStringList{ userRight("01", "01", "ANN", "SYS", 5, "Y") } << "BOB" << "SYS" << 5 << "N";
        QTest::newRow("another group's right is not loaded")
            << QStringList{ groupRight("01", "GRP2", "SYS", 5, "Y") } << "BOB" << "SYS" << 5 << "N";
        QTest::newRow("another company's right is not loaded")
            << QStringList{ groupRight("02", "GRP1", "SYS", 5, "Y") } << "BOB" << "SYS" << 5 << "N";
        // Rights only change declared points. SYS 99 has a matching group row but no declaration,
        // so the lookup returns an empty string and the table keeps its five rows.
        QTest::newRow("right for an undeclared point adds nothing")
            << QStringList{ groupRight("01", "GRP1", "SYS", 99, "Y") } << "BOB" << "SYS" << 99 << "";
        QTest::newRow("point of another suite is not declared") << QStringList{} << "BOB" << "DEB" << 4 << "";
        // The lookup does not change the case of the module, so "sys" misses the SYS row.
        // sfslv_GetParam differs here: it finds CO when asked for "co".
        QTest::newRow("module compared as passed") << QStringList{ groupRight("01", "GRP1", "SYS", 5, "Y") }
                                                   << "BOB" << "sys" << 5 << "";
        QTest::newRow("last module of the order") << QStringList{ groupRight("01", "GRP1", "EMM", 2, "Y") } << "BOB"
                                                  << "EMM" << 2 << "Y";
        // No user code gets a right that the tables do not give.
        QTest::newRow("SYSTEM gets no utility right by default") << QStringList{} << "SYSTEM" << "UTL" << 1 << "N";
        QTest::newRow("VELDAN gets no utility right by default") << QStringList{} << "VELDAN" << "UTL" << 1 << "N";
        // SYSTEM gets its Y from the row of group GRP1, the same way as BOB would.
        QTest::newRow("SYSTEM with a utility group right")
            << QStringList{ groupRight("01", "GRP1", "UTL", 1, "Y") } << "SYSTEM" << "UTL" << 1 << "Y";
        // The test data doubles the quote by itself; the load has to cope with the raw O'NEIL. A
        // query broken by the quote would leave the code at N and also put an error in the
        // recorder.
        QTest::newRow("user code with a quote")
            << QStringList{ userRight("01", "01", "O'NEIL", "SYS", 1, "Y") } << "O'NEIL" << "SYS" << 1 << "Y";
    }
    void accessCodes()
    {
        QFETCH(QStringList, rights);
        QFETCH(QString, user);
        QFETCH(QString, module);
        QFETCH(int, number);
        QFETCH(QString, expected);
        runOnSqliteFile(companyDb, rights);
        connect();
        gUserCode = user;
        // Starts recording after the connection is made, so the check for no entries covers the
        // load alone.
        ScopedRecorder rec;
        acc_LoadAccess("01", "01", user);
        QVERIFY(rec.entries.isEmpty());
        // Holds for all data rows: whatever rights are stored, the load neither adds nor drops a
        // declared point.
        QCOMPARE(grdAccess.size(), 5);
        QCOMPARE(sfslv_GetAccess(module, number), expected);
        QCOMPARE(acc_UserCode, user);
    }

    // With no rights stored, all points stay at N and only the order and the names are under test.
    // A row reads module, number, code and name, so "SYS5N:Point SYS 5" is SYS 5, denied. The
    // expected order is by module, then by number.
    void declarationsInOrder()
    {
        connect();
        acc_LoadAccess("01", "01", "BOB");
        QStringList rows;
        for (const AccessRow &r : grdAccess)
            rows << r.ModCode + QString::number(r.AccessNo) + r.AccessValue + ":" + r.AccessName;
        QCOMPARE(rows, QStringList({ "EMM2N:Point EMM 2", "STK3N:Point STK 3", "SYS1N:Point SYS 1",
                                     "SYS5N:Point SYS 5", "UTL1N:Point UTL 1" }));
    }

    void reportAccess_data()
    {
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QString>("expected");
        QTest::newRow("no levels") << QStringList{} << "";
        QTest::newRow("levels start denied") << QStringList{ level(1), level(2) } << "1N 2N";
        QTest::newRow("group levels allowed") << QStringList{ level(1), level(2), level(3), groupLevel("GRP1", 2) }
                                              << "1N 2Y 3N";
        QTest::newRow("another group's levels")
            << QStringList{ level(1), level(2), groupLevel("GRP2", 2) } << "1N 2N";
        // All three levels start at N. The group row turns level 1 to Y, then the user rows turn
        // level 1 back to N and level 3 to Y, which leaves "1N 2N 3Y".
        QTest::newRow("user rows allow and deny")
            << QStringList{ level(1), level(2), level(3), groupLevel("GRP1", 1), userLevel("BOB", "01", 1, 0),
                            userLevel("BOB", "01", 3, 1) }
            << "1N 2N 3Y";
        // The user row would allow level 2, but GRP1 has no level row, so the load stops before it
        // reads the user table.
        QTest::newRow("user rows count only when the group has levels")
            << QStringList{ level(1), level(2), userLevel("BOB", "01", 2, 1) } << "1N 2N";
        QTest::newRow("user rows of another branch")
            << QStringList{ level(1), level(2), groupLevel("GRP1", 1), userLevel("BOB", "02", 2, 1) } << "1Y 2N";
    }
    void reportAccess()
    {
        QFETCH(QStringList, rows);
        QFETCH(QString, expected);
        runOnSqliteFile(companyDb, rows);
        connect();
        ScopedRecorder rec;
        // A leftover row that the load must remove. Without that, the "no levels" row would read
        // "9Y" instead of an empty string.
        grdRepAccess = { { "9", "Old", "Y" } };
        acc_LoadAccess("01", "01", "BOB");
        QVERIFY(rec.entries.isEmpty());
        QCOMPARE(repAccessText(), expected);
    }

    // Proves that a table is not read by removing it: a query on a missing table would fail and
    // leave an error in the recorder.
    void reportAccessStopsEarly()
    {
        // Without levels neither the group nor the user table is read.
        runOnSqliteFile(companyDb, { "DROP TABLE SYSGrpRepAccess", "DROP TABLE SYSUserRepAccess" });
        connect();
        ScopedRecorder rec;
        acc_Load_RepAccess();
        QVERIFY(rec.entries.isEmpty());
        QVERIFY(grdRepAccess.isEmpty());
        // Without group levels the user table is not read.
        runOnSqliteFile(companyDb, { level(1), Schemas::company().filter("[SYSGrpRepAccess]").first() });
        // The group table is back but empty, and the user table is still missing. Level 1
        // therefore loads as N, and the absence of errors shows that the load ended after the
        // group query.
        acc_Load_RepAccess();
        QVERIFY(rec.entries.isEmpty());
        QCOMPARE(repAccessText(), QString("1N"));
    }

    // The windows column is the number of errors that one load reports for the missing table. The
    // text column is only the start of the message, since loadFailures also demands that something
    // follows it.
    void loadFailures_data()
    {
        QTest::addColumn<QString>("database");
        QTest::addColumn<QString>("table");
        QTest::addColumn<int>("windows");
        QTest::addColumn<QString>("errorNo");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("routine");
        QTest::newRow("declarations") << "common" << "vcSysAccess" << 1 << "999999"
                                      << "SQL Error on Table: vcSysAccess :-\n" << "DataCMN" << "acc_LoadAccessGrid";
        // A count of 27 shows that the load goes on to its next query after a failed one. The rows
        // for single queries expect one error.
        QTest::newRow("group rights") << "company" << "SYSGrpAccess" << 27 << "800004"
                                      << "SQL Error on Table: SYSGrpAccess\n" << "SysLoadAccess"
                                      << "acc_LoadGroupAccess";
        QTest::newRow("user rights") << "company" << "SYSUserAccess" << 27 << "800003"
                                     << "SQL Error on Table: SYSUserAccess\n" << "SysLoadAccess" << "acc_LoadAccess";
        // Error number 800004 is shared by the group rights and all three report tables, so only
        // the table name and the routine tell these failures apart.
        QTest::newRow("report levels") << "company" << "SysRepAccessLevel" << 1 << "800004"
                                       << "SQL Error on Table: SysRepAccessLevel\n" << "SysLoadAccess"
                                       << "acc_Load_RepAccess";
        QTest::newRow("group report levels") << "company" << "SYSGrpRepAccess" << 1 << "800004"
                                             << "SQL Error on Table: SYSGrpRepAccess\n" << "SysLoadAccess"
                                             << "acc_Load_RepAccess";
        QTest::newRow("user report levels") << "company" << "SYSUserRepAccess" << 1 << "800004"
                                            << "SQL Error on Table: SYSUserRepAccess\n" << "SysLoadAccess"
                                            << "acc_Load_RepAccess";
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
        // Gives each later step something to find: G for SYS 5 from the group, Y for STK 3 from
        // the user, and report level 1 allowed. The group level is also needed to get the load as
        // far as SYSUserRepAccess.
        runOnSqliteFile(companyDb, { groupRight("01", "GRP1", "SYS", 5, "G"), userRight("01", "01", "BOB", "STK", 3, "Y"),
                                     level(1), groupLevel("GRP1", 1) });
        // The drop comes after the inserts, which would fail on a missing table.
        runOnSqliteFile(database == "common" ? commonDb : companyDb, { "DROP TABLE " + table });
        connect();
        ScopedRecorder rec;
        acc_LoadAccess("01", "01", "BOB");
        // The count is checked before first() is called, which must not be used on an empty list.
        QCOMPARE(rec.ofKind("error").size(), windows);
        const auto first = rec.ofKind("error").first();
        QCOMPARE(first.errorNo, errorNo);
        QVERIFY2(first.text.startsWith(text) && first.text.size() > text.size(), qPrintable(first.text));
        QCOMPARE(first.programName, program);
        QCOMPARE(first.routine, routine);
        // The other loaders still ran.
        if (table != "vcSysAccess") {
            // Without the group table SYS 5 keeps its starting N. With any other company table
            // gone it still gets its G.
            QCOMPARE(sfslv_GetAccess("SYS", 5), table == "SYSGrpAccess" ? QString("N") : QString("G"));
            QCOMPARE(sfslv_GetAccess("STK", 3), table == "SYSUserAccess" ? QString("N") : QString("Y"));
        } else {
            // With no declarations there is nothing for the stored rights to change, so the table
            // stays empty although both rights exist.
            QVERIFY(grdAccess.isEmpty());
        }
        // Level 1 falls back to N only when the group levels are missing. Losing the user table
        // leaves the group's Y in place.
        if (table != "SysRepAccessLevel")
            QCOMPARE(repAccessText(), table == "SYSGrpRepAccess" ? QString("1N") : QString("1Y"));
    }

    // The check itself, on access codes already loaded.
    void checkWithoutOverride_data()
    {
        // The display argument decides whether a refusal is shown. Only an exact "Y" as code
        // allows access, and only an exact "Y" as display brings up the message.
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("display");
        QTest::addColumn<bool>("allowed");
        QTest::addColumn<bool>("window");
        QTest::newRow("Y") << "Y" << "Y" << true << false;
        QTest::newRow("N shown") << "N" << "Y" << false << true;
        QTest::newRow("N silent") << "N" << "N" << false << false;
        QTest::newRow("empty") << "" << "Y" << false << true;
        QTest::newRow("lower-case y") << "y" << "Y" << false << true;
        QTest::newRow("other letter") << "X" << "Y" << false << true;
        QTest::newRow("display compared exactly") << "N" << "y" << false << false;
    }
    void checkWithoutOverride()
    {
        QFETCH(QString, code);
        QFETCH(QString, display);
        QFETCH(bool, allowed);
        QFETCH(bool, window);
        // Replaces the whole table, so the result depends on this single row and not on a load.
        grdAccess = { { "SYS", 5, code, "Point" } };
        ScopedRecorder rec;
        QCOMPARE(sfslv_CheckUserAccess("SYS", 5, display), allowed);
        QCOMPARE(rec.entries.size(), window ? 1 : 0);
        if (window) {
            QCOMPARE(rec.last().kind, QString("access"));
            // For an access message the error number field holds the point as module and number in
            // brackets.
            QCOMPARE(rec.last().errorNo, QString("SYS [5]"));
            QCOMPARE(rec.last().programName, QString("SysFuncSalvern"));
            QCOMPARE(rec.last().routine, QString("sfslv_CheckUserAccess"));
        }
    }

    // The two calls each miss the only row by one half of its key: SYS 6 by the number, STK 5 by
    // the module. The second asks for no display, so the count stays at the one message of the
    // first.
    void undeclaredPointDenied()
    {
        grdAccess = { { "SYS", 5, "Y", "Point" } };
        ScopedRecorder rec;
        QVERIFY(!sfslv_CheckUserAccess("SYS", 6, "Y"));
        QCOMPARE(rec.last().errorNo, QString("SYS [6]"));
        QVERIFY(!sfslv_CheckUserAccess("STK", 5, "N"));
        QCOMPARE(rec.entries.size(), 1);
    }

    // The lookup does not stop at its first hit. With N in the first row and Y in the second, it
    // returns Y.
    void lastMatchWins()
    {
        grdAccess = { { "SYS", 5, "N", "a" }, { "SYS", 5, "Y", "b" } };
        QCOMPARE(sfslv_GetAccess("SYS", 5), QString("Y"));
    }
};

// Runs on a QCoreApplication, so the tests need no display. The moc include that follows is
// required because the Q_OBJECT class is declared in a .cpp file.
QTEST_GUILESS_MAIN(TestSysAccess)
#include "tst_sysaccess.moc"
