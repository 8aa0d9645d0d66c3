#pragma once
// The five data modules: process-wide singletons that own the four database
// connections and their query objects. Creating them connects nothing.
#include "platform/dbconnection.h"
#include "platform/readquery.h"

// Common database (connection SalvernCommon).
class TcData
{
public:
    static TcData &instance();
    DbConnection SalvernCommon{ "SalvernCommon" };
    ReadQuery vcLoadQuery1{ &SalvernCommon }, vcQuery1{ &SalvernCommon }, vcQuery2{ &SalvernCommon },
        vcQuery3{ &SalvernCommon };

    bool ConnectDB_Common();
    void CloseDB_Common();
};

// Company database (connection Salvern): receives the converted data.
class TgData
{
public:
    static TgData &instance();
    DbConnection Salvern{ "Salvern" };
    ReadQuery vLoadQuery1{ &Salvern }, vLoadQuery2{ &Salvern };
    ReadQuery vQuery1{ &Salvern }, vQuery2{ &Salvern }, vQuery3{ &Salvern }, vQuery4{ &Salvern },
        vQuery5{ &Salvern }, vQuery6{ &Salvern }, vQuery7{ &Salvern }, vQuery8{ &Salvern },
        vQuery9{ &Salvern }, vQuery10{ &Salvern }, vQuery11{ &Salvern }, vQuery12{ &Salvern };

    bool ConnectDB_SLV(const QString &connector, const QString &host, const QString &password,
                       const QString &user, const QString &dbName);
    void Close_Query_SLV();
    // Sends buffer 1 (gSQL) or any other number (gSQL2) as one transaction.
    bool slv_ExecSQL(int bufferNo);
};

// Images and status-bar styles; no code.
class TsData
{
public:
    static TsData &instance();
};

// The workstation's till database (connection SalvernTILL).
class TtData
{
public:
    static TtData &instance();
    DbConnection SalvernTILL{ "SalvernTILL" };
    ReadQuery tLoadQuery1{ &SalvernTILL };

    bool ConnectDB_TIL();
    bool til_ExecSQL();
};

// The IQ staging database (connection SalvernVPN).
class TnData
{
public:
    static TnData &instance();
    DbConnection SalvernVPN{ "SalvernVPN" };
    ReadQuery vpnLoadQuery1{ &SalvernVPN }, vpnQuery1{ &SalvernVPN }, vpnQuery2{ &SalvernVPN };

    bool ConnectDB_VPN(const QString &connector, const QString &host, const QString &password,
                       const QString &user, const QString &dbName);
    bool vpn_ExecSQL();
};

// Creates the modules in the program's order: TcData, TgData, TsData, TtData, TnData.
void createDataModules();

// Builds a connection string for a provider keyword.
QString sfg_BuildConnectionStr(const QString &xDBConnector, const QString &xHost, const QString &xDBase,
                               const QString &xPswd, const QString &xUser);
