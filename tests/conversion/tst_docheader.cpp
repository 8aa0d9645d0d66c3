// Invoices, credit notes and till sales (IQC410) from staging tables on
// real SQLite files: the cost and total values of lines and headers, types
// and sides, till numbers, cash or card; a missing stock item and another
// company's item (skipped and counted); a failing invoice batch that ends
// the run before the till sales; each stock code looked up once a run, found
// or not, and again in the next run; an unmapped sale type; split tenders; both
// date separators; a non-number in TOTAL; the sale selection by type; dates
// that are none (the run stops there, its summary and last progress as the
// database holds it); a header that occurs twice (refused, nothing changed);
// documents without lines (named).
#include "conversiontests.h"
#include "companyworkstation.h"
#include "conversion/frmiqc410.h"
#include "run/rowsource.h"
#include "run/runcore.h"
#include "run/rundisplay.h"
#include "platform/sqllog.h"
#include "session/batchtarget.h"
#include <QTest>

namespace {
QString insert(const QString &table, const QStringList &columns, const QStringList &values)
{
    QStringList quoted;
    for (const QString &v : values)
        quoted << q(v);
    return "INSERT INTO " + table + " ([" + columns.join("], [") + "]) VALUES (" + quoted.join(", ") + ")";
}
QString invoice(const QString &doc, const QString &type, const QString &date, const QString &total = "115",
                const QString &vat = "15", const QString &method = "CT", const QString &till = "3",
                const QString &created = "2024-03-01 08:09:10")
{
    return insert("IQInvoices",
                  { "NUMBER", "ACCNUM", "NAME", "DOCUMENT", "DOCTYPE", "INVDATE", "TOTAL", "TOTALVAT", "AMOUNTTENDERED",
                    "Change", "PMNTMETHOD", "TILL", "Created", "DELIVER1", "REP", "DISCOUNTAM" },
                  { "1", "D1", "Customer", doc, type, date, total, vat, "200", "15.50", method, till, created,
                    "1 Road", "R9", "0" });
}
QString item(const QString &doc, const QString &part, const QString &qty = "3", const QString &cost = "10",
             const QString &rate = "1", const QString &perc = "15")
{
    return insert("IQInvItems",
                  { "ACCNUM", "DOCUMENT", "PARTNO", "PARTDES", "QTY", "PRICEINC", "PRICEEXC", "LINETOTALEXCL",
                    "LINETOTALINCL", "LINECOST", "VATPERC", "VATRate" },
                  { "D1", doc, part, "Desc " + part, qty, "40.25", "35", "105", "120.75", cost, perc, rate });
}
QString sale(const QString &number, const QString &type, const QString &date, const QString &till = "2",
            const QString &created = "2024-03-02 09:00:00")
{
    return insert("IQSales", { "SALENUM", "TILLNUM", "SALETYPE", "DATE", "Created" },
                  { number, till, type, date, created });
}
QString till(const QString &number, const QString &type, const QString &date, const QString &sub,
             const QStringList &rest, const QString &tillNo = "2")
{
    // rest: PLUCODE, QUANTITY, SINGLEPR, AMOUNT, COST, VATRATE, TNDRTYPE, CHANGE
    return insert("IQTillHist",
                  { "SALENUM", "TILL", "MAINTYPE", "TRADINGDATE", "SUBTYPE", "PLUCODE", "QUANTITY", "SINGLEPR",
                    "AMOUNT", "COST", "VATRATE", "TNDRTYPE", "CHANGE", "PLUDES" },
                  QStringList{ number, tillNo, type, date, sub } + rest + QStringList{ "Item" });
}
}

namespace {
// The last progress a run showed.
}

class TestDOCHeader : public QObject
{
    Q_OBJECT

    std::unique_ptr<CompanyWorkstation> ws;

    RunSummary process(InvoiceImport &member, ClearOption clear = ClearOption::None, RunDisplay *shown = nullptr)
    {
        member.windowShown();
        if (!member.prepare())
            return RunSummary{};
        const RunContext context = ws->runContext();
        const std::unique_ptr<RowSource> rows = member.makeSource(context);
        BatchTarget company(BatchTarget::Database::Company);
        RunDisplay display;
        RunCore run(member, *rows, company, shown ? *shown : display, context);
        return run.process(clear);
    }
    RunSummary processAll(const QString &from = QString())
    {
        InvoiceImport member;
        member.setFromDate(from);
        return process(member);
    }
    QStringList rows(const QString &sql) { return ws->rows(sql); }

private slots:
    void init()
    {
        ws = std::make_unique<CompanyWorkstation>();
        QVERIFY(ws->ready());
        ws->exec({ "INSERT INTO STKMaster (CO, Branch, StockCode, DeptCode, SubDept, BarCode, SizeItem, FabricItem) "
                   "VALUES ('01', '001', 'P1', 'D1', 'S1', '600100', 'N', 'N')",
                   "INSERT INTO STKMaster (CO, Branch, StockCode, DeptCode) VALUES ('01', '001', 'P2', 'D2')",
                   "INSERT INTO STKMaster (CO, Branch, StockCode, DeptCode) VALUES ('02', '001', 'OTHER', 'D9')" });
    }
    void cleanup() { ws.reset(); }

    // Costs, profit, totals, types, sides, till number and cash.
    void invoiceValues()
    {
        ws->execStaging({ invoice("INV1", "I", "2024/03/01"), item("INV1", "P1") });
        const RunSummary s = processAll();
        QCOMPARE(s.outcome, RunSummary::Outcome::Completed);
        QCOMPARE(rows("SELECT LineNo, Quantity, CostExcl, CostIncl, TotalCostExcl, TotalCostIncl, Profit, VATCode, "
                      "VATRate, Price, PriceExcl, LineTotal, LineTotalExcl, Dept, SubDept, BarCode, TxTp, TillNo, "
                      "DrCr, Branch, SourceBranch FROM DOCDetails"),
                 QStringList{ "1|3|10|11.5|30|34.5|75|S|15|40.25|35|120.75|105|D1|S1|600100|POSCSH|103|D|001|001" });
        QCOMPARE(rows("SELECT DocNo, TxTp, TillNo, TotalVAT, TotalExcl, TotalIncl, TotalCostExcl, TotalCostIncl, "
                      "Profit, Cash, CreditCards, Tendered, TenderChange, AP, TranDate, TranTime, SalesRep, DrCr "
                      "FROM DOCHeader"),
                 QStringList{ "INV1|POSCSH|103|15|100|115|30|34.5|75|184.5|0|200|15.5|202403|2024/03/01|08:09:10|R9|D" });
    }

    void types_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("till");
        QTest::addColumn<QString>("expected");   // TxTp|DrCr|TillNo|Cash|CreditCards
        QTest::newRow("cash invoice") << "I" << "CT" << "3" << "POSCSH|D|103|184.5|0";
        QTest::newRow("account invoice") << "I" << " " << "" << "POSASL|D|100|0|0";
        QTest::newRow("card credit note") << "C" << "CC" << "1" << "POSCSR|C|101|0|200";
        QTest::newRow("account credit note") << "C" << "" << "" << "POSART|C|100|0|0";
    }
    void types()
    {
        QFETCH(QString, type);
        QFETCH(QString, method);
        QFETCH(QString, till);
        QFETCH(QString, expected);
        ws->execStaging({ invoice("D1", type, "2024/03/01", "115", "15", method, till), item("D1", "P1") });
        QCOMPARE(processAll().rowsWritten, qint64(1));
        QCOMPARE(rows("SELECT TxTp, DrCr, TillNo, Cash, CreditCards FROM DOCHeader"), QStringList{ expected });
    }

    // Items missing from the stock master, or of another company, are
    // skipped and counted; the line numbers count the lines written; a
    // document without any found item still gets its header.
    void missingItems()
    {
        ws->execStaging({ invoice("INV1", "I", "2024/03/01"), item("INV1", "P1"), item("INV1", "MISSING"),
                          item("INV1", "OTHER"), item("INV1", "P2"), invoice("INV2", "I", "2024/03/01"),
                          item("INV2", "OTHER") });
        InvoiceImport member;
        const RunSummary s = process(member);
        QCOMPARE(s.outcome, RunSummary::Outcome::Completed);
        QCOMPARE(member.skippedLines, qint64(3));
        QCOMPARE(rows("SELECT DocNo, LineNo, StockCode FROM DOCDetails ORDER BY DocNo, LineNo"),
                 (QStringList{ "INV1|1|P1", "INV1|2|P2" }));
        QCOMPARE(rows("SELECT DocNo, TotalCostExcl, Profit FROM DOCHeader ORDER BY DocNo"),
                 (QStringList{ "INV1|60|150", "INV2|0|0" }));
        QVERIFY2(s.notes.join('\n').contains("lines skipped (stock item not found): 3"), qPrintable(s.notes.join('\n')));
    }

    // A failing invoice batch ends the run: no till sale is written.
    // Each stock code is looked up once a run, whether the stock master
    // has it or not (in a code's case and blanks as the lines give it), and
    // the next run looks again: an item added in between is found.
    void stockCodesLookedUpOncePerRun()
    {
        ws->execStaging({ invoice("INV1", "I", "2024/03/01"), item("INV1", "P1"), item("INV1", "NEW"),
                          item("INV1", "P1"), invoice("INV2", "I", "2024/03/01"), item("INV2", "NEW"),
                          item("INV2", "P1"), item("INV2", "OTHER") });
        const QString log = ws->home() + "/run.sql";
        const auto lookups = [&] {
            QFile f(log);
            return f.open(QIODevice::ReadOnly) ? f.readAll().count("FROM STKMaster\r\n WHERE CO = '01'") : -1;
        };
        QVERIFY(SqlLog::open(log));
        InvoiceImport member;
        QCOMPARE(process(member).outcome, RunSummary::Outcome::Completed);
        QCOMPARE(member.skippedLines, qint64(3));
        QCOMPARE(lookups(), 3);
        ws->exec({ "INSERT INTO STKMaster (CO, Branch, StockCode, DeptCode) VALUES ('01', '001', 'NEW', 'D3')" });
        QCOMPARE(process(member).outcome, RunSummary::Outcome::Completed);
        SqlLog::close();
        QCOMPARE(member.skippedLines, qint64(1));
        QCOMPARE(lookups(), 6);
        QCOMPARE(rows("SELECT DocNo, LineNo, Dept FROM DOCDetails WHERE StockCode = 'NEW' ORDER BY DocNo"),
                 (QStringList{ "INV1|2|D3", "INV2|1|D3" }));
    }

    // Invoices, credit notes and sales render the INSERT statements they
    // always rendered, byte for byte (held as a digest).
    void renderedAsBefore()
    {
        ws->execStaging({ invoice("INV1", "I", "2024/03/01"), item("INV1", "P1"), item("INV1", "P2", "1", "2.5", "2", "0"),
                          invoice("CRN'1", "C", "2024-03-02", "57.5", "7.5", "CC", "", "2024-03-02 10:00:00"),
                          item("CRN'1", "P1", "-1", "10.333"),
                          sale("S1", "CS", "2024/03/02"),
                          till("S1", "CS", "2024/03/02", "NLI", { "P1", "2", "11.5", "23", "10", "1", "", "0" }),
                          till("S1", "CS", "2024/03/02", "NLI", { "P2", "1", "5", "5", "4", "2", "", "0" }),
                          till("S1", "CS", "2024/03/02", "CASH", { "", "0", "0", "30", "0", "", "CT", "2" }) });
        const QString log = ws->home() + "/render.sql";
        QVERIFY(SqlLog::open(log));
        const RunSummary s = processAll();
        SqlLog::close();
        QCOMPARE(s.outcome, RunSummary::Outcome::Completed);
        QCOMPARE(insertDigest(log), QString("8 067ad77150c9bf2c3d2dcd749dc761605fd60395"));
    }

    void failingInvoiceBatch()
    {
        const QString longNumber(60, 'X');
        ws->execStaging({ invoice("A1", "I", "2024/03/01"), item("A1", "P1"), invoice(longNumber, "I", "2024/03/01"),
                          item(longNumber, "P1"), sale("1234", "CS", "2024/03/02"),
                          till("1234", "CS", "2024/03/02", "NLI", { "P1", "1", "11.5", "11.5", "8", "1", "", "" }) });
        const RunSummary s = processAll();
        QCOMPARE(s.outcome, RunSummary::Outcome::Stopped);
        QCOMPARE(rows("SELECT DocNo FROM DOCHeader"), QStringList{ "A1" });
        QCOMPARE(rows("SELECT count(*) FROM DOCDetails WHERE DocNo = '12342'"), QStringList{ "0" });
    }

    // A non-number stops the run cleanly; the till sales do not start.
    void notANumber()
    {
        ws->execStaging({ invoice("A1", "I", "2024/03/01"), item("A1", "P1"), invoice("B2", "I", "2024/03/01", "11S"),
                          item("B2", "P1"), sale("1234", "CS", "2024/03/02"),
                          till("1234", "CS", "2024/03/02", "NLI", { "P1", "1", "11.5", "11.5", "8", "1", "", "" }) });
        const RunSummary s = processAll();
        QCOMPARE(s.outcome, RunSummary::Outcome::Stopped);
        QVERIFY2(s.stopReason.contains("B2") && s.stopReason.contains("TOTAL"), qPrintable(s.stopReason));
        QCOMPARE(ws->dialogs().ofKind("error").value(0).errorNo, QString("999999"));
        QCOMPARE(rows("SELECT DocNo FROM DOCHeader"), QStringList{ "A1" });
    }

    // A document or sale date, or a creation date, that is no calendar date
    // stops the run at that document ("999999", naming it and the column):
    // the document before stays, nothing after it is written; the summary
    // and the last progress say what the database holds.
    void impossibleDates_data()
    {
        QTest::addColumn<bool>("sale");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("date");
        QTest::newRow("invoice month 20") << false << "INVDATE" << "2026/20/01";
        QTest::newRow("invoice day first") << false << "INVDATE" << "31/02/2026";
        QTest::newRow("invoice empty") << false << "INVDATE" << "";
        QTest::newRow("invoice created 31 February") << false << "Created" << "2026-02-31 08:00:00";
        QTest::newRow("sale 31 February") << true << "DATE" << "2024/02/31";
        QTest::newRow("sale day 0") << true << "DATE" << "2024/03/00";
        QTest::newRow("sale created empty") << true << "Created" << "";
    }
    void impossibleDates()
    {
        QFETCH(bool, sale);
        QFETCH(QString, column);
        QFETCH(QString, date);
        ws->execStaging({ invoice("A1", "I", "2024/03/01"), item("A1", "P1") });
        QString name;
        if (sale) {
            const QString day = column == "DATE" ? date : QString("2024/03/02");
            ws->execStaging({ ::sale("1234", "CS", day, "2", column == "Created" ? date : "2024-03-02 09:00:00"),
                              till("1234", "CS", day, "NLI", { "P1", "1", "11.5", "11.5", "8", "1", "", "" }) });
            name = "Sale 1234 (till 2)";
        } else {
            ws->execStaging({ invoice("B2", "I", column == "INVDATE" ? date : "2024/03/01", "115", "15", "CT", "3",
                                      column == "Created" ? date : "2024-03-01 08:09:10"),
                              item("B2", "P1"), ::sale("1234", "CS", "2024/03/02"),
                              till("1234", "CS", "2024/03/02", "NLI", { "P1", "1", "11.5", "11.5", "8", "1", "", "" }) });
            name = "Document B2 (account D1)";
        }
        InvoiceImport member;
        LastProgress progress;
        const RunSummary s = process(member, ClearOption::None, &progress);
        QCOMPARE(s.outcome, RunSummary::Outcome::Stopped);
        QCOMPARE(s.rowsWritten, qint64(1));
        QCOMPARE(s.failures(), qint64(1));
        QCOMPARE(progress.done, qint64(1));
        QCOMPARE(progress.total, qint64(sale ? 2 : 3));
        const auto error = ws->dialogs().ofKind("error").value(0);
        QCOMPARE(error.errorNo, QString("999999"));
        QVERIFY2(error.text.startsWith(name + ": " + column + " \"" + date + "\" is not a date"), qPrintable(error.text));
        QCOMPARE(rows("SELECT DocNo FROM DOCHeader"), QStringList{ "A1" });
        QCOMPARE(rows("SELECT count(*) FROM DOCDetails"), QStringList{ "1" });
    }

    // An invoice, or a sale, that occurs twice would be written twice, each
    // with the lines of both: refused before anything is cleared or written.
    void headerTwice_data()
    {
        QTest::addColumn<QStringList>("staging");
        QTest::addColumn<QString>("named");
        QTest::newRow("invoice") << QStringList{ invoice("INV1", "I", "2024/03/01"), invoice("INV1", "C", "2024/03/02") }
                                 << "IQInvoices: the header ACCNUM \"D1\", DOCUMENT \"INV1\" occurs 2 times";
        QTest::newRow("sale") << QStringList{ sale("1234", "CS", "2024/03/02"), sale("1234", "CS", "2024-03-02") }
                              << "IQSales: the header SALENUM \"1234\", TILLNUM \"2\", SALETYPE \"CS\", DATE "
                                 "\"2024-03-02\" occurs 2 times";
    }
    void headerTwice()
    {
        QFETCH(QStringList, staging);
        QFETCH(QString, named);
        ws->exec({ "INSERT INTO DOCHeader (CO, DocNo) VALUES ('02', 'KEEP')" });
        ws->execStaging(staging + QStringList{ item("INV1", "P1"), invoice("INV2", "I", "2024/03/01"), item("INV2", "P1"),
                                               till("1234", "CS", "2024/03/02", "NLI",
                                                    { "P1", "1", "11.5", "11.5", "8", "1", "", "" }) });
        InvoiceImport member;
        const RunSummary s = process(member, ClearOption::Truncate);
        QCOMPARE(s.outcome, RunSummary::Outcome::NotStarted);
        const auto error = ws->dialogs().ofKind("error").value(0);
        QCOMPARE(error.errorNo, QString("999999"));
        QVERIFY2(error.text.startsWith(named), qPrintable(error.text));
        QCOMPARE(rows("SELECT DocNo FROM DOCHeader"), QStringList{ "KEEP" });
        QCOMPARE(rows("SELECT count(*) FROM DOCDetails"), QStringList{ "0" });
    }

    // Invoices without lines and sales without till history are not
    // written and are named, in the closing message and in the summary.
    void documentsWithoutLinesAreNamed()
    {
        ws->execStaging({ invoice("INV1", "I", "2024/03/01"), item("INV1", "P1"), invoice("INV9", "I", "2024/03/01"),
                          sale("1236", "CS", "2024/03/02") });
        InvoiceImport member;
        const RunSummary s = process(member);
        QCOMPARE(s.outcome, RunSummary::Outcome::Completed);
        QCOMPARE(s.rowsWritten, qint64(1));
        QCOMPARE(s.rowsSkipped, qint64(2));
        QVERIFY2(member.finalMessage(s).text.endsWith(" : 2 document(s) without lines not written (Document INV9 "
                                                      "(account D1), Sale 1236 (till 2))"),
                 qPrintable(member.finalMessage(s).text));
        QVERIFY2(s.notes.contains("document(s) without lines not written: 2") && s.notes.contains("  Document INV9 (account D1)")
                     && s.notes.contains("  Sale 1236 (till 2)"),
                 qPrintable(s.notes.join('\n')));
    }

    // A till sale: its document number, items, VAT of today's rates, split
    // tenders adding up; an unmapped sale type is counted, not written.
    void sales()
    {
        ws->execStaging({ sale(" 1234 ", "CS", "2024/03/02", " 2 "),
                          till(" 1234 ", "CS", "2024/03/02", "HDR", { "", "", "", "150", "", "", "", "" }, " 2 "),
                          till(" 1234 ", "CS", "2024/03/02", "NLI", { "P1", "2", "57.5", "115", "10", "1", "", "" }, " 2 "),
                          till(" 1234 ", "CS", "2024/03/02", "NLI", { "MISSING", "1", "5", "5", "1", "1", "", "" }, " 2 "),
                          till(" 1234 ", "CS", "2024/03/02", "CASH", { "", "", "", "100", "", "", "CT", "0" }, " 2 "),
                          till(" 1234 ", "CS", "2024/03/02", "CARD", { "", "", "", "50", "", "", "CC", "5" }, " 2 "),
                          sale("1235", "XX", "2024/03/02"),
                          till("1235", "XX", "2024/03/02", "NLI", { "P1", "1", "11.5", "11.5", "8", "1", "", "" }),
                          sale("1236", "CS", "2024/03/02") });
        InvoiceImport member;
        const RunSummary s = process(member);
        QCOMPARE(s.outcome, RunSummary::Outcome::Completed);
        QCOMPARE(member.unmappedSales, qint64(1));
        QCOMPARE(member.skippedLines, qint64(1));
        QCOMPARE(rows("SELECT DocNo, TillNo, Account, TxTp, DrCr, Name, SalesRep, TotalExcl, TotalVAT, TotalIncl, "
                      "TotalCostExcl, TotalCostIncl, Profit, Cash, CreditCards, Tendered, TenderChange FROM DOCHeader"),
                 QStringList{ "12342| 2 |CASH|POSCSH|D|CASH SALE|R1|100|15|115|20|23|80|100|50|150|5" });
        QCOMPARE(rows("SELECT StockCode, Quantity, Price, PriceExcl, LineTotalExcl, LineTotalIncl, CostIncl, VATCode, "
                      "VATRate FROM DOCDetails"),
                 QStringList{ "P1|2|57.5|50|100|115|11.5|S|15" });
        QVERIFY(s.notes.join('\n').contains("not written for a sale type without a transaction type 1"));
    }

    // The date limit compares calendar days, for invoices and sales and for
    // the till history match, whatever the separator.
    void dates_data()
    {
        QTest::addColumn<QString>("separator");
        QTest::newRow("slashes") << "/";
        QTest::newRow("dashes") << "-";
    }
    void dates()
    {
        QFETCH(QString, separator);
        const auto day = [&](const QString &d) { return QString(d).replace("/", separator); };
        ws->execStaging({ invoice("OLD", "I", day("2024/02/28")), item("OLD", "P1"),
                          invoice("NEW", "C", day("2024/03/01") + " 10:00:00"), item("NEW", "P1"),
                          sale("1", "CS", day("2024/02/28")),
                          till("1", "CS", "2024/02/28", "NLI", { "P1", "1", "11.5", "11.5", "8", "1", "", "" }),
                          sale("2", "CSR", day("2024/03/01")),
                          till("2", "CSR", "2024-03-01", "NLI", { "P1", "1", "11.5", "11.5", "8", "1", "", "" }) });
        QCOMPARE(processAll().rowsWritten, qint64(4));
        ws->exec({ "DELETE FROM DOCHeader", "DELETE FROM DOCDetails" });
        QCOMPARE(processAll("2024/03/01").rowsWritten, qint64(2));
        QCOMPARE(rows("SELECT DocNo, TranDate FROM DOCHeader ORDER BY DocNo"),
                 (QStringList{ "22|2024/03/01", "NEW|2024/03/01" }));
    }

    // Invoices read sale kinds CS and ACCP, credit notes CSR and ACCR.
    void salesByType()
    {
        ws->execStaging({ invoice("I1", "I", "2024/03/01"), item("I1", "P1"), invoice("C1", "C", "2024/03/01"),
                          item("C1", "P1") });
        int n = 1;
        for (const QString &type : { "CS", "ACCP", "CSR", "ACCR" }) {
            const QString number = QString::number(n++);
            ws->execStaging({ sale(number, type, "2024/03/02"),
                              till(number, type, "2024/03/02", "NLI", { "P1", "1", "11.5", "11.5", "8", "1", "", "" }) });
        }
        InvoiceImport member;
        member.setDocumentType("credit-notes");
        QCOMPARE(process(member).rowsWritten, qint64(3));
        QCOMPARE(rows("SELECT DocNo, TxTp FROM DOCHeader ORDER BY DocNo"),
                 (QStringList{ "32|POSCSR", "42|POSART", "C1|POSCSR" }));
    }
};

QTEST_MAIN(TestDOCHeader)
#include "tst_docheader.moc"
