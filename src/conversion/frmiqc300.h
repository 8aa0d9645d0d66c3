#pragma once
// IQC300 "IQ Conversion : Creditors Master": the IQ creditor file into
// CRDMaster (the account), CRDBalances (its aged balance in the session's
// period), a take-on transaction in CRDTxans when that balance is not 0
// (dated on the period's first day), and CRDBranchInfo (ordering settings
// from the company's creditor parameters), under the session company and
// the creditor branch (Import_CRDMaster). The three or four rows of a
// creditor are one transaction; a failure ends the run and the creditors
// before it stay complete.
//
// Clearing the creditors (delete or truncate) also removes the take-on rows
// that an earlier run wrote for this company and branch, so that running
// the conversion again does not double the opening balances.
//
// Fields read (counted from 0; used as they stand, not trimmed, cut to the
// length given): 0 account (20), 1 name (50), 8-11 business address (40
// each), 12 business postal code (4), 14-17 postal address (40 each), 18
// postal code (40), 24 contact (30), 27 credit limit (whole, to a numeric
// column: a letter there stops the run), 31 and 32 telephones (40), 33 cell
// phone (40), 34 e-mail (100), 36 fax (40), 37 VAT number (20), 41-47 ageing
// (current to 180 days; anything that is not a plain number is 0), 63
// company registration (20), 66 bank (50), 67 bank branch code (10), 69 bank
// account name (50).
#include "conversionform.h"
#include <QList>

class CRDMasterImport : public ConversionMember<>
{
public:
    CRDMasterImport() : ConversionMember(description()) {}
    // The window, clearing, menu item and export of the conversion.
    static const ConversionForm &description();

    QString confirmQuestion() const override { return QStringLiteral("Import Creditors Master ?"); }
    QString completionMessage() const override { return QStringLiteral("Creditors Master Imported"); }
    // Field 70 of a record is the last one read.
    int lastFieldRead() const override { return 69; }
    // Reads the creditor parameters of the branch information.
    bool beforeRun(RunContext &context) override;
    RowResult rowBatches(const Row &row, RunContext &context, QList<RowBatch> &batches) override;

    // The parameter numbers of scope "CRD" that CRDBranchInfo takes, and
    // their values for the run (empty where the company has none).
    static const QList<int> &branchInfoParams();
    QStringList params;

    // The statements, stamped with the row's date and time.
    static SqlStatement masterInsert(const Row &row, const RunContext &context);
    static SqlStatement balanceInsert(const Row &row, const RunContext &context);
    // Empty when the creditor's balance is 0.
    static SqlStatement takeOnInsert(const Row &row, const RunContext &context);
    SqlStatement branchInfoInsert(const Row &row, const RunContext &context) const;
};
