#include "startup.h"
#include "login/exetitle.h"
#include "login/sysparams.h"
#include "session/commonfunctions.h"
#include "session/datamodules.h"
#include "session/sessionstate.h"
#include "session/settings.h"
#include <cstdio>

namespace {
std::function<bool(const QStringList &)> g_settingsMissing;
}

void StartUp_SetSettingsMissing(std::function<bool(const QStringList &looked)> handler)
{
    g_settingsMissing = std::move(handler);
}

bool StartUp_Run(const std::function<bool()> &logIn)
{
    sfslv_InitSystem();

    if (!sfg_ReadSysReg()) {
        // Say where the file was looked for; the desktop program also offers
        // the demo workstation, and goes on with it when it is chosen.
        const QStringList looked = sfg_SettingsFileCandidates();
        std::fprintf(stderr, "The workstation settings file was not found. Looked for:\n");
        for (const QString &path : looked)
            std::fprintf(stderr, "  %s\n", qPrintable(path));
        if (!g_settingsMissing || !g_settingsMissing(looked) || !sfg_ReadSysReg())
            return false;
    }
    if (!TcData::instance().ConnectDB_Common())
        return false;

    // The program's title, shown by the windows that name the program. It is
    // not made the toolkit's application display name: that name would be
    // appended to every dialog's caption ("Log-in Process — ...").
    gEXETitle = slc_GetEXETitle(gEXEName);

    if (!logIn())
        return false;

    if (!Check_ARC_Database()) {
        sfg_ErrorDlg("MAIN-00", gErrorMsg, "MAIN000", "FormShow");
        return false;
    }
    return true;
}

bool Check_ARC_Database()
{
    ReadQuery &query = TcData::instance().vcLoadQuery1;
    query.close();
    query.clear();
    query.add("SELECT * FROM vcSubDatabases ");
    query.add(" WHERE MainRecID = " + sfg_Quoted(QString::number(gDBaseRecID)));
    query.add(" AND ModCode IN (" + sfg_Quoted("ARC") + "," + sfg_Quoted("VPN") + ")");
    if (!query.open()) {
        const QString message = "SQL Error on Table: vcSubDatabases\n" + query.lastError();
        query.close();
        sfg_ErrorDlg("MAIN-001", message, "DataCMN", "Check_VPN_Database");
        gErrorMsg = message;
        return false;
    }
    if (query.eof()) {
        query.close();
        gErrorMsg = "NO VPN Database Settings NOT FOUND for : " + gDBDBase;
        return false;
    }
    gVPNConnector = query.text("DBConnector");
    gVPNHost = query.text("DBHost");
    gVPNDBase = query.text("DBDBase");
    gVPNUser = query.text("DBUser");
    gVPNPswd = query.text("DBPswd");
    query.close();
    if (TnData::instance().ConnectDB_VPN(gVPNConnector, gVPNHost, gVPNPswd, gVPNUser, gVPNDBase))
        return true;
    // The connection routine showed its own window; the start-up's own window
    // names what failed instead of showing an empty message.
    gErrorMsg = "SalvernVPN Connection Failed : " + gVPNDBase;
    return false;
}
