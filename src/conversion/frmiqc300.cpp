/*
 * Converts each creditor line into the inserts for its account, aged balance, optional take-on
 * transaction and ordering settings. beforeRun loads the ordering parameters once into params;
 * rowBatches then stamps the context for each row, calls the four statement builders and hands
 * their results on as one batch. The stamp must come first, since the builders copy rowDate and
 * rowTime from the context. The balance and the take-on both work from an AgedBalance over the
 * same line, so the two agree.
 */
#include "frmiqc300.h"
#include "crdtxan.h"
#include "agedbalance.h"
#include "run/fieldreader.h"
#include "run/insertbuilder.h"
#include "run/runcontext.h"
#include "session/commonfunctions.h"

namespace {
// One place for the column and the length: this text ties the creditor's rows in the four tables
// together, and a different cut in one of them would leave rows that no longer match the account.
QString account(const FieldReader &field) { return field.raw(0, 20); }
}

const QList<int> &CRDMasterImport::branchInfoParams()
{
    // The order matters as well as the numbers: params holds its values in this order and
    // branchInfoInsert finds them by position. A number used there but absent here would give an
    // empty setting without any error.
    static const QList<int> numbers{ 20, 21, 25, 26, 27, 31, 32, 33, 34 };
    return numbers;
}

// Fills params before the first row. Without the clearing, a second run would append nine more
// values behind the old ones, and the lookups by position would go on returning the old ones.
bool CRDMasterImport::beforeRun(RunContext &context)
{
    // The parameters are loaded at login and do not change during a run.
    params.clear();
    // One entry is added for each number, even when the context has no param function, so that the
    // positions stay in step: 25 stands at index 2, so its value must be params[2].
    for (int number : branchInfoParams())
        params << (context.param ? context.param(QStringLiteral("CRD"), number) : QString());
    return true;
}

// Values that the file does not supply are written as constants. Balance, for one, is 0 here,
// while the aged amounts go to CRDBalances.
SqlStatement CRDMasterImport::masterInsert(const Row &row, const RunContext &context)
{
    const FieldReader field(row);
    // Text beyond the limit is lost: a name of 60 characters goes in as its first 50. CRLimit
    // below is read without a length, since cutting a number would change its value: 125000 cut to
    // 4 characters would read 1250.
    const auto cut = [&](int col, int length) { return field.raw(col, length); };
    const QString none;
    const QString zero = QStringLiteral("0");
    const QString yes = QStringLiteral("Y");
    // Made once and shared by later calls, so it must hold nothing that belongs to one row; the
    // values are passed to build each time.
    static const InsertBuilder insert("CRDMaster");
    return insert.build({
        { "CO", context.co },
        { "Branch", context.crdBranch },
        { "Account", account(field) },
        { "Name", cut(1, 50) },
        { "BusAddress1", cut(8, 40) },
        { "BusAddress2", cut(9, 40) },
        { "BusAddress3", cut(10, 40) },
        { "BusAddress4", cut(11, 40) },
        { "BusPostCode", cut(12, 4) },
        { "PostAddress1", cut(14, 40) },
        { "PostAddress2", cut(15, 40) },
        { "PostAddress3", cut(16, 40) },
        { "PostAddress4", cut(17, 40) },
        { "PostCode", cut(18, 40) },
        { "Telephone", cut(31, 40) },
        { "Telephone2", cut(32, 40) },
        { "Fax", cut(36, 40) },
        { "CellPhone", cut(33, 40) },
        { "EMail", cut(34, 100) },
        { "Contact", cut(24, 30) },
        { "BillToAccount", yes },
        { "CRLimit", field.raw(27) },
        { "SuppAcc", none },
        { "Currency", QStringLiteral("ZAR") },
        { "Reason", none },
        { "AccountType", QStringLiteral("OI") },
        { "Category", none },
        { "GroupCode", none },
        { "PartialOrders", yes },
        { "MonthEnd", zero },
        { "Trade", yes },
        { "GLNo", none },
        { "PayMthd", QStringLiteral("BANK TRANSFER") },
        { "Balance", zero },
        { "CommsMthd", QStringLiteral("E") },
        { "DeliveryBalance", zero },
        { "GRVCredPost", yes },
        { "GRVDocType", QStringLiteral("T") },
        { "GRVVATInd", QStringLiteral("I") },
        { "BankName", cut(66, 50) },
        { "BankBranchName", none },
        { "BankBranchCode", cut(67, 10) },
        { "BankAccNo", none },
        { "BankAccName", cut(69, 50) },
        { "Notepad", none },
        { "CreateDate", context.rowDate },
        { "CreateTime", context.rowTime },
        { "CreateUser", QStringLiteral("IQCONVERT") },
        { "CreateMacID", context.pcName },
        { "DTODate", context.rowDate },
        { "DTOTime", context.rowTime },
        { "DTOUser", QStringLiteral("IQCONVERT") },
        { "DTOMacID", context.pcName },
        { "MainAccount", none },
        { "PurCardRule", none },
        { "VATNumber", cut(37, 20) },
        { "Status", QStringLiteral("O") },
        { "VATIndicator", QStringLiteral("I") },
        { "Category2", none },
        { "TermCode", none },
        { "TermFromValue", zero },
        { "TermFromType", none },
        { "TermFrom", none },
        { "TermDiscount", zero },
        { "StockTakeDate", none },
        { "Buyer", none },
        { "CalMonth", none },
        { "DCSupplier", none },
        { "DestCO", none },
        { "DestBranch", none },
        { "DebAccount", none },
        { "CRDselItems", none },
        { "AllowReturns", yes },
        { "Version", context.version },
        { "BCAdjFactor", zero },
        { "BCAdjFrom", none },
        { "BCAdjTo", none },
        { "BCPriceIncr", none },
        { "Simplifier", none },
        { "VisionAccNo", none },
        { "Exterm01", zero },
        { "Exterm02", zero },
        { "Exterm03", zero },
        { "Exterm04", zero },
        { "Exterm05", zero },
        { "Exterm06", zero },
        { "Exterm07", zero },
        { "Exterm08", zero },
        { "Exterm09", zero },
        { "Exterm10", zero },
        { "Exterm11", zero },
        { "Exterm12", zero },
        { "SalvernAccNo", none },
        { "DefaultGP", zero },
        { "BankAuth", none },
        { "BankUpdBy", none },
        { "BankAuthBy", none },
        { "Admin", none },
        { "CrossOrder", none },
        { "OrderMandatory", none },
        { "GRVProcess", none },
        { "GRVVATCalc", none },
        { "BuyGroupAccNo", none },
        { "BEE", none },
        { "BEEScore", none },
        { "BEEExpDate", none },
        { "GRVAutoGLog", none },
        { "CORegNo", cut(63, 20) },
        { "SimplifierSign", none },
        { "SimplifierPerc", zero },
        { "HoldingAccount", none },
    });
}

// Puts the seven ageing amounts into their columns, from amounts[0] in DCurr to amounts[6] in
// D180. DOver is written as 0, as the ageing read ends at 180 days. Unlike the take-on, this row
// is written even when the total is 0.
SqlStatement CRDMasterImport::balanceInsert(const Row &row, const RunContext &context)
{
    const FieldReader field(row);
    const AgedBalance ageing(field);
    const QString zero = QStringLiteral("0");
    static const InsertBuilder insert("CRDBalances");
    return insert.build({
        { "CO", context.co },
        { "Branch", context.crdBranch },
        { "Account", account(field) },
        { "AP", QString::number(context.ap) },
        { "DCurr", sfg_NumText(ageing.amounts[0]) },
        { "D030", sfg_NumText(ageing.amounts[1]) },
        { "D060", sfg_NumText(ageing.amounts[2]) },
        { "D090", sfg_NumText(ageing.amounts[3]) },
        { "D120", sfg_NumText(ageing.amounts[4]) },
        { "D150", sfg_NumText(ageing.amounts[5]) },
        { "D180", sfg_NumText(ageing.amounts[6]) },
        { "DOver", zero },
        { "PDC", zero },
        { "DeliveryBalance", zero },
        { "DTODate", context.rowDate },
        { "DTOTime", context.rowTime },
        { "DTOUser", context.userCode },
        { "DTOMacID", QStringLiteral("CONVERT") },
    });
}

// Books the opening balance as a single transaction. The empty result is a signal to rowBatches,
// which must test for it before adding the statement to the batch.
SqlStatement CRDMasterImport::takeOnInsert(const Row &row, const RunContext &context)
{
    const FieldReader field(row);
    const AgedBalance ageing(field);
    if (ageing.total == 0)
        return QString();
    CrdTxan t;
    t.account = account(field);
    t.tranDate = context.apFrom;
    // Must stay the same as takeOnType in description(): clearing finds the take-on rows of an
    // earlier run by this type, and with another value here they would be left behind.
    t.txTp = QStringLiteral("CRDTKO");
    t.docNo = QStringLiteral("999999");
    t.ap = context.ap;
    t.reference = QStringLiteral("Take-On");
    t.details = QStringLiteral("Take-On Balance");
    // A total of 250 is marked C below and one of -250 is marked D; 0 cannot reach this point.
    t.amount = ageing.total;
    // What the company owes is a credit.
    t.drCr = ageing.total < 0 ? QStringLiteral("D") : QStringLiteral("C");
    t.vatCode = QStringLiteral("Z");
    // The whole total counts as current here, whatever its age in the file; the split by age is
    // kept in CRDBalances.
    t.dCurr = ageing.total;
    t.dtoDate = context.rowDate;
    t.dtoTime = context.rowTime;
    return crdTxanInsert(t, context, CrdTxanLayout::TakeOn);
}

// Not static, unlike the other three builders, because it reads params. beforeRun must have filled
// that list first, or the settings would be written empty.
SqlStatement CRDMasterImport::branchInfoInsert(const Row &row, const RunContext &context) const
{
    const FieldReader field(row);
    // Turns a parameter number into its value by position: 31 is at index 5 of the list, so
    // params[5] is taken. value() returns an empty string for an index outside the list, including
    // the -1 that indexOf gives for an unlisted number.
    const auto param = [this](int number) { return params.value(int(branchInfoParams().indexOf(number))); };
    const QString none;
    const QString zero = QStringLiteral("0");
    static const InsertBuilder insert("CRDBranchInfo");
    return insert.build({
        { "CO", context.co },
        { "Branch", context.crdBranch },
        { "Account", account(field) },
        { "Buyer", none },
        { "AvgStkBulk", param(20) },
        { "AvgStkReplenish", param(21) },
        { "Buffer", zero },
        { "LeadTime", zero },
        { "OrderCalender", none },
        { "DeliveryCalender", none },
        { "MinimumGP", zero },
        { "CountDay", zero },
        { "BulkFormula", none },
        { "ReplenishFormula", none },
        { "SalesMonths", param(25) },
        { "MinimumFactor", param(26) },
        { "MaximumFactor", param(27) },
        { "PurCardRule", none },
        { "PeriodDays", param(31) },
        { "Periods", param(32) },
        { "DTODate", context.rowDate },
        { "DTOTime", context.rowTime },
        { "DTOUser", context.userCode },
        { "DTOMacID", QStringLiteral("CONVERT") },
        { "PeriodOrder", param(33) },
        { "PeriodAvgCalcInd", param(34) },
    });
}

RowResult CRDMasterImport::rowBatches(const Row &row, RunContext &context, QList<RowBatch> &batches)
{
    // Today's date comes from the server for every row; when it cannot be
    // read (the error has been shown) the run ends rather than write
    // undated accounts.
    if (!context.stampRow())
        return RowResult::stop();
    // The creditor's rows are one transaction.
    RowBatch batch;
    batch.statements << masterInsert(row, context) << balanceInsert(row, context);
    const QString takeOn = takeOnInsert(row, context);
    if (!takeOn.isEmpty())
        batch.statements << takeOn;
    // Follows the optional statement, so the batch holds four statements, or three for a creditor
    // whose total is 0. It is appended to batches only once it is complete.
    batch.statements << branchInfoInsert(row, context);
    batches.append(batch);
    return RowResult::write();
}

const ConversionForm &CRDMasterImport::description()
{
    // A function-local static, built on the first call, so the constructor can pass it to the base
    // class without depending on the order in which globals are initialised.
    static const ConversionForm form{
        .formCode = "IQC300",
        .caption = "IQ Conversion : Creditors Master",
        .statusTitle = "Creditors Master Conversion",
        .tableLabel = "IQ Table : Creditrs",
        .dialogTitle = "Creditors Master CSV Import",
        .controls = ConversionForm::Controls::Options,
        .deleteCaption = "Deleted Creditor Records before Importing",
        .truncateCaption = "Truncate Creditors Table before Importing",
        .rowCounter = true,
        // The opening balances go into CRDTxans as take-on rows, which
        // neither choice empties: both remove those of the company and branch.
        .clears = { .emptied = { { "CRDMaster", true }, { "CRDBalances" }, { "CRDBranchInfo" } },
                    .deleted = { { "CRDMaster", true }, { "CRDBalances" }, { "CRDBranchInfo" } },
                    .branch = Clearing::Branch::Creditors,
                    .takeOnTable = "CRDTxans",
                    .takeOnType = "CRDTKO" },
        .menu = { "MNU300_Creditors1", 1, "MNU310_CreditorsMaster1", "Creditors Master", "Creditors Master" },
        .layout = { "CREDITRS.TXT", "Creditors Master", 70 },
    };
    return form;
}
