#include "conversionforms.h"
#include "frmiqc100.h"
#include "frmiqc101.h"
#include "frmiqc140.h"
#include "frmiqc150.h"
#include "frmiqc410.h"
#include "stagedwindow.h"
#include "frmiqc200.h"
#include "frmiqc201.h"
#include "frmiqc300.h"
#include "frmiqc301.h"

const QList<FormSpec> &scv_Forms()
{
    static const QList<FormSpec> forms{
        TfrmIQC100::form(),
        TfrmIQC101::form(),
        TfrmIQC200::form(),
        TfrmIQC201::form(),
        TfrmIQC300::form(),
        TfrmIQC301::form(),
        stagedFormSpec(GRVImport::description()),
        stagedFormSpec(STKTxanImport::description()),
        stagedFormSpec(InvoiceImport::description()),
    };
    return forms;
}
