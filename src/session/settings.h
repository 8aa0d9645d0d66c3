#pragma once
// The workstation settings file and the per-user session files.
#include <QString>
#include <QStringList>

// Reads the workstation settings file into the session; false (and no
// message) when it is not found.
bool sfg_ReadSysReg();

// Stores / reads a value in the current session file (Session/slvSSN-<key>.ini,
// section "slv" + module code).
void sfg_WriteSession_INIFile(const QString &xKeyName, const QString &xValue);
QString sfg_ReadSession_INIFile(const QString &xKeyName);

// Where the settings file is looked for, in order: the file given with
// --settings, the environment variable IQCONVERT_SETTINGS, the Windows
// location (on Windows), then the same path under the program folder.
void sfg_SetSettingsFile(const QString &path);   // the --settings option
QStringList sfg_SettingsFileCandidates();
// The settings file read by the last sfg_ReadSysReg, empty when none.
QString sfg_SettingsFilePath();

// A value of the settings file read last (our own keys live in section
// [IQConvert]); the default when the key or the file is missing.
QString sfg_WorkstationSetting(const QString &section, const QString &key, const QString &defaultValue);

// Where the conversion windows' file chooser opens until the operator has
// chosen a file: [IQConvert] ExportFolder of the settings file (a relative
// path is taken from the settings file's folder). The login gives it to the
// session as its remembered folder ("IQCFolder") when the session has none,
// whatever the program folder the session files live under. Empty when the
// settings name none.
QString sfg_ExportFolderSetting();
void sfg_RememberExportFolder();

// The session file for the current session key (unsafe characters of the
// key replaced, so a code can never point outside the Session folder).
QString sfg_SessionFilePath();
QString sfg_SafeSessionKey(const QString &key);
