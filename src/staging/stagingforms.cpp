#include "stagingforms.h"
#include "stagingload.h"

namespace {
// The catalogue's description of a staging loader, offered by the main menu
// at `menu`.
FormSpec stagingFormSpec(const StagingForm &form, const MenuPlace &menu)
{
    FormSpec f;
    f.code = form.code;
    f.caption = form.caption;
    f.command = QStringLiteral("load");
    f.clearings = { ClearOption::None, ClearOption::Truncate };
    // The check box is checked when the window opens; the invoice headers'
    // option button is not chosen.
    f.defaultClearing = form.invoiceHeader ? ClearOption::None : ClearOption::Truncate;
    f.makeMember = [form] { return std::unique_ptr<RunMember>(new StagingLoad(form)); };
    f.description = form;
    f.samples << FormSample{ form.sample, QStringLiteral(":/samples/") + form.sample };
    f.layout = form.layout();
    f.menu = menu;
    return f;
}
}

const QList<FormSpec> &sstg_Forms()
{
    // Form code, caption, status-bar title, staging table, session key of the last file, the export's
    // usual name (the demo's sample), and whether it is the invoice-header loader; then its item of the
    // main menu: the menu, its place there, the item's object name and caption, and the title the
    // window opens with.
    static const QList<FormSpec> forms{
        stagingFormSpec({ "IQC110", "Create IQ Invoice Header Data", "Create IQ Invoice Header Data", "IQInvoices",
                          "IQC110File", "IQINVOICES.TXT", true },
                        { "M540_PointofSale1", 1, "MNU54010_ImportIQInvoices1", "Import IQInvoices",
                          "Import to Table : IQInvoices" }),
        stagingFormSpec({ "IQC120", "Create IQ Invoice Items Data", "Create IQ Invoice Items Data", "IQInvItems",
                          "IQC120File", "IQINVITEMS.TXT" },
                        { "M540_PointofSale1", 2, "MNU54020_ImportIQInvItems1", "Import IQInvItems",
                          "Import to Table : IQInvItems" }),
        stagingFormSpec({ "IQC121", "Import CSV into IQSales Table", "Import from CSV : Table - IQSales", "IQSales",
                          "IQC121File", "IQSALES.TXT" },
                        { "M540_PointofSale1", 3, "MNU54030_ImportIQSales1", "Import IQSales",
                          "Import to Table : IQSales" }),
        stagingFormSpec({ "IQC122", "Import CSV into Table IQStocTran", "Import from CSV : Table - IQStocTran",
                          "IQStocTran", "IQC122File", "IQSTOCTRAN.TXT" },
                        { "M510_StockControl1", 1, "MNU51010_ImportIQStocTran1", "Import IQStocTran",
                          "Import to Table : IQStocTran" }),
        stagingFormSpec({ "IQC123", "Import CSV into Table IQDebtTran", "Import from CSV : Table - IQDebtTran",
                          "IQDebtTran", "IQC123File", "IQDEBTTRAN.TXT" },
                        { "M520_Debtors1", 1, "MNU52010_ImportIQDebtTran1", "Import IQDebtTran",
                          "Import to Table : IQDebtTran" }),
        stagingFormSpec({ "IQC124", "Import CSV into Table IQCredTran", "Import from CSV : Table - IQCredTran",
                          "IQCredTran", "IQC124File", "IQCREDTRAN.TXT" },
                        { "M530_Creditors1", 1, "MNU53010_ImportIQCredTran1", "Import IQCredTran",
                          "Import to Table : IQCredTran" }),
        stagingFormSpec({ "IQC125", "Import CSV into Table IQTenderDetail", "Import CSV into Table IQTenderDetail",
                          "IQTenderDetail", "IQC125File", "IQTENDERDETAIL.TXT" },
                        { "M540_PointofSale1", 5, "MNU54050_ImportIQTenderDetail1", "Import IQTenderDetail",
                          "Import to Table : IQTenderDetail" }),
        stagingFormSpec({ "IQC126", "Import CSV into Table IQTillHist", "Import CSV into Table IQTillHist",
                          "IQTillHist", "IQC126File", "IQTILLHIST.TXT" },
                        { "M540_PointofSale1", 4, "MNU54040_ImportIQTillHist1", "Import IQTillHist",
                          "Import to Table : IQTillHiist" }),
    };
    return forms;
}
