#include "datamodules.h"

TcData &TcData::instance() { static TcData m; return m; }
TgData &TgData::instance() { static TgData m; return m; }
TsData &TsData::instance() { static TsData m; return m; }
TtData &TtData::instance() { static TtData m; return m; }
TnData &TnData::instance() { static TnData m; return m; }

void createDataModules()
{
    TcData::instance();
    TgData::instance();
    TsData::instance();
    TtData::instance();
    TnData::instance();
}

bool TcData::ConnectDB_Common() { return false; }
void TcData::CloseDB_Common() { SalvernCommon.close(); }
bool TgData::ConnectDB_SLV(const QString &, const QString &, const QString &, const QString &, const QString &) { return false; }
void TgData::Close_Query_SLV() {}
bool TgData::slv_ExecSQL(int) { return false; }
bool TtData::ConnectDB_TIL() { return false; }
bool TtData::til_ExecSQL() { return false; }
bool TnData::ConnectDB_VPN(const QString &, const QString &, const QString &, const QString &, const QString &) { return false; }
bool TnData::vpn_ExecSQL() { return false; }
QString sfg_BuildConnectionStr(const QString &, const QString &, const QString &, const QString &, const QString &) { return {}; }
