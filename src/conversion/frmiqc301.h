#pragma once
// IQC301 "Creditors : Transactions (CRDTxans)": the IQ creditor
// transaction file (CredTxan) into CRDTxans, one transaction per line, under
// the session company and the creditor branch (Import_CRDTxans).
//
// Fields read (counted from 0): 0 transaction number (8), 1 account (20),
// 2 date (10; its period looked up on the whole text), 3 document number
// (10), 7 amount and 15 VAT amount (numbers as they stand: anything else is
// 0), 20 debit or credit, 28 the IQ code (trimmed, compared exactly: only IN,
// an invoice at the standard VAT code, is known), 34 due date. An unknown
// code has no transaction type and no VAT code (and the rate of the empty
// code). The date and time of the run are taken once, for every row.
#include "conversionform.h"
#include "txanlookups.h"

class CRDTxansImport : public ConversionMember<TxanImport>
{
public:
    CRDTxansImport() : ConversionMember(description()) {}
    // The window, clearing, menu item and export of the conversion.
    static const ConversionForm &description();

    QString confirmQuestion() const override { return QStringLiteral("Import Creditors Transactions ?"); }
    QString completionMessage() const override { return QStringLiteral("Creditors Transactions Imported"); }
    // Field 35 of a record is the last one read.
    int lastFieldRead() const override { return 34; }

    // The transaction type and VAT code of an IQ code (trimmed); both empty
    // for a code it does not know.
    struct Types
    {
        QString txTp;
        QString vatCode;
    };
    static Types typesOf(const QString &code);

    SqlStatement insertStatement(const Row &row, const RunContext &context) override;
    QString importRoutine() const override { return QStringLiteral("Import_CRDTxans"); }
};
