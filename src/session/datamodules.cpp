/*
 * Connects the program to its common, company, till and staging databases and sends the SQL
 * batches collected in the session buffers. A connect method opens its connection from the
 * separate parts joined by target(); the text from sfg_BuildConnectionStr is only stored in a
 * session global, and the staging connection stores none. The batch methods empty a buffer and
 * hand its statements to a BatchTarget. gSQL serves company buffer 1, the till and the staging
 * database alike, so a batch must be sent before statements for another database are added.
 */
#include "datamodules.h"
#include "commonfunctions.h"
#include "batchtarget.h"
#include "sessionstate.h"

namespace {
// Placed in gErrorComment before the error window is called, for failed common and company
// connections.
const QString kConnectComment = QStringLiteral(
    " Log Into the Setup Module or Machine Registration Utility\n\n"
    " Check that the SQL Driver or the Host address is correct");

// Takes the user before the password, while sfg_BuildConnectionStr and the connect methods with
// parameters take the password first. All five are QString, so swapped arguments still compile.
ConnectionTarget target(const QString &connector, const QString &host, const QString &database,
                        const QString &user, const QString &password)
{
    return { connector, host, database, user, password };
}

// Takes a batch buffer: it is empty before anything is sent, so a failed
// batch is never sent again by accident.
QStringList takeBuffer(QStringList &buffer)
{
    // A moved-from list is valid but its content is unspecified, so the clear() below is what
    // guarantees an empty buffer.
    QStringList statements = std::move(buffer);
    buffer.clear();
    return statements;
}
}

// A function-local static is built on the first call and destroyed at program exit, in reverse
// order of construction. The other four modules follow the same pattern.
TcData &TcData::instance() { static TcData m; return m; }
TgData &TgData::instance() { static TgData m; return m; }
TsData &TsData::instance() { static TsData m; return m; }
TtData &TtData::instance() { static TtData m; return m; }
TnData &TnData::instance() { static TnData m; return m; }

void createDataModules()
{
    // Called only for the construction they cause. A module already used before this point keeps
    // its earlier place in the order.
    TcData::instance();
    TgData::instance();
    TsData::instance();
    TtData::instance();
    TnData::instance();
}

// Trims host, database, user and password, but compares the keyword exactly as given, including
// case. A keyword that matches no branch becomes the provider name itself: "MSOLEDBSQL" gives
// "Provider=MSOLEDBSQL;...".
QString sfg_BuildConnectionStr(const QString &xDBConnector, const QString &xHost, const QString &xDBase,
                               const QString &xPswd, const QString &xUser)
{
    const QString host = xHost.trimmed(), db = xDBase.trimmed();
    const QString user = xUser.trimmed(), pswd = xPswd.trimmed();
    if (xDBConnector == "SQLODBC") {
        // The Windows login is used only when user and password are both empty after trimming.
        // User "till" with an empty password still gives "Uid=till;Pwd=;" and
        // Trusted_Connection=No.
        if (user.isEmpty() && pswd.isEmpty())
            return "Driver={ODBC Driver 18 for SQL Server};Trusted_Connection=Yes;Initial Catalog=" + db
                + ";Keep Alive=Yes;Connection Timeout=60;Server=" + host + ";Encrypt=Optional;";
        return "Driver={ODBC Driver 18 for SQL Server};Uid=" + user + ";Pwd=" + pswd
            + ";Trusted_Connection=No;Initial Catalog=" + db
            + ";Keep Alive=Yes;Connection Timeout=60;Server=" + host + ";Encrypt=Optional;";
    }
    if (xDBConnector == "SQLOLEDB")
        return "Provider=MSOLEDBSQL;Persist Security Info=True;User ID=" + user + ";Password=" + pswd
            + ";Initial Catalog=" + db + ";Keep Alive=Yes;Connection Timeout=60;Command Timeout=0;Data Source="
            + host + ";Encrypt=Optional;";
    if (xDBConnector == "SQLNCLI")
        return "Provider=SQLNCLI11;Persist Security Info=True;User ID=" + user + ";Password=" + pswd
            + ";Initial Catalog=" + db + ";Keep Alive=Yes;Connection Timeout=60;Data Source=" + host
            + ";Encrypt=Optional;";
    if (xDBConnector == "OLEDB")
        return "Provider=SQLOLEDB;Persist Security Info=True;User ID=" + user + ";Password=" + pswd
            + ";Initial Catalog=" + db + ";Keep Alive=Yes;Connection Timeout=60;Data Source=" + host
            + ";Encrypt=Optional;";
    if (xDBConnector == "ADO")
        return "Data Source=" + host + ";Initial Catalog=" + db + ";User ID=" + user + ";Password=" + pswd
            + ";Encrypt=Optional;";
    // Unlike the branches above, this fallback sets no Encrypt entry.
    return "Provider=" + xDBConnector.trimmed() + ";Persist Security Info=True;User ID=" + user
        + ";Password=" + pswd + ";Initial Catalog=" + db
        + ";Keep Alive=Yes;Connection Timeout=60;Command Timeout=0;Data Source=" + host + ";";
}

bool TcData::ConnectDB_Common()
{
    gErrorMsg.clear();
    // Kept for the session only; open() below receives the parts and not this text.
    gCmnString = sfg_BuildConnectionStr(gCmnConnector, gCmnHost, gCmnDBName, gCmnPswd, gCmnUser);
    QString error;
    if (!SalvernCommon.open(target(gCmnConnector, gCmnHost, gCmnDBName, gCmnUser, gCmnPswd), &error)) {
        gErrorComment = kConnectComment;
        sfg_ErrorDlg("999992", "Connection to the Common Database FAILED\n\n Database Name : " + gCmnDBName,
                     "DataCMN", "ConnectDB_Common");
        // The window names only the database; the driver's own text reaches the caller through
        // gErrorMsg, set once the window call has returned.
        gErrorMsg = "Common DB Connection Error: " + error;
        return false;
    }
    // Covers an open() that reported success while the connection is still not open; there is no
    // driver text to pass on here.
    if (!SalvernCommon.isOpen()) {
        gErrorComment = kConnectComment;
        sfg_ErrorDlg("999992", "Connection to the Common Database FAILED\n\n Database Name : " + gCmnDBName,
                     "DataCMN", "ConnectDB_Common");
        gErrorMsg = "Common DB Connection Failes";
        return false;
    }
    return true;
}

void TcData::CloseDB_Common() { SalvernCommon.close(); }

bool TgData::ConnectDB_SLV(const QString &connector, const QString &host, const QString &password,
                           const QString &user, const QString &dbName)
{
    gErrorMsg.clear();
    gGenString = sfg_BuildConnectionStr(connector, host, dbName, password, user);
    QString error;
    // On failure the driver's text goes into the window and this branch puts nothing in gErrorMsg,
    // so callers must go by the return value.
    if (!Salvern.open(target(connector, host, dbName, user, password), &error)) {
        gErrorComment = kConnectComment;
        sfg_ErrorDlg("999999", "Database Connection Error:\n" + error, "DataSLV", "ConnectDB_SLV");
        return false;
    }
    if (!Salvern.isOpen()) {
        gErrorComment = kConnectComment;
        sfg_ErrorDlg("999992", "Connection to the Database FAILED\n\n Database Name : " + dbName, "DataSLV",
                     "ConnectDB_SLV");
        gErrorMsg = "Database Connection Failed: " + dbName;
        return false;
    }
    return true;
}

void TgData::Close_Query_SLV()
{
    // The list is kept by hand: a query object added to TgData must be added here too, or it stays
    // open. The connection itself is not closed.
    for (ReadQuery *q : { &vLoadQuery1, &vLoadQuery2, &vQuery1, &vQuery2, &vQuery3, &vQuery4, &vQuery5,
                          &vQuery6, &vQuery7, &vQuery8, &vQuery9, &vQuery10, &vQuery11, &vQuery12 })
        q->close();
}

bool TgData::slv_ExecSQL(int bufferNo)
{
    // The number picks the buffer and is also passed to BatchTarget: 1 takes gSQL, 2 or anything
    // else takes gSQL2. The buffer is emptied before execute() runs, so after a failure the caller
    // must build the statements again.
    return BatchTarget(BatchTarget::Database::Company, bufferNo).execute(takeBuffer(bufferNo == 1 ? gSQL : gSQL2));
}

bool TtData::ConnectDB_TIL()
{
    gErrorMsg.clear();
    gLocString = sfg_BuildConnectionStr(gLocConnector, gLocHost, gLocDBName, gLocPswd, gLocUser);
    QString error;
    if (!SalvernTILL.open(target(gLocConnector, gLocHost, gLocDBName, gLocUser, gLocPswd), &error)) {
        sfg_ErrorDlg("999991", "Database Connection Error:\n" + error, "DataTIL", "ConnectDB_TIL");
        return false;
    }
    // This case opens no window, unlike a failed open() above; the caller finds the reason in
    // gErrorMsg.
    if (!SalvernTILL.isOpen()) {
        gErrorMsg = "TILL Database Connection Failed: " + gLocDBName;
        return false;
    }
    return true;
}

bool TtData::til_ExecSQL() { return BatchTarget(BatchTarget::Database::Till).execute(takeBuffer(gSQL)); }

bool TnData::ConnectDB_VPN(const QString &connector, const QString &host, const QString &password,
                           const QString &user, const QString &dbName)
{
    // Closing first lets the method be called again for another host or database.
    SalvernVPN.close();
    QString error;
    if (!SalvernVPN.open(target(connector, host, dbName, user, password), &error)) {
        sfg_ErrorDlg("999991", "SalvernVPN Database Connection Error:\n" + error, "SalvernVPN", "ConnectDB_VPN");
        return false;
    }
    if (!SalvernVPN.isOpen()) {
        sfg_ErrorDlg("999992", "SalvernVPN Connection Failed", "DataVPN", "ConnectDB_VPN");
        return false;
    }
    return true;
}

bool TnData::vpn_ExecSQL() { return BatchTarget(BatchTarget::Database::Staging).execute(takeBuffer(gSQL)); }
