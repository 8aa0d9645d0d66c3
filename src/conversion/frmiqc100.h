#pragma once
// TfrmIQC100 "Stock Master": the IQ stock file into STKMaster, STKPrice and
// STKBalance, under the stock branch (Import_STKMaster). F5 chooses the file;
// the prices start on the day before the window was first shown.
#include "conversionwindow.h"

class STKMasterImport;

class TfrmIQC100 : public TConversionWindow
{
    Q_OBJECT
public:
    explicit TfrmIQC100(QWidget *parent = nullptr);
    static ConversionForm windowForm();

protected:
    void showEvent(QShowEvent *event) override;

private:
    TfrmIQC100(STKMasterImport *import, QWidget *parent);

    STKMasterImport *m_import;   // owned by the frame
    bool m_shownOnce = false;
};
