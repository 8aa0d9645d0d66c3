/*
 * Looks up a till table by name, turns one into its CREATE TABLE text and lists the names in the
 * order of creation. The definitions come from five area spans, which find indexes into one hash;
 * the two order lists hold names only. A caller therefore takes a name from a list, passes it to
 * find and hands the result to createStatement. A name that no area defines gives nullptr, so the
 * result needs a test before it is used.
 */
#include "tilltables.h"
#include "platform/schemas.h"
#include <QHash>

namespace TillTables {

const TillTable *find(QStringView name)
{
    // Built by the lambda on the first call and kept until the program ends. It stores pointers
    // into the area arrays, so those must live as long and must not move.
    static const QHash<QString, const TillTable *> byName = [] {
        QHash<QString, const TillTable *> map;
        // The loop copies spans, but a copied span views the same array, so &t addresses the
        // definition itself. If two areas held the same name, the later area would win, because
        // insert replaces the value.
        for (auto area : { systemTables(), stockTables(), posTables(), documentTables(), tempTables() })
            for (const TillTable &t : area)
                map.insert(QString::fromLatin1(t.name), &t);
        return map;
    }();
    return byName.value(name.toString(), nullptr);
}

QString createStatement(const TillTable &table)
{
    return Schemas::createTable(QString::fromLatin1(table.name), QString::fromLatin1(table.columns),
                                QString::fromLatin1(table.identity));
}

const QStringList &familyOrder()
{
    // tb_Upgrade creates just what this list and creationOrder name, so a table added to an area
    // also needs its name in one of them.
    static const QStringList order{
        // headers, detail lines, payments, serial numbers, vouchers, card payments, line displays
        "DOCHeader", "POSParkHeader", "TempHeader",
        "DOCDetails", "POSParkDetails", "TempDetails", "TempDetailsParked", "TempComboDetails",
        "DOCPayments", "TempPayments",
        "DOCSerials", "TempSerials",
        "DOCVouchers", "TempVouchers",
        "DOCBluPayments", "TempBluPayments",
        "DOCDetLineDisp", "ORDDetLineDisp", "TempDetLineDisp", "POSParkDetLineDisp",
    };
    return order;
}

const QStringList &creationOrder()
{
    // TempPURXPODetPrice has to stay in this list: step 1 of tb_Upgrade drops it and this pass
    // brings it back. SYSTillControl is created from here too, and recording a version needs it.
    static const QStringList order{
        "SvrTrig", "SYSAudit", "SYSDebugLogs", "SysControl", "SYSCompany", "SYSCodeMaster", "SYSCoinMaster",
        "SYSCurrencyMst", "SYSCurrencyRates", "SYSCardDevices", "SYSBranch", "SYSBRShare", "SYSAP",
        "SYSGrpAccess", "SYSGrpParam", "SYSParameter", "SYSTender", "SYSSalesReps", "SYSTillControl",
        "SYSUser", "SYSUserAccess", "SYSUserBiometrics", "SYSUserComp", "SYSUserForms", "SYSUserGroup",
        "SYSUserParam", "SYSUserSMS", "SYSTax", "SYSTxTp", "SYSPrices", "SYSRepImages", "SysRepTemplates",
        "SYSDefForms", "SYSDefAltForms", "SYSForms", "SYSSettings", "SYSVersions", "SYSNumbers", "SYSMessage",
        "SYSMonitor2", "SysInfinityLogs", "SYSSaveGrids", "SysUpgradeCABFiles", "DEBMaster", "DEBBalance",
        "DEBContacts", "DEBDeals", "DEBDeptPrice", "DEBStockPrice", "STKMaster", "STKTempBal",
        "STKMstSplitCodes", "STKMstSizes", "STKMstAssItems", "STKPrice", "STKAltBarcodes", "STKAltStockCodes",
        "STKAltSuppliers", "STKComboHdr", "STKComboDet", "STKCprHdr", "STKCprDet", "STKCprDeb", "STKCPRGroup",
        "STKCPRSupplier", "STKCPRVIPCats", "STKKitMaster", "STKSerialMst", "STKVarPromHdr", "STKVarPromDet",
        "STKVarPromDeb", "STKQuickScan", "STKQuickScanSubMenu", "STKProperty", "STKPromoImages",
        "STKBluProducts", "STKBinLoc", "POSAirtimeMaster", "POSCOFMaster", "POSTillMaster", "POSTillHistory",
        "POSPayOuts", "POSTillPickUps", "POSTillPickUpCount", "POSTillAudit", "POSTillCount", "POSVoidsHdr",
        "POSVoidsDet", "POSVouchers", "POSCashiers", "POSCashGuardLog", "POSVIPCategory", "POSVIPDocs",
        "POSVIPMembers", "POSVIPMemCats", "POSVIPTxan", "ImportHeader", "ImportDetails", "DOCSignatures",
        "TempDOCSignatures", "TempGLGSplits", "TempGRVDBinBox", "TempGRVDBoxes", "TempGRVDClm", "TempGRVDDisc",
        "TempGRVDetl", "TempGRVDPrice", "TempGRVDReb", "TempGRVDScan", "TempGRVDSer", "TempGRVDTally",
        "TempGRVDSizes", "TempGRVHChg", "TempGRVHDisc", "TempGRVHead", "TempGRVHSupp", "TempGRVHTally",
        "TempPurOrdDet", "TempPurOrdDetClaim", "TempPurOrdDetDis", "TempPurOrdDetPrice", "TempPurOrdDetSizes",
        "TempPurOrdHdr", "TempPurOrdHdrRule", "TempPurOrdHdrClaim", "TempPurOrdHdrDis", "TempUpliftDet",
        "TempUpliftHdr", "TempPURXPODet", "TempPURXPODetPrice", "TempPURXPOHdr", "TempPURXPOHdrRule",
        "TempDocHdr", "TempDocDet", "TempDocBins", "TempDocSerials", "TempDocSizes",
    };
    return order;
}

}
