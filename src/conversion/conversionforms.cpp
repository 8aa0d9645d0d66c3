#include "conversionforms.h"
#include "frmiqc100.h"
#include "frmiqc101.h"

const QList<FormSpec> &scv_Forms()
{
    static const QList<FormSpec> forms{
        TfrmIQC100::form(),
        TfrmIQC101::form(),
    };
    return forms;
}
