/*
 * Turns a lookup code and up to three arguments into the SELECT that fills a lookup list. A table
 * built once pairs each code with a builder; sld_LoadComboSQL finds the matching entry and runs
 * its builder, which reads the session and lookup globals at that moment. Values go into the text
 * through sfg_Quoted, and an ORDER BY given by the caller passes orderTail first. The column order
 * matters, because sld_LoadComboItems shows the first two columns as "first - second" for the
 * codes it does not format itself.
 */
#include "lookupsql.h"
#include "login/systemcontext.h"
#include "session/commonfunctions.h"
#include "session/sessionstate.h"
#include <QRegularExpression>
#include <functional>

namespace {
using Builder = std::function<QString(const QString &, const QString &, const QString &)>;

// Short form for the many values joined into the SQL; literal constants such as status letters go
// through it too.
QString q(const QString &v) { return sfg_Quoted(v); }

// How a code is recognised: upper-cased (the capital codes), without regard to
// case (the mixed-case names) or exactly as written.
enum class Match { Upper, NoCase, Exact };

// One entry of the lookup table. The builder gets the three caller arguments and may ignore them.
struct Code
{
    QString name;
    Match match;
    Builder build;
};

// "SELECT code, description FROM table WITH (NOLOCK)" + filter + " ORDER BY code".
QString simple(const QString &table, const QString &codeCol, const QString &descCol, const QString &filter,
               const QString &orderBy = QString())
{
    // The filter has to bring its own leading space and WHERE. For SYSUser with UserCode and
    // UserName and no filter this gives SELECT [UserCode], [UserName] FROM SYSUser WITH (NOLOCK)
    // ORDER BY [UserCode]. NOLOCK keeps the lists from waiting on writers, at the price of
    // possibly reading uncommitted rows.
    return "SELECT [" + codeCol + "], [" + descCol + "] FROM " + table + " WITH (NOLOCK)" + filter + " ORDER BY "
        + (orderBy.isEmpty() ? "[" + codeCol + "]" : orderBy);
}

// The filters below differ in whose company they use: gCmbCO is the one set for lookups, gCO the
// one of the session. Each starts with WHERE, so a builder can add further conditions with AND.
QString lookupCompany() { return " WHERE CO = " + q(gCmbCO); }
QString sessionCompany() { return " WHERE CO = " + q(gCO); }
QString sessionCompanyBranch() { return " WHERE CO = " + q(gCO) + " AND Branch = " + q(gBranch); }
// Mixes the lookup company with gStkBranch, not with gBranch or gCmbBranch.
QString lookupCompanyStockBranch() { return " WHERE CO = " + q(gCmbCO) + " AND Branch = " + q(gStkBranch); }

// Makes a builder for a table that needs no caller arguments. The filter is passed as a function,
// not as text, because the table of codes is built once: a ready text would freeze the company of
// the first lookup, while a function is called again for each list.
Builder plain(const QString &table, const QString &codeCol = "Code", const QString &descCol = "Description",
              std::function<QString()> filter = {})
{
    // Captures by value, since the builder outlives the strings passed to plain.
    return [=](const QString &, const QString &, const QString &) {
        return simple(table, codeCol, descCol, filter ? filter() : QString());
    };
}

// A caller's own ORDER BY tail is taken only when it is an ORDER BY of column
// names; anything else falls back to the code order.
QString orderTail(const QString &tail, const QString &fallback)
{
    // The tail joins the SQL unquoted, so the whole text must match, from start to end. "order by
    // UserFld1 desc, Code" passes; "ORDER BY T0.Code" and "ORDER BY LEN(Code)" do not, because a
    // dot or a bracketed call is no plain column name.
    static const QRegularExpression orderBy(
        QStringLiteral("^\\s*ORDER\\s+BY\\s+\\[?\\w+\\]?(\\s+(ASC|DESC))?(\\s*,\\s*\\[?\\w+\\]?(\\s+(ASC|DESC))?)*\\s*$"),
        QRegularExpression::CaseInsensitiveOption);
    return orderBy.match(tail).hasMatch() ? " " + tail.trimmed() : fallback;
}

// The list of known codes, in groups by the filter they use. A new code needs an entry here, and
// also a branch in sld_LoadComboItems if its entries are not to read "first - second".
const QList<Code> &codes()
{
    // Built at the first call and kept for the life of the process, so nothing that depends on the
    // session may be evaluated outside a builder.
    static const QList<Code> table = [] {
        QList<Code> c;
        auto add = [&c](const QString &name, Match m, Builder b) { c.append({ name, m, std::move(b) }); };
        const auto U = Match::Upper, N = Match::NoCase, E = Match::Exact;

        // No filter.
        add("SYSCOMPANY", U, [](auto, auto, auto) {
            return QString("SELECT CO, COName FROM SysCompany  WITH (NOLOCK)") + " ORDER BY CO";
        });
        add("SYSFORMS", U, plain("SYSForms", "FormCode", "FormName"));
        add("SYSCURRENCYMST", U, plain("SYSCurrencyMst", "CCYCode", "CCYName"));
        add("SYSUSER", U, plain("SYSUser", "UserCode", "UserName"));
        // More than two columns, because sld_LoadComboItems shows the rate behind the description.
        // The order is that of SeqNo, not of the code.
        add("SYSTAX", U, [](auto, auto, auto) {
            return QString("SELECT TaxCode, TaxDesc, TaxRate, FromDate, ToDate ") + " FROM SysTax WITH (NOLOCK)"
                + " ORDER BY SeqNo";
        });
        add("SYSREPIMAGES", U, plain("SYSRepImages", "ImageCode", "ImageName"));
        add("SYSREPACCESSLEVEL", U, plain("SysRepAccessLevel", "AccessLevel", "Description"));
        // DrCr is read by name in sld_LoadComboItems and shown in brackets.
        add("GLGCBTXTP", U, [](auto, auto, auto) {
            return QString("SELECT TxTp, Description, DrCr FROM GLGCBTXTP WITH (NOLOCK)") + " ORDER BY TxTp";
        });
        add("SysCountryMst", N, plain("SysCountryMst", "CountryCode", "CountryName"));
        add("SysPaymentMethods", N, plain("SysPaymentMethods"));
        // For these the code is also the table name, and the columns are the defaults Code and
        // Description.
        for (const char *t : { "GSMCRDCATEGORY", "GSMCRDCLAIMRSN", "GSMCRDGROUPS", "GSMCRDREBATECODE",
                               "GSMVIPCARDTYPES", "GSMVIPCATEGORY", "GSMVIPCONTRACTS", "GSMVIPGRADES",
                               "GSMVIPPACKAGE", "GSMVIPPROGRESS" })
            add(t, U, plain(t));
        for (const char *t : { "GSMUOMUnits", "GSMUOMConversion", "GSMUOMContainer", "GSMUOMPackage" })
            add(t, N, plain(t));

        // The lookup company.
        add("SYSBANK", U, [](auto, auto, auto) {
            // Name stands before Code, so entries read "name - code" although they are sorted by
            // code. Swapping the columns would change which part comes first for whoever takes an
            // entry apart.
            return QString("SELECT Name, Code FROM SYSBANK WITH (NOLOCK)") + lookupCompany() + " ORDER BY Code";
        });
        add("SYSBUYER", U, plain("SYSBuyer", "BuyerCode", "BuyerName", lookupCompany));
        add("SYSPRICES", U, plain("SYSPrices", "PriceCode", "Description", lookupCompany));
        add("SYSTENDER", U, plain("SYSTender", "TenderType", "TenderDesc", lookupCompany));
        add("SYSUSERGROUP", U, plain("SYSUserGroup", "UserGroup", "GroupDesc", lookupCompany));
        // Sorted by description, unlike the lists made by simple with its default order.
        add("STKDEPT", U, [](auto, auto, auto) {
            return QString("SELECT [DeptCode], [Description] FROM STKDept WITH (NOLOCK)") + " WHERE CO = "
                + q(gCmbCO) + " ORDER BY [Description]";
        });
        // The lookup code is not the table name here: PACKSIZES reads STKPACK.
        add("PACKSIZES", U, plain("STKPACK", "PackSize", "Description", lookupCompany));
        add("STKMSTGLPOSTGROUP", U, plain("STKMstGLPostGroup", "Code", "Description", lookupCompany));
        for (const char *t : { "STKUOMUnits", "STKUOMConversion", "STKUOMContainer", "STKUOMPackage",
                               "STKManufacturers" })
            add(t, N, plain(t, "Code", "Description", lookupCompany));
        for (const char *t : { "CRDGROUPS", "CRDREBATECODE", "CRDCATEGORY", "CRDFILECATS", "PURCARDRULE" })
            add(t, U, plain(t, "Code", "Description", lookupCompany));
        add("GLGBANKMASTER", U, plain("GLGBankMaster", "BankCode", "BankName", lookupCompany));
        for (const char *t : { "GLGACCCATEGORY", "GLGCOSTCENTERMASTER", "DEBAREA", "DEBGROUP", "DEBREGION",
                               "DEBROUTE" })
            add(t, U, plain(t, "Code", "Description", lookupCompany));

        // The session company.
        for (const char *t : { "DEBPROVINCEMST", "DEBMUNICIPALMST" })
            add(t, U, plain(t, "Code", "Description", sessionCompany));
        // Name first again, as for SYSBANK, with the order still by code.
        add("DEBCITYMST", U, [](auto, auto, auto) {
            return QString("SELECT CityName, CityCode FROM DEBCityMst WITH (NOLOCK)") + sessionCompany()
                + " ORDER BY CityCode";
        });
        // The newest year comes first. The casts turn the period numbers into text, so that +
        // joins them instead of adding: FromAP 1 and ToAP 12 become "1 - 12", and the entry for
        // 2025 reads "2025 - 1 - 12".
        add("GLGCALENDAR", U, [](auto, auto, auto) {
            return "SELECT GLYear, CAST(FromAP as nvarchar(6)) + " + q(" - ") + "+"
                + " CAST(ToAP as nvarchar(6)) AS Period" + " FROM GLGCALENDAR WITH (NOLOCK)" + " WHERE CO = "
                + q(gCO) + " ORDER BY GLYear DESC";
        });
        for (const char *t : { "POSVIPCARDTYPES", "POSVIPCATEGORY", "POSVIPCONTRACTS", "POSVIPGRADES",
                               "POSVIPPACKAGE", "PUROCFORMULA" })
            add(t, U, plain(t, "Code", "Description", sessionCompany));
        for (const char *t : { "CROTechMst", "CROProcessMst" })
            add(t, N, plain(t, "Code", "Description", sessionCompany));

        // The session company and branch.
        add("POSCASHIERS", U, [](auto, auto, auto) {
            return QString("SELECT Name, EmplNo FROM POSCashiers WITH (NOLOCK)") + sessionCompanyBranch()
                + " AND Status = " + q("A") + " ORDER BY EmplNo";
        });
        add("POSCOFTILLMST", U, plain("POSCOFTillMst", "COFTillNo", "Name", sessionCompanyBranch));
        add("SVMTECHMASTER", U, plain("SVMTechMaster", "TechCode", "TechName", sessionCompanyBranch));
        // A lambda wraps the filter to add the status O condition, and so still reads company and
        // branch at each call.
        add("SVMPROJECTMST", U, plain("SVMProjectMst", "ProjectCode", "Description",
                                      [] { return sessionCompanyBranch() + "   AND [Status] = " + q("O"); }));
        for (const char *t : { "WKSLOCATION", "WKSCOURIERMST", "WKSNOTESTEMPLATES", "WKSSTATUS", "WKSCHECKLISTHDR" })
            add(t, U, plain(t, "Code", "Description", sessionCompanyBranch));

        // The lookup company and the stock branch.
        for (const char *t : { "STKPRODGROWERS", "STKPRODSITES", "STKVCATVECHTYPE" })
            add(t, U, plain(t, "Code", "Description", lookupCompanyStockBranch));

        // Depending on the arguments.
        add("SYSBRANCH", U, [](const QString &p1, const QString &p2, const QString &) {
            // Arguments: p1 is matched against TradingBranch, p2 against BranchCategory; a blank
            // one sets no condition.
            QString s = "SELECT Branch, ShortName FROM SysBranch WITH (NOLOCK)";
            // With "*ALL*" as lookup company the list spans the companies, and both arguments are
            // ignored.
            if (gCmbCO.trimmed() != "*ALL*") {
                s += " WHERE CO = " + q(gCmbCO);
                if (!p1.trimmed().isEmpty())
                    s += " AND TradingBranch = " + q(p1);
                // "X" turns the category test round: instead of one category it takes those other
                // than H. In SQL a branch whose category is NULL fails that test too and is left
                // out.
                if (p2 != "X") {
                    if (!p2.trimmed().isEmpty())
                        s += " AND BranchCategory = " + q(p2);
                } else {
                    s += " AND BranchCategory <> " + q("H");
                }
            } else {
                s += " WHERE TradingBranch = " + q("Y");
            }
            // DisplaySeq sets the order, and Branch settles ties.
            return s + " ORDER BY DisplaySeq, Branch";
        });
        // The first argument is unused. The second names the branch, with gCmbBranch when blank,
        // and the third narrows by WHStatus if given.
        add("SYSWH", U, [](const QString &, const QString &p2, const QString &p3) {
            const QString branch = p2.trimmed().isEmpty() ? gCmbBranch : p2;
            QString s = "SELECT WH, WHName FROM SYSWH WITH (NOLOCK)";
            s += " WHERE CO = " + q(gCmbCO) + " AND Branch = " + q(branch);
            if (!p3.trimmed().isEmpty())
                s += " AND WHStatus = " + q(p3);
            return s + " ORDER BY WH";
        });
        // Here the branch is the first argument, not the second as for SYSWH.
        add("SYSSALESREPS", U, [](const QString &p1, auto, auto) {
            const QString branch = p1.trimmed().isEmpty() ? gCmbBranch : p1;
            return simple("SYSSalesReps", "RepCode", "RepName", lookupCompany() + " AND Branch = " + q(branch));
        });
        // Joins FromAP and ToAP without a cast, unlike GLGCALENDAR, so this rests on both being
        // text columns. The joined text is named Period and becomes the second part of the entry.
        add("SYSBUDGETPERIODS", U, [](const QString &p1, auto, auto) {
            return "SELECT BudYear, " + q(" [ ") + " + FromAP + " + q("  to  ") + " + ToAP + " + q("]")
                + " AS Period FROM SYSBudgetPeriods WITH (NOLOCK)" + " WHERE CO = " + q(gCmbCO) + " AND ModCode = "
                + q(p1) + " ORDER BY BudYear ";
        });
        // Needs the module in p1: it is compared even when blank, so a blank one matches only rows
        // with a blank ModCode. The branch is that of the lookup.
        add("SYSMESSAGE", U, [](const QString &p1, auto, auto) {
            return simple("SYSMessage", "MsgCode", "MsgName",
                          lookupCompany() + " AND Branch = " + q(gCmbBranch) + " AND ModCode = " + q(p1));
        });
        add("SYSCSVTEMPLATEHDR", U, [](const QString &p1, auto, auto) {
            return simple("SYSCSVTemplateHdr", "TemplateCode", "Description", lookupCompany() + " AND ModCode = " + q(p1));
        });
        add("SYSTXTP", U, [](const QString &p1, const QString &p2, auto) {
            QString s = "SELECT [TxTp], [TxTpDesc] FROM SysTxTp WITH (NOLOCK)";
            // Remembers whether a WHERE is already there, so the next condition knows how to
            // start. With p1 blank and p2 "1" the text goes on with WHERE [TxTpType] = S; with a
            // module given it goes on with AND.
            const bool byModule = !p1.trimmed().isEmpty();
            if (byModule)
                s += " WHERE [ModCode] = " + q(p1);
            if (!p2.trimmed().isEmpty()) {
                s += byModule ? " AND " : " WHERE ";
                // "0", "1" and "2" choose a TxTpType, while "3" tests a different column, AllowGL.
                if (p2 == "0")
                    s += " [TxTpType] = " + q("N");
                else if (p2 == "1")
                    s += " [TxTpType] = " + q("S");
                else if (p2 == "2")
                    s += " [TxTpType] = " + q("X");
                else if (p2 == "3")
                    s += " [AllowGL] = " + q("Y");
            }
            return s + " ORDER BY TxTp";
        });
        // One table holds many kinds of codes; p1 picks the kind through CodeType and is compared
        // even when blank.
        add("SYSCODEMASTER", U, [](const QString &p1, const QString &p2, const QString &p3) {
            QString s = "SELECT Code, Description FROM SYSCodeMaster WITH (NOLOCK)";
            s += " WHERE CO = " + q(gCmbCO) + " AND CodeType = " + q(p1);
            // Besides the rows marked N, this also drops those where UserFld3 is NULL, as <> is
            // not true for NULL.
            if (p2 == "N")
                s += " AND UserFld3 <> " + q("N");
            // The third argument is a whole ORDER BY clause, not a value. One that orderTail does
            // not accept gives the same order as a blank one.
            return s + (p3.trimmed().isEmpty() ? QString(" ORDER BY Code") : orderTail(p3, " ORDER BY Code"));
        });
        // The inner join supplies the description, so a message row whose type is absent from
        // SysTxTp does not appear. MsgType is selected third and stays out of the entry text.
        add("SYSTXANSMS", U, [](const QString &p1, auto, auto) {
            QString s = QString("SELECT T0.TxTp, T1.TxTpDesc, T0.MsgType ") + " FROM SysTxanSMS T0  WITH (NOLOCK)"
                + " INNER JOIN SysTxTp T1 " + " ON T0.TxTp = T1.TxTp ";
            // "U" also takes in the rows marked O; another value matches just itself, and a blank
            // one sets no condition.
            if (!p1.trimmed().isEmpty())
                s += p1 == "U" ? " WHERE MsgType IN (" + q("U") + "," + q("O") + ")" : " WHERE MsgType = " + q(p1);
            return s + " ORDER BY T0.TxTp";
        });
        add("SysAppSettings", N, [](const QString &p1, auto, auto) {
            return simple("SysAppSettings", "SettingCode", "Description", " WHERE AppID = " + q(p1));
        });
        add("SysLanguageMst", N, plain("SysLanguageMst", "LanguageCode", "Description"));
        // Lists the sub-departments of one department, given in p1.
        add("STKSUBDEPT", U, [](const QString &p1, auto, auto) {
            return simple("STKSubDept", "SubDept", "Description", lookupCompany() + " AND DeptCode = " + q(p1));
        });
        // STR pads the number with blanks on the left, and TRIM takes them off so that the entry
        // starts with the code. The order uses the column itself, so a numeric 2 comes before 10,
        // which sorting the text would reverse.
        add("STKMSTSPLITCODES", U, [](const QString &p1, const QString &p2, auto) {
            return "SELECT TRIM(STR([SplitCode])), [Description1] FROM STKMstSplitCodes WITH (NOLOCK)" + lookupCompany()
                + " AND StockCode = " + q(p1) + " AND LinkCode = " + q(p2) + " ORDER BY [SplitCode]";
        });
        add("STKPROPERTY", U, [](const QString &p1, auto, auto) {
            return simple("STKProperty", "PropCode", "Description", lookupCompany() + " AND PropType = " + q(p1));
        });
        // One level of the brand tree: the brands directly below the parent in p1.
        add("STKBrands", N, [](const QString &p1, auto, auto) {
            return "SELECT [BrandID], [BrandName] FROM STKBrands WITH (NOLOCK)" + QString(" WHERE [CO] = ") + q(gCmbCO)
                + " AND [ParentID] = " + q(p1) + " ORDER BY [BrandID]";
        });
        add("CRDCLAIMRSN", U, [](const QString &p1, auto, auto) {
            QString s = "SELECT [CLAIMCODE], [DESCRIPTION] FROM CRDCLAIMRSN WITH (NOLOCK)" + lookupCompany();
            // Each letter stands for one yes/no column. "R" adds AND UpdateRebate = Y; a letter
            // not listed adds nothing, so the full list comes back. The letters differ, so at most
            // one condition is added.
            static const QList<QPair<QString, QString>> flags{
                { "S", " AND UpdateStockValue = " }, { "R", " AND UpdateRebate = " },
                { "P", " AND PriceDifference = " },  { "O", " AND OtherIncome = " },
                { "D", " AND SettlementDisc = " },   { "T", " AND TallyClaim = " } };
            if (!p1.trimmed().isEmpty())
                for (const auto &f : flags)
                    if (p1 == f.first)
                        s += f.second + q("Y");
            return s + " ORDER BY [CLAIMCODE]";
        });
        add("CRDBUYERS", U, [](const QString &p1, auto, auto) {
            return simple("CRDBuyers", "BuyerCode", "BuyerName", lookupCompany() + " AND Account = " + q(p1));
        });
        // The branch in p1 is optional here: blank gives the rows of all branches of the lookup
        // company, not those of gCmbBranch.
        for (const char *t : { "DEBCATEGORY1", "DEBCATEGORY2", "DEBCRMMASTER" })
            add(t, U, [t](const QString &p1, auto, auto) {
                QString filter = lookupCompany();
                if (!p1.trimmed().isEmpty())
                    filter += " AND Branch = " + q(p1);
                return simple(t, "Code", "Description", filter);
            });
        // Company and branch fall back separately, so a caller can name a company and still get
        // the lookup branch with it.
        add("POSTILLMASTER", U, [](const QString &p1, const QString &p2, auto) {
            const QString company = p1.trimmed().isEmpty() ? gCmbCO : p1;
            const QString branch = p2.trimmed().isEmpty() ? gCmbBranch : p2;
            return QString("SELECT TillNo, Name FROM POSTillMaster WITH (NOLOCK)") + " WHERE CO = " + q(company)
                + " AND Branch = " + q(branch) + " ORDER BY TillNo ";
        });
        // The argument is a company, and a blank one means no filter at all, without falling back
        // to gCmbCO or gCO. Capturing t by value matters: the builder runs long after the loop
        // variable is gone, while the literal it points to lives on.
        for (const char *t : { "POSVIPSTORES", "POSVIPPROGRESS", "SVMTIMESHEETCATS", "SVMTECHBILLCODES",
                               "SVMLINEOFBUSMST", "GSMVIPSTORES", "WKSTECHNICIAN" })
            add(t, U, [t](const QString &p1, auto, auto) {
                const QString filter = p1.trimmed().isEmpty() ? QString() : " WHERE CO = " + q(p1);
                return simple(t, "Code", "Description", filter);
            });
        // Reads the same table as STKMSTSPLITCODES, but without a company condition and with the
        // code as stored.
        add("GSMMSTSPLITCODES", U, [](const QString &p1, const QString &p2, auto) {
            return simple("STKMstSplitCodes", "SplitCode", "Description1",
                          " WHERE StockCode = " + q(p1) + " AND LinkCode = " + q(p2));
        });
        // Like STKBrands, one level below the parent in p1, but without a company.
        add("GSMBrands", N, [](const QString &p1, auto, auto) {
            return simple("GSMBrands", "BrandID", "BrandName", " WHERE [ParentID] = " + q(p1));
        });
        add("CROCodeMaster", N, [](const QString &p1, auto, auto) {
            return simple("CROCodeMaster", "Code", "Description", sessionCompany() + " AND CodeType = " + q(p1));
        });
        // Found only when written exactly like this: "SYSMSTMETADATA" gives no query. TxTp is
        // selected but not shown in the entry; p2 narrows by it when given.
        add("SysMstMetaData", E, [](const QString &p1, const QString &p2, auto) {
            QString s = QString("SELECT [FieldName], [Description], [TxTp] ") + " FROM SysMstMetaData WITH (NOLOCK)"
                + " WHERE [AppID] = " + q(p1);
            if (!p2.trimmed().isEmpty())
                s += " AND [TxTp] = " + q(p2);
            return s + " ORDER BY [FieldName]";
        });
        // The entry starts with the Id, but the list is sorted by Name, which is why simple gets
        // an order of its own.
        for (const char *t : { "WooAttributes", "WooAttributeTerms", "WooTags", "WooShippingClasses" })
            add(t, E, [t](const QString &p1, auto, auto) {
                return simple(t, "Id", "Name", " WHERE [AppID] = " + q(p1), "[Name]");
            });
        // Builds the full path of each category by recursion. It starts from those with Parent 0
        // and adds the children level by level: "Shoes" at the top and "Boots" below it give
        // "Shoes -> Boots". A category whose chain of parents does not reach 0 is left out. Both
        // halves cast to nvarchar(1000), because SQL Server wants the same type in the start and
        // the recursive part; a longer path is cut.
        add("WooCategories", E, [](const QString &p1, const QString &p2, auto) {
            QString s = "WITH nopC AS ("
                        " SELECT [CategoryId], CAST([Name] AS nvarchar(1000)) AS [Path] FROM WooCategories WITH (NOLOCK)"
                        " WHERE [AppID] = " + q(p1) + " AND [Parent] = 0"
                        " UNION ALL"
                        " SELECT C.[CategoryId], CAST(P.[Path] + " + q(" -> ") + " + C.[Name] AS nvarchar(1000))"
                        " FROM WooCategories C WITH (NOLOCK) INNER JOIN nopC P ON C.[Parent] = P.[CategoryId]"
                        " WHERE C.[AppID] = " + q(p1) + ")"
                        " SELECT [CategoryId], [Path] FROM nopC";
            // Applied after the recursion. Inside it, the condition would remove the parents that
            // the path is made from.
            if (!p2.trimmed().isEmpty())
                s += " WHERE [CategoryId] = " + q(p2);
            // Sorting by path places a category after its parent, as the parent's path is the
            // start of its own.
            return s + " ORDER BY [Path]";
        });
        return c;
    }();
    return table;
}
}

// Returns the SELECT for a code, or an empty text when the code is unknown, which
// sld_LoadComboItems takes as "no such list". The last two arguments are accepted but not used.
// gCmbCO and gCmbBranch must be set beforehand, since blank ones are not replaced here.
QString sld_LoadComboSQL(const QString &xTable, const QString &xParam1, const QString &xParam2,
                         const QString &xParam3, const QString &, const QString &)
{
    QString text;
    const QString upper = xTable.toUpper();
    for (const Code &code : codes()) {
        bool hit = false;
        switch (code.match) {
        // Upper and NoCase are compared alike, with both sides upper-cased, so "stkbrands" finds
        // STKBrands.
        case Match::Upper:
        case Match::NoCase:
            hit = upper == code.name.toUpper();
            break;
        case Match::Exact:
            hit = xTable == code.name;
            break;
        }
        // The search goes on after a hit, so if a name were entered twice the later entry would
        // win.
        if (hit)
            text = code.build(xParam1, xParam2, xParam3);
    }
    return text;
}
