#pragma once
// A ready demo workstation on the embedded engine: the settings file, the
// common, company, staging and till databases with a demo company, and sample
// IQ export files. The whole program runs on it.
#include <QString>
#include <QStringList>

namespace DemoWorkstation {

// The folder used when none is given: under the user's data directory.
QString defaultFolder();
// The settings file of a demo folder.
QString settingsPath(const QString &folder);

// Creates the demo in `folder`. An existing demo is kept unless `overwrite`
// is set (then false with a message). False with the reason otherwise.
bool create(const QString &folder, bool overwrite, QString *error);

// Sample export files are added by the windows that read them: a name inside
// the samples folder and its content.
void addSample(const QString &fileName, const QByteArray &content);

// The demo user and the user who still has the default password.
inline const QString kUser = QStringLiteral("DEMO");
inline const QString kPassword = QStringLiteral("DEMO");
inline const QString kNewUser = QStringLiteral("NEWUSER");

}
