#pragma once
// IQC201 "Debtors : Transactions": the IQ debtor transaction file
// (DebtTran) into DEBTxan, one transaction per line, under the session
// company and the debtor branch (Import_DEBTxan).
//
// Fields read (counted from 0): 1 account (10), 2 date (whole; its period
// looked up), 3 document number (20), 7 amount and 15 VAT amount (numbers as
// they stand: anything else is 0), 20 debit or credit, 28 the IQ code
// (trimmed, compared exactly: IN invoice, CN credit note, PM payment, JC and
// JD journals), 34 due date. An unknown code has no transaction or document
// type. The VAT rate is the one of the empty VAT code; the date and time of
// the run are taken once, for every row.
#include "conversionform.h"
#include "txanlookups.h"

class DEBTxanImport : public ConversionMember<TxanImport>
{
public:
    DEBTxanImport() : ConversionMember(description()) {}
    // The window, clearing, menu item and export of the conversion.
    static const ConversionForm &description();

    QString confirmQuestion() const override { return QStringLiteral("Import Debtors Transactions ?"); }
    QString completionMessage() const override { return QStringLiteral("Debtors Transactions Imported"); }
    // Field 35 of a record is the last one read.
    int lastFieldRead() const override { return 34; }

    // The transaction and document types of an IQ code (trimmed); both
    // empty for a code it does not know.
    struct Types
    {
        QString txTp;
        QString docType;
    };
    static Types typesOf(const QString &code);

    SqlStatement insertStatement(const Row &row, const RunContext &context) override;
    QString importRoutine() const override { return QStringLiteral("Import_DEBTxan"); }
};
