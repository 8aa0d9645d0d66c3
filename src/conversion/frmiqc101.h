#pragma once
// TfrmIQC101 "Stock Control : Departments": the IQ department file (DEPTMNTS)
// into STKDept, one row per grid row (Import_STKDept).
#include "conversionwindow.h"

class TfrmIQC101 : public TConversionWindow
{
    Q_OBJECT
public:
    explicit TfrmIQC101(QWidget *parent = nullptr);
    static ConversionForm windowForm();
};
