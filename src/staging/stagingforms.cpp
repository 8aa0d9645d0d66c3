#include "stagingforms.h"
#include "stagingwindow.h"

const QList<FormSpec> &sstg_Forms()
{
    // Form code, caption, status-bar title, staging table, session key of the last file, the export's
    // usual name (the demo's sample), and whether it is the invoice-header loader.
    static const QList<FormSpec> forms{
        stagingFormSpec({ "IQC110", "Create IQ Invoice Header Data", "Create IQ Invoice Header Data", "IQInvoices",
                          "IQC110File", "IQINVOICES.TXT", true }),
        stagingFormSpec({ "IQC120", "Create IQ Invoice Items Data", "Create IQ Invoice Items Data", "IQInvItems",
                          "IQC120File", "IQINVITEMS.TXT" }),
        stagingFormSpec({ "IQC121", "Import CSV into IQSales Table", "Import from CSV : Table - IQSales", "IQSales",
                          "IQC121File", "IQSALES.TXT" }),
        stagingFormSpec({ "IQC122", "Import CSV into Table IQStocTran", "Import from CSV : Table - IQStocTran",
                          "IQStocTran", "IQC122File", "IQSTOCTRAN.TXT" }),
        stagingFormSpec({ "IQC123", "Import CSV into Table IQDebtTran", "Import from CSV : Table - IQDebtTran",
                          "IQDebtTran", "IQC123File", "IQDEBTTRAN.TXT" }),
        stagingFormSpec({ "IQC124", "Import CSV into Table IQCredTran", "Import from CSV : Table - IQCredTran",
                          "IQCredTran", "IQC124File", "IQCREDTRAN.TXT" }),
        stagingFormSpec({ "IQC125", "Import CSV into Table IQTenderDetail", "Import CSV into Table IQTenderDetail",
                          "IQTenderDetail", "IQC125File", "IQTENDERDETAIL.TXT" }),
        stagingFormSpec({ "IQC126", "Import CSV into Table IQTillHist", "Import CSV into Table IQTillHist",
                          "IQTillHist", "IQC126File", "IQTILLHIST.TXT" }),
    };
    return forms;
}
