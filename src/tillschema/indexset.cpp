/*
 * Turns a compact text table of index definitions into the flat list of TillIndex records that the
 * upgrade works through. Each row of kRows holds one table and all its indexes in a single string;
 * all() cuts that string into entries, and each entry into a number and a key, then builds the
 * index name from table and number. The work is done on the first call and the result is kept, so
 * later calls hand out the same list. Nothing here talks to the database or checks the texts, so a
 * slip in a row travels unchanged into the name or key.
 */
#include "indexset.h"

namespace TillIndexes {
namespace {
// A table and its indexes: "number key; number key; ...".
struct IndexRow
{
    // Used twice by all(): as the table of each record and as the front part of each index name,
    // with the spelling kept. The row "SysAP" therefore gives SysAP_idx01, not SYSAP_idx01.
    // Changing the spelling here changes the names of all indexes in the row, which matters to
    // anything that looks an index up by name.
    const char *table;
    // The number is everything up to the first space of an entry and the key is the rest, so the
    // number must contain no space and must be followed by one. Semicolons separate entries and
    // cannot appear inside a key. The number has to be unique within the table, since it is all
    // that tells the names apart. Brackets belong to the key and go into the statement with it;
    // [LineNo] needs them because LINENO is a reserved word in Transact-SQL.
    const char *indexes;
};

// Indexes belong to a table name, not to a shared structure: DOCHeader, TempHeader and
// POSParkHeader have the same columns but five, four and three indexes. Column order within a key
// matters, because SQL Server can seek only on leading columns: DOCHeader 01 serves a search by
// TxTp and then DocNo, while 04 serves one by DocNo without TxTp. Each column named must exist in
// the table and must not be a large-object type such as ntext or image, or SQL Server refuses the
// index. Numbers are literal, not positions: the single entry of ImportDetails is 02 and gives
// ImportDetails_idx02.
const IndexRow kRows[] = {
    { "DEBBalance", "01 [CO], [Branch], [Account], [AP]" },
    { "DEBContacts", "01 [CO], [Branch], [Account], [PrtySeq]" },
    { "DEBDeals", "01 [CO], [Branch], [Account], [StockCode], [LinkCode], [FromDate]" },
    { "DEBMaster", "01 [CO], [Branch], [Account]; 02 [CO], [Branch], [Name]; 03 [CO], [Branch], [Cellphone]" },
    { "DEBDeptPrice", "01 [CO], [Branch], [Account], [DeptCode]" },
    { "DEBStockPrice", "01 [CO], [Branch], [Account], [StockCode]" },
    { "DOCDetails",
      "01 [CO], [Branch], [TxTp], [DocNo], [StockCode], [LinkCode]; "
      "02 [CO], [Branch], [TillNo], [TxTp], [DocNo], [StockCode], [LinkCode]" },
    { "DOCHeader",
      "01 [CO], [Branch], [TxTp], [DocNo]; 02 [CO], [Branch], [TillNo], [TxTp], [DocNo]; "
      "03 [CO], [Branch], [Account], [TxTp], [DocNo]; 04 [CO], [Branch], [DocNo], [TxTp]; "
      "05 [CO], [Branch], [TillNo], [CashupNumber]" },
    { "DOCPayments", "01 [CO], [Branch], [TxTp], [DocNo], [PayCode]" },
    { "DOCSerials",
      "01 [CO], [Branch], [TxTp], [DocNo], [StockCode], [LinkCode], [SerialNo]; "
      "02 [CO], [Branch], [TxTp], [DocNo], [SerialNo], [StockCode], [LinkCode]; "
      "03 [CO], [Branch], [TillNo], [TxTp], [DocNo], [StockCode], [LinkCode]; "
      "04 [CO], [Branch], [TillNo], [TxTp], [DocNo], [LineNo]" },
    { "DOCVouchers",
      "01 [CO], [Branch], [TillNo], [TxTp], [DocNo], [SerialNo]; "
      "02 [CO], [Branch], [TxTp], [DocNo], [SerialNo]; "
      "03 [CO], [Branch], [TxTp], [DocNo], [SerialNo], [VoucherCode]" },
    { "DOCBluPayments", "01 [CO], [Branch], [TxTp], [DocNo]; 02 [CO], [Branch], [TillNo], [TxTp], [DocNo]" },
    { "DOCSignatures", "01 [CO], [Branch], [TxTp], [DocNo], [Account]" },
    { "POSAirtimeMaster",
      "01 [CO], [Branch], [CatCode], [Manufacturer]; 02 [CO], [Branch], [Manufacturer], [CatCode]" },
    { "POSCOFMaster", "01 [CO], [Branch], [CashupNo], [CashupDate]; 02 [CO], [Branch], [CashupDate], [CashupNo]" },
    { "POSCashiers", "01 [CO], [Branch], [Name]" },
    { "POSCashGuardLog",
      "01 [CO], [Branch], [DeviceID], [TranDate], [TranType], [TxTp], [DocNo]; "
      "02 [CO], [Branch], [TranDate], [TranType], [TxTp], [DocNo], [DeviceID]" },
    { "POSParkHeader",
      "01 [CO], [Branch], [Status], [TranDate], [DocNo]; "
      "02 [CO], [Branch], [Account], [Status], [TranDate], [DocNo]; 03 [CO], [Branch], [DocNo], [Status]" },
    { "POSParkDetails", "01 [CO], [Branch], [TxTp], [DocNo]" },
    { "POSPayOuts",
      "01 [CO], [Branch], [TillNo], [PayDate], [DocNo]; "
      "02 [CO], [Branch], [TxTp], [PayDate], [DocNo], [TillNo]; "
      "03 [CO], [Branch], [TillNo], [CashupNo], [DocNo]; 04 [CO], [Branch], [TillNo], [DocNo], [CashupNo]" },
    { "POSTillAudit",
      "01 [CO], [Branch], [TillNo], [DTODate], [DTOTime]; 02 [CO], [Branch], [DTODate], [TillNo], [DTOTime]" },
    { "POSTillCount", "01 [CO], [Branch], [TillNo], [CashupDate]; 02 [CO], [Branch], [TillNo], [CashupNo]" },
    { "POSTillHistory",
      "01 [CO], [Branch], [TillNo], [CashupDate]; 02 [CO], [Branch], [CashupDate], [TillNo]; "
      "03 [CO], [Branch], [CashupNo], [CashupDate]" },
    { "POSTillMaster", "01 [CO], [Branch], [TillNo]" },
    { "POSTillPickUps",
      "01 [CO], [Branch], [TillNo], [PickUpDate], [PickUpTime]; "
      "02 [CO], [Branch], [TillNo], [CashupNo], [PickUpDate], [PickUpTime]" },
    { "POSTillPickUpCount", "01 [CO], [Branch], [TillNo], [CashupNo], [PickUpDate], [PickUpTime]" },
    { "POSVIPCategory", "01 [CO], [VIPCatCode]" },
    { "POSVIPMembers",
      "01 [VIPNo], [CO], [SourceBranch]; 02 [VIPCardNo], [VIPNo], [CO]; 03 [CO], [SourceBranch], [VIPNo]; "
      "04 [CellNo], [VIPNo]; 05 [Name], [CO], [SourceBranch]" },
    { "POSVIPMemCats", "01 [VIPNo], [VIPCatCode]" },
    { "POSVIPDocs",
      "01 [VIPNo], [TxTp], [DocNo], [CO], [SourceBranch]; "
      "02 [VIPNo], [TranDate], [TxTp], [DocNo], [CO], [SourceBranch]" },
    { "POSVIPTxan",
      "01 [VIPNo], [TxTp], [DocNo], [TranDate]; 02 [VIPNo], [TxTp], [DocNo], [CO], [SourceBranch]; "
      "03 [TranDate], [VIPNo], [TxTp], [DocNo]" },
    { "POSVoidsHdr", "01 [CO], [Branch], [TillNo], [TranDate], [DocNo]; 02 [CO], [Branch], [TxTp], [DocNo]" },
    { "POSVoidsDet", "01 [CO], [Branch], [TillNo], [DocNo]; 02 [CO], [Branch], [TxTp], [DocNo]" },
    { "POSVouchers",
      "01 [CO], [VoucherBranch], [VoucherNo]; 02 [CO], [Status], [VoucherNo]; "
      "03 [CO], [TillNo],[DocTxTp], [DocNo]" },
    { "STKAltBarcodes",
      "01 [CO], [Branch], [StockCode], [LinkCode], [BarCode]; "
      "02 [CO], [Branch], [BarCode], [StockCode], [LinkCode]" },
    { "STKComboHdr", "01 [CO], [Branch], [ComboNo]; 02 [CO], [Branch], [FromDate], [ComboNo]" },
    { "STKComboDet",
      "01 [CO], [Branch], [ComboNo], [StockCode], [LinkCode]; 02 [CO], [Branch], [ComboNo], [VariantCode]" },
    { "STKCprHdr", "01 [CO], [Branch], [CprNo], [FromDate]; 02 [CO], [Branch], [FromDate], [CprNo]" },
    { "STKCprDet", "01 [CO], [Branch], [CprNo], [StockCode], [LinkCode]" },
    { "STKCprDeb", "01 [CO], [Branch], [CprNo], [Account]" },
    { "STKCprGroup", "01 [CO], [Branch], [CprNo], [UserGroup]" },
    { "STKCprSupplier", "01 [CO], [Branch], [CprNo], [Account]" },
    { "STKCprVIPCats", "01 [CO], [Branch], [CprNo], [VIPCatCode]" },
    { "STKKitMaster",
      "01 [CO], [Branch], [StockCode], [KitStockCode], [KitLinkCode]; "
      "02 [CO], [Branch], [KitStockCode], [KitLinkCode], [StockCode]" },
    { "STKMaster",
      "01 [CO], [Branch], [StockCode], [LinkCode]; 02 [CO], [Branch], [Barcode], [StockCode], [LinkCode]; "
      "03 [CO], [Branch], [SuppCode], [StockCode], [LinkCode]; "
      "04 [CO], [Branch], [Supplier], [StockCode], [LinkCode]; "
      "05 [CO], [Branch], [Variant], [StockCode], [LinkCode]" },
    { "STKTempBal", "01 [CO], [Branch], [StockCode], [WH]" },
    { "STKMstSplitCodes",
      "01 [CO], [Branch], [SplitCode], [StockCode], [LinkCode]; "
      "02 [CO], [Branch], [StockCode], [LinkCode], [SplitCode]" },
    { "STKPrice", "01 [CO], [Branch], [StockCode], [LinkCode], [PriceCode], [FromDate]" },
    { "STKProperty", "01 [CO], [PropNo], [PropCode]" },
    { "STKVarPromHdr", "01 [CO], [Branch], [VarPromNo], [FromDate]" },
    { "STKVarPromDet", "01 [CO], [Branch], [VarPromNo], [VariantCode]" },
    { "STKVarPromDeb", "01 [CO], [Branch], [VarPromNo], [Account]" },
    { "SvrTrig",
      "01 [Status], [RecID]; 02 [CreateDate], [TxTp], [RecID]; 03 [TxTp], [DocNo], [CreateDate]; "
      "04 [TxTp], [StockCode], [CreateDate]" },
    { "SysAP", "01 [CO], [AP]; 02 [CO], [FromDate], [AP]" },
    { "SYSAudit", "01 [CO], [Branch], [ModCode], [FormCode]" },
    { "SYSBranch", "01 [CO], [Branch]" },
    { "SYSCompany", "01 [CO]" },
    { "SYSCodeMaster", "01 [CO], [CodeType], [Code]" },
    { "SYSCurrencyMst", "01 [CCYCode]" },
    { "SYSCurrencyRates", "01 [CCYCode], [CCYRateDate]" },
    { "SYSCardDevices", "01 [CO], [Branch], [DeviceID]" },
    { "SYSGrpAccess", "01 [CO], [UserGroup], [ModCode], [AccessNo]" },
    { "SYSGrpParam", "01 [CO], [UserGroup], [ModCode], [ParamNo]" },
    { "SYSNumbers", "01 [CO], [Branch], [ModCode], [TxTp]" },
    { "SYSMessage", "01 [CO], [Branch], [ModCode], [MsgCode]; 02 [CO], [Branch], [MsgCode], [ModCode]" },
    { "SYSParameter",
      "01 [CO], [Branch], [ModCode], [ParamNo]; 02 [CO], [Branch], [UserCode], [ModCode], [ParamNo]" },
    { "SYSSalesReps", "01 [CO], [Branch], [RepCode]" },
    { "SYSRepImages", "01 [CO], [ImageCode]" },
    { "SysRepTemplates", "01 [Suite], [ModCode], [RepName]" },
    { "SYSForms", "01 [FormCode]" },
    { "SYSDefForms", "01 [CO], [Branch], [TxTp], [FormCode]; 02 [CO], [TxTp], [Branch], [FormCode]" },
    { "SYSDefAltForms", "01 [CO], [Branch], [TxTp], [FormCode]; 02 [CO], [TxTp], [Branch], [FormCode]" },
    { "SYSTxTp", "01 [ModCode], [TxTp]" },
    { "SYSUser", "01 [UserCode]" },
    { "SYSUserAccess", "01 [CO], [Branch], [UserCode], [ModCode]" },
    { "SYSUserBiometrics", "01 [UserCode]" },
    { "SYSUserComp", "01 [UserCode], [CO], [Branch]" },
    { "SYSUserForms", "01 [CO], [Branch], [UserCode], [TxTp]" },
    { "SYSUserGroup", "01 [CO], [UserGroup]" },
    { "SYSUserParam", "01 [CO], [Branch], [UserCode], [ModCode]" },
    { "SYSUserSMS", "01 [CO], [Branch], [UserCode]" },
    { "SysUpgradeCABFiles", "01 [CABFileName]" },
    { "SYSSaveGrids", "01 [CO], [UserCode], [ScreenID]" },
    { "SYSPrices", "01 [CO], [PriceCode]" },
    { "SYSDebugLogs",
      "01 [CO], [Branch], [TxTp], [DocNo]; 02 [CO], [Branch], [DTODate], [TxTp], [TillNo], [DocNo]; "
      "03 [CO], [Branch], [DocNo], [TxTp]" },
    { "TempHeader",
      "01 [CO], [Branch], [TxTp], [DocNo]; 02 [CO], [Branch], [DocNo], [TxTp]; "
      "03 [CO], [Branch], [Account], [DocNo], [TxTp]; 04 [CO], [Branch], [TillNo], [TxTp], [DocNo]" },
    { "TempDetails",
      "01 [CO], [Branch], [TxTp], [DocNo], [LineNo], [StockCode], [LinkCode]; "
      "02 [CO], [Branch], [TxTp], [DocNo], [StockCode], [LinkCode], [LineNo]; "
      "03 [CO], [Branch], [TillNo], [TxTp], [DocNo]" },
    { "TempComboDetails", "01 [CO], [Branch], [TxTp], [DocNo], [StockCode], [LinkCode]" },
    { "TempPayments", "01 [CO], [Branch], [TillNo], [TxTp], [DocNo]" },
    { "TempDOCSignatures", "01 [CO], [Branch], [TxTp], [DocNo], [Account]" },
    { "TempSerials",
      "01 [CO], [Branch], [TillNo], [TxTp], [DocNo]; "
      "02 [CO], [Branch], [TillNo], [TxTp], [DocNo], [SerialNo]; "
      "03 [CO], [Branch], [TillNo], [TxTp], [DocNo], [StockCode], [LinkCode]; "
      "04 [CO], [Branch], [TillNo], [TxTp], [DocNo], [LineNo]" },
    { "TempVouchers",
      "01 [CO], [Branch], [TillNo], [TxTp], [DocNo], [SerialNo]; "
      "02 [CO], [Branch], [TxTp], [DocNo], [SerialNo]; "
      "03 [CO], [Branch], [TxTp], [DocNo], [SerialNo], [VoucherCode]" },
    { "TempBluPayments", "01 [CO], [Branch], [TxTp], [DocNo]; 02 [CO], [Branch], [TillNo], [TxTp], [DocNo]" },
    { "TempGLGSplits", "01 [CO], [GLSplitNo]" },
    { "TempUpliftHdr", "01 [CO], [Branch], [Account], [DocNo]" },
    { "TempUpliftDet", "01 [CO], [Branch], [Account], [DocNo], [StockCode], [LinkCode]" },
    { "TempGRVHead", "01 [CO], [Branch], [TxTp], [GRVNo]" },
    { "TempGRVHChg", "01 [CO], [Branch], [TxTp], [GRVNo]" },
    { "TempGRVHDisc",
      "01 [CO], [Branch], [TxTp], [GRVNo], [SeqNo]; 02 [CO], [Branch], [TxTp], [GRVNo], [Code], [SeqNo]" },
    { "TempGRVHSupp",
      "01 [CO], [Branch], [TxTp], [GRVNo], [DocNo]; 02 [CO], [Branch], [TxTp], [GRVNo], [Supplier], [DocNo]" },
    { "TempGRVHTally", "01 [CO], [Branch], [TxTp], [GRVNo], [ClaimCode]" },
    { "TempGRVDetl", "01 [CO], [Branch], [TxTp], [GRVNo], [LineNo], [StockCode], [LinkCode]" },
    { "TempGRVDPrice", "01 [CO], [Branch], [TxTp], [GRVNo], [LineNo], [StockCode], [LinkCode], [PriceCode]" },
    { "TempGRVDClm", "01 [CO], [Branch], [TxTp], [GRVNo], [LineNo], [StockCode], [LinkCode]" },
    { "TempGRVDDisc", "01 [CO], [Branch], [TxTp], [GRVNo], [LineNo], [StockCode], [LinkCode], [SeqNo]" },
    { "TempGRVDReb", "01 [CO], [Branch], [TxTp], [GRVNo], [LineNo], [StockCode], [LinkCode], [SequenceNo]" },
    { "TempGRVDSer", "01 [CO], [Branch], [TxTp], [GRVNo], [LineNo], [StockCode], [LinkCode], [SerialNo]" },
    { "TempGRVDTally", "01 [CO], [Branch], [TxTp], [GRVNo], [LineNo], [StockCode], [LinkCode], [ClaimCode]" },
    { "TempGRVDSizes", "01 [CO], [Branch], [TxTp], [GRVNo], [LineNo], [StockCode], [SizeCode]" },
    { "TempGRVDBoxes", "01 [CO], [Branch], [TxTp], [GRVNo], [BoxNo], [StockCode], [LinkCode]" },
    { "TempGRVDBinBox", "01 [CO], [Branch], [TxTp], [GRVNo], [BoxNo], [StockCode], [LinkCode]" },
    { "TempPurOrdHdr", "01 [CO], [Branch], [Account], [OrderNo]" },
    { "TempPurOrdHdrClaim", "01 [CO], [Branch], [Account], [OrderNo], [ClaimCode]" },
    { "TempPurOrdHdrDis", "01 [CO], [Branch], [Account], [OrderNo], [SequenceNo]" },
    { "TempPurOrdDet", "01 [CO], [Branch], [Account], [OrderNo], [LineNo], [StockCode], [LinkCode]" },
    { "TempPurOrdDetClaim",
      "01 [CO], [Branch], [Account], [OrderNo], [LineNo], [StockCode], [LinkCode], [ClaimCode]" },
    { "TempPurOrdDetDis",
      "01 [CO], [Branch], [Account], [OrderNo], [LineNo], [StockCode], [LinkCode], [SequenceNo]" },
    { "TempPurOrdDetPrice",
      "01 [CO], [Branch], [Account], [OrderNo], [LineNo], [StockCode], [LinkCode], [PriceCode]" },
    { "TempPurOrdDetSizes",
      "01 [CO], [Branch], [Account], [OrderNo], [LineNo], [StockCode], [LinkCode], [SizeCode]" },
    { "ImportHeader",
      "01 [CO], [Branch], [Status], [TxTp], [DocNo]; 02 [CO], [Branch], [TxTp], [DocNo], [Status]" },
    { "ImportDetails", "02 [CO], [Branch], [TxTp], [DocNo]" },
    { "TempPURXPOHdr",
      "01 [CO], [Branch], [Status], [OrderNo]; 02 [CO], [Branch], [OrderNo]; "
      "03 [CO], [Branch], [XPCOrdRef]; 04 [CO], [Branch], [OrderDate], [OrderNo]" },
    { "TempPURXPODet",
      "01 [CO], [Branch], [OrderNo], [StockCode], [LinkCode]; "
      "02 [CO], [Branch], [OrderNo], [SuppCode], [StockCode], [LinkCode]; "
      "03 [CO], [Branch], [OrderNo], [VendorCode], [SuppCode]; "
      "04 [CO], [Branch], [OrderNo], [XPCOrdRef], [Barcode]; "
      "05 [CO], [Branch], [OrderNo], [XPCOrdNo], [Barcode]" },
    { "TempPURXPODetPrice",
      "01 [CO], [Branch], [OrderNo], [StockCode], [LinkCode], [PriceCode]; "
      "02 [CO], [Branch], [OrderNo], [LineNo], [StockCode], [LinkCode], [PriceCode]" },
    { "TempPURXPOHdrRule", "01 [CO], [Branch], [OrderNo]" },
};
}

// Records come out row by row as kRows lists them and, within a row, from left to right.
// DEBMaster, for example, yields DEBMaster_idx01 on Account, DEBMaster_idx02 on Name and
// DEBMaster_idx03 on Cellphone, each key led by CO and Branch, before DEBDeptPrice follows. A
// table without a row in kRows simply does not appear, so a caller cannot tell from this list that
// such a table exists.
const std::vector<TillIndex> &all()
{
    // The lambda runs once, when control first reaches this line; the language makes other threads
    // that arrive meanwhile wait for it to finish. If it throws, for instance for lack of memory,
    // the variable stays uninitialised and the next call tries again. Being const, the vector is
    // never resized afterwards, so references to its elements hold until the program's static
    // objects are destroyed.
    static const std::vector<TillIndex> indexes = [] {
        // A separate non-const vector is needed for filling, since the static one is const from
        // the moment it is initialised.
        std::vector<TillIndex> list;
        // The loop takes its bounds from the array, so a new row needs no count or end marker. Its
        // position in kRows decides where its indexes come in the result.
        for (const IndexRow &row : kRows) {
            // Converted once per row, outside the inner loop, because each entry of the row needs
            // it for both table and name. Latin-1 is enough as the names are plain ASCII; a
            // character outside Latin-1 would come out wrong here.
            const QString table = QString::fromLatin1(row.table);
            // Splitting at the semicolon alone leaves the commas of the key intact, and it leaves
            // a blank at the front of each entry after the first. SkipEmptyParts drops pieces of
            // length zero, so an empty text gives no index and a bare closing semicolon does no
            // harm. A piece holding just a blank is not empty and would get through, so a text
            // must not end in a semicolon and a space. Looping over the returned list is sound
            // although the source string is a temporary, because split() gives strings of its own.
            for (const QString &entry : QString::fromLatin1(row.indexes).split(';', Qt::SkipEmptyParts)) {
                // Needed before the search for the space. The second entry of DEBMaster arrives as
                // " 02 [CO], ..." with a leading blank; untrimmed, the first space would be at
                // position 0, the number would be empty and the name would end at "_idx".
                const QString e = entry.trimmed();
                // Finds the gap between number and key, which is 2 for a two-digit number; the
                // later spaces, after the commas, are not looked at. An entry without any space
                // gives -1, and then left(-1) and mid(0) both return the whole entry, so number
                // and key would be the same text. Each entry must therefore have both parts.
                const qsizetype sp = e.indexOf(' ');
                // The braces fill TillIndex by position, so this order must match its fields:
                // table, name, key. For "01 [CO], [AP]" of SysAP, left(2) gives "01" and the name
                // SysAP_idx01, while mid(3) gives the key "[CO], [AP]". The second trim allows
                // more than one blank after the number. Spacing inside the key is left as written,
                // so entry 03 of POSVouchers keeps "[TillNo],[DocTxTp]" without a space.
                list.push_back({ table, table + "_idx" + e.left(sp), e.mid(sp + 1).trimmed() });
            }
        }
        // Initialises the static vector by move or with no copy at all, so the strings are not
        // duplicated.
        return list;
    }();
    // Handing out a reference avoids copying the whole list on each call; a caller that wants to
    // filter or reorder it must make its own copy.
    return indexes;
}

}
