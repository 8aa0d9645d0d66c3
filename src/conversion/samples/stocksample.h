#pragma once
// A sample IQ stock export file for the demo workstation.
#include <QByteArray>
#include <QString>

QString scv_StockSampleName();
QByteArray scv_StockSample();
