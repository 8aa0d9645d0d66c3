// Stock receipts and supplier returns (IQC140) from staging tables on real
// SQLite files: the totals of inclusive and exclusive documents, the line
// values and VAT codes, a missing stock item, a header without lines, the
// document-type choice, the earliest date (default, both date separators,
// empty, unreadable), a non-number or a date that is none that stops the run
// cleanly (its summary and last progress as the database holds it), a header
// that occurs twice (refused, nothing changed), documents without lines
// (named), and the truncation; the statements rendered as they always were.
#include "conversiontests.h"
#include "companyworkstation.h"
#include "conversion/frmiqc140.h"
#include "run/rowsource.h"
#include "run/runcore.h"
#include "run/rundisplay.h"
#include "platform/sqllog.h"
#include "session/batchtarget.h"
#include <QTest>

namespace {
// A row of IQInvoices for a test. All fields are text, so that a test can also store something
// that is no number or no date. Tests fill the first seven by position and leave the rest at their
// defaults, so a new field belongs at the end.
struct Header
{
    QString number, account, document, type, date, total, vat, inclusive = "True", delNote = "DN1",
        created = "2024-03-01 08:09:10";
};
// The last progress a run showed.
struct Line
{
    // A row of IQInvItems. Account and document together tie it to its header, so both must repeat
    // the header's values exactly. The eight values up to totalInc are given by position; a test
    // names the VAT fields only when it needs something other than 15 and 1.
    QString account, document, part, qty, priceExc, priceInc, totalExc, totalInc, vatPerc = "15", vatRate = "1";
};


// The column names and the values are two parallel lists and must be kept in the same order.
// Values go through q(), since an account such as SUPP'1 carries a quote.
QString headerInsert(const Header &h)
{
    return "INSERT INTO IQInvoices ([NUMBER], ACCNUM, DOCUMENT, DOCTYPE, INVDATE, TOTAL, TOTALVAT, INclusive, "
           "DELNOTENUM, Created) VALUES ("
        + QStringList{ q(h.number), q(h.account), q(h.document), q(h.type), q(h.date), q(h.total), q(h.vat),
                       q(h.inclusive), q(h.delNote), q(h.created) }
              .join(", ")
        + ")";
}
// As with the header, the position of a value decides its column; swapping two of them would still
// give a valid statement, but with wrong data.
QString lineInsert(const Line &l)
{
    return "INSERT INTO IQInvItems (ACCNUM, DOCUMENT, PARTNO, QTY, PRICEEXC, PRICEINC, LINETOTALEXCL, LINETOTALINCL, "
           "VATPERC, VATRate) VALUES ("
        + QStringList{ q(l.account), q(l.document), q(l.part), q(l.qty), q(l.priceExc), q(l.priceInc), q(l.totalExc),
                       q(l.totalInc), q(l.vatPerc), q(l.vatRate) }
              .join(", ")
        + ")";
}
}

// Each test puts headers and lines into the staging tables, runs GRVImport through process() or
// processAll(), and then compares STKGRVHead and STKGRVDetl as text. init() builds a new
// workstation for each test and data row, so the receipt tables start empty and expected lists can
// name the complete contents.
class TestSTKGRV : public QObject
{
    Q_OBJECT

    std::unique_ptr<CompanyWorkstation> ws;

    // Takes a member through the steps of a run: prepare, build the row source, then process. The
    // member belongs to the caller, so a test can set its choices before and read its counts or
    // closing message afterwards.
    RunSummary process(GRVImport &member, ClearOption clear = ClearOption::None, RunDisplay *shown = nullptr)
    {
        // When prepare() refuses, nothing is built or written and the caller gets a default
        // summary.
        if (!member.prepare())
            return RunSummary{};
        const RunContext context = ws->runContext();
        const std::unique_ptr<RowSource> rows = member.makeSource(context);
        BatchTarget company(BatchTarget::Database::Company);
        // Stands in when the caller gave no display; RunCore needs one in either case.
        RunDisplay display;
        RunCore run(member, *rows, company, shown ? *shown : display, context);
        return run.process(clear);
    }
    // Runs with the document type left at its default. windowShown() comes first because it works
    // out the window's own earliest date; the given date then replaces it, and an empty one lifts
    // the limit.
    RunSummary processAll(const QString &from = QString(), RunDisplay *shown = nullptr)
    {
        GRVImport member;
        member.windowShown();
        member.setFromDate(from);
        return process(member, ClearOption::None, shown);
    }
    QStringList rows(const QString &sql) { return ws->rows(sql); }

private slots:
    void init()
    {
        ws = std::make_unique<CompanyWorkstation>();
        QVERIFY(ws->ready());
        // P1 belongs to company 01, for which the runs convert. P2 exists only for company 02, so
        // a line for P2 must be treated as if the item were missing.
        ws->execStaging({ "INSERT INTO STKMaster (CO, Branch, StockCode, Description1, SuppCode, BarCode, QtyDecimal, "
                          "CostDecimal) VALUES ('01', '001', 'P1', 'Part One', 'S-P1', '600100', 2, 3)",
                          "INSERT INTO STKMaster (CO, Branch, StockCode, Description1) VALUES ('02', '001', 'P2', "
                          "'Other company')" });
    }
    void cleanup() { ws.reset(); }

    void totals_data()
    {
        QTest::addColumn<QString>("inclusive");
        QTest::addColumn<QString>("expected");   // incl|excl|tax|indicator
        // The document has TOTAL 115 and TOTALVAT 15. Inclusive, 115 already contains the tax, so
        // the exclusive total is 115 - 15 = 100.
        QTest::newRow("inclusive") << "True" << "115|100|15|I";
        // Exclusive, 115 is the amount before tax, so the inclusive total is 115 + 15 = 130.
        QTest::newRow("exclusive") << "False" << "130|115|15|E";
        // The text is compared with its case: only "False" as written above makes a document
        // exclusive, and "false" does not.
        QTest::newRow("anything else is inclusive") << "false" << "115|100|15|I";
    }
    void totals()
    {
        QFETCH(QString, inclusive);
        QFETCH(QString, expected);
        Header h{ "12", "SUPP1", "GRV12", "G", "2024/03/01", "115", "15" };
        h.inclusive = inclusive;
        ws->execStaging({ headerInsert(h), lineInsert({ "SUPP1", "GRV12", "P1", "2", "5", "5.75", "10", "11.50" }) });
        const RunSummary s = processAll();
        QCOMPARE(s.outcome, RunSummary::Outcome::Completed);
        QCOMPARE(rows("SELECT DocTotalIncl, DocTotalExcl, DocTax, TaxIndicator FROM STKGRVHead"), QStringList{ expected });
        // The GRV and invoice totals repeat the document's. For the exclusive case the expected
        // text is put together as 130|115|15|130|15.
        QCOMPARE(rows("SELECT GRVTotalIncl, GRVTotalExcl, GRVTax, InvTotal, InvTax FROM STKGRVHead"),
                 QStringList{ expected.section('|', 0, 0) + "|" + expected.section('|', 1, 1) + "|15|"
                              + expected.section('|', 0, 0) + "|15" });
        // The line's price follows the indicator; its VAT is incl - excl.
        const QString price = expected.endsWith("I") ? "5.75" : "5";
        // The tax is that of the whole line, 11.50 - 10 = 1.5, not of one unit. InvTotal is 5.75
        // for both indicators, while RecvPrice changes from 5.75 to 5.
        QCOMPARE(rows("SELECT RecvPrice, RecvTax, InvTax, RecvTotal, RecvTotalIncl, InvTotal FROM STKGRVDetl"),
                 QStringList{ price + "|1.5|1.5|10|11.5|5.75" });
    }

    // Receipts and returns render the INSERT statements they always
    // rendered, byte for byte (held as a digest).
    void renderedAsBefore()
    {
        // The data brings together what could change the rendered text: a quote in the account, a
        // receipt and a return, both indicators, both date separators, negative amounts and three
        // decimals.
        Header h{ "12", "SUPP'1", "GRV12", "G", "2024/03/01", "100", "10" };
        Header r{ "13", "SUPP2", "RTN13", "R", "2024-03-02", "23", "3" };
        r.inclusive = "False";
        ws->execStaging({ headerInsert(h), headerInsert(r),
                          lineInsert({ "SUPP'1", "GRV12", "P1", "1", "10", "11.5", "10", "11.5", "15", "1" }),
                          lineInsert({ "SUPP'1", "GRV12", "P2", "2", "1", "1", "2", "2", "0", "2" }),
                          lineInsert({ "SUPP2", "RTN13", "P1", "-2", "10.125", "11.64", "-20.25", "-23.29" }) });
        const QString log = ws->home() + "/render.sql";
        // The log is opened after the staging rows are in, so their INSERT statements do not enter
        // the digest.
        QVERIFY(SqlLog::open(log));
        const RunSummary s = processAll();
        SqlLog::close();
        QCOMPARE(s.outcome, RunSummary::Outcome::Completed);
        // Makes sure that the digest below is taken of a run that wrote documents.
        QVERIFY(s.rowsWritten > 0);
        // Any difference in the text of the statements gives another digest. It shows that
        // something changed but not what, so compare the logs themselves; an intended change needs
        // a new value here.
        QCOMPARE(insertDigest(log), QString("5 25126dfbc3492b74503b1542f32177c86d9c0627"));
    }

    // Header and lines: the column values the document gives, the stock
    // item of the company and stock branch, a missing one left empty, the
    // VAT code carried over a line with another rate kind.
    void documentValues()
    {
        // The account is longer than its column: SUPPLIER-LONG-ACCOUNT is stored as its first ten
        // characters, SUPPLIER-L, in the header and in the lines. The lines are still found by the
        // full account.
        Header h{ "12", "SUPPLIER-LONG-ACCOUNT", "GRV12", "G", "2024/03/01", "100", "10" };
        // The blanks are trimmed before the text is cut to twenty characters, which leaves
        // DELIVERY-NOTE-NUMBER. Cutting first would keep only DELIVERY-NOTE-NUM.
        h.delNote = "   DELIVERY-NOTE-NUMBER-LONG   ";
        // The lines differ in item and VATRate: 1 gives code S, 2 gives Z, and 0 gives no code of
        // its own. The third line therefore takes over Z from the second and is stored with rate
        // 0, not with its VATPERC of 9.
        ws->execStaging({ headerInsert(h),
                          lineInsert({ "SUPPLIER-LONG-ACCOUNT", "GRV12", "P1", "1", "10", "11.5", "10", "11.5", "15", "1" }),
                          lineInsert({ "SUPPLIER-LONG-ACCOUNT", "GRV12", "P2", "2", "1", "1", "2", "2", "0", "2" }),
                          lineInsert({ "SUPPLIER-LONG-ACCOUNT", "GRV12", "MISSING", "3", "1", "1", "3", "3", "9", "0" }) });
        // The count is of documents: three lines under one header make one row written.
        QCOMPARE(processAll().rowsWritten, qint64(1));
        // AP is the year and month of the document date, 202403 for 2024/03/01. Created is split
        // into a date with slashes and a time.
        QCOMPARE(rows("SELECT CO, Branch, Account, TxTp, GRVNo, GRVDate, DocNo, DocReference, AP, CreateDate, "
                      "CreateTime, Version FROM STKGRVHead"),
                 QStringList{ "01|001|SUPPLIER-L|STKGRV|12|2024/03/01|GRV12|DELIVERY-NOTE-NUMBER|202403|2024/03/01|"
                              "08:09:10|14.08.41" });
        // A line whose item is not found is still written, with its stock code, empty descriptions
        // and 0 for both decimals.
        QCOMPARE(rows("SELECT LineNo, StockCode, Description1, SuppCode, BarCode, QtyDecimal, CostDecimal, "
                      "RecvTaxCode, TaxRate, Account FROM STKGRVDetl ORDER BY LineNo"),
                 (QStringList{ "1|P1|Part One|S-P1|600100|2|3|S|15|SUPPLIER-L",
                               "2|P2||||0|0|Z|0|SUPPLIER-L",
                               "3|MISSING||||0|0|Z|0|SUPPLIER-L" }));
    }

    // Documents without lines write nothing; with "Supplier Returns" only
    // returns go, as STKRTD, and the count follows the choice.
    void choices()
    {
        // One document for each case: a receipt, a return, a receipt without lines, and one of
        // type I, which is neither and has a line to show that it is left out because of its type.
        ws->execStaging({ headerInsert({ "1", "S1", "GRV1", "G", "2024/03/01", "10", "0" }),
                          headerInsert({ "2", "S1", "RTN2", "R", "2024/03/02", "-10", "0" }),
                          headerInsert({ "3", "S1", "GRV3", "G", "2024/03/03", "10", "0" }),
                          headerInsert({ "4", "S1", "INV4", "I", "2024/03/03", "10", "0" }),
                          lineInsert({ "S1", "GRV1", "P1", "1", "10", "10", "10", "10" }),
                          lineInsert({ "S1", "RTN2", "P1", "-1", "10", "10", "-10", "-10" }),
                          lineInsert({ "S1", "INV4", "P1", "1", "10", "10", "10", "10" }) });
        GRVImport member;
        member.windowShown();
        // GRV3 is counted although it has no lines, and INV4 is not: the count looks at the
        // headers alone.
        QCOMPARE(member.documentCount, qint64(3));   // what "All Documents" converts
        member.setDocumentType("returns");
        // The count is taken again after the choice has changed, before it is read.
        member.recount();
        QCOMPARE(member.documentCount, qint64(1));
        QCOMPARE(process(member).rowsWritten, qint64(1));
        QCOMPARE(rows("SELECT TxTp, GRVNo, DocTotalIncl FROM STKGRVHead"), QStringList{ "STKRTD|2|-10" });

        GRVImport all;
        all.windowShown();
        // Truncate removes the return written by the run before; otherwise document 2 would be
        // listed twice below.
        const RunSummary s = process(all, ClearOption::Truncate);
        // Every document read is accounted for: three read, two written and one skipped.
        QCOMPARE(s.rowsRead, qint64(3));
        QCOMPARE(s.rowsWritten, qint64(2));
        QCOMPARE(s.rowsSkipped, qint64(1));   // GRV3 has no lines
        QCOMPARE(rows("SELECT TxTp, GRVNo FROM STKGRVHead ORDER BY GRVNo"), (QStringList{ "STKGRV|1", "STKRTD|2" }));
    }

    // The earliest date: the window's default is the earliest G or R date
    // whatever the order of the rows; the filter compares calendar days for
    // either separator, with or without a time.
    void dates_data()
    {
        QTest::addColumn<QString>("separator");
        QTest::newRow("slashes") << "/";
        QTest::newRow("dashes") << "-";
    }
    void dates()
    {
        QFETCH(QString, separator);
        // Dates are written with slashes in the test and turned into the separator under test, so
        // both data rows use the same calendar days.
        const auto day = [&](const QString &d) { return QString(d).replace("/", separator); };
        ws->execStaging({ headerInsert({ "3", "S1", "D3", "G", day("2024/03/03") + " 17:00:00", "1", "0" }),
                          headerInsert({ "1", "S1", "D1", "R", day("2024/02/28"), "1", "0" }),
                          headerInsert({ "2", "S1", "D2", "G", day("2024/03/02"), "1", "0" }),
                          headerInsert({ "9", "S1", "D9", "I", day("2024/01/01"), "1", "0" }) });
        for (const QString &d : { "D1", "D2", "D3" })
            ws->execStaging({ lineInsert({ "S1", d, "P1", "1", "1", "1", "1", "1" }) });
        GRVImport member;
        member.windowShown();
        // The default is shown with slashes even when the table holds dashes.
        QCOMPARE(member.earliestDate, QString("2024/02/28"));
        // The limit includes its own day: the return of 2024/02/28 is written too.
        QCOMPARE(process(member).rowsWritten, qint64(3));
        QCOMPARE(rows("SELECT GRVDate FROM STKGRVHead WHERE GRVNo = 3"), QStringList{ "2024/03/03" });

        ws->exec({ "DELETE FROM STKGRVHead", "DELETE FROM STKGRVDetl" });
        QCOMPARE(processAll("2024/03/02").rowsWritten, qint64(2));
        QCOMPARE(rows("SELECT GRVNo FROM STKGRVHead ORDER BY GRVNo"), (QStringList{ "2", "3" }));
        ws->exec({ "DELETE FROM STKGRVHead" });
        // The limit has dashes while the slashes case stores slashes. Compared as text,
        // "2024/02/28" would sort after "2024-03-03", since "/" comes after "-", and all three
        // documents would pass. The time of 17:00 does not matter either.
        QCOMPARE(processAll("2024-03-03").rowsWritten, qint64(1));
        ws->exec({ "DELETE FROM STKGRVHead" });
        QCOMPARE(processAll("").rowsWritten, qint64(3));   // empty: no limit
    }

    // A date the box cannot read: refused before anything runs.
    void unreadableDate()
    {
        // A row of another company serves as a marker: it is gone if anything clears the table.
        ws->exec({ "INSERT INTO STKGRVHead (CO, GRVNo) VALUES ('02', 7)" });
        ws->execStaging({ headerInsert({ "1", "S1", "D1", "G", "2024/03/01", "1", "0" }),
                          lineInsert({ "S1", "D1", "P1", "1", "1", "1", "1", "1" }) });
        GRVImport member;
        member.windowShown();
        // There is no month 13, so the text has the right form but names no day.
        member.setFromDate("2024/13/01");
        // prepare() is called directly, because process() would turn the refusal into a default
        // summary that says less.
        QVERIFY(!member.prepare());
        QCOMPARE(ws->dialogs().ofKind("error").size(), 1);
        QCOMPARE(rows("SELECT GRVNo FROM STKGRVHead"), QStringList{ "7" });
    }

    // A text that is no number stops the run at that document, naming it
    // and the column; the documents before it stay, none after it is written.
    void notANumber_data()
    {
        // The name does two jobs: it selects the field to spoil and must appear in the reason for
        // the stop.
        QTest::addColumn<QString>("column");
        QTest::newRow("TOTAL") << "TOTAL";
        QTest::newRow("TOTALVAT") << "TOTALVAT";
        QTest::newRow("NUMBER") << "NUMBER";
        QTest::newRow("QTY") << "QTY";
        QTest::newRow("LINETOTALINCL") << "LINETOTALINCL";
        QTest::newRow("VATPERC") << "VATPERC";
    }
    void notANumber()
    {
        QFETCH(QString, column);
        // The document starts valid and gets exactly one fault, so the stop can be put down to the
        // column under test.
        Header bad{ "2", "S1", "B2", "G", "2024/03/01", "10", "0" };
        Line badLine{ "S1", "B2", "P1", "1", "10", "10", "10", "10" };
        // The middle character is the letter O, not a zero.
        if (column == "TOTAL")
            bad.total = "1O0";
        // An empty amount is refused like any other text that is no number; it does not count as
        // 0.
        if (column == "TOTALVAT")
            bad.vat = "";
        if (column == "NUMBER")
            bad.number = "2A";
        if (column == "QTY")
            badLine.qty = "one";
        // The decimal sign is a point, so a comma makes the amount unreadable.
        if (column == "LINETOTALINCL")
            badLine.totalInc = "10,00";
        if (column == "VATPERC")
            badLine.vatPerc = "15%";
        // The faulty document lies between two good ones: A1 shows what is kept, and C3 shows that
        // the run does not go on.
        ws->execStaging({ headerInsert({ "1", "S1", "A1", "G", "2024/03/01", "10", "0" }), headerInsert(bad),
                          headerInsert({ "3", "S1", "C3", "G", "2024/03/01", "10", "0" }),
                          lineInsert({ "S1", "A1", "P1", "1", "10", "10", "10", "10" }), lineInsert(badLine),
                          lineInsert({ "S1", "C3", "P1", "1", "10", "10", "10", "10" }) });
        LastProgress progress;
        const RunSummary s = processAll(QString(), &progress);
        QCOMPARE(s.outcome, RunSummary::Outcome::Stopped);
        QCOMPARE(s.rowsWritten, qint64(1));
        QCOMPARE(s.failures(), qint64(1));
        // Progress counts finished documents, so the one that failed is not included: 1 of 3.
        QCOMPARE(progress.done, qint64(1));
        QCOMPARE(progress.total, qint64(3));
        QVERIFY2(s.stopReason.contains("B2") && s.stopReason.contains(column), qPrintable(s.stopReason));
        QCOMPARE(ws->dialogs().ofKind("error").size(), 1);
        QCOMPARE(ws->dialogs().ofKind("error").first().errorNo, QString("999999"));
        // In the line cases the header of B2 is itself valid, yet it is not in the table. A
        // document goes in with its lines or not at all.
        QCOMPARE(rows("SELECT DocNo FROM STKGRVHead"), QStringList{ "A1" });
        QCOMPARE(rows("SELECT count(*) FROM STKGRVDetl"), QStringList{ "1" });
    }

    // A document date or creation date that is no calendar date stops the
    // run at that document ("999999", naming it and the column): the one
    // before is written whole, none after it; the summary and the last
    // progress say what the database holds.
    void impossibleDates_data()
    {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("date");
        // Read by position, the year is 2026, the next character takes the place of the separator,
        // and the month is the "20" that follows. The eight digits are thus not taken as 1
        // December.
        QTest::newRow("month 20 (20261201 read as yyyy/mm/dd)") << "INVDATE" << "20261201";
        QTest::newRow("month 20") << "INVDATE" << "2026/20/01";
        QTest::newRow("31 February") << "INVDATE" << "2026/02/31";
        // The form is fixed as year first; a date in another order is refused, not rearranged.
        QTest::newRow("day first") << "INVDATE" << "31/02/2026";
        QTest::newRow("day 0") << "INVDATE" << "2026/03/00";
        QTest::newRow("empty") << "INVDATE" << "";
        QTest::newRow("created month 13") << "Created" << "2026-13-01 08:00:00";
        QTest::newRow("created empty") << "Created" << "";
        // The time of Created is checked as well as its day: the hours end at 23.
        QTest::newRow("created hour 24") << "Created" << "2026-03-01 24:00:00";
    }
    void impossibleDates()
    {
        QFETCH(QString, column);
        QFETCH(QString, date);
        Header bad{ "2", "S1", "B2", "G", "2026/03/01", "10", "0" };
        // One of the two dates is replaced and the other keeps a valid value, so the message can
        // name only the column under test.
        if (column == "INVDATE")
            bad.date = date;
        else
            bad.created = date;
        ws->execStaging({ headerInsert({ "1", "S1", "A1", "G", "2026/03/01", "10", "0" }), headerInsert(bad),
                          headerInsert({ "3", "S1", "C3", "G", "2026/03/01", "10", "0" }),
                          lineInsert({ "S1", "A1", "P1", "1", "10", "10", "10", "10" }),
                          lineInsert({ "S1", "B2", "P1", "1", "10", "10", "10", "10" }),
                          lineInsert({ "S1", "C3", "P1", "1", "10", "10", "10", "10" }) });
        LastProgress progress;
        const RunSummary s = processAll(QString(), &progress);
        QCOMPARE(s.outcome, RunSummary::Outcome::Stopped);
        QCOMPARE(s.rowsWritten, qint64(1));
        QCOMPARE(s.failures(), qint64(1));
        // Failed rows are numbered from one in the order read: B2 is the second of the three
        // headers.
        QCOMPARE(s.failedRows, QList<qint64>{ 2 });
        QCOMPARE(progress.done, qint64(1));
        QCOMPARE(progress.total, qint64(3));
        const auto error = ws->dialogs().ofKind("error").value(0);
        QCOMPARE(error.errorNo, QString("999999"));
        // The message repeats the date as it stands in the table, so an empty one appears as two
        // quotes with nothing between them.
        QVERIFY2(error.text.startsWith("Document B2 (account S1): " + column + " \"" + date + "\" is not a date"),
                 qPrintable(error.text));
        QCOMPARE(rows("SELECT DocNo, GRVDate, AP FROM STKGRVHead"), QStringList{ "A1|2026/03/01|202603" });
        QCOMPARE(rows("SELECT count(*) FROM STKGRVDetl"), QStringList{ "1" });
    }

    // A header that occurs twice among those chosen would be written twice,
    // each with the lines of both: the run is refused before anything is
    // cleared or written, naming it.
    void headerTwice_data()
    {
        // The first header is always 12, S1, GRV12; these values make the second. NUMBER must be
        // unique by itself, and so must account and document together. When both occur twice, as
        // in the first case, the message names NUMBER.
        QTest::addColumn<QStringList>("second");   // number, account, document
        QTest::addColumn<QString>("named");
        QTest::newRow("loaded twice") << QStringList{ "12", "S1", "GRV12" } << "NUMBER \"12\" occurs 2 times";
        QTest::newRow("number twice") << QStringList{ "12", "S2", "GRV13" } << "NUMBER \"12\" occurs 2 times";
        QTest::newRow("document twice")
            << QStringList{ "13", "S1", "GRV12" } << "ACCNUM \"S1\", DOCUMENT \"GRV12\" occurs 2 times";
    }
    void headerTwice()
    {
        QFETCH(QStringList, second);
        QFETCH(QString, named);
        ws->exec({ "INSERT INTO STKGRVHead (CO, GRVNo) VALUES ('02', 7)" });
        // GRV14 has no double, yet it is not written either: one header that occurs twice refuses
        // the whole run.
        ws->execStaging({ headerInsert({ "12", "S1", "GRV12", "G", "2024/03/01", "10", "0" }),
                          headerInsert({ second[0], second[1], second[2], "G", "2024/03/01", "10", "0" }),
                          headerInsert({ "14", "S1", "GRV14", "G", "2024/03/01", "10", "0" }),
                          lineInsert({ "S1", "GRV12", "P1", "1", "10", "10", "10", "10" }),
                          lineInsert({ "S2", "GRV13", "P1", "1", "10", "10", "10", "10" }),
                          lineInsert({ "S1", "GRV14", "P1", "1", "10", "10", "10", "10" }) });
        GRVImport member;
        member.windowShown();
        // Truncate is chosen to show the order of the steps: if clearing came before the check,
        // document 7 would be gone.
        const RunSummary s = process(member, ClearOption::Truncate);
        // NotStarted differs from Stopped, where documents before the fault may already be
        // written.
        QCOMPARE(s.outcome, RunSummary::Outcome::NotStarted);
        QCOMPARE(s.rowsWritten, qint64(0));
        const auto error = ws->dialogs().ofKind("error").value(0);
        QCOMPARE(error.errorNo, QString("999999"));
        QVERIFY2(error.text.contains("IQInvoices: the header " + named), qPrintable(error.text));
        QCOMPARE(rows("SELECT GRVNo FROM STKGRVHead"), QStringList{ "7" });
        QCOMPARE(rows("SELECT count(*) FROM STKGRVDetl"), QStringList{ "0" });
    }

    // Only the headers chosen count: with receipts chosen, a return of the
    // same number is no second receipt.
    void headerTwiceAmongOthersOnly()
    {
        // Both headers have the same number, account and document and differ only in type, so the
        // choice alone decides whether they clash.
        ws->execStaging({ headerInsert({ "12", "S1", "GRV12", "G", "2024/03/01", "10", "0" }),
                          headerInsert({ "12", "S1", "GRV12", "R", "2024/03/01", "-10", "0" }),
                          lineInsert({ "S1", "GRV12", "P1", "1", "10", "10", "10", "10" }) });
        GRVImport receipts;
        receipts.windowShown();
        receipts.setDocumentType("grv");
        const RunSummary r = process(receipts, ClearOption::Truncate);
        QCOMPARE(r.outcome, RunSummary::Outcome::Completed);
        QCOMPARE(rows("SELECT TxTp, GRVNo FROM STKGRVHead"), QStringList{ "STKGRV|12" });
        GRVImport all;
        all.windowShown();
        // With all documents chosen both headers count and the run is refused. The receipt of the
        // first run is still there afterwards, although Truncate was asked for.
        QCOMPARE(process(all, ClearOption::Truncate).outcome, RunSummary::Outcome::NotStarted);
        QCOMPARE(rows("SELECT TxTp, GRVNo FROM STKGRVHead"), QStringList{ "STKGRV|12" });
    }

    // Documents without lines are not written and are named: in the
    // closing message and in the summary.
    void documentsWithoutLinesAreNamed()
    {
        // GRV2 and GRV3 have no lines and different accounts, so the names in the message can be
        // told apart.
        ws->execStaging({ headerInsert({ "1", "S1", "GRV1", "G", "2024/03/01", "10", "0" }),
                          headerInsert({ "2", "S1", "GRV2", "G", "2024/03/01", "10", "0" }),
                          headerInsert({ "3", "S2", "GRV3", "R", "2024/03/01", "10", "0" }),
                          lineInsert({ "S1", "GRV1", "P1", "1", "10", "10", "10", "10" }) });
        GRVImport member;
        member.windowShown();
        const RunSummary s = process(member);
        QCOMPARE(s.outcome, RunSummary::Outcome::Completed);
        QCOMPARE(s.rowsWritten, qint64(1));
        QCOMPARE(s.rowsSkipped, qint64(2));
        // The closing message is made from the summary after the run and lists the skipped
        // documents in the order they were read.
        QCOMPARE(member.finalMessage(s).text,
                 QString("Document Import Complete : 2 document(s) without lines not written (Document GRV2 "
                         "(account S1), Document GRV3 (account S2))"));
        // The first note gives the number, and one indented note for each document follows.
        const QStringList notes{ "document(s) without lines not written: 2", "  Document GRV2 (account S1)",
                                 "  Document GRV3 (account S2)" };
        QCOMPARE(s.notes, notes);
    }

    // Nothing to import: nothing is truncated.
    void nothingToImport()
    {
        ws->exec({ "INSERT INTO STKGRVHead (CO, GRVNo) VALUES ('02', 7)" });
        GRVImport member;
        member.windowShown();
        // Without any header there is no earliest date to offer, and the window's field stays
        // empty.
        QVERIFY(member.earliestDate.isEmpty());
        const RunSummary s = process(member, ClearOption::Truncate);
        // An empty choice ends as NoData before the table is cleared, so the marker of company 02
        // stays even with Truncate.
        QCOMPARE(s.outcome, RunSummary::Outcome::NoData);
        QCOMPARE(rows("SELECT GRVNo FROM STKGRVHead"), QStringList{ "7" });
    }
};

// Unlike QTEST_GUILESS_MAIN, this main creates a GUI application object where the Qt modules in
// use provide one.
QTEST_MAIN(TestSTKGRV)
#include "tst_stkgrv.moc"
