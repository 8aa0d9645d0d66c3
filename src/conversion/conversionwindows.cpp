/*
 * Registers two conversion windows under their form codes and adds two sample files to the demo
 * workstation; a static flag makes every later call return without effect.
 */
#include "conversionwindows.h"
#include "frmiqc100.h"
#include "frmiqc101.h"
#include "platform/demoworkstation.h"
#include "samples/deptmntssample.h"
#include "samples/stocksample.h"
#include "shell/childwindowregistry.h"

void scv_RegisterConversionWindows()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    registerChildWindow<TfrmIQC100>("IQC100");
    registerChildWindow<TfrmIQC101>("IQC101");
    DemoWorkstation::addSample(scv_StockSampleName(), scv_StockSample());
    DemoWorkstation::addSample(scv_DepartmentSampleName(), scv_DepartmentSample());
}
