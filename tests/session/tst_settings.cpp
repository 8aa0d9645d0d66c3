// The workstation settings file, its location and the session files.
#include "platform/dbconnection.h"
#include "platform/inifile.h"
#include "session/commonfunctions.h"
#include "session/sessionstate.h"
#include "session/settings.h"
#include "testsupport.h"
#include <QDir>
#include <QFile>
#include <QTest>

namespace {
void writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// The sample mixes what the reader has to cope with: section names in differing case, padded
// values, a blank Connector, and a password holding ; # = and %.
const QByteArray kSettings =
    "[COMMON]\r\n"
    "connector=SQLODBC\r\n"
    "Host= SRV\\SQL2019 \r\n"
    "User=sa\r\n"
    "Pswd=p;a#s=s%1\r\n"
    "DBName=SalvernCommon\r\n"
    "SvrCat= ALL \r\n"
    "[Local]\r\n"
    "Connector=\r\n"
    "Host=.\\TILL\r\n"
    "DBName=SalvernTill\r\n"
    "[till]\r\n"
    "Company=01\r\n"
    "Branch=001\r\n"
    "DBName=Demo\r\n";
}

// The settings reader leaves its results in globals, so a typical test writes a file into a fresh
// TestHome, names it with sfg_SetSettingsFile, calls sfg_ReadSysReg and compares the globals. The
// session tests set gSessionKEY themselves and need no settings file.
class TestSettings : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestHome> home;

private slots:
    // The named file and the environment variable are cleared because either would come before the
    // fixed location that locationOrder starts from. Company and branch are emptied because
    // defaultsAndEmptyKey expects the key of two empty parts.
    void init()
    {
        home = std::make_unique<TestHome>();
        gModCode = "SYS";
        sfg_SetSettingsFile(QString());
        qunsetenv("IQCONVERT_SETTINGS");
        gCO.clear();
        gBranch.clear();
    }
    // The named path and the variable can point into the test's home, so both are dropped before
    // it is released.
    void cleanup()
    {
        sfg_SetSettingsFile(QString());
        qunsetenv("IQCONVERT_SETTINGS");
        home.reset();
    }

    void readsEveryKeyAsWritten()
    {
        const QString path = home->path() + "ws.cnf";
        writeFile(path, kSettings);
        sfg_SetSettingsFile(path);
        QVERIFY(sfg_ReadSysReg());
        QCOMPARE(sfg_SettingsFilePath(), path);
        QCOMPARE(gCmnConnector, QString("SQLODBC"));
        // Spaces around the value are trimmed, and the single backslash of the file is kept as it
        // is, not read as an escape.
        QCOMPARE(gCmnHost, QString("SRV\\SQL2019"));
        QCOMPARE(gCmnPswd, QString("p;a#s=s%1"));   // unchanged, whatever its characters
        QCOMPARE(gCmnDBName, QString("SalvernCommon"));
        QVERIFY(gSvrCatCode.isEmpty());              // " ALL " means no limit
        QCOMPARE(gLocConnector, QString("SQLOLEDB.1"));   // blank falls back
        QCOMPARE(gLocHost, QString(".\\TILL"));
        QCOMPARE(gCO, QString("01"));
        QCOMPARE(gBranch, QString("001"));
        QCOMPARE(gTillDBName, QString("Demo"));
        // The key is company, hyphen, branch: "01" and "001" give "01-001".
        QCOMPARE(gSessionKEY, QString("01-001"));
    }

    // A connector that is missing altogether gets the same default as a blank one. With company
    // and branch both empty the key is just "-", which makes the file name "slvSSN-" + "-" +
    // ".ini".
    void defaultsAndEmptyKey()
    {
        const QString path = home->path() + "ws.cnf";
        writeFile(path, "[Common]\nSvrCat=RETAIL\n");
        sfg_SetSettingsFile(path);
        QVERIFY(sfg_ReadSysReg());
        QCOMPARE(gCmnConnector, QString("SQLOLEDB.1"));
        QCOMPARE(gLocConnector, QString("SQLOLEDB.1"));
        QCOMPARE(gSvrCatCode, QString("RETAIL"));
        QCOMPARE(gSessionKEY, QString("-"));
        QCOMPARE(sfg_SessionFilePath(), home->path() + "Session/slvSSN--.ini");
    }

    void odbcAndEmbeddedSettings()
    {
        const QString path = home->path() + "conf/ws.cnf";
        writeFile(path, "[Common]\nConnector=SQLITE\n[IQConvert]\nODBCDriver=FreeTDS\nLoginTimeout=15\n");
        sfg_SetSettingsFile(path);
        QVERIFY(sfg_ReadSysReg());
        QCOMPARE(odbcSettings().driver, QString("FreeTDS"));
        QCOMPARE(odbcSettings().loginTimeoutSeconds, 15);
        // A bare database name is resolved against the folder of the settings file, here conf, and
        // not against the home folder.
        QCOMPARE(embeddedDatabasePath("common.db"), home->path() + "conf/common.db");
        // These settings are shared state that init does not reset, so the defaults are put back
        // here; otherwise FreeTDS and 15 seconds would carry over into later tests.
        odbcSettings() = OdbcSettings();
    }

    // Each file carries its own company code, so gCO tells which location was read.
    void locationOrder()
    {
        // Nothing anywhere: false, silently.
        QVERIFY(!sfg_ReadSysReg());
        QVERIFY(sfg_SettingsFilePath().isEmpty());
        // The fixed location is the last candidate, hence the one with the lowest priority.
        QCOMPARE(sfg_SettingsFileCandidates().last(),
                 home->path() + "Common Files/Microsoft Shared/MSHelp16/MSHelp16.cnf");

        // The fixed location under the program folder.
        writeFile(home->path() + "Common Files/Microsoft Shared/MSHelp16/MSHelp16.cnf", "[Till]\nCompany=PF\n");
        QVERIFY(sfg_ReadSysReg());
        QCOMPARE(gCO, QString("PF"));

        // The environment variable comes before it, the option before both.
        writeFile(home->path() + "env.cnf", "[Till]\nCompany=ENV\n");
        qputenv("IQCONVERT_SETTINGS", QFile::encodeName(home->path() + "env.cnf"));
        QVERIFY(sfg_ReadSysReg());
        QCOMPARE(gCO, QString("ENV"));
        writeFile(home->path() + "opt.cnf", "[Till]\nCompany=OPT\n");
        sfg_SetSettingsFile(home->path() + "opt.cnf");
        QVERIFY(sfg_ReadSysReg());
        QCOMPARE(gCO, QString("OPT"));

        // A named file that is missing is passed over.
        sfg_SetSettingsFile(home->path() + "missing.cnf");
        // The variable is still set from the step above, so the search falls through to ENV and
        // not as far as PF.
        QVERIFY(sfg_ReadSysReg());
        QCOMPARE(gCO, QString("ENV"));
    }

    // A lone E9 byte before the line end is not valid UTF-8, so the reader has to take the file as
    // Windows-1252. The expected text spells the same letter as its UTF-8 pair C3 A9.
    void windowsCodePageFile()
    {
        const QString path = home->path() + "ansi.cnf";
        writeFile(path, "[Common]\nPswd=caf\xE9\n");   // Windows-1252 e acute
        sfg_SetSettingsFile(path);
        QVERIFY(sfg_ReadSysReg());
        QCOMPARE(gCmnPswd, QString::fromUtf8("caf\xC3\xA9"));
    }

    // Reading before the file exists gives an empty string, a second write replaces the first
    // value, and key names match in any case. Loading the file through IniFile then checks the
    // section on disk.
    void sessionFiles()
    {
        gSessionKEY = "01-001-DEMO";
        QVERIFY(sfg_ReadSession_INIFile("IQCFolder").isEmpty());
        sfg_WriteSession_INIFile("IQCFolder", "/data/iq exports");
        sfg_WriteSession_INIFile("DBDisplayName", "Demo Company");
        sfg_WriteSession_INIFile("IQCFolder", "/data/other");
        QCOMPARE(sfg_ReadSession_INIFile("iqcfolder"), QString("/data/other"));
        QCOMPARE(sfg_ReadSession_INIFile("DBDisplayName"), QString("Demo Company"));
        QVERIFY(sfg_ReadSession_INIFile("Never").isEmpty());
        const QString path = home->path() + "Session/slvSSN-01-001-DEMO.ini";
        QVERIFY(QFile::exists(path));
        IniFile ini;
        QVERIFY(ini.load(path));
        QCOMPARE(ini.value("slvSYS", "DBDisplayName"), QString("Demo Company"));

        // Another key, another file.
        gSessionKEY = "Default";
        // The file is chosen from gSessionKEY at the time of the call, so values stored under the
        // earlier key no longer show.
        QVERIFY(sfg_ReadSession_INIFile("DBDisplayName").isEmpty());
    }

    void sessionKeyCannotLeaveTheFolder_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("fileName");
        QTest::newRow("ordinary") << "01-001-DEMO" << "slvSSN-01-001-DEMO.ini";
        // Dots are replaced as well as slashes, one underscore for each character: the six of
        // "../../" become six underscores before the x.
        QTest::newRow("parent") << "../../x" << "slvSSN-______x.ini";
        QTest::newRow("separators") << "a/b\\c" << "slvSSN-a_b_c.ini";
        QTest::newRow("reserved") << "a:b*c?d\"e<f>g|h" << "slvSSN-a_b_c_d_e_f_g_h.ini";
    }
    void sessionKeyCannotLeaveTheFolder()
    {
        QFETCH(QString, key);
        QFETCH(QString, fileName);
        gSessionKEY = key;
        QCOMPARE(sfg_SessionFilePath(), home->path() + "Session/" + fileName);
        // A write and a read follow the path check, to show that the stored file really lands
        // under the cleaned name.
        sfg_WriteSession_INIFile("K", "V");
        QVERIFY(QFile::exists(home->path() + "Session/" + fileName));
        QCOMPARE(sfg_ReadSession_INIFile("K"), QString("V"));
    }

    // The value starts after the first equals sign, so k2 keeps its second one, and ; or # inside
    // a value starts no comment. Outer spaces and quotes are removed. [A] and [a] count as one
    // section, where the first k1 wins over "second section".
    void iniValuesKeepTheirCharacters()
    {
        const QString path = home->path() + "x.ini";
        writeFile(path, "; comment\n[A]\nk1 = \"quoted value\" \nk2=a=b;c # d\n[a]\nk1=second section\n");
        IniFile ini;
        QVERIFY(ini.load(path));
        QCOMPARE(ini.value("a", "K1"), QString("quoted value"));
        QCOMPARE(ini.value("A", "k2"), QString("a=b;c # d"));
        QCOMPARE(ini.value("A", "none", "dflt"), QString("dflt"));
        // One key goes into an existing section and one into a new section; the reload then checks
        // that both were saved and that k2 came through unchanged.
        ini.setValue("A", "k3", "new");
        ini.setValue("B", "k", "v");
        QVERIFY(ini.save(path));
        IniFile again;
        QVERIFY(again.load(path));
        QCOMPARE(again.value("A", "k2"), QString("a=b;c # d"));
        QCOMPARE(again.value("A", "k3"), QString("new"));
        QCOMPARE(again.value("B", "k"), QString("v"));
    }
};

// No widgets are used, so the test runs on a core application without a display. The .moc include
// below is needed because the Q_OBJECT class is declared in a source file.
QTEST_GUILESS_MAIN(TestSettings)
#include "tst_settings.moc"
