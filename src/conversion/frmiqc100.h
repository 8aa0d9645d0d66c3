#pragma once
// IQC100 "Stock Master": the IQ stock file into STKMaster (one row per
// item), STKPrice (the selling-price levels "01" to "10" whose excluding
// price is above 0) and STKBalance (the quantity on hand in warehouse "01"),
// under the session company and the stock branch (Import_STKMaster). F5
// chooses the file; the prices start on the day before the window was first
// shown.
//
// A record is up to twelve transactions, in this order: the master, the
// price levels from "01" upward, the balance. Any of them failing ends the
// run: the rows before stay complete, the failing row keeps what was
// committed before the failure, and "Stock Master Imported" is not shown, so
// a run never reports success with items missing their prices or balance.
//
// Fields read (counted from 0; all trimmed unless said otherwise):
//   0 stock code (25), 1 barcode (25), 3 and 4 descriptions (50),
//   6 supplier's code (50), 7 department, 8 sub-department, 9 category (10),
//   15 pack size (10), 16 bin location (20), 23-32 excluding prices,
//   33-42 including prices, 43 quantity on hand, 46 average, 47 last and
//   48 buying cost, 49 list cost (not trimmed), 54-63 mark-ups,
//   64-73 gross profits, 94 and 95 minimum and maximum quantity, 132 the VAT
//   code ("0" or "2" zero-rated, anything else standard), 145 supplier (10).
// A number that is not a plain number is 0.
#include "conversionform.h"

class STKMasterImport : public ConversionMember<>
{
public:
    STKMasterImport() : ConversionMember(description()) {}
    // The window, clearing, menu item and export of the conversion.
    static const ConversionForm &description();

    QString confirmQuestion() const override { return QStringLiteral("Import Stock Master ?"); }
    QString startMessage() const override { return QStringLiteral("Importing Stock CSV Data....."); }
    QString completionMessage() const override { return QStringLiteral("Stock Master Imported"); }
    // Field 146 of a record is the last one read.
    int lastFieldRead() const override { return 145; }
    // The prices of every run start yesterday, by the server's date when
    // the window is shown (sFromDate).
    void windowShown() override;
    // Takes the run's date and time (sDate, sTime).
    bool beforeRun(RunContext &context) override;
    RowResult rowBatches(const Row &row, RunContext &context, QList<RowBatch> &batches) override;

    QString sFromDate;   // the prices' FromDate
    QString sDate;       // the prices' DTODate: the run's date
    QString sTime;       // the prices' DTOTime: the run's time

    // The statements, one builder per table. The master is stamped with the
    // row's date and time; its VAT rate is the one of that date.
    static SqlStatement masterInsert(const Row &row, const RunContext &context);
    // Level 1 to 10; the numbers as read from the file.
    SqlStatement priceInsert(const RunContext &context, const QString &stockCode, int level, double excl, double incl,
                        double mup, double gp) const;
    static SqlStatement balanceInsert(const Row &row, const RunContext &context);
    // The inserts of one record's price levels, level "01" first.
    SqlStatements priceInserts(const Row &row, const RunContext &context) const;
};
