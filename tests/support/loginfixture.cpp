/*
 * Builds a small set of SQLite databases for login tests and puts the program's global session
 * state on them. The row builders only return INSERT statements; setUp runs them after the
 * schemas, then fixes the clock, fills the session globals and connects the common database.
 * connectCompany is a separate step, because a login test has the program make that connection
 * itself. tearDown closes queries and connections and releases the clock, but leaves the session
 * globals as setUp set them.
 */
#include "loginfixture.h"
#include "platform/dbconnection.h"
#include "platform/schemas.h"
#include "platform/sqlite/serverclock.h"
#include "session/commonfunctions.h"
#include "session/datamodules.h"
#include "session/sessionstate.h"
#include "testsupport.h"
#include <QTest>

namespace LoginFixture {
namespace {
// Set by setUp and not cleared by tearDown, so a test can still open the file after the
// connections are closed.
QString g_companyFile;

QString q(const QString &v) { return sfg_Quoted(v); }

QString company(const QString &co, const QString &name)
{
    return "INSERT INTO SysCompany ([CO], [COName]) VALUES (" + q(co) + ", " + q(name) + ")";
}

QString branch(const QString &co, const QString &code, const QString &name, const QString &shortName,
               const QString &trading, const QString &category)
{
    // A null short name is stored as SQL NULL, as for the Market Stall; an empty but non-null
    // string goes through q() like other text.
    return "INSERT INTO SysBranch ([CO], [Branch], [BRName], [ShortName], [TradingBranch], [BranchCategory]) "
           "VALUES ("
        + q(co) + ", " + q(code) + ", " + q(name) + ", " + (shortName.isNull() ? QString("NULL") : q(shortName))
        + ", " + q(trading) + ", " + q(category) + ")";
}

QString period(const QString &co, int ap, const QString &from, const QString &to)
{
    return "INSERT INTO SYSAP ([CO], [AP], [FromDate], [ToDate], [APActive], [APOpen]) VALUES (" + q(co) + ", "
        + q(QString::number(ap)) + ", " + q(from) + ", " + q(to) + ", 'Y', 'Y')";
}

QString group(const QString &co)
{
    return "INSERT INTO SysUserGroup ([CO], [UserGroup], [GroupDesc], [PswdExp], [PswdExpDays]) VALUES (" + q(co)
        + ", 'ADM', 'Administrators', 'N', '30')";
}
}

QString userRow(const QString &code, const QString &password, const QString &name, const QString &status,
                const QString &pswdDate)
{
    // User ID, default company, default branch and group are the same for each user made here, so
    // rows differ by code, password, name, status and password date. A test needing another group
    // has to change the row afterwards.
    return "INSERT INTO SysUser ([UserCode], [UserPswd], [UserName], [UserID], [Status], [DefCO], [DefBranch], "
           "[UserGroup], [PswdDate]) VALUES ("
        + q(code) + ", " + q(password) + ", " + q(name) + ", '7', " + q(status) + ", '01', '001', 'ADM', "
        + q(pswdDate) + ")";
}

QStringList commonRows()
{
    // Both SALVERN entries open the same company.db and differ in their default branch, 001 or
    // 002. The OTHERSUITE entry has the lowest display sequence and leaves DefHQBranch unset.
    return {
        "INSERT INTO vcSettings ([Suite], [DisplayName], [DisplaySeq], [DBConnector], [DBDBase], [DefCO], "
        "[DefBranch], [DefHQBranch]) VALUES ('SALVERN', 'Demo Company', '1', 'SQLITE', 'company.db', '01', '001', "
        "'001')",
        "INSERT INTO vcSettings ([Suite], [DisplayName], [DisplaySeq], [DBConnector], [DBDBase], [DefCO], "
        "[DefBranch], [DefHQBranch]) VALUES ('SALVERN', 'Other Company', '2', 'SQLITE', 'company.db', '01', '002', "
        "'001')",
        "INSERT INTO vcSettings ([Suite], [DisplayName], [DisplaySeq], [DBConnector], [DBDBase], [DefCO], "
        "[DefBranch]) VALUES ('OTHERSUITE', 'Foreign Company', '0', 'SQLITE', 'company.db', '01', '001')",
        "INSERT INTO vcMainMenu ([PgmName], [DisplayName]) VALUES ('IQCONVERT', 'IQ Convert')",
        "INSERT INTO vcSysAccess ([Suite], [ModCode], [AccessNo], [AccessName]) VALUES ('SALVERN', 'SYS', '1', "
        "'Run the program')",
    };
}

QStringList companyRows()
{
    // The group ADM exists in all three companies because userRow puts each user in it, yet the
    // access row is for company 01 alone. Period 9 has to contain the date that setUp fixes, 5
    // March 2024; moving one means moving the other. In the share row, 009 is a branch that no row
    // here creates.
    return {
        userRow("DEMO", "DEMO", "Demo User"),
        userRow("SLEEPY", "SLEEPY", "Former User", "I"),
        userRow("NEWBIE", "QWT859", "New User"),
        userRow("SYSTEM", "SYSTEM", "System"),
        group("01"),
        group("02"),
        group("03"),
        "INSERT INTO SYSGrpAccess ([CO], [UserGroup], [ModCode], [AccessNo], [Options]) VALUES ('01', 'ADM', "
        "'SYS', '1', 'Y')",
        company("01", "Demo Trading"),
        company("02", "Second Trading"),
        company("03", "Dormant Trading"),
        branch("01", "001", "Head Office", "HO", "Y", "H"),
        branch("01", "002", "Town Shop", "TOWN", "Y", "T"),
        branch("01", "003", "Market Stall", QString(), "Y", "T"),
        branch("01", "004", "Warehouse", "WH", "N", "T"),
        branch("02", "001", "Second Head Office", "HO2", "Y", "H"),
        branch("03", "001", "Dormant Office", "DO", "Y", "H"),
        period("01", 8, "2024/02/01", "2024/02/29"),
        period("01", 9, "2024/03/01", "2024/03/31"),
        period("02", 9, "2024/03/01", "2024/03/31"),
        "INSERT INTO SysBRShare ([CO], [Branch], [SHSTK], [SHCRD], [SHDEB], [SHGLG], [SHPUR], [SHVIP]) VALUES ("
        "'01', '001', '002', '001', '001', '001', '001', '009')",
    };
}

void setUp(const QString &folder, const QStringList &extraCommon, const QStringList &extraCompany)
{
    // The file names are appended directly, so the folder needs its closing slash: "/tmp/a"
    // becomes "/tmp/a/".
    const QString dir = folder.endsWith('/') ? folder : folder + '/';
    g_companyFile = dir + "company.db";
    // Extra statements run last, so they may change or delete the standard rows as well as add new
    // ones.
    runOnSqliteFile(dir + "common.db", Schemas::common() + commonRows() + extraCommon);
    runOnSqliteFile(g_companyFile, Schemas::company() + companyRows() + extraCompany);
    runOnSqliteFile(dir + "till.db", {});
    // The names given to the connections below are bare, such as "common.db", so this folder must
    // be set before connecting.
    setEmbeddedDatabaseFolder(dir);
    ServerClock::setFixed(QDateTime(QDate(2024, 3, 5), QTime(9, 30, 0)));

    gSuite = "SALVERN";
    gModCode = "SYS";
    gSvrCatCode.clear();
    gCmnConnector = "SQLITE";
    gCmnHost.clear();
    gCmnDBName = "common.db";
    gLocConnector = "SQLITE";
    gLocHost.clear();
    gLocDBName = "till.db";
    // QVERIFY in a helper leaves only the helper: a failure is recorded, but the calling test
    // function goes on unless it checks for it.
    QVERIFY(TcData::instance().ConnectDB_Common());
}

// Needs setUp first, which creates company.db and sets the folder its bare name belongs to.
void connectCompany() { QVERIFY(TgData::instance().ConnectDB_SLV("SQLITE", "", "", "", "company.db")); }

void tearDown()
{
    // Queries are closed before the connection they run on, since an unfinished statement can keep
    // an SQLite file locked for the next test.
    TgData::instance().Close_Query_SLV();
    TgData::instance().Salvern.close();
    TtData::instance().tLoadQuery1.close();
    TtData::instance().SalvernTILL.close();
    for (ReadQuery *query : { &TcData::instance().vcLoadQuery1, &TcData::instance().vcQuery1,
                              &TcData::instance().vcQuery2, &TcData::instance().vcQuery3 })
        query->close();
    TcData::instance().CloseDB_Common();
    // An invalid date-time ends the fixed clock; left in place, it would carry over into later
    // tests of the same process.
    ServerClock::setFixed(QDateTime());
}

QString companyFile() { return g_companyFile; }

}
