#pragma once
// IQC200 "Debtors Master": the IQ debtor file into DEBMaster (the
// account), DEBBalance (its aged balance in the session's period) and, when
// that balance is not 0, a take-on transaction in DEBTxan, under the session
// company and the debtor branch (Import_DEBMaster).
//
// A record is two transactions: the account with its balance, then the
// take-on alone. Either failing ends the run (the server's message shown,
// the batch in the SQL error file); a debtor whose take-on failed keeps its
// account and balance.
//
// Fields read (counted from 0; used as they stand, not trimmed):
//   0 account (10), 1 name (upper-cased), 4 ID number, 8-11 postal address,
//   12 postal code, 14 trade name (upper-cased), 15-18 business address,
//   19 business postal code (6), 24 contact, 25 sale type ("0" cash "B",
//   anything else "C"), 26 terms ("0"-"7"), 27 credit limit, 31 and 32
//   telephones (the second without blanks), 33 cell phone, 34 e-mail, 36 fax,
//   37 VAT number, 41-47 ageing (current to 180 days; anything that is not a
//   plain number is 0), 62 term discount.
// The credit limit and the term discount go to numeric columns as read: a
// letter there is refused by the server and stops the run.
#include "conversionform.h"

class DEBMasterImport : public ConversionMember<>
{
public:
    DEBMasterImport() : ConversionMember(description()) {}
    // The window, clearing, menu item and export of the conversion.
    static const ConversionForm &description();

    QString confirmQuestion() const override { return QStringLiteral("Import Debtors Master ?"); }
    QString completionMessage() const override { return QStringLiteral("Debtors Master Imported"); }
    // Field 63 of a record is the last one read.
    int lastFieldRead() const override { return 62; }
    // Reads the password defaults of the new accounts from the settings.
    bool beforeRun(RunContext &context) override;
    RowResult rowBatches(const Row &row, RunContext &context, QList<RowBatch> &batches) override;

    // The defaults of StokvelPswd and ECommPswd: the workstation settings
    // [IQConvert] StokvelPswd and ECommPswd, "0" when not set.
    QString stokvelPswd = QStringLiteral("0");
    QString eCommPswd = QStringLiteral("0");

    // The terms days of an IQ terms code: "0" and "1" none, "2" to "7" 30
    // to 180 days; empty for any other code.
    static QString termDays(const QString &code);
    // The statements, stamped with the row's date and time.
    SqlStatement masterInsert(const Row &row, const RunContext &context) const;
    static SqlStatement balanceInsert(const Row &row, const RunContext &context);
    // Empty when the debtor's balance is 0.
    static SqlStatement takeOnInsert(const Row &row, const RunContext &context);
};
