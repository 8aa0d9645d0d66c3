/*
 * Turns each debtor record into an account insert, an aged balance insert and, for a balance other
 * than 0, a take-on transaction. beforeRun copies the password defaults that masterInsert later
 * writes. For each record rowBatches stamps the date and time first, since all three builders read
 * them from the context, and then queues the statements as one or two batches. The builders only
 * compose statements from the record and the context; they read nothing back from the tables.
 */
#include "frmiqc200.h"
#include "debtxan.h"
#include "agedbalance.h"
#include "run/fieldreader.h"
#include "run/insertbuilder.h"
#include "run/runcontext.h"
#include "session/commonfunctions.h"

namespace {
// The single reading of the account number, limited to 10 characters. All three inserts use it, so
// an account, its balance and its take-on carry the same key.
QString account(const FieldReader &field) { return field.raw(0, 10); }
}

// Has to run before the first record: masterInsert takes both values from the members, not from
// the context, which is why it is not static like the other two builders.
bool DEBMasterImport::beforeRun(RunContext &context)
{
    stokvelPswd = context.stokvelPswd;
    eCommPswd = context.eCommPswd;
    return true;
}

QString DEBMasterImport::termDays(const QString &code)
{
    // The digit of the code is the index into this list, so its eight entries must stay in code
    // order: "3" gives "60", "7" gives "180".
    static const QStringList days{ "0", "0", "30", "60", "90", "120", "150", "180" };
    // The length is tested first, so an empty code never has its first character read, and a
    // longer one such as "30" is not taken for code 3.
    if (code.size() == 1 && code[0] >= u'0' && code[0] <= u'7')
        return days[code[0].unicode() - u'0'];
    // Empty rather than "0", so that an unknown code can be told from codes 0 and 1, which really
    // mean no days.
    return QString();
}

// Only some columns come from the record; the rest are fixed starting values for a new account.
// Balance is one of these and is written as 0 here, while the real figures go to DEBBalance
// through balanceInsert. The field numbers count from 0 and must keep step with the layout of the
// debtor file.
SqlStatement DEBMasterImport::masterInsert(const Row &row, const RunContext &context) const
{
    const FieldReader field(row);
    // Reads a field without a length limit; the account and the business postal code call
    // field.raw directly because they need one.
    const auto raw = [&](int col) { return field.raw(col); };
    const QString none;
    const QString zero = QStringLiteral("0");
    const QString no = QStringLiteral("N");
    static const InsertBuilder insert("DEBMaster");
    return insert.build({
        { "CO", context.co },
        { "Branch", context.debBranch },
        { "Account", account(field) },
        { "DebtorType", QStringLiteral("D") },
        { "Name", raw(1).toUpper() },
        { "TradeName", raw(14).toUpper() },
        { "BusAddress1", raw(15) },
        { "BusAddress2", raw(16) },
        { "BusAddress3", raw(17) },
        { "BusAddress4", raw(18) },
        { "BusPostCode", field.raw(19, 6) },
        { "PostAddress1", raw(8) },
        { "PostAddress2", raw(9) },
        { "PostAddress3", raw(10) },
        { "PostAddress4", raw(11) },
        { "PostCode", raw(12) },
        { "Telephone2", sfg_StripSpace(raw(32)) },
        { "Fax", raw(36) },
        { "Email", raw(34) },
        { "CellPhone", raw(33) },
        { "IdNo", raw(4) },
        { "Contact", raw(24) },
        { "AccountType", QStringLiteral("OI") },
        { "SaleType", raw(25) == QLatin1String("0") ? QStringLiteral("B") : QStringLiteral("C") },
        { "VATIndicator", QStringLiteral("I") },
        { "Interest", no },
        { "Status", QStringLiteral("O") },
        { "MainAccount", none },
        { "Reason", none },
        { "CreditLimit", raw(27) },
        { "LimitChk", QStringLiteral("S") },
        { "TermCode", none },
        { "Area", none },
        { "Region", none },
        { "Route", none },
        { "Salesrep", none },
        { "Category2", none },
        { "Balance", zero },
        { "PriceCat", QStringLiteral("01") },
        { "CostPlus", zero },
        { "CostPlusF", zero },
        { "AllowPromo", no },
        { "SellPlus", zero },
        { "SellPlusPromo", no },
        { "SellMinus", zero },
        { "SellMinusPromo", no },
        { "DeptPrice", no },
        { "LastPrice", QStringLiteral("Y") },
        { "AltCode", none },
        { "CgsLimit", zero },
        { "CgsExpDT", none },
        { "CGSFile", none },
        { "CreateDate", none },
        { "CreateTime", none },
        { "CreateUser", none },
        { "CreateMacID", none },
        { "DTODate", context.rowDate },
        { "DTOTime", context.rowTime },
        { "DTOUser", context.userCode },
        { "DTOMacID", context.pcName },
        { "Notepad", none },
        { "Telephone", raw(31) },
        { "VATNumber", raw(37) },
        { "GroupType", none },
        { "PayMthd", none },
        { "Currency", none },
        { "Category", none },
        { "GroupCode", none },
        { "PartialOrders", no },
        { "BankName", none },
        { "BankBranchName", none },
        { "BankBranchCode", none },
        { "BankAccNo", none },
        { "BankAccName", none },
        { "CommsMthd", QStringLiteral("E") },
        { "BankCheqLimit", zero },
        { "Inhouse", no },
        { "VIP", none },
        // Worked out for each row: an unknown code has no terms days.
        { "TermFromValue", termDays(raw(26)) },
        { "TermFromType", QStringLiteral("D") },
        { "TermFrom", QStringLiteral("I") },
        { "TermDiscount", raw(62) },
        { "MonthEnd", zero },
        { "DefBranch", context.branch },
        { "PDCs", zero },
        { "RentalIncl", zero },
        { "Website", none },
        { "DestCO", none },
        { "DestBranch", none },
        { "CRDAccount", none },
        { "InterComp", no },
        { "Version", context.version },
        { "Consolidate", no },
        { "ItemPrice", no },
        { "CrmCode", none },
        { "MailInd", none },
        { "VendorNo", no },
        { "CGSLimGranted", none },
        { "CORegNo", none },
        { "DebDeal", QStringLiteral("Y") },
        { "SMSInd", no },
        { "BlockReturns", QStringLiteral("Y") },
        { "ECommInd", no },
        { "StokvelInd", none },
        { "StokvelPswd", stokvelPswd },
        { "Distribution", none },
        { "Longitude", none },
        { "Latitude", none },
        { "Grading", none },
        { "TempCRLimit", zero },
        { "TempCRLimitDate", none },
        { "CRMAccNo", none },
        { "LicenseNo", none },
        { "LicenseExpDate", none },
        { "ECommPswd", eCommPswd },
        { "TravelDistance", zero },
        { "StmtFreq", QStringLiteral("M") },
        { "StmtFreqDOW", zero },
        { "PreAuthInd", no },
        { "LicenseExpAction", QStringLiteral("I") },
        { "COstPlusCode", QStringLiteral("A") },
    });
}

// Called for every debtor, so an account whose amounts are all 0 still gets its balance row for
// the period in context.ap.
SqlStatement DEBMasterImport::balanceInsert(const Row &row, const RunContext &context)
{
    const FieldReader field(row);
    // amounts runs from current to 180 days, one entry for each column from DCurr to D180. The
    // file has no older amount, so Dover is written as 0.
    const AgedBalance ageing(field);
    const QString zero = QStringLiteral("0");
    static const InsertBuilder insert("DEBBalance");
    return insert.build({
        { "CO", context.co },
        { "Branch", context.debBranch },
        { "DebtorType", QStringLiteral("D") },
        { "Account", account(field) },
        { "AP", QString::number(context.ap) },
        { "DCurr", sfg_NumText(ageing.amounts[0]) },
        { "D030", sfg_NumText(ageing.amounts[1]) },
        { "D060", sfg_NumText(ageing.amounts[2]) },
        { "D090", sfg_NumText(ageing.amounts[3]) },
        { "D120", sfg_NumText(ageing.amounts[4]) },
        { "D150", sfg_NumText(ageing.amounts[5]) },
        { "D180", sfg_NumText(ageing.amounts[6]) },
        { "Dover", zero },
        { "PDC", zero },
        { "DTODate", context.rowDate },
        { "DTOTime", context.rowTime },
        { "DTOUser", context.userCode },
        { "DTOMacID", context.pcName },
    });
}

// Uses the same AgedBalance reading as balanceInsert, so the take-on and the balance row rest on
// the same figures.
SqlStatement DEBMasterImport::takeOnInsert(const Row &row, const RunContext &context)
{
    const FieldReader field(row);
    const AgedBalance ageing(field);
    // The test is on the total alone, not on the separate amounts. The empty result tells
    // rowBatches that there is no second transaction to queue.
    if (ageing.total == 0)
        return QString();
    DebTxan t;
    t.account = account(field);
    t.tranDate = context.rowDate;
    t.ap = context.ap;
    t.docType = QStringLiteral("J");
    // The same number and reference go on every take-on, so only the account tells one debtor's
    // entry from another's.
    t.docNo = QStringLiteral("999999");
    t.reference = QStringLiteral("Take-On");
    t.txTp = QStringLiteral("DEBTKO");
    t.details = QStringLiteral("Take-on Balance");
    t.amount = ageing.total;
    // The side follows the sign, but the amount keeps its sign as well: a total of -250 is written
    // as -250 with side C, and 250 as 250 with side D. Zero has already returned above.
    t.drCr = ageing.total < 0 ? QStringLiteral("C") : QStringLiteral("D");
    t.vatCode = QStringLiteral("Z");
    // The take-on is the first transaction on the account, so its balance equals its amount.
    t.balance = ageing.total;
    // Copies as many entries as ageing.amounts holds with no check on the target, so t.ageing must
    // be at least as long.
    std::copy(std::begin(ageing.amounts), std::end(ageing.amounts), std::begin(t.ageing));
    t.dtoDate = context.rowDate;
    t.dtoTime = context.rowTime;
    return debTxanInsert(t, context);
}

// The stamp comes before any statement is built, because the builders would otherwise write the
// date and time left from the record before.
RowResult DEBMasterImport::rowBatches(const Row &row, RunContext &context, QList<RowBatch> &batches)
{
    // Today's date comes from the server for every row; when it cannot be
    // read (the error has been shown) the run ends rather than write
    // undated accounts.
    if (!context.stampRow())
        return RowResult::stop();
    // The account and its balance are one transaction, the take-on another.
    batches.append(RowBatch{ { masterInsert(row, context), balanceInsert(row, context) } });
    const QString takeOn = takeOnInsert(row, context);
    // A debtor owing 1250 gives two batches, one with a total of 0 just the first. An empty
    // statement must not be queued.
    if (!takeOn.isEmpty())
        batches.append(RowBatch{ { takeOn } });
    return RowResult::write();
}

// Both ways of clearing name all three tables that a run fills, so no old balance or take-on is
// left behind without its account. The layout's 63 fields match lastFieldRead, which gives 62
// because it counts from 0.
const ConversionForm &DEBMasterImport::description()
{
    // Static, so the reference returned stays valid after the call; the constructor hands it to
    // the base class.
    static const ConversionForm form{
        .formCode = "IQC200",
        .caption = "Debtors Master",
        .statusTitle = "Debtors Master Conversion",
        .tableLabel = "IQ Table : Debtors",
        .dialogTitle = "Debtors Master CSV Import",
        .controls = ConversionForm::Controls::Options,
        .deleteCaption = "Deleted Debtor Records before Importing",
        .truncateCaption = "Truncate Debtors Table before Importing",
        .rowCounter = true,
        .clears = { .emptied = { { "DEBMaster", true }, { "DEBBalance" }, { "DEBTxan" } },
                    .deleted = { { "DEBMaster", true }, { "DEBBalance" }, { "DEBTxan" } },
                    .branch = Clearing::Branch::Debtors },
        .menu = { "MNU200_Debtors1", 1, "MNU210_DebtorsMaster1", "Debtors Master", "Debtors Master" },
        .layout = { "DEBTORS.TXT", "Debtors Master", 63 },
    };
    return form;
}
