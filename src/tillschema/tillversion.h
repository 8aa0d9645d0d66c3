#pragma once
// The till schema version: the program carries the version it expects
// (gTillDBVersion); the till database records, per computer, the version
// installed (SYSTillControl). The company database's version is read into
// gDBVersion; nothing compares it.
#include <QString>

// What the till schema's check and upgrade take from the session: the
// computer whose version is kept, the version the program expects, and the
// till database (host and name) an upgrade is kept to one program at a time on.
struct TillSession
{
    QString pcName;
    QString expectedVersion;
    QString tillHost;
    QString tillDatabase;
};

// Reads gDBVersion and gLocalDBVersion (both "0.0.0" when nothing is
// recorded), the latter also into *localVersion when given. A computer
// without a row gets one saying "0.0.0"; a till database without
// SYSTillControl (a new one) has nothing recorded and needs no row yet. A
// read error shows the "900004" window and returns false; the versions keep
// what they had, so the upgrade still follows.
bool slic_CheckDBVersions(const TillSession &session, QString *localVersion = nullptr);

// Records the version and today as LastUpgrade for the session's computer
// (one statement that updates its row or inserts one).
bool slic_Update_TillDBVersion(const TillSession &session, const QString &xVersion);

// true when the recorded version is older than the expected one. Versions
// compare part by part as numbers ("9.0.0" is older than "14.08.41"); a
// missing part counts as 0, and so does a part that is no number.
bool slic_VersionIsOlder(const QString &xRecorded, const QString &xExpected);
