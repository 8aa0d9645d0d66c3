/*
 * Builds the list of conversion entries for the catalogue on the first call and returns that same
 * list from then on. An entry comes from a member's static description, and small helpers take it
 * by value and return it marked for transactions or moved to another menu place. The clearing
 * lookup searches the same list and asks a newly made member what it clears.
 */
#include "conversionforms.h"
#include "conversionform.h"
#include "frmiqc100.h"
#include "frmiqc101.h"
#include "frmiqc140.h"
#include "frmiqc150.h"
#include "frmiqc200.h"
#include "frmiqc201.h"
#include "frmiqc300.h"
#include "frmiqc301.h"
#include "frmiqc410.h"
#include "stagedmember.h"

namespace {
// Member needs a static description() and a default constructor. The lambda captures nothing and
// makes a new member on each call.
template <class Member>
FormSpec fileConversion()
{
    return conversionFormSpec(Member::description(), [] { return std::unique_ptr<RunMember>(new Member); });
}

FormSpec ofTransactions(FormSpec form)
{
    form.transactions = true;
    return form;
}

FormSpec placed(FormSpec form, const MenuPlace &menu)
{
    form.menu = menu;
    return form;
}
}

const QList<FormSpec> &scv_Forms()
{
    static const QList<FormSpec> forms{
        fileConversion<STKMasterImport>(),
        fileConversion<STKDeptImport>(),
        fileConversion<DEBMasterImport>(),
        ofTransactions(fileConversion<DEBTxanImport>()),
        fileConversion<CRDMasterImport>(),
        ofTransactions(fileConversion<CRDTxansImport>()),
        placed(stagedFormSpec(GRVImport::description()),
               { "MNU100_StockControl1", 3, "MNU140_LoadGRVs1", "Load GRVs", "Stock Receipts (GRVs)", "N1" }),
        placed(stagedFormSpec(STKTxanImport::description()), { "MNU100_StockControl1", 4, "MNU120_StockTransactions1", "Stock Transactions",
                                     "Stock Control : Stock Transactions", "N2" }),
        placed(stagedFormSpec(InvoiceImport::description()), { "MNU400_PointofSale1", 1, "MNU410_InvoicesCRNotes1", "&Invoices/CR-Notes",
                                     "Import Invoices / Credit Notes" }),
    };
    return forms;
}

ClearingBatches scv_ClearingBatches(const QString &formCode, const QString &co, const QString &branch)
{
    // Command and code must both match; with no match the caller gets default-constructed batches.
    for (const FormSpec &form : scv_Forms())
        if (form.command == QLatin1String("convert") && form.code == formCode)
            return ClearingBatches(form.makeMember()->clearing(), co, branch);
    return ClearingBatches();
}
