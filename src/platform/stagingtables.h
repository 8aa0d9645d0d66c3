#pragma once
// The IQ staging tables and their columns, said once: the loaders write the
// fields of an export line into them in this order, the embedded staging
// database is created with them.
#include <QList>
#include <QString>
#include <QStringList>

namespace StagingTables {

struct Table
{
    QString name;          // "IQSales"
    QStringList columns;   // in the order of the export's fields, without RecID
};

// IQInvoices, IQInvItems, IQSales, IQStocTran, IQDebtTran, IQCredTran,
// IQTenderDetail, IQTillHist.
const QList<Table> &all();
// The columns of one of them; none for another name.
const QStringList &columns(const QString &table);

}
