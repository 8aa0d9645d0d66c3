/*
 * Builds a complete workstation on SQLite files for a test and takes it down again. The
 * constructor writes the three database files, fills the session and connects the data modules to
 * them; the destructor closes those connections before the folder goes. Reading helpers open a
 * connection of their own on the file, so a test sees what was really stored and not the state of
 * a module's connection. The run helpers pair a source of rows with a batch target and hand both
 * to RunCore, with a context taken from the session member.
 */
#include "companyworkstation.h"
#include "conversion/exportreader.h"
#include "conversion/exporttable.h"
#include "conversion/gridrows.h"
#include "login/systemcontext.h"
#include "login/vatrates.h"
#include "platform/dbconnection.h"
#include "platform/schemas.h"
#include "platform/sqlite/serverclock.h"
#include "platform/sqlite/sqlitedialect.h"
#include "run/formentry.h"
#include "run/rundisplay.h"
#include "run/runcore.h"
#include "session/batchtarget.h"
#include "session/datamodules.h"
#include "session/sessionstate.h"
#include "staging/stagingload.h"
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QUuid>

CompanyWorkstation::CompanyWorkstation(const QStringList &companyRows)
{
    m_dialogs.defaultAnswer = true;
    // The data modules are given bare names such as company.db while the files are written under
    // home(), so the folder is set before anything connects.
    setEmbeddedDatabaseFolder(home());
    // The caller's rows follow the schema in one list, so their inserts find the tables already
    // made.
    runOnSqliteFile(companyDb(), Schemas::company() + companyRows);
    runOnSqliteFile(home() + "common.db", Schemas::common());
    runOnSqliteFile(stagingDb(), Schemas::staging());
    gCmnConnector = "SQLITE";
    gCmnDBName = "common.db";
    ServerClock::setFixed(QDateTime(QDate(2024, 3, 5), QTime(10, 11, 12)));
    session = SessionView::current();   // the folders of the program folder
    session.co = "01";
    session.branch = "001";
    session.stkBranch = session.debBranch = session.crdBranch = "001";
    session.ap = 3;
    session.apFrom = "2024/03/01";
    session.userCode = "DEMO";
    session.defAccount = "CASH";
    session.defSalesRep = "R1";
    session.pcName = "WS-07";
    session.suite = "SALVERN";
    applySession();
    // The chain stops at the first connection that fails: the later ones are then not tried, and
    // ready() tells the test to stop.
    m_ready = TcData::instance().ConnectDB_Common() && TgData::instance().ConnectDB_SLV("SQLITE", "", "", "", "company.db")
        && TnData::instance().ConnectDB_VPN("SQLITE", "", "", "", "staging.db");
}

// Copies one way, from the session member to the globals. A test that changes the member calls
// this again before a window can see the change, whereas runContext() reads the member directly.
// The period's end, the session key and the VAT rates are fixed here and do not follow it: with
// session.ap set to 2, gAPTo is still 2024/03/31.
void CompanyWorkstation::applySession()
{
    gCO = session.co;
    gBranch = session.branch;
    gStkBranch = session.stkBranch;
    gDebBranch = session.debBranch;
    gCrdBranch = session.crdBranch;
    gAP = session.ap;
    gAPFrom = session.apFrom;
    gAPTo = "2024/03/31";
    gUserCode = session.userCode;
    gDefAccount = session.defAccount;
    gDefSalesRep = session.defSalesRep;
    gPCName = session.pcName;
    gVersion = session.version;
    gModCode = "SYS";
    gSuite = session.suite;
    gSessionKEY = "01-001-DEMO";
    grdVATRate = { { "S", "Standard Rate", 15, "", "" }, { "Z", "Zero Rated", 0, "", "" } };
    gFormCount = 0;
    gSQL.clear();
}

CompanyWorkstation::~CompanyWorkstation()
{
    // The default locale belongs to the whole process, so it goes back to C for the next test.
    QLocale::setDefault(QLocale::c());
    ServerClock::setFixed(QDateTime());
    grdVATRate.clear();
    gSQL.clear();
    // The query is closed before the database it runs on. Members are destroyed only after this
    // body, so m_home outlasts all the connections closed here.
    TgData::instance().Close_Query_SLV();
    TgData::instance().Salvern.close();
    TnData::instance().SalvernVPN.close();
    TcData::instance().CloseDB_Common();
}

QStringList CompanyWorkstation::column(const QString &sql) const { return readColumn(companyDb(), sql); }

QStringList CompanyWorkstation::rows(const QString &sql) const { return rowsOf(companyDb(), sql); }

QStringList CompanyWorkstation::stagingRows(const QString &sql) const { return rowsOf(stagingDb(), sql); }

void CompanyWorkstation::execStaging(const QStringList &statements) const { runOnSqliteFile(stagingDb(), statements); }

// Gives one string per row: the values S1 and 2 become "S1|2", and a null value leaves an empty
// place between the bars. A file that cannot be opened gives an empty list, just as a query
// without rows does.
QStringList CompanyWorkstation::rowsOf(const QString &path, const QString &sql)
{
    QStringList out;
    // Adding a connection under a name already in use would replace that one, so each call makes a
    // new name.
    const QString name = "reader-" + QUuid::createUuid().toString();
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", name);
        db.setDatabaseName(path);
        QString error;
        if (db.open() && SqliteDialect::prepare(db, &error)) {
            QSqlQuery q(db);
            if (!SqliteDialect::select(q, sql, &error))
                qWarning() << sql << error;
            while (q.next()) {
                QStringList values;
                for (int c = 0; c < q.record().count(); ++c)
                    values << q.value(c).toString();
                out << values.join('|');
            }
        }
        db.close();
    }
    // Qt wants no database or query object left on a connection when it is removed; the block
    // above ends their lives first.
    QSqlDatabase::removeDatabase(name);
    return out;
}

void CompanyWorkstation::exec(const QStringList &statements) const { runOnSqliteFile(companyDb(), statements); }

void CompanyWorkstation::addTransactionLookups() const
{
    exec({ "INSERT INTO SYSAP (CO, AP, FromDate, ToDate) VALUES ('01', 2, '2024/02/01', '2024/02/29')",
           "INSERT INTO SYSAP (CO, AP, FromDate, ToDate) VALUES ('01', 3, '2024/03/01', '2024/03/31')",
           "INSERT INTO SYSAP (CO, AP, FromDate, ToDate) VALUES ('02', 1, '2024/01/01', '2024/01/31')" });
    QStringList types;
    // Each pair becomes one insert under the suite the session carries, with the texts put
    // straight between quotes, so a description added here must not contain an apostrophe.
    for (const auto &t : QList<QStringList>{ { "POSASL", "Account Sale" }, { "POSART", "Account Sale Return" },
                                             { "DEBPMT", "Debtor Payment" }, { "DEBJCR", "Debtor Journal Credit" },
                                             { "DEBJDR", "Debtor Journal Debit" }, { "CRDINV", "Creditor Invoice" },
                                             { "OB", "Opening Balance" } })
        types << "INSERT INTO vcSysTxTp (Suite, TxTp, TxTpDesc) VALUES ('SALVERN', '" + t[0] + "', '" + t[1] + "')";
    runOnSqliteFile(home() + "common.db", types);
}

// The file is closed when f goes out of scope, so its content is written out before the caller
// uses the path. A failed write only warns, and the path is returned all the same.
QString CompanyWorkstation::writeSample(const FormSpec &form, const QDate &day) const
{
    const FormSample sample = form.samples.value(0);
    const QString path = home() + sample.fileName;
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(sample.content(day)) < 0)
        qWarning() << "cannot write" << path;
    return path;
}

bool CompanyWorkstation::load(const QString &file, ExportTable &grid)
{
    const ExportReadResult read = ExportReader().read(file, grid);
    if (!read.ok())
        qWarning() << read.message;
    return read.ok();
}

RunContext CompanyWorkstation::runContext() const { return RunContext::of(session); }

RunSummary CompanyWorkstation::convert(RunMember &member, const ExportTable &grid, ClearOption clear,
                                       RunDisplay *display)
{
    GridRows rows(grid);
    BatchTarget company(BatchTarget::Database::Company);
    // Stands in when the caller passes no display, as RunCore takes one by reference.
    RunDisplay quiet;
    RunCore run(member, rows, company, display ? *display : quiet, runContext());
    return run.process(clear);
}

RunSummary CompanyWorkstation::convertFile(RunMember &member, const QString &file, ClearOption clear,
                                           RunDisplay *display)
{
    ExportTable grid;
    load(file, grid);
    return convert(member, grid, clear, display);
}

RunSummary CompanyWorkstation::load(StagingLoad &member, const QString &file, ClearOption clear, RunDisplay *display)
{
    // The member supplies its own reader of the file's lines, with no ExportTable between; the
    // pointer keeps that reader alive until process() returns.
    const std::unique_ptr<FileLineRows> lines = member.fileRows(file);
    BatchTarget staging(BatchTarget::Database::Staging);
    RunDisplay quiet;
    RunCore run(member, *lines, staging, display ? *display : quiet, runContext());
    return run.process(clear);
}
