#pragma once
// The tables of the common, company and staging databases as our tests and
// the demo workstation create them (the program itself never creates them).
// Written as SQL Server DDL and run through the connection, so the embedded
// engine applies the same types, lengths and collation as the server would.
#include <QString>
#include <QStringList>

namespace Schemas {

// CREATE TABLE text from the compact column notation used by the till
// schema: "Name n" is nvarchar(n) NULL, "Name max" nvarchar(max) NULL,
// "Name F" float NOT NULL DEFAULT (0), "Name I" int NOT NULL DEFAULT (0),
// anything else is written out and nullable unless it says otherwise
// ("Name varchar(50)", "Name image", "Name 10 not null", "Name ntext not
// null", "Name int default 0 (nullable)"). Every table starts with an
// identity column named identityName.
QString createTable(const QString &table, const QString &columns, const QString &identityName = "RecID");

QStringList common();    // vcSettings, vcSubDatabases, vcMainMenu, vcErrorMessages, ...
QStringList company();   // the tables the login, parameters, rights and look-ups read
QStringList staging();   // the IQ staging tables

}
