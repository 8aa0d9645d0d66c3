#include "frmiqc101.h"
#include "stkdeptimport.h"

ConversionForm TfrmIQC101::windowForm()
{
    ConversionForm s;
    s.formCode = "IQC101";
    s.caption = "Stock Control : Departments";
    s.statusTitle = "Stock Control : Department Master";
    s.tableLabel = "IQ Table : DEPTMNTS";
    s.dialogTitle = "Department Master CSV Import";
    s.clearing = ConversionForm::Clearing::Options;
    s.deleteCaption = "Deleted Company Records before Importing";
    s.truncateCaption = "Truncate Table of ALL Records before Importing";
    s.delimiterNote = true;
    s.rowCounter = false;
    s.processCaption = "Process";
    s.f5ChoosesFile = false;
    return s;
}

TfrmIQC101::TfrmIQC101(QWidget *parent)
    : TConversionWindow(windowForm(), std::make_unique<STKDeptImport>(), parent)
{
}
