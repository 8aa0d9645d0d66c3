/*
 * Turns a compact table of text rows into the list of column changes, grouped by numbered step,
 * that brings older tables up to the current layout. Nothing here touches a database: steps() only
 * describes the work, and its caller gets the changes in the order they are listed. On the first
 * call steps() cuts the rows of kRows into tables, operation groups and items, and passes each
 * item to added, widened or dropped according to its verb. The finished list is kept for the life
 * of the program, so the text is parsed once.
 */
#include "columnmaintenance.h"
#include <QStringList>

namespace ColumnMaintenance {
namespace {
// A step: its tables and its operations, in order. "add" items are
// "Name n" nvarchar(n), "Name max", "Name n = 'X'" (with that default),
// "Name F" float, "Name I" int, "Name ntext"; "widen" items "Name n" or
// "Name max" (nvarchar); "drop" items a name. A step may take several rows.
struct StepRow
{
    // Neighbouring rows with the same number become one step. The number is carried into
    // MaintenanceStep as it stands; it is not an index into the list.
    int number;
    // Names are parted by exactly a comma and one space, and go into the changes spelled as here.
    // Where a list runs over several literals the compiler joins them without adding anything, so
    // a literal that ends in mid-list must end with the comma and the space.
    const char *tables;
    // Groups are parted by "; " and open with their verb; the items of a group are parted by ", ".
    // The text is cut at these marks before quotes are looked at, so a default value can contain
    // neither of them.
    const char *operations;
};

// Order matters in two ways. Rows of one step must stand together, as those of step 49 do, because
// steps() compares a row only with the step before it. Within a row the operations keep their
// written order: where a column is both added and widened, such as SizeCode in step 2 or TaxDesc
// in step 15, the add comes first so that there is a column to widen.
const StepRow kRows[] = {
    { 1,
      "DOCHeader, POSParkHeader, TempHeader",
      "add LicenseNo 20, LicenseExpDate 20, CashierID 20, ExportDoc 1, Transport F, CCYSale 1, RegNo 20, "
      "RaduvDiscExcl F, RaduvDiscIncl F, RaduvDiscVAT F; widen UField1 250, UField2 250, UField3 250, "
      "UField4 250, OnlineAccount 50; add InUsePick 255, DocOrigin 10, DocOriginRef 255" },
    { 2,
      "DOCDetails, POSParkDetails, TempDetails, TempDetailsParked, TempComboDetails",
      "drop LicenseNo, LicenseExpDate, CashierID, ExportDoc, Transport; add LoyaltyPnts I, FabricItem 1, "
      "SizeItem 1, SizeCode 20, DelMthd 10, CCYCode 5, CCYRateDate 10, CCYRate F, CCYPriceExcl F, "
      "CCYPriceIncl F, CCYTotalExcl F, CCYTotalIncl F, CCYTax F, Text3 100, Text4 100, ImportTxTp 6, "
      "ImportDocNo 20, ImportRecID I, DispatchID I, RaduvDiscExcl F, RaduvDiscIncl F, LineNotes max, "
      "DispatchItem 1, PORequest 1, POReqNo I, POReqQty F; widen SizeCode 20" },
    { 3,
      "DOCPayments, TempPayments",
      "add ReconNo 20, NoOfBox I, CCYCode 5, CCYRate F, CCYRateDate 10, CCYAmount F, CCYChange F, "
      "Signature 500, Response ntext, BPNumber 20" },
    { 4,
      "DOCSerials, TempSerials, TempGRVDSer",
      "add NoOfBox I, DispatchNo I" },
    { 5,
      "DOCBluPayments, TempBluPayments",
      "add EventType 32, EventCode I, ErrorCode I, ErrorText max, AeonErrorCode I, AeonErrorText max, "
      "Reference max, TrxId 20, BatchNumber 20, TerminalId 10, MerchantId max, TransNumber I, "
      "TransReference I, SysReference max, TransDateTime 20, BusinessDate 10, TransType 10, "
      "AccountNumber max, Amount F, Authoriser max, ProductName max, ProductID 25" },
    { 6,
      "TempDetLineDisp, DOCDetLineDisp, POSParkDetLineDisp",
      "add TileItem 1, QtyDecimal I, NoOfBox I, SQMBox F" },
    { 7,
      "DebMaster",
      "add CostPlusCode 1 = 'A', LicenseExpAction 1, CityCode 50, BPNumber 20, InterComp 1, InterCO 1, "
      "LegalName 50, ICCrdAccount 10, ContraCRDAccount 10" },
    { 8,
      "POSTillMaster",
      "add CashierID I, CashDevice 2, ParkSalesMaxLimit F, BioID I" },
    { 9,
      "POSTillHistory",
      "add CashierID I, CashDevice 2, ParkSalesOnly 1 = 'N', ParkSalesMaxLimit F, BioID I" },
    { 10,
      "POSCashiers",
      "add IDNumber 20" },
    { 11,
      "POSPayouts",
      "add CashupNo I" },
    { 12,
      "POSVoidsHdr",
      "add VoidType 1" },
    { 13,
      "POSVoidsDet",
      "add VoidType 1" },
    { 14,
      "SYSTxTp",
      "add DefSeqNo I" },
    { 15,
      "SysTax",
      "add TaxDesc 50, SARSTaxCode 20, SARSTaxDesc 200, SysLock 1 = 'Y', SeqNo I; widen TaxDesc 50" },
    { 16,
      "SYSControl",
      "add PromoUpdate 1 = 'N', ParamUpdate 1 = 'N', CurrTxTp 6, CurrDocNo 15, PictureUpdate 1" },
    { 17,
      "SvrTrig",
      "add TillNo 6, RetryCnt I" },
    { 18,
      "SysUserSMS",
      "add TxtHeader 1024, TxtTrailer 1024" },
    { 19,
      "SysCompany",
      "add ShortName 30" },
    { 20,
      "STKMaster",
      "add AvgSalesQty F, ListCostExcl F, ListCostIncl F, CustomVATRate F, Notes max, SizeItem 1 = 'N', "
      "BOMItem 1 = 'N', TileBatchTrack 1, OEMNumber 25, WooID I, OnlineURL max; widen Descriptions max, "
      "Notes max, OnlineURL max; add AutoPurOrder 1, BeverageItem 1 = 'N', AlcoholVolume F, BrandID 20, "
      "CasingTemplate 50, ContainerID 50, CountryOfOrigin 50, DefaultLanguage 50, BriefDescription 255, "
      "IsEnabled 1 = 'N', IsHidden 1 = 'N', IsAlcoholic 1 = 'N', IsNarcotic 1 = 'N', FriendlyName 100, "
      "PackageID 50, PalletQuantity I, SubBrandID 20, VariableWeight 1 = 'N', IsVariant 1 = 'N', "
      "IntegrationFlags 15 = 'NNNNNNNNNNNNNNN', BinlocMin F, BinlocMax F, BinlocRate F, "
      "MiscCostInput 1 = 'N', MiscReserved 1 = 'N', FabricGramsSQM F, FabricWidth F, FabricGramsMeter F, "
      "FabricCoreWeight F, GRVBinLocation 20, MiscBuyoutItem 1 = 'N', DeliveryItem 1 = 'N'" },
    { 21,
      "STKQuickScan",
      "add SplitCode I, ItemType 1, MenuCode 10" },
    { 22,
      "STKPromoImages",
      "add ImageDesc 100" },
    { 23,
      "STKComboHdr",
      "add Status 1, CostOverride 1 = 'N'" },
    { 24,
      "STKComboDet",
      "add CostOverride 1 = 'N', OverCostExcl F, OverCostIncl F" },
    { 25,
      "POSVouchers",
      "add EMail 100" },
    { 26,
      "TempPurOrdHdr",
      "add DEBRefAccount 20, PurCardRule 1, CCYCode 5, CCYRate F, CCYRateDate 10, CCYTotalExcl F, "
      "CCYTotalIncl F, CCYTotalVAT F" },
    { 27,
      "TempPurOrdHdrClaim",
      "add CCYCode 5, CCYRate F, CCYRateDate 10, CCYTotalExcl F, CCYTotalIncl F" },
    { 28,
      "TempPurOrdHdrDis",
      "add CCYCode 5, CCYRate F, CCYRateDate 10, CCYDiscExcl F, CCYDiscIncl F" },
    { 29,
      "TempPurOrdHdrRule",
      "add AltSupplierItems 1, SalesOrder 1" },
    { 30,
      "TempPurOrdDetClaim",
      "add LineNo I, CCYCode 5, CCYRate F, CCYRateDate 10, CCYTotalExcl F, CCYTotalIncl F, CCYTotalVAT F" },
    { 31,
      "TempPurOrdDetDis",
      "add CCYCode 5, CCYRate F, CCYRateDate 10, CCYDiscExcl F, CCYDiscIncl F, CCYDiscount F" },
    { 32,
      "TempPurOrdDet",
      "add Periods I, PeriodDays I, PeriodDays1 I, PeriodDays2 I, PeriodDays3 I, PeriodDays4 I, "
      "PeriodDays5 I, Period1 F, Period2 F, Period3 F, Period4 F, Period5 F, Period6 F, Period7 F, "
      "Period8 F, Period9 F, Period10 F, Period11 F, Period12 F, PeriodOrder I, PeriodAvgCalcInd 1 = 'N', "
      "PurCardRule 1, SizeItem 1, QtyDecimal I, CostDecimal I, SellDecimal I, TileItem 1 = 'N', SqmBox F, "
      "TileSize 20, TileGrade 20, NoOfBox I, CCYCode 5, CCYRate F, CCYRateDate 10, CCYTotalExcl F, "
      "CCYTotalIncl F, CCYTotalVAT F" },
    { 33,
      "TempGRVHSupp",
      "add Transporter 1 = 'N', CCYCode 5, CCYRateDate 10, CCYRate F, CCYDocTax F, CCYTotal F" },
    { 34,
      "TempGRVHead",
      "add CCYCode 5, CCYRateDate 10, CCYRate F, CCYDocTotal F, CCYDocTax F" },
    { 35,
      "TempGRVHChg",
      "add GLAccNo I, GLSubAccNo I, ChgCode 10, CCYCode 5, CCYRateDate 10, CCYRate F, CCYTotal F" },
    { 36,
      "TempGRVHDisc",
      "add Code 10, DiscountVAT F, DiscountIncl F, GLAccNo I, GLSubAccNo I, CCYCode 5, CCYRateDate 10, "
      "CCYRate F, CCYTotal F" },
    { 37,
      "TempGRVDetl",
      "add TileItem 1 = 'N', TileBatchTrack 1 = 'N', SizeItem 1 = 'N', InvCCYPrice F, InvCCYDiscount F, "
      "InvCCYTotalExcl F, InvCCYTax F, InvCCYTotalIncl F, RecvCCYPrice F, RecvCCYDiscount F, "
      "RecvCCYTotalExcl F, RecvCCYTax F, RecvCCYTotalIncl F, OrderNo I, OrderLineNo I, OrderLineRecID I" },
    { 38,
      "TempGRVDClm",
      "add Units I, LinkQty F, GLAccNo I, GLSubAccNo I, CCYCode 5, CCYRateDate 10, CCYRate F, CCYPrice F, "
      "CCYPrice1 F, CCYPrice2 F, CCYTotal F, CCYTotalExcl F, CCYTotalIncl F, CCYTotalVAT F" },
    { 39,
      "TempGRVDDisc",
      "add Code 10, DiscountVAT F, DiscountIncl F, GLAccNo I, GLSubAccNo I, DiscountExcl F, CCYCode 5, "
      "CCYRateDate 10, CCYRate F, CCYTotal F" },
    { 40,
      "TempDocDet",
      "add IBTType 1, RecvQty F, NoOfBox I, SerialTrack 1" },
    { 41,
      "TempDocDet",
      "add IBTType 1, IBTReqNo I" },
    { 42,
      "TempDocSizes",
      "add Seq I" },
    // EMail and CellNo are added as wide as SYSUser creates them.
    { 43,
      "SYSUser",
      "add UseSession 1 = 'N', EMail 100, CellNo 20, UserID I, ProfitCalcCost 1, AllowCCY 1 = 'N', "
      "CCYCode1 5, CCYCode2 5, CCYCode3 5, CCYCode4 5, CCYCode5 5, Tender1CCY 5, Tender2CCY 5, "
      "Tender3CCY 5, Tender4CCY 5, AllowWallets 1, LimitWallets F" },
    { 44,
      "SYSUserGroup",
      "add AllowWallets 1, LimitWallets F" },
    { 45,
      "SysUserAccess",
      "add AccessName 200" },
    { 46,
      "SysGrpAccess",
      "add AccessName 200" },
    { 47,
      "TempGLGSplits",
      "add CO 10, Branch 10, SourceBranch 10" },
    { 48,
      "ImportHeader",
      "add CCYSale 1, RegNo 20, RaduvDiscExcl F, RaduvDiscIncl F, RaduvDiscVAT F" },
    { 49,
      "TempUpliftHdr, TempUpliftDet, TempSerials, TempPurOrdHdrDis, TempPurOrdHdr, TempPurOrdDetPrice, "
      "TempPurOrdDetDis, TempPurOrdDet, TempPayments, TempHeader, TempGRVHTally, TempGRVHSupp, "
      "TempGRVHead, TempGRVHDisc, TempGRVHChg, TempGRVDTally, TempGRVDSer, TempGRVDScan, TempGRVDReb, "
      "TempGRVDPrice, TempGRVDetl, TempGRVDDisc, TempGRVDClm, TempDetails, TempComboDetails, SYSAudit, "
      "SYSUserSMS, SYSUserParam, SYSUserGroup, SYSUserForms, SYSUserComp, SYSUserAccess, SYSUser, "
      "SYSTender, SYSSalesReps, SYSRepImages, SYSParameter, SYSNumbers, SYSGrpParam, SYSGrpAccess, "
      "SYSCompany, SYSCodeMaster, SYSCoinMaster, SYSCardDevices, SYSBRShare, SYSBranch, SYSAP, SvrTrig, "
      "STKVarPromHdr, STKVarPromDet, STKVarPromDeb, STKQuickScan, STKPrice, STKMstSplitCodes, STKMaster, "
      "STKKitMaster, STKCPRVIPCats, STKCPRSupplier, STKCprHdr, STKCPRGroup, STKCprDet, STKCprDeb, "
      "STKComboHdr, STKComboDet, STKAltSuppliers, STKAltBarcodes, STKAltStockCodes, STKProperty, "
      "POSVouchers, POSTillPickUps, POSTillMaster, POSTillHistory, POSTillCount, POSTillAudit, POSPayOuts, "
      "POSParkHeader, POSParkDetails, POSCashiers, DOCSerials, DOCPayments, DOCHeader, DOCDetails, "
      "DEBStockPrice, DEBMaster, DEBDeptPrice, DEBDeals, DEBContacts, DEBBalance",
      "widen CO 10" },
    { 49,
      "TempPurOrdHdr",
      "widen DestCO 10" },
    { 49,
      "SYSSettings",
      "widen DefCO 10" },
    { 49,
      "TempUpliftHdr, TempUpliftDet, TempSerials, TempPurOrdHdrDis, TempPurOrdHdr, TempPurOrdDetPrice, "
      "TempPurOrdDetDis, TempPurOrdDet, TempPayments, TempHeader, TempGRVHTally, TempGRVHSupp, "
      "TempGRVHead, TempGRVHDisc, TempGRVHChg, TempGRVDTally, TempGRVDSer, TempGRVDScan, TempGRVDReb, "
      "TempGRVDPrice, TempGRVDetl, TempGRVDDisc, TempGRVDClm, TempDetails, TempComboDetails, SYSUserSMS, "
      "SYSUserParam, SYSUserForms, SYSUserComp, SYSUserAccess, SYSAudit, SYSSalesReps, SYSParameter, "
      "SYSNumbers, SYSCardDevices, SYSBRShare, SYSBranch, SvrTrig, STKVarPromHdr, STKVarPromDet, "
      "STKVarPromDeb, STKQuickScan, STKPrice, STKMstSplitCodes, STKMaster, STKKitMaster, STKCPRVIPCats, "
      "STKCPRSupplier, STKCprHdr, STKCPRGroup, STKCprDet, STKCprDeb, STKComboHdr, STKComboDet, "
      "STKAltSuppliers, STKAltBarcodes, STKAltStockCodes, POSVouchers, POSTillPickUps, POSTillMaster, "
      "POSTillHistory, POSTillCount, POSTillAudit, POSPayOuts, POSParkHeader, POSParkDetails, POSCashiers, "
      "DOCSerials, DOCPayments, DOCHeader, DOCDetails, DEBStockPrice, DEBMaster, DEBDeptPrice, DEBDeals, "
      "DEBContacts, DEBBalance",
      "widen Branch 10" },
    { 49,
      "TempPurOrdHdr",
      "widen DestBranch 10" },
    { 49,
      "TempPayments, TempHeader, TempDetails",
      "widen SourceBranch 10" },
    { 49,
      "SYSUser, SYSSettings",
      "widen DefBranch 10" },
    { 49,
      "SYSSettings",
      "widen DefHQBranch 10" },
    { 49,
      "SYSBRShare",
      "widen SHSTK 10" },
    { 49,
      "SYSBRShare",
      "widen SHCRD 10" },
    { 49,
      "SYSBRShare",
      "widen SHDEB 10" },
    { 49,
      "SYSBRShare",
      "widen SHGLG 10" },
    { 49,
      "SYSBRShare",
      "widen SHPUR 10" },
    { 49,
      "SYSBRShare",
      "widen SHVIP 10" },
};

// Reads one "add" item. "ParkSalesOnly 1 = 'N'" gives column ParkSalesOnly, type nvarchar, length
// "1" and default N; "Transport F" gives a float column with no length and no default.
ColumnChange added(const QString &table, const QString &item)
{
    ColumnChange c;
    c.kind = ColumnChange::Add;
    c.table = table;
    QString notation = item;
    // The default is cut off first, or it would end up in the length. The mark is four characters
    // long, so mid(eq + 4) starts just behind the opening quote, and chopped(1) removes the
    // closing one: from "CostPlusCode 1 = 'A'" this takes "A'" and then A, leaving "CostPlusCode
    // 1" to be read below.
    if (const qsizetype eq = notation.indexOf(" = '"); eq >= 0) {
        c.defaultValue = notation.mid(eq + 4).chopped(1);
        notation = notation.left(eq);
    }
    c.column = notation.section(' ', 0, 0);
    const QString kind = notation.section(' ', 1);
    if (kind == "F")
        c.type = "float";
    else if (kind == "I")
        c.type = "int";
    else if (kind == "ntext")
        c.type = "ntext";
    else {
        // Whatever is not a type code is taken as the nvarchar length and kept as text, because it
        // may be "max" as well as a number. No check is made here that it is either.
        c.type = "nvarchar";
        c.length = kind;
    }
    return c;
}

// The type is fixed to nvarchar, so a float or int column cannot be described by a widen item.
// Default clauses are not parsed here: whatever follows the first space becomes the length, as
// "UField1 250" gives "250". The values fill ColumnChange by position, and as the later ones are
// text, a changed order of its members would shift them without a compiler error.
ColumnChange widened(const QString &table, const QString &item)
{
    return { ColumnChange::Widen, table, item.section(' ', 0, 0), "nvarchar", item.section(' ', 1), QString() };
}

// The whole item is the column name, without any splitting, so it must carry no length or type.
// Type, length and default stay empty.
ColumnChange dropped(const QString &table, const QString &item)
{
    return { ColumnChange::Drop, table, item, QString(), QString(), QString() };
}
}

// Returns a reference to one shared list, valid until the program ends. The language guarantees
// that the initialiser runs once, even if several threads make the first call together.
const std::vector<MaintenanceStep> &steps()
{
    static const std::vector<MaintenanceStep> list = [] {
        std::vector<MaintenanceStep> out;
        for (const StepRow &row : kRows) {
            // A new step is opened only when the number differs from that of the step before. Rows
            // 1 to 48 each open their own; the first row numbered 49 opens the last step and the
            // others with that number add to it, which gives 49 steps. The test for an empty list
            // must come first, since back() needs an element.
            if (out.empty() || out.back().number != row.number)
                out.push_back({ row.number, {} });
            // Taken anew for each row, and after the push_back, which may move the steps in memory
            // and leave an older reference dangling.
            std::vector<ColumnChange> &changes = out.back().changes;
            const QStringList tables = QString::fromLatin1(row.tables).split(", ");
            // The table is the outer loop, so one table receives its whole set of operations
            // before the next begins. Step 4 has three tables and two items and yields six
            // changes: NoOfBox and DispatchNo for DOCSerials, then both for TempSerials, then both
            // for TempGRVDSer.
            for (const QString &table : tables) {
                // Groups are taken as written and not gathered by verb. Step 1 therefore gives
                // DOCHeader ten adds, five widenings and then three more adds, 18 changes in a
                // row, and 54 over its three tables.
                for (const QString &group : QString::fromLatin1(row.operations).split("; ")) {
                    const QString verb = group.section(' ', 0, 0);
                    // Taking everything from the second word on removes the verb but keeps the
                    // spaces within the items: "add NoOfBox I, DispatchNo I" is split into
                    // "NoOfBox I" and "DispatchNo I".
                    for (const QString &item : group.section(' ', 1).split(", ")) {
                        // Only "add" and "widen" are compared, with their case; any other verb
                        // ends in the last branch and becomes a drop. A new kind of operation
                        // needs its own branch before that one, and the verbs in kRows must be
                        // spelled exactly.
                        if (verb == "add")
                            changes.push_back(added(table, item));
                        else if (verb == "widen")
                            changes.push_back(widened(table, item));
                        else
                            changes.push_back(dropped(table, item));
                    }
                }
            }
        }
        return out;
    }();
    return list;
}

}
