#pragma once
// Makes the conversion windows known to the main window's dispatcher, and
// their sample export files to the demo workstation. Call once at start-up,
// before the main window opens a child or a demo is created.
void scv_RegisterConversionWindows();
