#pragma once
// A ready demo workstation on the embedded engine: the settings file, the
// common, company, staging and till databases with a demo company, and sample
// IQ export files. The whole program runs on it.
#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

namespace DemoWorkstation {

// The folder used when none is given: under the user's data directory.
QString defaultFolder();
// The settings file of a demo folder.
QString settingsPath(const QString &folder);

// A sample export file: its name inside the samples folder and its content,
// which may depend on the day the demo is made.
struct Sample
{
    QString fileName;
    std::function<QByteArray(const QDate &today)> content;
};

// Creates the demo in `folder`, with the sample files given. An existing
// demo is kept unless `overwrite` is set (then false with a message). False
// with the reason otherwise.
bool create(const QString &folder, bool overwrite, QString *error, const QList<Sample> &samples = {});

// The demo user and the user who still has the default password.
inline const QString kUser = QStringLiteral("DEMO");
inline const QString kPassword = QStringLiteral("DEMO");
inline const QString kNewUser = QStringLiteral("NEWUSER");

}
