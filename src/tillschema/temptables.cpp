// The working tables (Temp) of the till database in which general-ledger
// splits, goods-received documents, purchase orders, uplifts, external
// purchase orders and stock documents are held while they are entered.
#include "tilltables.h"

namespace TillTables {
namespace {
const TillTable kTables[] = {
    { "TempGLGSplits",
      "CO 10, GLSplitNo I, GLAccNo I, GLSubAccNo I, GLAccDesc 50, VATAmount F, Amount F, SourceBranch 10, "
      "Details 100" },
    { "TempGRVHead",
      "CO 10, Branch 10, Account 10, SubAccount 10, TxTp 6, GRVNo I, GRVDate 10, DocNo 20, DocDate 10, "
      "DocType 1, DocReference 20, DocTotalIncl F, DocTotalExcl F, DocTax F, GRVTotalExcl F, "
      "GRVTotalIncl F, GRVTax F, GRVDiscount F, GRVTallyExcl F, GRVTallyIncl F, GRVReturnsExcl F, "
      "GRVReturnsVAT F, CreditorPost 1, TaxIndicator 1, Currency 10, Tonnage F, TonnageRebExcl F, "
      "TonnageRebIncl F, Rate F, OrderNo I, WH 10, Driver 30, TruckRegNo 20, GRVStatus 1, CCYCode 5, "
      "CCYRateDate 10, CCYRate F, CCYDocTotal F, CCYDocTax F, CreateDate 10, CreateTime 8, CreateUser 10, "
      "CreateMacID 20, AuthUser 10, AuthDate 10, AuthTime 8, AuthMacID 20, INVTotal F, INVTax F, "
      "SAPDocNo 20, PostDate 10, DueDate 10, InvDate 10, AP I, DetailLines I, Version 20, InUse 30, "
      "FreeStockGRV 1, InterCO 1" },
    { "TempGRVHSupp",
      "CO 10, Branch 10, Account 10, TxTp 6, GRVNo I, Supplier 10, Name 50, DocNo 20, DocTotalIncl F, "
      "DocTotalExcl F, DocTax F, ClaimReason 10, ClaimTotal F, Transporter 1, CCYCode 5, CCYRateDate 10, "
      "CCYRate F, CCYDocTax F, CCYTotal F" },
    { "TempGRVHChg",
      "CO 10, Branch 10, Account 10, TxTp 6, GRVNo I, CHGDesc 50, CHGType 1, CHGValue F, CHGTotal F, "
      "ChgVAT F, CHGIncl F, Costed 1, GLAccNo I, Supplier 20, SubAccount 20, ChgCode 10, GLSubAccNo I, "
      "CCYCode 5, CCYRateDate 10, CCYRate F, CCYTotal F" },
    { "TempGRVHDisc",
      "CO 10, Branch 10, Account 10, TxTp 6, GRVNo I, SeqNo I, Code 10, Description 50, DiscMethod 1, "
      "DiscType 1, DiscValue F, Discount F, DiscountVAT F, DiscountIncl F, GLAccNo I, Costed 1, CCYCode 5, "
      "CCYRateDate 10, CCYRate F, CCYTotal F" },
    { "TempGRVHTally",
      "CO 10, Branch 10, Account 10, TxTp 6, GRVNo I, ClaimCode 10, Description 50, ValueType 1, Value F, "
      "ClaimAmountExcl F, ClaimAmountIncl F, ClaimNo I" },
    { "TempGRVDetl",
      "CO 10, Branch 10, Account 10, SubAccount 10, TxTp 6, GRVNo I, LineNo I, StockCode 25, LinkCode 25, "
      "Description1 50, Description2 50, StockType 1, Status 1, ScaleItem 1, ScaleType 1, WH 5, RecvQty F, "
      "RecvFreeQty F, RecvPrice F, RecvDiscount F, RecvTotal F, RecvTax F, RecvNetUnit F, RecvNNet F, "
      "RecvWeight F, RecvCases I, RecvTaxCode 2, RecvTotalIncl F, RecvDocCharges F, RecvDocDisc F, "
      "RecvCCYPrice F, RecvCCYDiscount F, RecvCCYTotalExcl F, RecvCCYTax F, RecvCCYTotalIncl F, TaxRate F, "
      "Units F, PackSize 10, SuppCode 25, BarCode 25, OrderQty F, OrderFreeQty F, OrderPrice F, InvQty F, "
      "InvFreeQty F, InvPrice F, InvTotal F, InvDiscount F, InvTax F, InvWeight F, InvCases I, "
      "InvCCYPrice F, InvCCYDiscount F, InvCCYTotalExcl F, InvCCYTax F, InvCCYTotalIncl F, TileItem 1, "
      "TileBatchTrack 1, SQMbox F, Cases F, ForeignCCY 10, Rate F, RebateCost F, RebateNCost F, "
      "InputRTotal 1, InputITotal 1, LinkQty F, LinkCodeNetCost F, DTODate 10, DTOTime 8, DTOUser 10, "
      "DTOMacID 20, BaseType 10, BaseRef 20, BaseLine I, AP I, GRVDate 10, TaxIndicator 1, ReturnLine 1, "
      "InvLinkQty F, RecvFreeLinkQty F, InvFreeLinkQty F, DocCharges F, DocDiscounts F, SerialTrack 1, "
      "VirtualCard 1, DocTallyExcl F, DocTallyIncl F, LineTallyExcl F, LineTallyIncl F, "
      "TonnageRebCosted F, TonnageRebNonCosted F, ReturnReason 250, CostDecimal I, QtyDecimal I, "
      "OrderNo I, OrderLineNo I, OrderLineRecID I, SizeItem 1" },
    { "TempGRVDPrice",
      "CO 10, Branch 10, Account 10, TxTp 6, GRVNo I, LineNo I, StockCode 25, LinkCode 25, PriceCode 10, "
      "Description 50, Excl F, Incl F, OldExcl F, OldIncl F, MUP F, GP F, OldMUP F, OldGP F" },
    { "TempGRVDClm",
      "CO 10, Branch 10, Account 10, TxTp 6, GRVNo I, LineNo I, StockCode 25, LinkCode 25, "
      "Description1 50, Description2 50, SuppCode 25, BarCode 25, ClaimCode 10, ClaimDesc 50, Quantity F, "
      "Price F, Price1 F, Price2 F, NetPrice F, Discount F, Total F, TaxAmount F, TaxRate F, GLAccNo I, "
      "VATCode 2, Units I, LinkQty F, CCYCode 5, CCYRateDate 10, CCYRate F, CCYPrice F, CCYPrice1 F, "
      "CCYPrice2 F, CCYTotal F, CCYTotalExcl F, CCYTotalIncl F, CCYTotalVAT F" },
    { "TempGRVDDisc",
      "CO 10, Branch 10, Account 10, TxTp 6, GRVNo I, LineNo I, StockCode 25, LinkCode 25, SeqNo I, "
      "Code 10, Description 50, DiscMethod 1, DiscType 1, Discount F, DiscValue F, RecvPrice F, Costed 1, "
      "GLAccNo I, GLSubAccNo I, DiscountExcl F, DiscountIncl F, DiscountVAT F, CCYCode 5, CCYRateDate 10, "
      "CCYRate F, CCYTotal F" },
    { "TempGRVDReb",
      "CO 10, Branch 10, Account 10, SubAccount 10, TxTp 6, GRVNo I, LineNo I, StockCode 25, LinkCode 25, "
      "SequenceNo I, RebateNo I, RebateCode 10, Description 50, RebatePerc F, RebateValue F, Rebate F, "
      "Quantity F, RebateTotal F, RebateVAT F, ClaimMethod 1, ClaimFreq 1, Costed 1, Settlement 1, "
      "ProfitCalc 1, DTODate 10, DTOTime 8, DTOUser 10, DTOMacID 25, Units I, LinkQty F, CostedToRebate 1, "
      "BuyGroupAcc 10" },
    { "TempGRVDScan",
      "CO 10, Branch 10, Account 10, TxTp 6, GRVNo I, LineNo I, StockCode 25, LinkCode 25, "
      "Description1 50, Units I, PackSize 10, ScanCode 25, ScanQty F, OrdQty F, InvQty F, Notes 250, "
      "DTODate 10, DTOTime 8, DTOUser 10, DTOMacID 20" },
    { "TempGRVDSer",
      "CO 10, Branch 10, Account 10, TxTp 6, GRVNo I, LineNo I, StockCode 25, LinkCode 25, SerialNo 25, "
      "RecvDate 10, Period I, ExpireDate 10" },
    { "TempGRVDTally",
      "CO 10, Branch 10, Account 10, TxTp 6, GRVNo I, LineNo I, StockCode 25, LinkCode 25, ClaimCode 10, "
      "Description 50, ValueType 1, Value F, ClaimAmountExcl F, ClaimAmountIncl F, ClaimNo I" },
    { "TempGRVDSizes",
      "CO 10, Branch 10, Account 10, TxTp 6, GRVNo I, LineNo I, StockCode 25, LinkCode 25, Seq I, "
      "SizeCode 20, Quantity F, CostExcl F, CostIncl F, SellExcl F, SellIncl F" },
    { "TempGRVDBoxes",
      "CO 10, Branch 10, Account 10, TxTp 6, GRVNo I, BoxNo I, StockCode 25, LinkCode 25, Quantity F, "
      "WH 5, BoxStatus 1, BinLoc 20, BinDate 10, BinTime 8, BinUser 10, BinMacID 25" },
    { "TempGRVDBinBox",
      "CO 10, Branch 10, Account 10, TxTp 6, GRVNo I, BoxNo I, StockCode 25, LinkCode 25, WH 5, BinLoc 20, "
      "BinType 1, BinQty F, BinDate 10, BinTime 8, BinUser 10, BinMacID 25, BinStatus 1" },
    { "TempPurOrdHdr",
      "CO 10, Branch 10, Account 10, SubAccount 10, OrderNo I, OrderDate 10, DeliveryDate 10, "
      "DeliveryTime 8, Name 50, Address1 40, Address2 40, Address3 40, Address4 40, PostalCode 4, "
      "Telephone 40, Fax 40, Email 60, Contact 30, Buyer 20, TermCode 1, Reference 30, OrdCardNo I, "
      "GRVNo I, Status 1, VATIndicator 1, TotalCases F, TotalPallettes F, TotalWeight F, TotalDiscount F, "
      "TotalDimension F, TotalVAT F, TotalExcl F, TotalIncl F, Notes ntext, DTODate 10, DTOTime 8, "
      "DTOUser 10, DTOMacID 20, SuggOrdExcl F, SuggOrdIncl F, WH 5, CommMethod 1, PurCardRule 1, "
      "Approved 1, ApproveDate 10, ApprovedUser 20, ApprocedUser 20, PaymentDate 10, DueOverride 1, "
      "DetailLines I, ExtendedTerms 1, ExtendedDays I, ExtendedDate 10, DestCO 10, DestBranch 10, "
      "DEBAccount 20, Indicators 20, BaseType 6, BaseRef 20, SuppAcc 20, Version 20, Inuse 30, "
      "DoctallyExcl F, DoctallyIncl F, DEBRefAccount 20, CCYCode 5, CCYRateDate 10, CCYRate F, "
      "CCYTotalExcl F, CCYTotalIncl F, CCYTotalVAT F" },
    { "TempPurOrdHdrRule",
      "CO 10, Branch 10, Account 10, OrderNo I, Supplier 10, PurCardRule 1, UseCost 1, IgnoreBackOrd 1, "
      "PurchaseItems 1, OrderType 1, OrderDays I, SalesMonths I, IncludeZeroMths 1, LeadDays I, "
      "FromDate 10, ToDate 10, Periods I, PeriodDays I, PeriodOrder I, PeriodAvgCalcInd 1, "
      "CriteriaSelected 1, AltSupplierItems 1" },
    { "TempPurOrdHdrClaim",
      "CO 10, Branch 10, Account 10, OrderNo I, ClaimCode 10, ClaimDesc 50, ApplyToCost 1, AmountExcl F, "
      "AmountIncl F, CCYCode 5, CCYRateDate 10, CCYRate F, CCYTotalExcl F, CCYTotalIncl F, DealNo I" },
    { "TempPurOrdHdrDis",
      "CO 10, Branch 10, Account 10, SubAccount 10, OrderNo I, SequenceNo I, DiscountCode 10, "
      "Description 50, DiscMethod 1, DiscType 1, Costed 1, Discount F, DiscountExcl F, DiscountIncl F, "
      "CCYCode 5, CCYRateDate 10, CCYRate F, CCYDiscExcl F, CCYDiscIncl F, DTODate 10, DTOTime 8, "
      "DTOUser 10, DTOMacID 20" },
    { "TempPurOrdDet",
      "CO 10, Branch 10, Account 10, SubAccount 10, OrderNo I, StockCode 25, LinkCode 25, Description1 50, "
      "Description2 50, Quantity F, FreeQty F, RecvQty F, BalQty F, Price F, PriceExcl F, PriceIncl F, "
      "Discount F, VAT F, TotalExcl F, TotalIncl F, VATIndicator 1, FreeStockInd 1, SellExcl F, "
      "SellIncl F, AvgCostExcl F, AvgCostIncl F, BuyCostExcl F, BuyCostIncl F, ListCostExcl F, "
      "ListCostIncl F, GRVQuantity F, GRVCostExcl F, GRVCostIncl F, TotalUnits F, TotalCases F, "
      "TotalPalettes F, TotalWeight F, Dimension F, SerialTrack 1, SizeItem 1, Barcode 25, SuppCode 50, "
      "DTODate 10, DTOTime 8, DTOUser 10, DTOMacID 20, LineNo I, VATCode 2, VATRate F, SuggExcl F, "
      "SuggIncl F, BalanceQty F, WH 5, RecFreeQty F, BalFreeQty F, Units I, LinkQty F, LinkFreeQty F, "
      "LinkRecvQty F, LinkBalQty F, LinkRecvFreeQty F, LinkBalFreeQty F, DocClaimExcl F, DocClaimIncl F, "
      "LineClaimExcl F, LineClaimIncl F, ScanQty F, ScanLinkQty F, Onhand F, BackOrders F, Supplier 10, "
      "MinQty F, MaxQty F, PurCardRule 1, QtyDecimal I, CostDecimal I, SellDecimal I, Periods I, "
      "PeriodDays I, PeriodOrder I, PeriodAvgCalcInd 1, Period1 F, Period2 F, Period3 F, Period4 F, "
      "Period5 F, Period6 F, Period7 F, Period8 F, Period9 F, Period10 F, Period11 F, Period12 F, "
      "PeriodDays1 I, PeriodDays2 I, PeriodDays3 I, PeriodDays4 I, PeriodDays5 I, TileItem 1, SqmBox F, "
      "TileSize 20, TileGrade 20, NoOfBox I, CCYCode 5, CCYRateDate 10, CCYRate F, CCYTotalExcl F, "
      "CCYTotalIncl F, CCYTotalVAT F" },
    { "TempPurOrdDetClaim",
      "CO 10, Branch 10, Account 10, OrderNo I, LineNo I, StockCode 25, LinkCode 25, ClaimCode 10, "
      "ClaimDesc 50, ApplyToCost 1, AmountExcl F, AmountIncl F, TotalAmountExcl F, TotalAmountIncl F, "
      "CCYCode 5, CCYRateDate 10, CCYRate F, CCYTotalExcl F, CCYTotalIncl F, CCYTotalVAT F, DealNo I" },
    { "TempPurOrdDetDis",
      "CO 10, Branch 10, Account 10, SubAccount 10, OrderNo I, StockCode 25, LinkCode 25, LineNo I, "
      "SequenceNo I, DiscountCode 10, Description 50, DiscountMethod 1, DiscountType 1, Costed 1, "
      "DiscValue F, Discount F, DiscountExcl F, DiscountIncl F, FreeStockCode 25, FreeLinkCode 25, "
      "FreeDescription1 50, FreeDescription2 50, FreeQuantity F, FreePerQty F, CCYCode 5, CCYRateDate 10, "
      "CCYRate F, CCYDiscExcl F, CCYDiscIncl F, CCYDiscount F, DTODate 10, DTOTime 8, DTOUser 10, "
      "DTOMacID 20" },
    { "TempPurOrdDetPrice",
      "CO 10, Branch 10, Account 10, OrderNo I, LineNo I, StockCode 25, LinkCode 25, PriceCode 10, "
      "Description 50, Units I, Excl F, Incl F, MUP F, GP F, OldExcl F, OldIncl F, OldMUP F, OldGP F" },
    { "TempPurOrdDetSizes",
      "CO 10, Branch 10, Account 10, SubAccount 10, OrderNo I, LineNo I, StockCode 25, LinkCode 25, Seq I, "
      "SizeCode 20, Quantity F, CostExcl F, CostIncl F, SellExcl F, SellIncl F" },
    { "TempUpliftHdr",
      "CO 10, Branch 10, Account 10, DocNo 20, TranDate 10, TotalIncl F, TotalExcl F, TotalVAT F, AP I, "
      "Status 1, VATIndicator 1, RetnNo I, RetnDate 10, InterCO 1, Notes 1024, CreateDate 10, "
      "CreateTime 8, CreateUser 10, CreateMacID 20, AuthUser 10, AuthDate 10, AuthTime 8, AuthMacID 20" },
    { "TempUpliftDet",
      "CO 10, Branch 10, Account 10, DocNo 20, TranDate 10, LineNo I, StockCode 25, LinkCode 25, "
      "Description1 50, Description2 50, StockType 1, AP I, Quantity F, LinkQty F, Price F, PriceExcl F, "
      "PriceIncl F, TotalExcl F, TotalIncl F, TotalVAT F, Units F, VATCode 2, VATRate F, VATIndicator 1, "
      "SuppCode 25, BarCode 25, Weight F, Status 1, Notes 1024" },
    { "TempPURXPOHdr",
      "CO 10, Branch 10, OrderType 1, OrderNo I, OrderDate 10, Status 1, VATIndicator 1, OrdLineCnt I, "
      "OrdTotalCases F, OrdTotalPallettes F, OrdTotalWeight F, OrdTotalDimension F, OrdTotalVAT F, "
      "OrdTotalExcl F, OrdTotalIncl F, WH 5, XPCReplyDate 10, XPCOrdRef I, XPCLineCnt I, XPCTotalExcl F, "
      "XPCTotalIncl F, InUse 30, CreateDate 10, CreateTime 8, CreateUser 10, CreateMacID 20, AuthDate 10, "
      "AuthTime 8, AuthUser 10, AuthMacID 20" },
    { "TempPURXPOHdrRule",
      "CO 5, Branch 5, OrderNo I, LineNo I, StockCode 25, LinkCode 25, PriceCode 10, Description 50, "
      "Units I, Excl F, Incl F, MUP F, GP F, OldExcl F, OldIncl F, OldMUP F, OldGP F" },
    { "TempPURXPODet",
      "CO 10, Branch 10, OrderNo I, OrderDate 10, LineNo I, StockCode 25, LinkCode 25, Description1 50, "
      "Description2 50, Barcode 25, SuppCode 50, NappiCode 10, VendorCode 30, VendorName 50, Quantity F, "
      "WH 5, Price F, PriceExcl F, PriceIncl F, Units I, VAT F, TotalExcl F, TotalIncl F, VATIndicator 1, "
      "SellExcl F, SellIncl F, AvgCostExcl F, AvgCostIncl F, BuyCostExcl F, BuyCostIncl F, ListCostExcl F, "
      "ListCostIncl F, TotalUnits F, TotalCases F, TotalPalettes F, TotalWeight F, Dimension F, VATCode 2, "
      "VATRate F, LinkQty F, Onhand F, MinQty F, MaxQty F, Supplier 10, Periods I, PeriodDays I, "
      "PeriodOrder I, PeriodAvgCalcInd 1, PeriodDays1 F, PeriodDays2 F, PeriodDays3 F, PeriodDays4 F, "
      "PeriodDays5 F, Period1 F, Period2 F, Period3 F, Period4 F, Period5 F, Period6 F, Period7 F, "
      "Period8 F, Period9 F, Period10 F, Period11 F, Period12 F, XPCQuantity F, XPCPriceExcl F, "
      "XPCPriceIncl F, XPCTotalExcl F, XPCTotalIncl F, XPCOrdRef I, XPCOrdNo I" },
    { "TempPURXPODetPrice",
      "CO 10, Branch 10, Account 10, OrderNo I, LineNo I, StockCode 25, LinkCode 25, PriceCode 10, "
      "Description 50, Units I, Excl F, Incl F, MUP F, GP F, OldExcl F, OldIncl F, OldMUP F, OldGP F" },
    { "TempDocHdr",
      "CO 10, Branch 10, TxTp 6, DocNo I, TranDate 10, Reference 50, Details 50, TotalExcl F, TotalIncl F, "
      "DocVAT F, FromBranch 10, ToBranch 10, FromWH 10, ToWH 10, PrintPrice 1, PriceCat 2, Status 1, "
      "SAPDocNo 20, CreateUser 10, CreateDate 10, CreateTime 8, CreateMacID 20, AuthUser 10, AuthDate 10, "
      "Authtime 8, AuthMacID 20, AdjReason 10, StockTake 1, BaseTxTp 6, BaseDoc 20, BaseRef 20, "
      "Notes 2048, AP I, DetailLines I, GLTrace I, IBRReqNo I, IBTType 1, IBTRebate F, Version 20" },
    { "TempDocDet",
      "CO 10, Branch 10, TxTp 6, DocNo I, LineNo I, StockCode 25, LinkCode 25, StockType 1, "
      "Description1 50, Description2 50, Quantity F, Price F, TotalExcl F, TotalIncl F, TotalVAT F, "
      "VATCode 2, VATRate F, CaptureQty F, CaptureType 1, AdjustType 1, SuppCode 25, BarCode 25, "
      "SerialTrack 1, SizeItem 1, TileItem 1, TileBatchTrack 1, LastCostExcl F, LastCostIncl F, "
      "AvgCostExcl F, AvgCostIncl F, SellIncl F, SellExcl F, Onhand F, RebAmnt F, SqmBox F, NoOfBox F, "
      "Cases F, DTODate 10, DTOTime 8, DTOUser 10, DTOMacID 20, TranDate 10, LinkQty F, AP I, "
      "LineIBTRebate F, RebAvgAmnt F, Units I, Onhand2 F, VirtualCard 1, IBTType 1, RecvQty F, Status 1" },
    { "TempDocBins",
      "CO 10, Branch 10, Account 10, TxTp 6, DocNo I, LineNo I, StockCode 25, LinkCode 25, WH 10, "
      "BinLoc 20, Quantity F" },
    { "TempDocSerials",
      "CO 10, Branch 10, TxTp 6, DocNo I, LineNo I, StockCode 25, LinkCode 25, SerialNo 50, "
      "LinkedSerial 50, NoOfBox I" },
    { "TempDocSizes",
      "CO 10, Branch 10, Account 10, TxTp 6, DocNo I, LineNo I, StockCode 25, LinkCode 25, Seq I, "
      "SizeCode 20, Quantity F, OldQty F, CostExcl F, CostIncl F, SellExcl F, SellIncl F" },
};
}

// Hands out a read-only view of the array above without copying it. The span takes its length from
// the array type, so an entry added to or removed from kTables changes what callers see with no
// count to maintain here. The array has static storage, so the view does not dangle after the
// return, and callers have nothing to free. Because kTables sits in an unnamed namespace, other
// source files cannot name it and reach the entries through this function, in the order they are
// written.
std::span<const TillTable> tempTables() { return kTables; }

}
