// The debtor and stock tables of the till database: debtors with balances,
// contacts and special prices; stock items with balances, codes, prices,
// alternative barcodes and suppliers, serial numbers, kits, combos, customer
// price rules, variant promotions, quick-scan menus, properties, images and
// bin locations.
#include "tilltables.h"

namespace TillTables {
namespace {
// Each entry is a table name followed by one string that lists its columns, separated by commas.
// Adjacent literals join into that string, so every piece but the last ends in ", " inside the
// quotes. Without it "BusAddress1 40" and "BusAddress2 40" would run together as "BusAddress1
// 40BusAddress2 40". A comma outside the quotes would instead start another member of the entry.
// The column name ends at the first space and the rest may hold more spaces, as in "GRVNo int
// default 0 (nullable)". Equal names need not have equal sizes: Account is 10 in DEBMaster and 20
// in DEBStockPrice.
const TillTable kTables[] = {
    { "DEBMaster",
      "CO 10, Branch 10, Account 10, DebtorType 1, Name 50, TradeName 50, LegalName 50, BusAddress1 40, "
      "BusAddress2 40, BusAddress3 40, BusAddress4 40, BusPostCode 6, PostAddress1 40, PostAddress2 40, "
      "PostAddress3 40, PostAddress4 40, PostCode 6, Telephone 40, Telephone2 40, CellPhone 20, Email 70, "
      "Fax 20, IDNo 20, Contact 30, AccountType 2, SaleType 1, VATIndicator 1, Interest 1, Status 1, "
      "ReasonCode 20, Reason 250, MainAccount 10, CreditLimit F, LimitChk 1, TempCRLimit F, "
      "TempCRLimitDate 10, TermCode 1, Area 10, Region 10, Route 10, CityCode 50, TravelDistance F, "
      "Salesrep 10, Category2 10, Balance F, PriceCat 2, CostPlus F, CostPlusF F, CostPlusCode 1, "
      "AllowPromo 1, SellPlus F, SellPlusPromo 1, SellMinus F, SellMinusPromo 1, DeptPrice 1, LastPrice 1, "
      "AltCode 1, CgsLimit F, CgsExpDT 10, CGSFile 20, CreateDate 10, CreateTime 8, CreateUser 10, "
      "CreateMacID 20, DTODate 10, DTOTime 8, DTOUser 10, DTOMacID 20, Notepad ntext, VATNumber 20, "
      "BPNumber 20, GroupType 1, PayMthd 20, Currency 3, Category 10, GroupCode 10, PartialOrders 1, "
      "BankName 50, BankBranchName 50, BankBranchCode 20, BankAccNo 50, BankAccName 50, CommsMthd 1, "
      "BankCheqLimit F, Inhouse 1, VIP 1, TermFromValue I, TermFromType 1, TermFrom 1, TermDiscount F, "
      "MonthEnd I, StmtFreq 1, StmtFreqDOW I, DefBranch 5, PDCs F, RentalIncl F, Website 1024, DestCO 5, "
      "DestBranch 5, CRDAccount 20, InterComp 1, Version 20, Consolidate varchar(1), ItemPrice 1, "
      "CRMCode 10, CRMAccNo 20, MailInd 1, SMSInd 1, Longitude 20, Latitude 20, Distribution 1, "
      "StokvelInd 1, StokvelPswd I, ECommInd 1, ECommPswd 10, VendorNo 30, CGSLimGranted 10, CORegNo 20, "
      "LicenseNo 20, LicenseExpDate 10, LicenseExpAction 1, LicenseType 10, LicenseDescription 255, "
      "PreAuthInd 1, Grading 1, InterCompany 1, ICCompanyCode 10, ICBranchCode 10, ICCrdAccount 10, "
      "ContraDEBAccount 10, BlockReturns 1, CustOrderNo 1, DebDeal 1, HasEmptiesLoan 1, PickupAllowed 1, "
      "BEESInd 1, BEESAccountId 50, Channel 50, DeliveryScheduleId 20" },
    { "DEBBalance",
      "CO 10, Branch 10, DebtorType 1, Account 10, AP I, DCurr F, D030 F, D060 F, D090 F, D120 F, D150 F, "
      "D180 F, Dover F, PDC F, DTODate 10, DTOTime 8, DTOUser 10, DTOMacID 20" },
    { "DEBContacts",
      "CO 10, Branch 10, DebtorType 1, Account 10, Title 10, Name 50, Surname 50, Birthday 10, "
      "Designation 20, ResTelCode1 5, ResTelPhone1 20, ResTelCode2 5, ResTelPhone2 20, BizTelCode1 5, "
      "BizTelPhone1 20, CellPhone 20, BizFaxCode1 5, BizFax 20, Department 20, EMail 70, Website 1024, "
      "DTODate 10, DTOTime 8, DTOUser 10, DTOMacID 20, TelPhone 20, Fax 20, MailStmt 1, MailInv 1, "
      "MailOTP 1, SMSOTP 1, Status 1, PrtySeq I, SMSTxans 1, SMSMarketing 1" },
    { "DEBDeals",
      "CO 10, Branch 10, DealNo I, DebtorType 1, Account 10, Name 50, StockCode 25, LinkCode 25, "
      "Description1 50, PriceExcl F, PriceIncl F, FromDate 10, ToDate 10, MinimumBuy F, LastCostExcl F, "
      "LastCostIncl F, AvgCostExcl F, AvgCostIncl F, CreatedDate 10, CreatedTime 8, CreatedUser 10, "
      "CreatedMacID 20, DTODate 10, DTOTime 8, DTOUser 10, DTOMacID 20, RebAmnt F, RebAvgAmnt F, "
      "ReasonCode 10, ProductionDate 10, DealRangeDays I" },
    { "DEBDeptPrice",
      "CO 10, Branch 10, Account 20, DeptCode 10, Supplier 20, PriceCode 5, CostPlus F, CostPlusF F, "
      "SellPlus F, SellMinus F, AllowPromo 1, ExcludeAcc 1, ExcludeTender 2, SellMinusPromo 1, "
      "SellPlusPromo 1, Discount F, DTODate 10, DTOTime 8, DTOUser 10, DTOMacID 20" },
    { "DEBStockPrice",
      "CO 10, Branch 10, Account 20, StockCode 25, PriceCode 5, CostPlus F, SellPlus F, SellMinus F, "
      "Discount F, AllowPromo 1, ExcludeAcc 1, ExcludeTender 2, SellMinusPromo 1, SellPlusPromo 1, "
      "DTODate 10, DTOTime 8, DTOUser 10, DTOMacID 20, LinkCode 25" },
    { "STKMaster",
      "CO 10, Branch 10, StockType 1, StockCode 25, LinkCode 25, Description1 50, Description2 50, "
      "VATCode 2, DeptCode 10, SubDept 10, Category1 10, Category2 10, Category3 10, Category4 10, "
      "Supplier 10, SuppCode 50, BarCode 25, Variant 10, Units I, Singles I, PackCase I, CasePall I, "
      "Weight F, Binlocation 20, ItemLength F, ItemBreadth F, ItemHeight F, SerialTrack 1, LinkedSerial 1, "
      "KitFunction 1, NegativeQty 1, PurchaseItem 1, SaleItem 1, InventoryItem 1, PrintLabel 1, MiscGP F, "
      "QtyDecimal I, CostDecimal I, SellDecimal I, SqmBox F, TileSize 20, TileBatchTrack 1, TileGrade 20, "
      "AutoPurOrder 1, SCTemplate 10, LengthColor I, LengthSize I, Descriptions max, Food 10, KVI 1, "
      "DivertCode 25, ScaleType 1, Status 1, WTCaseStart I, WTCaseLength I, WTCaseFactor I, "
      "LastCostExcl F, LastCostIncl F, AvgCostExcl F, AvgCostIncl F, BuyCostExcl F, BuyCostIncl F, "
      "RebateAvgExcl F, RebateLastExcl F, CostCode 25, Property01 10, Property02 10, Property03 10, "
      "Property04 10, Property05 10, Property06 10, Property07 10, Property08 10, Property09 10, "
      "Property10 10, PromFDate 10, PromTDate 10, PromFTime 8, PromTTime 8, PromMaxQty F, PromQtySold F, "
      "PromMCust F, PromPerm 1, SugSell F, MinQty F, MaxQty F, ReOrderType 1, CustomsGroup 10, "
      "CustomsRate F, DefaultWH 10, DeliveryItem 1, ForeignBuyCost F, ForeignCCY 3, Manufacturer 50, "
      "LastCountedDate 10, LastSaleDate 10, LeadTimeDays I, GLSalesAcc 10, GLExpenseAcc 10, PackSize 10, "
      "PurCardPrty I, AverageSTK I, CostPlusExcl F, CostPlusIncl F, DCItem 1, TDSS 1, SeasonCode 10, "
      "ChangeSelling 1, PurCardRule 3, KitPrint 1, KitBuildPer I, ItemID I, Frequency 1, StockTakeDate 10, "
      "OrdCase char(1), Express 1, IgnorePallet 1, Template 20, SellBelowCost 1, ExclGRVDisc 1, "
      "ExpressItem 1, ScaleItem 1, BCAdjFactor F, BCAdjFrom 10, BCAdjTo 10, BCPriceIncr 1, BaseCostExcl F, "
      "BaseCostIncl F, BCAdjFactorPerc F, BCAdjFactorVal F, Description3 50, OutSesnOrd 1, DefaultGP F, "
      "AllowReturns 1, VirtualCard 1, KitCostDesc1 50, KitCostDesc2 50, KitCostDesc3 50, KitCost1 F, "
      "KitCost2 F, KitCost3 F, KitWastePerc F, BinlocMin F, BinlocMax F, BinlocRate F, ReportingItem 1, "
      "SaleGroup 1, LastRecvSupp 10, AvgSalesQty F, ScalePrice 1, KitWeightTol F, GLPostGroup 10, "
      "OnlineRange 1, FabricItem 1, TileItem 1, WeightedItem 1, BestBeforeCode 10, PalletItem 1, "
      "SplitCodeItem 1, TareWeight F, LoyaltyPnts I, KitCostFactor F, SellByDays I, UNIPin 1, "
      "DispatchItem 1, DispatchWH 10, ShelfLifeDays I, CustomVATRate F, Notes max, SizeItem 1, BOMItem 1, "
      "OEMNumber 25, WooID I, OnlineURL max, IntegrationFlags 15, BeverageItem 1, AlcoholVolume F, "
      "BrandID 20, CasingTemplate 50, ContainerID 50, CountryOfOrigin 50, DefaultLanguage 10, "
      "BriefDescription 255, IsEnabled 1, IsHidden 1, IsAlcoholic 1, IsNarcotic 1, FriendlyName 100, "
      "PackageID 50, PalletQuantity I, SubBrandID 50, VariableWeight 1, IsVariant 1, CreateDate 10, "
      "CreateTime 8, CreateUser 10, CreateMacID 20, DTODate 10, DTOTime 8, DTOUser 10, DTOMacID 20, "
      "Version 20" },
    { "STKTempBal",
      "CO 10, Branch 10, StockCode 25, WH 10, Onhand F, DTODate 10, DTOTime 8, DTOUser 10, DTOMacID 20" },
    { "STKMstSplitCodes",
      "CO 10, Branch 10, StockCode 25, LinkCode 25, SplitCode I, Description1 50, Units I, PriceExcl F, "
      "PriceIncl F, PromFDate 10, PromTDate 10, PromFTime 8, PromTTime 8, PromMaxQty F, PromQtySold F, "
      "PromMCust F, DTODate 10, DTOTime 8, DTOUser 10, DTOMacID 20" },
    { "STKMstSizes",
      "CO 10, Branch 10, StockCode 25, LinkCode 25, Seq I, SizeCode 20, Quantity F, CostExcl F, "
      "CostIncl F, SellExcl F, SellIncl F" },
    { "STKMstAssItems",
      "CO 10, Branch 10, StockCode 25, LinkCode 25, AssStockCode 25, AssLinkCode 25, AssDescription1 50, "
      "AssQty F, OEMNumber 25, OEMBrand 100, EANNumber 25" },
    { "STKPrice",
      "CO 10, Branch 10, StockCode 25, LinkCode 25, PriceCode 5, Description 50, FromDate 10, ToDate 10, "
      "Excl F, Incl F, MUP F, GP F, DiscP F, DiscV F, MaxDiscP F, MaxDiscV F, MinGP F, PriceRule 1, "
      "Rounding 1, DefaultMUP F, DefaultGP F, DTODate 10, DTOTime 8, DTOUser 10, DTOMacID 20, Version 20" },
    { "STKAltBarcodes",
      "CO 10, Branch 10, StockCode 25, LinkCode 25, Barcode 25, Description1 50, DTODate 10, DTOTime 8, "
      "DTOUser 10, DTOMacID 20" },
    { "STKAltStockCodes",
      "CO 10, Branch 10, StockCode 25, LinkCode 25, AltStockCode 25, AltLinkCode 25, Description1 50, "
      "DTODate 10, DTOTime 8, DTOUser 10, DTOMacID 20" },
    { "STKAltSuppliers",
      "CO 10, Branch 10, StockCode 25, LinkCode 25, Account 10, Name 50, SuppCode 50, Units F, "
      "PackSize 10, PackCase F, CasePall F, ReOrderType 1, PinRuleCode 5, DTODate 10, DTOTime 8, "
      "DTOUser 10, DTOMacID 20" },
    { "STKSerialMst",
      "CO 10, Branch 10, StockCode 25, LinkCode 25, SerialNo 50, Status 1, GRVTxTp 6, GRVAccount 10, "
      "GRVDate 10, GRVTime 8, GRVSuppDocNo 20, GRVNo int default 0 (nullable), "
      "GRVLineNo int default 0 (nullable), GRVWarrantyDays int default 0 (nullable), "
      "GRVWarrantyExpDate 20, DEBTxTp 6, DEBAccount 10, DEBName 50, DEBPhone 20, DEBDocNo 15, "
      "DEBDocDate 10, DEBDocLineNo int default 0 (nullable), DEBWarrantyDays int default 0 (nullable), "
      "DEBWarrantyExpDate 20, ProdOrdNo int default 0 (nullable), OrderNo 15, OrderDate 10, PickDate 10, "
      "PickTime 8, PickUser 10, PickMacID 20, PickSlipNo 15, PickSlipDate 10, PackLocation 10, "
      "LinkedSerialNo 50, SwopSerialNo 50, SwopDate 10, SwopTime 8, RetnDate 10, RetnTime 8, RetnTxTp 6, "
      "RetnDocNo 25, RetnAccount 10, Mass float default 0 (nullable), Tare float default 0 (nullable), "
      "Pieces int default 0 (nullable), Fridge 1, PalletNo int default 0 (nullable), DTODate 10, "
      "DTOTime 8, DTOUser 10, DTOMacID 20" },
    { "STKKitMaster",
      "CO 10, Branch 10, StockCode 25, KitStockCode 25, KitLinkCode 25, KitQty F, KitLinkQty F, "
      "KitUnits I, DTODate 10, DTOTime 8, DTOUser 10, DTOMacID 20, KitFixedCost 1, KitWaste 1, "
      "KitProdItem 1" },
    { "STKProperty",
      "CO 10, PropNo I, PropCode 10, PropDescription 50" },
    { "STKPromoImages",
      "CO 10, Branch 10, DispSeq I, ImageName 100, ImageDesc 100, ImageData image" },
    { "STKBluProducts",
      "CO 10, Branch 10, ProviderID I, ProviderName 100, ProductID I, ProductName 100, Category 50, "
      "Region 50" },
    { "STKBinLoc",
      "CO 10, Branch 10, WH 5, BinLoc 20, BinSize float default 0 (nullable), Picker 10, DTODate 10, "
      "DTOTime 8, DTOUser 10, DTOMacID 20" },
    { "STKComboHdr",
      "CO 10, Branch 10, ComboNo I, Description 50, FromDate 10, ToDate 10, SellExcl F, SellIncl F, "
      "CostExcl F, CostIncl F, DefSellExcl F, DefSellIncl F, MaxCust I, Status 1, CostOverride 1, "
      "DTODate 10, DTOTime 8, DTOUser 10, DTOMacID 20" },
    { "STKComboDet",
      "CO 10, Branch 10, ComboNo I, StockCode 25, LinkCode 25, VariantCode 10, Description 50, Quantity F, "
      "CostExcl F, CostIncl F, TotCostExcl F, TotCostIncl F, PercOfTotal F, SellExcl F, SellIncl F, "
      "TotalExcl F, TotalIncl F, DefSellExcl F, DefSellIncl F, CostOverride 1, OverCostExcl F, "
      "OverCostIncl F, DTODate 10, DTOTime 8, DTOUser 10, DTOMacID 20" },
    { "STKCprHdr",
      "CO 10, Branch 10, CprNo 10, Description 50, FromDate 10, ToDate 10, CprType 1, Scale 1, "
      "PriceRule 1, DTODate 10, DTOTime 8, DTOUser 10, DTOMacID 20, Source 1, OnlineRange 1" },
    { "STKCprDet",
      "CO 10, Branch 10, CprNo 10, StockCode 25, LinkCode 25, Description1 50, FromQty F, ToQty F, "
      "PrCode 2, DiscountPerc F, PriceExcl F, PriceIncl F, MinBuy F, MaxQty F, FreeStockCode 25, "
      "FreeLinkCode 25, FreeDescription1 50, FreeQty F, FreePer F, LastCostExcl F, LastCostIncl F, "
      "AvgCostExcl F, AvgCostIncl F, BuyCostExcl F, BuyCostIncl F, RebAmnt F, SalesQty F, SalesExcl F, "
      "SalesIncl F, SalesCostExcl F, SalesProfit F, SalesVAT F, SalesRebate F, PageNo I, SpotNo 10, "
      "ScaleRange 1, Units I, VATCode 2, ProductionDate 10, DealRangeDays I, LoyaltyPnts I, "
      "PriceDiscount F, VoucherDiscount F, SellBelowCost 1, DTODate 10, DTOTime 8, DTOUser 10, DTOMacID 20" },
    { "STKCprDeb",
      "CO 10, Branch 10, CprNo 10, Account 20, Name 50, DTODate 10, DTOTime 8, DTOUser 10, DTOMacID 20" },
    { "STKCPRGroup",
      "CO 10, Branch 10, CPRNo 10, UserGroup 20, GroupDesc 50, DTODate 10, DTOTime 8, DTOUser 10, "
      "DTOMacID 20" },
    { "STKCPRSupplier",
      "CO 10, Branch 10, CPRNo 10, Account 20, PriceCode 5, CostPlus F, CostPlusF F, SellPlus F, "
      "SellMinus F, AllowPromo 1, ExcludeAcc 1, ExcludeTender 2, SellMinusPromo 1, SellPlusPromo 1, "
      "Discount F, ForcePrice 1, DTODate 10, DTOTime 8, DTOUser 10, DTOMacID 20" },
    { "STKCPRVIPCats",
      "CO 10, Branch 10, CPRNo 10, VIPCatCode 10, Description 50, DTODate 10, DTOTime 8, DTOUser 10, "
      "DTOMacID 20" },
    { "STKVarPromHdr",
      "CO 10, Branch 10, VarPromNo I, Description 50, FromDate 10, ToDate 10, VarPromType 1, "
      "OnlineRange 1, DTODate 10, DTOTime 8, DTOUser 10, DTOMacID 20" },
    { "STKVarPromDet",
      "CO 10, Branch 10, VarPromNo I, VariantCode 10, FromQty F, ToQty F, PriceCode 5, Excl F, Incl F, "
      "VATCode 2" },
    { "STKVarPromDeb",
      "CO 10, Branch 10, VarPromNo I, Account 10, Name 50, DTODate 10, DTOTime 8, DTOUser 10, DTOMacID 20" },
    { "STKQuickScan",
      "CO 10, Branch 10, ButtonSeq I, ItemType 1, MenuCode 10, StockCode 25, LinkCode 25, Description1 50, "
      "ShortName 20, ImageIndex I, Quantity F, SplitCode I" },
    { "STKQuickScanSubMenu",
      "CO 10, Branch 10, MenuCode 10, ButtonSeq I, ItemType 1, StockCode 25, LinkCode 25, Description1 50, "
      "ShortName 20, ImageIndex I, Quantity F, SplitCode I" },
};
}

// Gives other files a view of the array, not a copy. The array has static storage, so the view
// stays valid after the call, and its entries are const. The span takes its length from the array,
// so a new entry needs no count changed and is seen in the order it is written. The unnamed
// namespace keeps this kTables apart from the array of the same name in systemtables.cpp. No
// column list here names RecID, the column sdb_PrimaryKeyStatement puts the key on, so the CREATE
// TABLE text passed to sdb_CreateTable has to supply it.
std::span<const TillTable> stockTables() { return kTables; }

}
