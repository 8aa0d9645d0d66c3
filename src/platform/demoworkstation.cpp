/*
 * Builds a demo folder of four SQLite databases, sample files and a settings file. create() clears
 * the old database files, has build() run one list of SQL texts per database, then writes the
 * samples and, last, the settings file. Each list starts with what Schemas returns and goes on
 * with INSERT texts, and the list order is the order of execution. The databases are tied together
 * only by texts repeated in several lists, such as the file names, company 01 with branch 001 and
 * the parameter numbers, so a change to one of them has to be made everywhere it occurs.
 */
#include "demoworkstation.h"
#include "platform/schemas.h"
#include "platform/sqlite/serverclock.h"
#include "platform/sqlite/sqlitedialect.h"
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QList>
#include <QPair>
#include <QSqlDatabase>
#include <QStandardPaths>
#include <QUuid>

namespace DemoWorkstation {

namespace {
// Makes an SQL text literal by doubling each single quote: KIDS' SOCKS becomes 'KIDS'' SOCKS'. An
// empty or null text becomes '', not the SQL NULL.
QString q(const QString &v)
{
    QString s = v;
    s.replace('\'', "''");
    return '\'' + s + '\'';
}

// Values are matched to columns by position and the two counts are not compared here; a mismatch
// shows only when the statement runs. Numbers go in as quoted texts too, so columns A, B with 1, x
// give ([A], [B]) VALUES ('1', 'x'). Only the values are escaped: table and column names must be
// plain names from the code.
QString insert(const QString &table, const QStringList &columns, const QStringList &values)
{
    QStringList quoted;
    for (const QString &v : values)
        quoted << q(v);
    return "INSERT INTO " + table + " ([" + columns.join("], [") + "]) VALUES (" + quoted.join(", ") + ")";
}

// Runs the statements in one transaction, so a failure keeps none of the rows, and SQLite need not
// sync the file to disk for each INSERT. An empty list is allowed: the database is still opened,
// prepared and committed, which is how till.db is made.
bool build(const QString &path, const QStringList &statements, QString *error)
{
    // Qt keeps connections in a register by name, and adding a name that is in use replaces the
    // earlier connection. A fresh UUID keeps this one apart from the program's own connections.
    const QString name = "demo-" + QUuid::createUuid().toString();
    bool ok = true;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", name);
        db.setDatabaseName(path);
        ok = db.open() && SqliteDialect::prepare(db, error);
        if (ok && !db.transaction())
            ok = false;
        // Once ok is false no further statement runs, so the error text stays that of the first
        // failure. The same test skips the whole list when opening or beginning the transaction
        // failed.
        for (const QString &s : statements) {
            if (!ok)
                break;
            if (!SqliteDialect::exec(db, s, error)) {
                // The engine's message alone would not tell which of the many statements failed,
                // so the file name goes in front and the first 200 characters of the statement go
                // on a second line.
                if (error)
                    *error = QFileInfo(path).fileName() + ": " + *error + "\n" + s.left(200);
                ok = false;
            }
        }
        if (ok)
            ok = db.commit();
        else
            db.rollback();
        db.close();
    }
    // The block above ends the life of db first: Qt warns that a connection is still in use when
    // it is removed while a QSqlDatabase object refers to it.
    QSqlDatabase::removeDatabase(name);
    return ok;
}

QStringList commonRows()
{
    QStringList rows = Schemas::common();
    // The database is a bare file name, here and in the staging row below. Relative SQLite names
    // are taken from the folder of the settings file, so no absolute path is stored; the names
    // must equal those that create() builds.
    rows << insert("vcSettings",
                   { "Suite", "DisplayName", "DisplaySeq", "SvrCatCode", "DBConnector", "DBHost", "DBDBase", "DBUser",
                     "DBPswd", "DefCO", "DefBranch", "DefHQBranch" },
                   { "SALVERN", "Demo Company", "1", "", "SQLITE", "", "company.db", "", "", "01", "001", "001" });
    rows << insert("vcSubDatabases", { "MainRecID", "ModCode", "DBConnector", "DBHost", "DBDBase", "DBUser", "DBPswd" },
                   { "1", "VPN", "SQLITE", "", "staging.db", "", "" });
    rows << insert("vcMainMenu", { "PgmName", "DisplayName" }, { "iqconvert", "Salvern : IQ Conversion" });
    // Declared parameters: cost decimals and the currency of the company.
    rows << insert("vcSysParmControl", { "Suite", "ParmType", "ModCode", "ParmNo", "ParmName", "DefaultValue" },
                   { "SALVERN", "C", "", "40", "Cost Decimals", "2" });
    rows << insert("vcSysParmControl", { "Suite", "ParmType", "ModCode", "ParmNo", "ParmName", "DefaultValue" },
                   { "SALVERN", "C", "", "32", "Currency", "ZAR" });
    // The text-message gateway: sender, address, user name and password.
    for (const auto &p : QList<QStringList>{ { "99", "SMS Sender Name" }, { "104", "SMS Gateway Address" },
                                             { "105", "SMS Gateway User" }, { "106", "SMS Gateway Password" } })
        rows << insert("vcSysParmControl", { "Suite", "ParmType", "ModCode", "ParmNo", "ParmName", "DefaultValue" },
                       { "SALVERN", "M", "SYS", p[0], p[1], "" });
    // The creditors' ordering settings that the creditors master writes
    // into each creditor's branch information.
    for (const auto &p : QList<QStringList>{ { "20", "Average Stock Days (Bulk)" },
                                             { "21", "Average Stock Days (Replenish)" },
                                             { "25", "Sales Months" },
                                             { "26", "Minimum Factor" },
                                             { "27", "Maximum Factor" },
                                             { "31", "Period Days" },
                                             { "32", "Periods" },
                                             { "33", "Period Order" },
                                             { "34", "Period Average Calculation" } })
        rows << insert("vcSysParmControl", { "Suite", "ParmType", "ModCode", "ParmNo", "ParmName", "DefaultValue" },
                       { "SALVERN", "M", "CRD", p[0], p[1], "" });
    // Access points of this program.
    rows << insert("vcSysAccess", { "Suite", "ModCode", "AccessNo", "AccessName" },
                   { "SALVERN", "SYS", "1", "Switch Company / Branch" });
    // Each list holds the values from TxTp to TxTpType in column order, and the Suite value is put
    // in front when the row is made: the first becomes SALVERN, INV, Invoice, D, Y, N, Y, S. A new
    // type needs all seven values.
    for (const auto &tx : QList<QStringList>{ { "INV", "Invoice", "D", "Y", "N", "Y", "S" },
                                              { "CRN", "Credit Note", "C", "Y", "N", "Y", "S" },
                                              { "PMT", "Payment", "C", "N", "Y", "Y", "N" },
                                              { "OB", "Opening Balance", "D", "N", "N", "Y", "N" },
                                              // The types the debtor and creditor transactions are written as.
                                              { "POSASL", "Account Sale", "D", "Y", "Y", "Y", "S" },
                                              { "POSART", "Account Sale Return", "C", "Y", "Y", "Y", "S" },
                                              { "DEBPMT", "Debtor Payment", "C", "N", "Y", "Y", "N" },
                                              { "DEBJCR", "Debtor Journal Credit", "C", "N", "N", "Y", "N" },
                                              { "DEBJDR", "Debtor Journal Debit", "D", "N", "N", "Y", "N" },
                                              { "CRDINV", "Creditor Invoice", "C", "Y", "Y", "Y", "N" } })
        rows << insert("vcSysTxTp",
                       { "Suite", "TxTp", "TxTpDesc", "DrCr", "ApplyTax", "AllowDiscount", "AllowGL", "TxTpType" },
                       QStringList{ "SALVERN" } + tx);
    return rows;
}

// The birthday messages: a template, two employees (one born on the day the
// demo is made) with their cell numbers as contacts, and the gateway
// parameters with the address blank, so that nothing is sent until one is set.
QStringList birthdayRows(const QDate &today)
{
    QStringList rows;
    for (const auto &p : QList<QStringList>{ { "99", "DEMO" }, { "104", "" }, { "105", "" }, { "106", "" } })
        rows << insert("SYSParameter", { "CO", "Branch", "ModCode", "UserCode", "ParamNo", "ParamValue" },
                       { "01", "001", "SYS", "", p[0], p[1] });
    rows << insert("SysTxanSMS", { "CO", "Branch", "TxTp", "MsgType", "TxtHeader", "TxtTrailer" },
                   { "01", "001", "POSEMP", "C", "Happy Birthday @AccName#!", "From all of us at Demo Trading" });
    // The second employee's birthday lies 100 days ahead, so that only the first one matches
    // today. Made on 10 March 2025, the demo gives E001 the birthday 03/10 and E002 06/18.
    QDate other = today.addDays(100);
    // Made on 21 November 2027, the date 100 days on is 29 February 2028, which becomes 1 March.
    // E001 needs no such step even on a 29 February, because 1992 was a leap year.
    if (other.month() == 2 && other.day() == 29)
        other = other.addDays(1);   // a date that 1985 had
    for (const auto &e : QList<QStringList>{
             { "E001", "Thandi Mokoena", QString("1992/%1").arg(today.toString("MM/dd")), "9203055800081", "0825550101" },
             { "E002", "Pieter van Wyk", QString("1985/%1").arg(other.toString("MM/dd")), "8506125800082", "0835550102" } }) {
        rows << insert("EMPMaster", { "CO", "Branch", "EmplNo", "EmplName", "BirthDate", "IDNo", "CellPhone" },
                       { "01", "001", e[0], e[1], e[2], e[3], e[4] });
        // The contact's Account is the employee number and its cell number is the one in
        // EMPMaster, so the two rows can be matched. Both values come from the same list entry and
        // cannot drift apart.
        rows << insert("DEBContacts", { "CO", "Branch", "Account", "Name", "CellPhone", "Status", "SMSTxans", "SMSOTP",
                                        "PrtySeq" },
                       { "01", "001", e[0], e[1], e[4], "A", "Y", "N", "1" });
    }
    return rows;
}

QStringList companyRows()
{
    QStringList rows = Schemas::company();
    for (const auto &co : QList<QStringList>{ { "01", "Demo Trading (Pty) Ltd" }, { "02", "Demo Second Company" } })
        rows << insert("SysCompany", { "CO", "COName", "COBusAddress1", "COBusAddress2", "COPhone", "COVATNo" },
                       { co[0], co[1], "1 Main Road", "Demo Town", "011 555 0100", "4000000001" });
    // Branch 001 occurs in both companies, so a branch is identified only by company and branch
    // together. Each pair here also needs its row in SysBRShare below.
    for (const auto &br : QList<QStringList>{ { "01", "001", "Head Office", "HO", "H" },
                                              { "01", "002", "Branch Two", "BR2", "T" },
                                              { "02", "001", "Second Head Office", "HO2", "H" } })
        rows << insert("SysBranch",
                       { "CO", "Branch", "BRName", "ShortName", "BranchCategory", "TradingBranch", "BranchType",
                         "Online", "BRBusAddress1", "BRTel" },
                       { br[0], br[1], br[2], br[3], br[4], "Y", "R", "Y", "1 Main Road", "011 555 0100" });
    // Each head office keeps its own records; branch 002 keeps its stock, creditors,
    // ledger and purchasing at the head office.
    for (const auto &share : QList<QStringList>{ { "01", "001", "001", "001", "001", "001", "001", "001" },
                                                 { "01", "002", "001", "001", "002", "001", "001", "002" },
                                                 { "02", "001", "001", "001", "001", "001", "001", "001" } })
        rows << insert("SysBRShare", { "CO", "Branch", "SHSTK", "SHCRD", "SHDEB", "SHGLG", "SHPUR", "SHVIP" }, share);

    // Monthly periods from two years back to a year ahead; today's is open and active.
    const QDate today = ServerClock::now().date();
    // Both bounds are the first of a month, which keeps addMonths() from shortening a day such as
    // the 31st. The loop includes both, giving 37 periods per company: made in May 2025, they run
    // from May 2023 to May 2026, and the current one is number 25.
    QDate month(today.year() - 2, today.month(), 1);
    const QDate last(today.year() + 1, today.month(), 1);
    for (const QString &co : { QString("01"), QString("02") }) {
        // Numbering starts again at 1 for the second company but runs on across the years within a
        // company, so a period number is not a calendar month.
        int ap = 1;
        for (QDate d = month; d <= last; d = d.addMonths(1), ++ap) {
            // The day before the next month's first is the month's last day whatever its length:
            // 2024/02/01 gives 2024/02/29. The periods therefore join without a gap or overlap,
            // and exactly one per company is current.
            const QDate end = d.addMonths(1).addDays(-1);
            const bool current = today >= d && today <= end;
            // GLYear is the calendar year in which the period begins.
            rows << insert("SYSAP", { "CO", "AP", "FromDate", "ToDate", "APActive", "APOpen", "GLYear" },
                           { co, QString::number(ap), d.toString("yyyy/MM/dd"), end.toString("yyyy/MM/dd"),
                             current ? "Y" : "N", current ? "Y" : "N", QString::number(d.year()) });
        }
    }
    // Code S is also the VATCode given to every stock item in stagingRows(), so the two must stay
    // the same.
    rows << insert("SysTax", { "SeqNo", "TaxCode", "TaxDesc", "TaxRate", "FromDate", "ToDate" },
                   { "1", "S", "Standard Rate", "15", "", "" });
    rows << insert("SysTax", { "SeqNo", "TaxCode", "TaxDesc", "TaxRate", "FromDate", "ToDate" },
                   { "2", "Z", "Zero Rated", "0", "", "" });
    rows << insert("SysCurrencyMst", { "CCYCode", "CCYName", "CCYSymbol", "CCYNumCode" },
                   { "ZAR", "South African Rand", "R", "710" });

    const QString today10 = today.toString("yyyy/MM/dd");
    // The second user's password must equal the DefaultPassword that create() writes into the
    // settings file, as this user stands for someone who has not changed it yet. Both users belong
    // to the group ADMIN, which is made just below.
    for (const auto &u : QList<QStringList>{ { kUser, kPassword, "Demo Operator", "1" },
                                             { kNewUser, "QWT859", "New Operator", "2" } })
        rows << insert("SysUser",
                       { "UserCode", "UserPswd", "UserName", "UserID", "Status", "DefCO", "DefBranch", "UserGroup",
                         "PswdDate", "Supervisor", "UseSession", "DefAccount", "DefSalesrep" },
                       { u[0], u[1], u[2], u[3], "A", "01", "001", "ADMIN", today10, "Y", "Y", "CASH", "R1" });
    // Groups and their access rows are kept per company. Users name only the group, so ADMIN must
    // exist in company 02 as well for them to have it after a switch. Access number 1 is the one
    // declared in commonRows().
    for (const QString &co : { QString("01"), QString("02") }) {
        rows << insert("SysUserGroup", { "CO", "UserGroup", "GroupDesc", "AllowViewCost", "AllowViewProfit", "PswdExp",
                                         "PswdExpDays" },
                       { co, "ADMIN", "Administrators", "Y", "Y", "N", "0" });
        // Every access point of this program.
        rows << insert("SYSGrpAccess", { "CO", "UserGroup", "ModCode", "AccessNo", "AvvessName", "Options" },
                       { co, "ADMIN", "SYS", "1", "Switch Company / Branch", "Y" });
    }
    // The creditor parameters of company 01 (module values have no branch).
    for (const auto &p : QList<QStringList>{ { "20", "30" }, { "21", "14" }, { "25", "3" }, { "26", "1.5" },
                                             { "27", "3" }, { "31", "7" }, { "32", "4" }, { "33", "1" },
                                             { "34", "A" } })
        rows << insert("SYSParameter", { "CO", "Branch", "ModCode", "UserCode", "ParamNo", "ParamValue" },
                       { "01", "", "CRD", "", p[0], p[1] });
    // These rows go into the company database too, so they must follow the schema statements at
    // the head of the list.
    rows << birthdayRows(today);
    return rows;
}

// The staging database's copy of the stock master of company 01 (stock
// branch 001): the items of the stock sample, which the document lines of
// the staging samples name.
QStringList stagingRows()
{
    QStringList rows = Schemas::staging();
    // Each entry is stock code, description, bar code and supplier's code, read by position below.
    // The descriptions include an accented letter, an apostrophe and a vertical bar; of these only
    // the apostrophe needs escaping in SQL, which q() does.
    const QList<QStringList> items{
        { "SUGWHT2K", "WHITE SUGAR 2KG", "6001234500011", "S-SUGWHT2K" },
        { "SUGBRN1K", "BROWN SUGAR 1KG", "6001234500028", "S-SUGBRN1K" },
        { "BRDWHT700", "WHITE BREAD 700G", "6001234500035", "S-BRDWHT700" },
        { "BRDBRN700", "BROWN BREAD 700G", "6001234500042", "S-BRDBRN700" },
        { "MLKFC2L", "FULL CREAM MILK 2L", "6001234500059", "S-MLKFC2L" },
        { "RICELG2K", "LONG GRAIN RICE 2KG", "6001234500066", "S-RICELG2K" },
        { "MAIZE5K", "MAIZE MEAL 5KG", "6001234500073", "S-MAIZE5K" },
        { "TEA100", "ROOIBOS TEA BAGS 100", "6001234500080", "S-TEA100" },
        { "COFBNS250", "CAF\u00C9 COFFEE BEANS 250G", "6001234500097", "S-COFBNS250" },
        { "SOCKKIDS", "KIDS' SOCKS 3 PACK", "6001234500103", "S-SOCKKIDS" },
        { "HOSE20M", "GARDEN HOSE | 20M", "6001234500110", "S-HOSE20M" },
        { "SCREWBOX", "WOOD SCREWS BOX 100", "6001234500127", "S-SCREWBOX" },
    };
    for (const QStringList &item : items)
        rows << insert("STKMaster",
                       { "CO", "Branch", "StockCode", "Description1", "VATCode", "BarCode", "SuppCode", "QtyDecimal",
                         "CostDecimal" },
                       { "01", "001", item[0], item[1],
                         "S", item[2], item[3], "0", "2" });
    return rows;
}
}

QString defaultFolder()
{
    // The generic data location contains no organisation or application name, so the folder does
    // not depend on what the running program calls itself.
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/iqconvert/demo";
}

// create() takes the existence of this file as the sign that a demo is there.
QString settingsPath(const QString &folder) { return QDir(folder).filePath("workstation.cnf"); }

// A failure part-way leaves behind what was already written. On a first run the settings file is
// then still missing, so the call can simply be repeated without overwrite.
bool create(const QString &folder, bool overwrite, QString *error, const QList<Sample> &samples)
{
    QDir dir(folder);
    const QString settings = settingsPath(folder);
    // This comes before any change to the disk: a refused call leaves the existing demo untouched.
    if (QFile::exists(settings) && !overwrite) {
        if (error)
            *error = "A demo workstation already exists in " + dir.absolutePath()
                + " (use --force to create it again)";
        return false;
    }
    // mkpath() also succeeds when the folder exists, so the same step serves a first run and an
    // overwrite.
    if (!dir.mkpath(".") || !dir.mkpath("samples")) {
        if (error)
            *error = "Cannot create the folder " + dir.absolutePath();
        return false;
    }
    // The -wal and -shm files belong to a database in SQLite's write-ahead mode. They must go with
    // it, since an old log must not be left beside a new database of the same name. Results are
    // not checked because on a first run there is nothing to remove.
    for (const char *file : { "common.db", "company.db", "staging.db", "till.db" })
        for (const char *suffix : { "", "-wal", "-shm" })
            QFile::remove(dir.filePath(QString(file) + suffix));

    // The chain stops at the first database that fails, so error still holds that failure's text.
    if (!build(dir.filePath("common.db"), commonRows(), error)
        || !build(dir.filePath("company.db"), companyRows(), error)
        || !build(dir.filePath("staging.db"), stagingRows(), error)
        || !build(dir.filePath("till.db"), {}, error))
        return false;

    // Samples get their date from the same clock as the database rows, so dates in the files fit
    // the periods made above.
    const QDate today = ServerClock::now().date();
    for (const Sample &sample : samples) {
        // The content function must be set: calling an empty std::function throws. The file name
        // should have no subfolder, as only samples itself was created.
        const QByteArray content = sample.content(today);
        QFile f(dir.filePath("samples/" + sample.fileName));
        // A short write counts as a failure too, so a cut-off sample is not taken for a good one.
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(content) != content.size()) {
            if (error)
                *error = "Cannot write " + f.fileName();
            return false;
        }
    }

    QFile cnf(settings);
    if (!cnf.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        if (error)
            *error = "Cannot write " + settings;
        return false;
    }
    // The line ends are spelled out as CR LF because the file is not opened in text mode. The
    // database names here must match the files built above.
    cnf.write("; Demo workstation of IQ Convert: every database is a SQLite file in this folder.\r\n"
              "[Common]\r\nConnector=SQLITE\r\nHost=\r\nUser=\r\nPswd=\r\nDBName=common.db\r\nSvrCat=ALL\r\n"
              "[Local]\r\nConnector=SQLITE\r\nHost=\r\nUser=\r\nPswd=\r\nDBName=till.db\r\n"
              "[Till]\r\nCompany=01\r\nBranch=001\r\nDBName=Demo Company\r\n"
              "[IQConvert]\r\nDefaultPassword=QWT859\r\nExportFolder=samples\r\n");
    return cnf.error() == QFile::NoError;
}

}
