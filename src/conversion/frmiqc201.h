#pragma once
// TfrmIQC201 "Debtors : Transactions": the IQ debtor transaction file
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
#include "conversionwindow.h"
#include "txanlookups.h"

class DEBTxanImport : public TxanImport
{
public:
    QString formCode() const override { return QStringLiteral("IQC201"); }
    QString confirmQuestion() const override { return QStringLiteral("Import Debtors Transactions ?"); }
    QString completionMessage() const override { return QStringLiteral("Debtors Transactions Imported"); }
    // Field 35 of a record is the last one read.
    int lastFieldRead() const override { return 34; }
    // The IQ export: its name, what it holds, the fields of a record.
    static ExportLayout layout() { return { QStringLiteral("DEBTTRAN.TXT"), QStringLiteral("Debtor Transactions"), 60 }; }
    ExportLayout exportLayout() const override { return layout(); }
    ClearingBatches clearingBatches(const RunContext &context) const override;

    // The transaction and document types of an IQ code (trimmed); both
    // empty for a code it does not know.
    struct Types
    {
        QString txTp;
        QString docType;
    };
    static Types typesOf(const QString &code);

    QString insertStatement(const Row &row, const RunContext &context) override;
    QString importRoutine() const override { return QStringLiteral("Import_DEBTxan"); }
};

class TfrmIQC201 : public TConversionWindow
{
    Q_OBJECT
public:
    explicit TfrmIQC201(QWidget *parent = nullptr);
    static ConversionForm windowForm();
    static FormSpec form();
};
