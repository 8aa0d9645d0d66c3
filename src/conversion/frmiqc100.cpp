#include "frmiqc100.h"
#include "stkmasterimport.h"

ConversionForm TfrmIQC100::windowForm()
{
    ConversionForm s;
    s.formCode = "IQC100";
    s.caption = "Stock Master";
    s.statusTitle = "Stock Master Conversion";
    s.tableLabel = "IQ Table : Stock";
    s.dialogTitle = "Stock Master Master CSV Import";
    s.clearing = ConversionForm::Clearing::Options;
    s.deleteCaption = "Deleted Company Records before Importing";
    s.truncateCaption = "Truncate Table of ALL Records before Importing";
    s.delimiterNote = true;
    s.rowCounter = true;
    s.processCaption = "Import Grid";
    s.f5ChoosesFile = true;
    return s;
}

TfrmIQC100::TfrmIQC100(QWidget *parent)
    : TfrmIQC100(new STKMasterImport, parent)
{
}

TfrmIQC100::TfrmIQC100(STKMasterImport *import, QWidget *parent)
    : TConversionWindow(windowForm(), std::unique_ptr<ConversionMember>(import), parent)
    , m_import(import)
{
}

void TfrmIQC100::showEvent(QShowEvent *event)
{
    TConversionWindow::showEvent(event);
    // FormShow: yesterday by the server's date, once.
    if (!m_shownOnce) {
        m_shownOnce = true;
        m_import->windowShown();
    }
}
