#pragma once
// A sample IQ department export file (DEPTMNTS) for the demo workstation.
#include <QByteArray>
#include <QString>

QString scv_DepartmentSampleName();
QByteArray scv_DepartmentSample();
