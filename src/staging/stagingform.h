#pragma once
// What one staging loader is: its form code, texts, staging table, the
// session key of its last file, the export's usual name and whether it reads
// its file the invoice-header way. The columns of its export format are the
// staging table's (StagingTables). The eight loaders differ in nothing else.
#include "run/runmember.h"
#include <QString>
#include <QStringList>

struct StagingForm
{
    QString code;          // "IQC121"
    QString caption;       // the window's caption
    QString statusTitle;   // panel 1 at rest
    QString table;         // the staging table, "IQSales"
    QString fileKey;       // the session key of the window's last file, "IQC121File"
    QString sample;        // the export's usual name, the demo's sample file: "IQSALES.TXT"

    // The invoice-header loader: the whole file is read first (byte-order
    // marks honoured), the truncation is an option button left unchosen,
    // and its question and missing-table message are its own.
    bool invoiceHeader = false;

    // "VPN Archive Table : IQInvItems" for the invoice items, "VPN Table
    // Name : <table>" for the others.
    QString tableLabel() const;
    // The columns of the export format in field order (those of the staging
    // table); a line has as many fields.
    const QStringList &columns() const;
    // The export file as the run checks it: a line of another width is not
    // of this loader's file.
    ExportLayout layout() const;
};
