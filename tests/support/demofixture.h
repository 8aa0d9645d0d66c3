#pragma once
// The demo workstation for start-up tests: made in a folder on a fixed day
// (2024/03/05 09:30 on the "server"), the settings pointed at it, the session
// codes set as the main window sets them before its start-up.
#include <QString>

namespace DemoFixture {

// Makes the demo in folder/demo and returns that folder.
QString setUp(const QString &folder);
// The start-up with a headless login to "Demo Company".
bool startAs(const QString &user, const QString &password);
// Closes every connection, forgets the settings file, frees the clock.
void tearDown();

}
