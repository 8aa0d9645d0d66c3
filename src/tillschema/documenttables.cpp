// The document tables of the till database. Documents (told apart by TxTp,
// numbered by DocNo) are kept in a family of tables that share structures:
// each structure is created under several names (DOC, POSPark for parked
// sales, Temp for working copies, ORD for order line displays). Also the
// import staging tables for documents and the signature tables.
#include "tilltables.h"

namespace TillTables {
namespace {
// Header: DOCHeader, POSParkHeader, TempHeader.
const char *const kHeader =
    "CO 10, Branch 10, TxTp 6, TillNo 5, CashierID 20, DocNo 15, Account 20, TranDate 10, TranTime 8, "
    "Name 50, Address1 40, Address2 40, Address3 40, Address4 40, Contact 20, Telephone 40, Fax 20, "
    "VATNumber 20, SalesRep 10, Reference 20, BaseType 6, BaseRef 20, VATIndicator 1, ExportDoc 1, "
    "DocDiscount F, TotalVAT F, TotalExcl F, TotalIncl F, TotalTaxable F, TotalExempt F, "
    "TotalCostExcl F, TotalCostIncl F, Transport F, Profit F, AP I, WH 5, PaymentDate 10, Details 250, "
    "Notes 250, DeliveryMethod 10, DeliveryDate 10, Dispatch 1, Cash F, Cheques F, CreditCards F, "
    "Vouchers F, Transfers F, TenderAmount1 F, TenderAmount2 F, TenderAmount3 F, TenderAmount4 F, "
    "Tendered F, TenderChange F, RoundingDown F, RoundingUp F, DTODate 10, DTOTime 8, DTOUser 10, "
    "DTOMacID 20, CashUpnumber I, CashUpdate 10, CashUptime 8, UField1 250, UField2 250, UField3 250, "
    "UField4 250, UnAllocated 1, ReturnInvoice 15, Deposit F, Paid F, Balance F, RefInv 15, OrderBy 20, "
    "PurchaseOrder 15, TermDays I, Status 1, PrintCount I, SBO_TimeStamp 30, DeliveryAddress1 40, "
    "DeliveryAddress2 40, DeliveryAddress3 40, DeliveryAddress4 40, EODDate 10, Supervisor 10, "
    "SAPDocNo 20, ServerStatus 1, ServerDate 10, ServerTime 8, DCurr F, D030 F, D060 F, D090 F, D120 F, "
    "D150 F, D180 F, DOver F, TotalLineDisc F, TotalRebAmnt F, Weight F, Cases F, Pallets F, "
    "Dimensions F, DrCr 1, DetailLines I, TotalDiscount F, FinalTotal F, ManProfit F, ManDiscount F, "
    "ManVAT F, ManTotal F, Version varchar(20), ScanUser 20, ScanDate 10, ScanTime 8, SourceBranch 10, "
    "InUse 30, CellPhone 40, DocDiscVAT F, DropSafe F, DispatchBranch 10, OnlineAccount 10, "
    "LicenseNo 20, LicenseExpDate 20, Wallets F, CCYSale 1, LoyaltyPnts I, RegNo 20, RaduvDiscExcl F, "
    "RaduvDiscIncl F, RaduvDiscVAT F, InUsePick 255, DocOrigin 10, DocOriginRef 255";
// Detail line: DOCDetails, POSParkDetails, TempDetails, TempDetailsParked, TempComboDetails.
const char *const kDetailLine =
    "CO 10, Branch 10, TxTp 6, TillNo 5, DocNo 15, Account 20, TranDate 10, LineNo I, StockCode 25, "
    "LinkCode 25, Description1 50, Description2 50, Quantity F, Price F, PriceExcl F, PriceIncl F, "
    "DiscountType 1, DiscountValue F, LineDiscount F, LineVAT F, LineTotal F, LineTotalExcl F, "
    "LineTotalIncl F, LinkQty F, VATCode 2, VATRate F, VATIndicator 1, CostExcl F, CostIncl F, "
    "TotalCostExcl F, TotalCostIncl F, Profit F, Wh 5, SalesRep 10, Dept 10, SubDept 10, Units I, "
    "Weight F, StockType 1, AP I, Text1 40, Text2 40, Text3 100, Text4 100, PriceCode 5, Promotion 1, "
    "PromotionType 1, PromotionCode 5, AuthoriseCode 10, PackSize 10, SerialTrack 1, SerialCount I, "
    "OldPrice F, SqmBox F, TileSize 20, TileGrade 20, NoOfBox I, Cases F, Palettes F, DispatchItem 1, "
    "DispatchID I, DispatchBranch 10, DispatchBox I, DispatchQty F, DispatchReturns F, "
    "DispatchBalance F, Status 1, BaseType 6, BaseRef 20, BaseLine I, RebAmnt F, FreeLineInd 1, "
    "CreditNoteReason 50, BarCode 25, EODDate 10, Supervisor 10, SapDocNo 20, QtyInvoice F, "
    "QtyReturned F, QtyBalance F, BaseDocAmnt F, BaseDocBal F, BasePayamnt F, BasePayDisc F, "
    "Dimensions F, DrCr 1, TotalDiscount F, FinalTotal F, ManProfit F, ManDiscount F, ManVAT F, "
    "ManTotal F, Onhand F, AvgWeekSale F, AvgCostExcl F, AvgCostIncl F, Supervisor2 10, RebAvgAmnt F, "
    "Variant 10, SourceBranch 10, BasePrice F, BasePriceCode 5, PriceChange 1, SaleGroup 1, ManQty F, "
    "ManPrice F, SplitCode I, SplitQty I, SplitUnits I, SplitPriceExcl F, SplitPriceIncl F, "
    "LoyaltyPnts I, PickQty F, PickBox I, FabricItem 1, SizeItem 1, SizeCode 20, DelMthd 10, "
    "ImportTxTp 6, ImportDocNo 20, ImportRecID I, PORequest 1, POReqNo I, POReqQty F, CCYCode 5, "
    "CCYRateDate 10, CCYRate F, CCYPriceExcl F, CCYPriceIncl F, CCYTotalExcl F, CCYTotalIncl F, "
    "CCYTax F, LineNotes max";
// Payment: DOCPayments, TempPayments.
const char *const kPayment =
    "CO 10, Branch 10, TxTp 6, TillNo 5, DocNo 15, PayCode 2, LineNo I, CheqNo 20, CheqDate 10, "
    "CheqAccNo 20, CheqName 30, CheqBank 20, CardNo 50, CardType 20, CardExpDate 10, CardCVC 5, "
    "CardName 50, CardBudget I, Phone 20, IDNo 20, Amount F, AuthCode 50, BatchNo 10, Supervisor 10, "
    "Status 1, VoucherType 1, VoucherNo 20, VoucherBranch 10, VoucherExpDate 10, VouchDate 10, "
    "VouchName 50, VouchAmount F, CashUpNumber 20, CashUpDate 10, CashUpTime 10, TranDate 10, "
    "Account 10, SourceBranch 10, CCTerminalID 50, CCSessionID 50, CCAcceptorID 20, CCAuthID 50, "
    "CCRRN 50, CCTxanID I, CCMerchantID 50, CCMerchantRef 50, CCUUID 50, CCPOSEntry 50, "
    "CCPinStatement 30, CCEMVAppLabel 50, CCEMVAID 50, CCEMVTVR 50, CCEMVTSI 50, CCEMVTC 50, ReconNo 20, "
    "CCYCode 5, CCYRateDate 10, CCYRate F, CCYAmount F, CCYChange F, Signature 500, Response ntext, "
    "BPNumber 20";
// Serial number: DOCSerials, TempSerials.
const char *const kSerialNumber =
    "CO 10, Branch 10, TxTp 12, TillNo 10, DocNo 30, Account 20, TranDate 20, LineNo I, StockCode 50, "
    "LinkCode 50, SerialNo 100, LinkedSerialNo 100, DispatchNo I, NoOfBox I";
// Voucher: DOCVouchers, TempVouchers.
const char *const kVoucher =
    "CO 10, Branch 10, TxTp 12, TillNo 10, DocNo 30, Account 20, TranDate 20, LineNo I, Status 1, "
    "MessageType 20, PrintString ntext, Cost F, HasVAT 10, Value F, VariableRate 10, VoucherCode 20, "
    "VoucherName 50, Voidable 10, SerialNo 20";
// Card payment: DOCBluPayments, TempBluPayments.
const char *const kCardPayment =
    "CO 10, Branch 10, TxTp 12, TillNo 10, DocNo 30, ProviderID 50, ProductID 25, AccountNo 25, "
    "CustomerName 50, CustomerSurname 50, AmountDue F, SessionID 50, RefNo 30, Message 1024, "
    "CallCentre 50, LocalAuthority 50, NoticeNumber 20, OffenceDateTime 20, OffenceDesc 50, "
    "VehicleRegNo 20, OwnerIDNo 20, OffenceLocation 50, EventType 32, EventCode I, ErrorCode I, "
    "ErrorText max, AeonErrorCode I, AeonErrorText max, Reference max, TrxId 20, BatchNumber 20, "
    "TerminalId 10, MerchantId max, TransNumber I, TransReference I, SysReference max, TransDateTime 20, "
    "BusinessDate 10, TransType 10, AccountNumber max, Amount F, Authoriser max, ProductName max";
// Line display: DOCDetLineDisp, ORDDetLineDisp, TempDetLineDisp, POSParkDetLineDisp.
const char *const kLineDisplay =
    "CO 10, Branch 10, TxTp 6, TillNo 5, DocNo 15, Account 20, StockCode 25, LinkCode 25, DispatchID I, "
    "DelMthd 5, DelMthdDesc 50, Quantity F, DelAddress1 40, DelAddress2 40, DelAddress3 40, "
    "DelAddress4 40, WH 5, POReqNo I, PaidTaken 1, QtyDecimal I, TileItem 1, SQMBox F, NoOfBox 5, Notes I";

// Rows that name the same constant get the same columns, so a change to kHeader reaches DOCHeader,
// POSParkHeader and TempHeader together. ImportHeader and ImportDetails are written out and do not
// follow: ImportHeader has UField1 to UField4 at 50 where kHeader has 250, and it lacks InUsePick,
// DocOrigin and DocOriginRef; ImportDetails lacks Text3, Text4 and LineNotes, among others. The
// two signature tables hold equal texts in separate copies, so an edit to one must be repeated in
// the other to keep them alike. Databases created earlier get a new column through
// ColumnMaintenance, so it needs an entry there too.
const TillTable kTables[] = {
    { "DOCHeader", kHeader },
    { "POSParkHeader", kHeader },
    { "TempHeader", kHeader },
    { "DOCDetails", kDetailLine },
    { "POSParkDetails", kDetailLine },
    { "TempDetails", kDetailLine },
    { "TempDetailsParked", kDetailLine },
    { "TempComboDetails", kDetailLine },
    { "DOCPayments", kPayment },
    { "TempPayments", kPayment },
    { "DOCSerials", kSerialNumber },
    { "TempSerials", kSerialNumber },
    { "DOCVouchers", kVoucher },
    { "TempVouchers", kVoucher },
    { "DOCBluPayments", kCardPayment },
    { "TempBluPayments", kCardPayment },
    { "DOCDetLineDisp", kLineDisplay },
    { "ORDDetLineDisp", kLineDisplay },
    { "TempDetLineDisp", kLineDisplay },
    { "POSParkDetLineDisp", kLineDisplay },
    { "ImportHeader",
      "CO 10, Branch 10, TxTp 6, TillNo 5, DocNo 15, Account 20, TranDate 10, TranTime 8, Name 50, "
      "Address1 40, Address2 40, Address3 40, Address4 40, Contact 20, Telephone 40, Fax 20, VATNumber 20, "
      "SalesRep 10, Reference 20, BaseType 6, BaseRef 20, VATIndicator 1, ExportDoc 1, DocDiscount F, "
      "TotalVAT F, TotalExcl F, TotalIncl F, TotalTaxable F, TotalExempt F, TotalCostExcl F, "
      "TotalCostIncl F, Transport F, Profit F, AP I, WH 5, PaymentDate 10, Details 250, Notes 250, "
      "DeliveryMethod 10, DeliveryDate 10, Dispatch 1, Cash F, Cheques F, CreditCards F, Vouchers F, "
      "Transfers F, TenderAmount1 F, TenderAmount2 F, TenderAmount3 F, TenderAmount4 F, Tendered F, "
      "TenderChange F, RoundingDown F, RoundingUp F, DTODate 10, DTOTime 8, DTOUser 10, DTOMacID 20, "
      "CashUpnumber I, CashUpdate 10, CashUptime 8, UField1 50, UField2 50, UField3 50, UField4 50, "
      "UnAllocated 1, ReturnInvoice 15, Deposit F, Paid F, Balance F, RefInv 15, OrderBy 20, "
      "PurchaseOrder 15, TermDays I, Status 1, PrintCount I, SBO_TimeStamp 30, DeliveryAddress1 40, "
      "DeliveryAddress2 40, DeliveryAddress3 40, DeliveryAddress4 40, EODDate 10, Supervisor 10, "
      "SAPDocNo 20, ServerStatus 1, ServerDate 10, ServerTime 8, DCurr F, D030 F, D060 F, D090 F, D120 F, "
      "D150 F, D180 F, DOver F, TotalLineDisc F, TotalRebAmnt F, Weight F, Cases F, Pallets F, "
      "Dimensions F, DrCr 1, DetailLines I, TotalDiscount F, FinalTotal F, ManProfit F, ManDiscount F, "
      "ManVAT F, ManTotal F, Version varchar(20), ScanUser 20, ScanDate 10, ScanTime 8, SourceBranch 10, "
      "InUse 30, CellPhone 40, DocDiscVAT F, DropSafe F, DispatchBranch 10, OnlineAccount 10, "
      "LicenseNo 20, LicenseExpDate 20, Wallets F, LoyaltyPnts I, CashierID 20, CCYSale 1, RegNo 20, "
      "RaduvDiscExcl F, RaduvDiscIncl F, RaduvDiscVAT F" },
    { "ImportDetails",
      "CO 10, Branch 10, TxTp 6, TillNo 5, DocNo 15, Account 20, TranDate 10, LineNo I, StockCode 25, "
      "LinkCode 25, Description1 50, Description2 50, Quantity F, Price F, PriceExcl F, PriceIncl F, "
      "DiscountType 1, DiscountValue F, LineDiscount F, LineVAT F, LineTotal F, LineTotalExcl F, "
      "LineTotalIncl F, LinkQty F, VATCode 2, VATRate F, VATIndicator 1, CostExcl F, CostIncl F, "
      "TotalCostExcl F, TotalCostIncl F, Profit F, Wh 5, SalesRep 10, Dept 10, SubDept 10, Units I, "
      "Weight F, StockType 1, AP I, Text1 40, Text2 40, PriceCode 5, Promotion 1, PromotionType 1, "
      "PromotionCode 5, AuthoriseCode 10, PackSize 10, SerialTrack 1, SerialCount I, OldPrice F, SqmBox F, "
      "TileSize 20, TileGrade 20, NoOfBox I, Cases F, Palettes F, DispatchQty F, DispatchReturns F, "
      "DispatchBalance F, Status 1, BaseType 6, BaseRef 20, BaseLine I, RebAmnt F, FreeLineInd 1, "
      "CreditNoteReason 50, BarCode 25, EODDate 10, Supervisor 10, SapDocNo 20, QtyInvoice F, "
      "QtyReturned F, QtyBalance F, BaseDocAmnt F, BaseDocBal F, BasePayamnt F, BasePayDisc F, "
      "Dimensions F, DrCr 1, TotalDiscount F, FinalTotal F, ManProfit F, ManDiscount F, ManVAT F, "
      "ManTotal F, Onhand F, AvgWeekSale F, AvgCostExcl F, AvgCostIncl F, Supervisor2 10, RebAvgAmnt F, "
      "Variant 10, SourceBranch 10, BasePrice F, BasePriceCode 5, PriceChange 1, SaleGroup 1, ManQty F, "
      "ManPrice F, DispatchBranch 10, DispatchBox I, SplitCode I, SplitQty I, SplitUnits I, "
      "SplitPriceExcl F, SplitPriceIncl F, LoyaltyPnts I, PickQty F, PickBox I" },
    { "DOCSignatures",
      "CO 10, Branch 10, TxTp 6, DocNo 15, Account 10, SourceBranch 10, DTODate 10, DTOTime 8, DTOUser 10, "
      "DTOMacID 20, SignImage image" },
    { "TempDOCSignatures",
      "CO 10, Branch 10, TxTp 6, DocNo 15, Account 10, SourceBranch 10, DTODate 10, DTOTime 8, DTOUser 10, "
      "DTOMacID 20, SignImage image" },
};
}

// The span takes its length from the array, now 24 rows, so a new row reaches the caller with no
// count to update. Nothing is copied, and the view stays valid for the whole run because the array
// has static storage. A column that kRows in indexset.cpp uses for one of these tables must stay
// in its structure: index 05 of DOCHeader needs CashUpnumber from kHeader, spelt CashupNumber
// there, so the match relies on a collation that ignores case. TempDetailsParked and the four
// tables ending in DetLineDisp have no row in kRows and get no index from it.
std::span<const TillTable> documentTables() { return kTables; }

}
