/*
 * Finds the workstation settings file, loads it into the session's global variables, and reads and
 * writes values in the session's own INI file. sfg_ReadSysReg drives the first part: places gives
 * the candidates in order, resolve tests them until one fits, and the loaded file stays in
 * g_settings for later look-ups. It also builds gSessionKEY, which names the session file, so run
 * it before reading or writing session values. A path given to sfg_SetSettingsFile has no effect
 * on the loaded values until the next sfg_ReadSysReg.
 */
#include "settings.h"
#include "platform/dbconnection.h"
#include "platform/inifile.h"
#include "sessionstate.h"
#include <QDir>
#include <QFileInfo>
#include <QList>

namespace {
QString g_settingsOption;
// Cleared at the start of sfg_ReadSysReg and set only after a successful load, so empty means that
// no settings are in force.
QString g_settingsUsed;
IniFile g_settings;

// The places to look, in order: a file named by the user, or a base folder
// holding the fixed location (checked folder by folder).
struct Place
{
    QString path;
    bool fixed;
};

QList<Place> places()
{
    QList<Place> out;
    if (!g_settingsOption.isEmpty())
        out.append({ QFileInfo(g_settingsOption).absoluteFilePath(), false });
    const QString env = qEnvironmentVariable("IQCONVERT_SETTINGS");
    if (!env.isEmpty())
        out.append({ QFileInfo(env).absoluteFilePath(), false });
#ifdef Q_OS_WIN
    // Only the first base folder that exists is added: where both do, the x86 one is used and the
    // other is not searched.
    for (const char *base : { "C:/Program Files (x86)", "C:/Program Files" })
        if (QFileInfo(base).isDir()) {
            out.append({ QString(base), true });
            break;
        }
#endif
    // cleanPath drops a trailing slash, because the fixed location is appended with its own
    // leading slash.
    out.append({ QDir::cleanPath(gEXEPath), true });
    return out;
}

// Returns the file for a place, or an empty string so that the caller moves on to the next. A file
// named by the user that does not exist is therefore passed over without a message.
QString resolve(const Place &place)
{
    if (!place.fixed)
        return QFileInfo(place.path).isFile() ? place.path : QString();
    const QString shared = place.path + "/Common Files/Microsoft Shared";
    if (!QFileInfo(shared).isDir() || !QFileInfo(shared + "/MSHelp16").isDir())
        return QString();
    const QString file = shared + "/MSHelp16/MSHelp16.cnf";
    return QFileInfo(file).isFile() ? file : QString();
}
}

void sfg_SetSettingsFile(const QString &path) { g_settingsOption = path; }

QString sfg_SettingsFilePath() { return g_settingsUsed; }

QStringList sfg_SettingsFileCandidates()
{
    QStringList out;
    for (const Place &place : places())
        out << (place.fixed ? place.path + "/Common Files/Microsoft Shared/MSHelp16/MSHelp16.cnf" : place.path);
    return out;
}

bool sfg_ReadSysReg()
{
    g_settingsUsed.clear();
    QString path;
    for (const Place &place : places()) {
        path = resolve(place);
        if (!path.isEmpty())
            break;
    }
    if (path.isEmpty())
        return false;

    // Values of an earlier file are dropped before loading, so a failed load does not leave them
    // behind for sfg_WorkstationSetting.
    g_settings = IniFile();
    if (!g_settings.load(path))
        return false;
    g_settingsUsed = path;
    const IniFile &ini = g_settings;

    gCmnConnector = ini.value("Common", "Connector", "SQLOLEDB.1");
    gCmnHost = ini.value("Common", "Host");
    gCmnUser = ini.value("Common", "User");
    gCmnPswd = ini.value("Common", "Pswd");
    gCmnDBName = ini.value("Common", "DBName");
    gSvrCatCode = ini.value("Common", "SvrCat");
    gLocConnector = ini.value("Local", "Connector", "SQLOLEDB.1");
    gLocHost = ini.value("Local", "Host");
    gLocUser = ini.value("Local", "User");
    gLocPswd = ini.value("Local", "Pswd");
    gLocDBName = ini.value("Local", "DBName");
    gCO = ini.value("Till", "Company");
    gBranch = ini.value("Till", "Branch");
    gTillDBName = ini.value("Till", "DBName");

    // How SQL Server is reached from this workstation, and where relative
    // embedded database files live.
    OdbcSettings &odbc = odbcSettings();
    odbc.driver = ini.value("IQConvert", "ODBCDriver", OdbcSettings().driver);
    odbc.tdsVersion = ini.value("IQConvert", "TDSVersion", OdbcSettings().tdsVersion);
    // A timeout that is not a number above zero falls back to the built-in default: "abc" and "0"
    // both do, "15" is taken.
    bool ok = false;
    const int timeout = ini.value("IQConvert", "LoginTimeout").toInt(&ok);
    odbc.loginTimeoutSeconds = ok && timeout > 0 ? timeout : OdbcSettings().loginTimeoutSeconds;
    setEmbeddedDatabaseFolder(QFileInfo(path).absolutePath());

    // Company "01 " and branch "B2" give the key "01-B2".
    gSessionKEY = gCO.trimmed() + "-" + gBranch.trimmed();
    if (gSvrCatCode.trimmed() == "ALL")
        gSvrCatCode.clear();
    if (gLocConnector.trimmed().isEmpty())
        gLocConnector = gDBConnector;
    if (gCmnConnector.trimmed().isEmpty())
        gCmnConnector = gDBConnector;
    return true;
}

QString sfg_WorkstationSetting(const QString &section, const QString &key, const QString &defaultValue)
{
    return g_settings.value(section, key, defaultValue);
}

QString sfg_ExportFolderSetting()
{
    const QString folder = g_settings.value("IQConvert", "ExportFolder").trimmed();
    if (folder.isEmpty() || g_settingsUsed.isEmpty())
        return QString();
    // An absolute folder is kept, a relative one starts at the settings file's folder: "../out"
    // with /opt/app/a.cnf gives /opt/out/.
    const QString absolute = QDir::cleanPath(QFileInfo(g_settingsUsed).absoluteDir().absoluteFilePath(folder));
    return absolute.endsWith('/') ? absolute : absolute + '/';
}

void sfg_RememberExportFolder()
{
    const QString folder = sfg_ExportFolderSetting();
    if (!folder.isEmpty() && sfg_ReadSession_INIFile("IQCFolder").trimmed().isEmpty())
        sfg_WriteSession_INIFile("IQCFolder", folder);
}

// Double dots go first, then separators, wildcards and control characters, one underscore each:
// "a/../b" becomes "a/__/b" and then "a____b".
QString sfg_SafeSessionKey(const QString &key)
{
    QString safe = key.trimmed();
    safe.replace("..", "__");
    for (QChar &c : safe)
        if (c == '/' || c == '\\' || c == ':' || c == '*' || c == '?' || c == '"' || c == '<' || c == '>'
            || c == '|' || c.unicode() < 32)
            c = '_';
    return safe;
}

QString sfg_SessionFilePath()
{
    // gEXEPath is joined directly, so it has to end with a separator.
    return gEXEPath + "Session/slvSSN-" + sfg_SafeSessionKey(gSessionKEY) + ".ini";
}

void sfg_WriteSession_INIFile(const QString &xKeyName, const QString &xValue)
{
    const QString path = sfg_SessionFilePath();
    IniFile ini;
    // Loaded first so that the other keys are still there when the file is saved. The result is
    // not checked: the value is set and saved even when there was nothing to load.
    ini.load(path);
    ini.setValue("slv" + gModCode.trimmed(), xKeyName, xValue);
    ini.save(path);
}

QString sfg_ReadSession_INIFile(const QString &xKeyName)
{
    IniFile ini;
    if (!ini.load(sfg_SessionFilePath()))
        return QString();
    return ini.value("slv" + gModCode.trimmed(), xKeyName);
}
