// The point-of-sale tables of the till database: tills and their cash-ups,
// cash-office records, pick-ups and counts, pay-outs, till audit, cashiers,
// the cash-handling device log, airtime products, voids, vouchers and the
// loyalty (VIP) members.
#include "tilltables.h"

namespace TillTables {
namespace {
// Each structure is written out in full, so related tables do not follow one another.
// POSTillMaster and POSTillHistory share most columns, yet one has UnderOver where the other has
// OverUnder, and only the history has DepositSlipNo, DepositDate and DepositTime; a column wanted
// in both must be added twice. POSTillPickUps and POSTillPickUpCount have CO, Branch, TillNo,
// CashupNo, PickUpDate and PickUpTime in common, the columns by which counted coins can be matched
// to a pick-up, so these should keep equal sizes. The same holds for TxTp, TillNo and DocNo in
// POSVoidsHdr and POSVoidsDet.
const TillTable kTables[] = {
    { "POSTillMaster",
      "CO 10, Branch 10, TillNo 5, CashierID 20, CashupNo I, Name 30, Status 1, DocPrefix 3, OpenFloat F, "
      "CloseFloat F, Cash F, Cheques F, CreditCards F, Vouchers F, Transfers F, TenderAmount1 F, "
      "TenderAmount2 F, TenderAmount3 F, TenderAmount4 F, CashCount F, ChequesCount F, CreditCardsCount F, "
      "VouchersCount F, TransfersCount F, Tender1Count F, Tender2Count F, Tender3Count F, Tender4Count F, "
      "TenderCode1 20, TenderCode2 20, TenderCode3 20, TenderCode4 20, Pickups F, Payouts F, "
      "LastCashUpdate 10, LastCashUpTime 8, LastTxTp 6, LastDocNo 15, DTODate 10, DTOTime 8, DTOUser 10, "
      "DTOMacID 20, TillMessage 200, SealNo 20, SealSecurity 20, DefaultFloat F, VoidCount I, "
      "RoundingUP F, RoundingDown F, CashCountGross F, UnlockKey 20, ReliefTill 10, TenderForm1 2, "
      "TenderForm2 2, TenderForm3 2, TenderForm4 2, ManDiscount F, ManTotal F, ReturnTill 1, "
      "ReturnVouchers 1, AdminTill 1, UnderOver F, SysLock 1, DefaultName 30, ParkSalesOnly 1, "
      "ParkSalesMaxLimit F, ExpressTill 1, ExpressStatus 1, TellerTill 1, ExpressCallTime I, "
      "ExpressCallTill 5, Wallets F, WalletsCount F, WalletKey 20, WalletPIN 20, COFTillNo 5, "
      "CashDevice 2, DateOpen 10, TimeOpen 8, DateClose 10, TimeClose 8, BioID I" },
    { "POSTillHistory",
      "CO 10, Branch 10, TillNo 5, CashierID 20, CashUpDate 10, CashUpNo I, Name 30, OpenFloat F, "
      "CloseFloat F, Cash F, Cheques F, CreditCards F, Vouchers F, Transfers F, TenderAmount1 F, "
      "TenderAmount2 F, TenderAmount3 F, TenderAmount4 F, CashCount F, ChequesCount F, CreditCardsCount F, "
      "VouchersCount F, TransfersCount F, Tender1Count F, Tender2Count F, Tender3Count F, Tender4Count F, "
      "TenderCode1 20, TenderCode2 20, TenderCode3 20, TenderCode4 20, Pickups F, Payouts F, OverUnder F, "
      "LastCashUpDate 10, LastCashUpTime 8, LastTxTp 6, LastDocNo 15, DTODate 10, DTOTime 8, DTOUser 10, "
      "DTOMacID 20, TillMessage 200, SealNo 20, SealSecurity 20, DefaultFloat F, VoidCount I, "
      "RoundingUP F, RoundingDown F, CashCountGross F, TenderForm1 2, TenderForm2 2, TenderForm3 2, "
      "TenderForm4 2, ManDiscount F, ManTotal F, ReturnTill 1, ReturnVouchers 1, DepositSlipNo 20, "
      "DepositDate 10, DepositTime 10, ReliefTill 1, AdminTill 1, SysLock 1, DefaultName 30, "
      "ParkSalesOnly 1, ParkSalesMaxLimit F, ExpressTill 1, ExpressStatus 1, TellerTill 1, "
      "ExpressCallTime I, ExpressCallTill 5, Wallets F, WalletsCount F, COFTillNo 5, CashDevice 2, "
      "DateOpen 10, TimeOpen 8, DateClose 10, TimeClose 8" },
    { "POSCOFMaster",
      "CO 10, Branch 10, TillNo 5, CashUpNo I, CashUpDate 10, Name 30, OpenFloat F, CloseFloat F, Cash F, "
      "Cheques F, CreditCards F, Vouchers F, Transfers F, TenderAmount1 F, TenderAmount2 F, "
      "TenderAmount3 F, TenderAmount4 F, PUCash F, PUCheques F, PUCreditCards F, PUVouchers F, "
      "PUTransfers F, PUTenderAmount1 F, PUTenderAmount2 F, PUTenderAmount3 F, PUTenderAmount4 F, "
      "OverUnder F, TenderCode1 20, TenderCode2 20, TenderCode3 20, TenderCode4 20, DateOpen 10, "
      "TimeOpen 8, DateClose 10, TimeClose 8, PickUpDate 10, PickUpTime 8, Status 1, DTODate 10, "
      "DTOTime 8, DTOUser 10, DTOMacID 20" },
    { "POSTillPickUps",
      "CO 10, Branch 10, TillNo 5, CashupNo I, PickUpDate 10, PickUpTime 8, Cash F, Cheques F, "
      "CreditCards F, Vouchers F, Transfers F, TenderAmount1 F, TenderAmount2 F, TenderAmount3 F, "
      "TenderAmount4 F, CashOfficeTill 5, DTODate 10, DTOTime 8, DTOUser 10, DTOMacID 20, COFtillNo 5, "
      "PickupNotes F, PickupCoins F, Wallets F, CountNo I" },
    { "POSTillPickUpCount",
      "CO 10, Branch 10, TillNo 5, CashupNo I, PickUpDate 10, PickUpTime 8, CoinCode 5, Description 20, "
      "CoinCount F, Amount F, CoinType 1, CoinValue F" },
    { "POSTillCount",
      "CO 10, Branch 10, TillNo 5, CashUpDate 10, CashUpNo I, CoinCode 5, CoinCount F, Description 20" },
    { "POSTillAudit",
      "CO 10, Branch 10, TillNo 5, FunctionCode 2, Details 50, UnlockKey 20, DTODate 10, DTOTime 8, "
      "DTOUser 10, DTOMacID 20" },
    { "POSPayOuts",
      "CO 10, Branch 10, TillNo 5, CashupNo I, DocNo 20, TxTp 6, PayoutCode 10, PayDate 10, Paytime 8, "
      "Payee 50, Details 50, Reference 20, Supervisor 10, Amount F, VATAmount F, GLAcNo 10, SAPGLAcNo 20, "
      "DTODate 10, DTOTime 8, DTOUser 10, DTOMacID 20" },
    { "POSCashiers",
      "CO 10, Branch 10, EmplNo 20, Name 50, Status 1, DefUserGroup 10, IDNumber 20" },
    { "POSCashGuardLog",
      "CO 10, Branch 10, DeviceID 10, TranDate 10, TranTime 8, TranType 1, TxTp 6, DocNo 25, Amount F" },
    { "POSAirtimeMaster",
      "CO 10, Branch 10, Manufacturer 30, CatCode 10, CatDescription 50, VATCode 1, DiscType 1, DiscValue F" },
    { "POSVoidsHdr",
      "CO 10, Branch 10, TxTp 6, TillNo 5, DocNo 15, Account 10, TranDate 10, TranTime 8, TotalVAT F, "
      "TotalExcl F, TotalIncl F, VoidType 1, DTODate 10, DTOTime 8, DTOUser 10, DTOMacID 20" },
    { "POSVoidsDet",
      "CO 10, Branch 10, TxTp 6, TillNo 5, DocNo 15, StockCode 25, LinkCode 25, Description1 50, "
      "Quantity F, PriceExcl F, PriceIncl F, LineVAT F, LineTotalExcl F, LineTotalIncl F, VoidType 1" },
    { "POSVouchers",
      "CO 10, VoucherBranch 10, VoucherNo 20, VoucherType 1, DateCreated 10, VoucherExpDate 10, Amount F, "
      "VAT F, VoucherTxTp 6, Status 1, DocTxTp 6, DocNo 15, TillNo 5, Account 10, Name 50, Address1 40, "
      "Address2 40, Address3 40, Address4 40, Phone 20, IDNo 20, Description 50, PaidDate 10, "
      "PaidTillNo 5, PaidTxTp 6, PaidDocNo 15, Cashed 1, BaseBranch 10, BaseVoucherNo 20, "
      "BaseVoucherAmnt F, TargetBranch 10, TargetVoucherNo 20, TargetVoucherAmnt F, DTODate 10, DTOTime 8, "
      "DTOUser 10, DTOMacID 20, VoucherKey 20, PensionNo 1, ExternalNo 1, HandlingFee F, RetnCounterNo 25, "
      "OrigInvoiceNo 25, PickUpDate 10, PickUpTime 8, CashupNo I, PickupTill 10, EmptiesVerified 30, "
      "ReferenceNo 30, EMail 100" },
    { "POSVIPCategory",
      "CO 10, VIPCatCode 10, Description 50, DTODate 10, DTOTime 8, DTOUser 10, DTOMacID 20" },
    { "POSVIPMembers",
      "CO 10, VIPNo I, SourceBranch 10, VIPCardNo 30, Name 100, Title 10, Address1 50, Address2 50, "
      "Address3 50, Address4 50, PostCode 10, CellNo 20, Telephone 20, EMail 100, DateJoined 10, "
      "BirthDate 10, IDNo 30, Gender 1, Status 1, VIPCatCode 10, VIPPackCode 10, VIPGradeCode 10, "
      "DEBAccount 10, VendorCardNo 30, Area 50, Suburb 100, MemberPswd 10, DTODate 10, DTOTime 8, "
      "DTOUser 10, DTOMacID 20" },
    { "POSVIPMemCats",
      "CO 10, VIPNo I, VIPCatCode 10, DTODate 10, DTOTime 8, DTOUser 10, DTOMacID 20" },
    { "POSVIPDocs",
      "CO 10, VIPNo I, SourceBranch 10, TxTp 6, DocNo 15, TranDate 10, TotCostExcl F, TotCostIncl F, "
      "DocTotalExcl F, DocTotalIncl F, Profit F, GP F, HouseExcl F, HouseIncl F, HouseCostExcl F, "
      "HouseCostIncl F, HouseProfit F, HouseGP F, Points I" },
    { "POSVIPTxan",
      "CO 10, SourceBranch 10, VIPNo I, TranDate 10, TxTp 6, Details 100, DocNo 20, Reference 50, DrCr 1, "
      "Points I, DTODate 10, DTOTime 8, DTOUser 10, DTOMacID 20" },
};
}

// Hands out a view of the 19 rows in array order without copying them; the array has static
// storage, so the view can be kept for the whole run. The unnamed namespace keeps this kTables
// apart from the one behind documentTables(). Each table here also has a row in kRows of
// indexset.cpp, so renaming a table or an indexed column must be done in both places: VIPCardNo of
// POSVIPMembers, for instance, leads index 02 there. A column added to a row also needs a
// ColumnMaintenance entry for databases whose table already exists.
std::span<const TillTable> posTables() { return kTables; }

}
