#pragma once
// A debtor transaction (DEBTxan): the take-on balance of the debtors master
// and every line of the debtor transactions write the same 57 columns in the
// same order. The company, the debtor branch (the row's branch and its
// source branch), the user and the workstation come from the run's context;
// the rest from the transaction.
#include "platform/sqltext/sqlstatement.h"
#include <QString>

struct RunContext;

struct DebTxan
{
    QString account;       // cut by the caller
    QString tranDate;
    int ap = 0;
    QString docType;
    QString docNo;
    QString reference;
    QString txTp;
    QString details;
    double amount = 0;
    QString drCr;
    double vatAmount = 0;
    double vatRate = 0;
    QString vatCode;
    double balance = 0;
    double ageing[7] = {};  // DCurr, D030, D060, D090, D120, D150, D180
    QString paymentDue;
    QString dtoDate;
    QString dtoTime;
};

SqlStatement debTxanInsert(const DebTxan &t, const RunContext &context);
