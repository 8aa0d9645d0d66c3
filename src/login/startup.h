#pragma once
// The start-up of the program between the session defaults and the status
// bars: in-memory tables, the workstation settings, the common database, the
// program title, the login and the staging database. The desktop program and
// the command line run the same steps; only the login differs (the login
// window, or a headless login with given credentials).
#include <QString>
#include <QStringList>
#include <functional>

// Runs the steps in order; false ends the program (each step has shown its
// own message, or none where none is due). `logIn` returns true for a
// successful login.
bool StartUp_Run(const std::function<bool()> &logIn);

// What the start-up does when no settings file is found, after printing
// where it looked: none by default. The handler gets the places looked at
// and returns true when a settings file is there now (the operator chose the
// demo workstation), which the start-up then reads.
void StartUp_SetSettingsMissing(std::function<bool(const QStringList &looked)> handler);

// Finds and connects the IQ staging database of the chosen company database.
bool Check_ARC_Database();
