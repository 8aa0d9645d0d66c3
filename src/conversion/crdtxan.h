#pragma once
// A creditor transaction (CRDTxans): the take-on balance of the creditors
// master and every line of the creditor transactions fill the same 60
// columns, each written in its own layout: the take-on names the table
// "CRDTXANS" and its first 49 columns in capitals, the transactions list the
// columns in another order. One set of values, two column orders. The
// company, the creditor branch (the row's branch and its source branch), the
// user and the workstation come from the run's context.
#include "platform/sqltext/sqlstatement.h"
#include <QString>
#include <QStringList>

struct RunContext;

struct CrdTxan
{
    QString account;       // cut by the caller
    QString txNo = QStringLiteral("0");
    QString tranDate;
    QString txTp;
    QString docNo;
    int ap = 0;
    QString reference;
    QString details;
    double amount = 0;
    QString drCr;
    double vatAmount = 0;
    QString vatCode;
    double vatRate = 0;
    QString paymentDue;
    double dCurr = 0;
    QString dtoDate;
    QString dtoTime;
};

enum class CrdTxanLayout { TakeOn, Transaction };

SqlStatement crdTxanInsert(const CrdTxan &t, const RunContext &context, CrdTxanLayout layout);
// The column names of a layout, in statement order.
const QStringList &crdTxanColumns(CrdTxanLayout layout);
