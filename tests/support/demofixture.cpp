/*
 * Sets up the demo workstation for a test, logs a user in and puts the shared state back. setUp
 * comes first, as it creates the databases and settings that startAs relies on; tearDown closes
 * every module.
 */
#include "demofixture.h"
#include "login/loginsequence.h"
#include "login/startup.h"
#include "platform/demoworkstation.h"
#include "platform/sqlite/serverclock.h"
#include "session/datamodules.h"
#include "session/sessionstate.h"
#include "session/settings.h"
#include <QTest>

namespace DemoFixture {

QString setUp(const QString &folder)
{
    ServerClock::setFixed(QDateTime(QDate(2024, 3, 5), QTime(9, 30)));
    // "/tmp/a" and "/tmp/a/" both give "/tmp/a/demo".
    const QString demo = folder + (folder.endsWith('/') ? "demo" : "/demo");
    QString error;
    // QVERIFY2 leaves its function with a bare return, which a function returning QString cannot
    // have, hence the lambda.
    [&] { QVERIFY2(DemoWorkstation::create(demo, false, &error), qPrintable(error)); }();
    sfg_SetSettingsFile(DemoWorkstation::settingsPath(demo));
    gSuite = "SALVERN";
    gModCode = "SYS";
    gEXEName = "iqconvert";
    return demo;
}

bool startAs(const QString &user, const QString &password)
{
    return StartUp_Run([&] {
        // The login runs only once the database is verified, and gDBaseRecID is read after that.
        return sli_VerifyDatabase("Demo Company") && sli_LogIn(user, password, gDBaseRecID, "", "");
    });
}

void tearDown()
{
    TgData::instance().Close_Query_SLV();
    TgData::instance().Salvern.close();
    TcData::instance().CloseDB_Common();
    TtData::instance().SalvernTILL.close();
    TnData::instance().SalvernVPN.close();
    sfg_SetSettingsFile(QString());
    ServerClock::setFixed(QDateTime());
}

}
