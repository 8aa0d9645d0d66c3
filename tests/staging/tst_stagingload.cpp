// The staging loaders without their windows, on a real SQLite staging
// database made from the shared schema: how a line is split, the export
// formats against the staging tables, every field into its column, lines
// that are rejected or fail (the load goes on, the report lists them, one
// error window), the table checked before the first line, a failed
// truncation, and the invoice-header loader's reading of its file.
#include "companyworkstation.h"
#include "platform/textencoding.h"
#include "run/runcontext.h"
#include "run/runcore.h"
#include "run/rundisplay.h"
#include "run/runjournal.h"
#include "session/batchtarget.h"
#include "session/sessionstate.h"
#include "staging/stagingforms.h"
#include "staging/stagingload.h"
#include "staging/stagingwindow.h"
#include <QFile>
#include <QScopeGuard>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringDecoder>
#include <QTest>

namespace {
struct ShownRun : RunDisplay
{
    QStringList messages;
    QStringList counters;
    QList<int> progress;
    void showMessage(const QString &kind, const QString &text) override { messages << kind + ": " + text; }
    void setRowCounter(const QString &text) override { counters << text; }
    void setProgress(int p) override { progress << p; }
};

// The loader of a form code.
StagingForm formOf(const QString &code)
{
    static const QList<StagingForm> forms = [] {
        QList<StagingForm> all;
        for (const FormSpec &f : sstg_Forms()) {
            const std::unique_ptr<RunMember> member = f.makeMember();
            all << static_cast<StagingLoad &>(*member).form();
        }
        return all;
    }();
    for (const StagingForm &f : forms)
        if (f.code == code)
            return f;
    return {};
}

// A line of the format with field i holding prefix + i.
QString numberedLine(int fields, const QString &prefix)
{
    QStringList values;
    for (int i = 1; i <= fields; ++i)
        values << prefix + QString::number(i);
    return values.join('|');
}
}

class TestStagingLoad : public QObject
{
    Q_OBJECT

    std::unique_ptr<CompanyWorkstation> ws;

    QString write(const QString &name, const QByteArray &bytes)
    {
        const QString path = ws->home() + name;
        QFile f(path);
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(bytes);
        return path;
    }
    QString writeLines(const QString &name, const QStringList &lines)
    {
        return write(name, lines.isEmpty() ? QByteArray() : (lines.join("\r\n") + "\r\n").toLatin1());
    }
    RunSummary load(const QString &code, const QString &file, ClearOption clear, ShownRun *shown = nullptr)
    {
        StagingLoad member(formOf(code));
        return ws->load(member, file, clear, shown);
    }
    QStringList sales() { return ws->stagingRows("SELECT SALENUM FROM IQSales ORDER BY RecID"); }
    QString readReport(const QString &table)
    {
        QFile f(gTempPath + table + "-rejects.TXT");
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString("(no report)");
    }
    // A sale line: its number in SALENUM, its total of 20 fields.
    static QString sale(const QString &number) { return "1|" + number + "|2|2024/03/01|10:00:00" + QString("|x").repeated(15); }

private slots:
    void init()
    {
        ws = std::make_unique<CompanyWorkstation>();
        QVERIFY(ws->ready());
    }
    void cleanup() { ws.reset(); }

    // Quotes are dropped wherever they stand and group nothing; blanks stay.
    void splitting_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QStringList>("fields");
        QTest::newRow("plain") << "A|B|C" << QStringList{ "A", "B", "C" };
        QTest::newRow("quotes dropped, comma kept") << "\"A\"|\"B,C\"|D" << QStringList{ "A", "B,C", "D" };
        QTest::newRow("a pipe between quotes splits") << "\"A|B\"|C" << QStringList{ "A", "B", "C" };
        QTest::newRow("quote inside a field") << "5\" NAIL|x" << QStringList{ "5 NAIL", "x" };
        QTest::newRow("blanks stay") << "  A |B  " << QStringList{ "  A ", "B  " };
        QTest::newRow("trailing pipe: one more empty field") << "A|" << QStringList{ "A", "" };
        QTest::newRow("empty line: one empty field") << "" << QStringList{ "" };
        QTest::newRow("only pipes") << "||" << QStringList{ "", "", "" };
    }
    void splitting()
    {
        QFETCH(QString, line);
        QFETCH(QStringList, fields);
        QCOMPARE(splitStagingLine(line), fields);
    }

    // Each loader's export format names exactly the columns of its staging
    // table (RecID aside), in the table's order, as the shared schema makes them.
    void formatsMatchTheTables_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("table");
        QTest::addColumn<int>("columns");
        QTest::newRow("IQC110") << "IQC110" << "IQInvoices" << 117;
        QTest::newRow("IQC120") << "IQC120" << "IQInvItems" << 86;
        QTest::newRow("IQC121") << "IQC121" << "IQSales" << 20;
        QTest::newRow("IQC122") << "IQC122" << "IQStocTran" << 64;
        QTest::newRow("IQC123") << "IQC123" << "IQDebtTran" << 60;
        QTest::newRow("IQC124") << "IQC124" << "IQCredTran" << 60;
        QTest::newRow("IQC125") << "IQC125" << "IQTenderDetail" << 16;
        QTest::newRow("IQC126") << "IQC126" << "IQTillHist" << 81;
    }
    void formatsMatchTheTables()
    {
        QFETCH(QString, code);
        QFETCH(QString, table);
        QFETCH(int, columns);
        StagingLoad member(formOf(code));
        QCOMPARE(member.form().table, table);
        QCOMPARE(member.form().columns().size(), columns);
        QVERIFY(member.findTable());
        QStringList names;
        QVERIFY(member.loadFields(&names));
        QCOMPARE(member.form().columns(), names);
        QVERIFY(ws->dialogs().entries.isEmpty());
    }

    // Field i of a line lands in column i of the format, quotes dropped and
    // single quotes kept as they are.
    void everyFieldInItsColumn_data() { formatsMatchTheTables_data(); }
    void everyFieldInItsColumn()
    {
        QFETCH(QString, code);
        QFETCH(QString, table);
        QFETCH(int, columns);
        const QString first = numberedLine(columns, "a");
        QString second = numberedLine(columns, "b");
        second.replace("b1|", "\"O'Brien\"|");
        const RunSummary summary = load(code, writeLines("in.txt", { first, second }), ClearOption::Truncate);
        QCOMPARE(summary.outcome, RunSummary::Outcome::Completed);
        QCOMPARE(summary.rowsWritten, qint64(2));
        QCOMPARE(summary.statements, qint64(3));   // the truncation and one INSERT a line
        const QStringList names = formOf(code).columns();
        const QStringList rows = ws->stagingRows("SELECT [" + names.join("], [") + "] FROM " + table + " ORDER BY RecID");
        QCOMPARE(rows, QStringList({ first, QString(second).remove('"') }));
    }

    // A line whose field count is not the format's is not written, whatever
    // the lines before held; it is listed with its number, reason and text.
    // The others are loaded, and the end says how many were not. (A file
    // with a wider line, or with fewer than four lines in five of the
    // format's width, is refused whole: wrongFileClearsNothing.)
    void fieldCountRejects()
    {
        const QStringList lines{ sale("S1"), "1|S2|2", sale("S3"), "", sale("S5"), sale("S6") };
        ShownRun shown;
        const RunSummary summary = load("IQC121", writeLines("in.txt", lines), ClearOption::Truncate, &shown);
        QCOMPARE(summary.outcome, RunSummary::Outcome::Completed);
        QCOMPARE(summary.rowsRead, qint64(6));
        QCOMPARE(summary.rowsWritten, qint64(4));
        QCOMPARE(summary.rowsRejected, qint64(2));
        QCOMPARE(summary.failures(), qint64(2));
        QCOMPARE(summary.failedRows, QList<qint64>({ 2, 4 }));
        QCOMPARE(sales(), QStringList({ "S1", "S3", "S5", "S6" }));
        QCOMPARE(ws->stagingRows("SELECT COUNT(*) FROM IQSales WHERE TILLNUM = '2'"), QStringList{ "4" });
        QCOMPARE(readReport("IQSales"),
                 "Line\tReason\tText\n"
                 "2\tfield count: 3 fields, IQSales has 20 columns\t1|S2|2\n"
                 "4\tfield count: empty line\t\n");
        QCOMPARE(shown.messages.last(),
                 "Error: IQSales: 2 of 6 lines not loaded, see " + QDir::toNativeSeparators(gTempPath + "IQSales-rejects.TXT"));
        QVERIFY(ws->dialogs().ofKind("error").isEmpty());
    }

    // A line whose INSERT fails is rolled back and saved to the staging
    // error file; the load goes on. Only the first failure shows its window;
    // every one is in the report with the server's message.
    void failingInsertGoesOn()
    {
        ws->execStaging({ "CREATE UNIQUE INDEX OneSale ON IQSales (SALENUM)" });
        const QStringList lines{ sale("S1"), sale("S1"), sale("S2"), sale("S2"), sale("S3") };
        ShownRun shown;
        const RunSummary summary = load("IQC121", writeLines("in.txt", lines), ClearOption::None, &shown);
        QCOMPARE(summary.outcome, RunSummary::Outcome::Completed);
        QCOMPARE(summary.rowsWritten, qint64(3));
        QCOMPARE(summary.failedBatches, qint64(2));
        QCOMPARE(summary.failures(), qint64(2));
        QCOMPARE(summary.failedRows, QList<qint64>({ 2, 4 }));
        QCOMPARE(sales(), QStringList({ "S1", "S2", "S3" }));

        const auto errors = ws->dialogs().ofKind("error");
        QCOMPARE(errors.size(), 1);
        QCOMPARE(errors[0].errorNo, QString("900001"));
        QCOMPARE(errors[0].programName, QString("DataVPN"));

        QVERIFY(QFile::exists(gTempPath + "SQLError.SQL"));
        const QString statement = QString::fromUtf8(errorBatch(gTempPath + "SQLError.SQL"));
        QVERIFY2(statement.startsWith("INSERT INTO IQSales ( [AUTO], [SALENUM]"), qPrintable(statement));
        QVERIFY2(statement.contains("'S2'"), qPrintable(statement));   // the last failure

        const QStringList report = readReport("IQSales").split('\n', Qt::SkipEmptyParts);
        QCOMPARE(report.size(), 3);
        QVERIFY2(report[1].startsWith("2\t") && report[1].contains("UNIQUE") && report[1].endsWith("\t" + lines[1]),
                 qPrintable(report[1]));
        QVERIFY2(report[2].startsWith("4\t") && report[2].endsWith("\t" + lines[3]), qPrintable(report[2]));
        QVERIFY(shown.messages.last().startsWith("Error: IQSales: 2 of 5 lines not loaded"));
    }

    // Every line loaded: the completion message, and no report (the last
    // load's goes).
    void everyLineLoaded()
    {
        QDir().mkpath(gTempPath);
        QFile old(gTempPath + "IQSales-rejects.TXT");
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("an old report\n");
        old.close();
        ShownRun shown;
        const RunSummary summary = load("IQC121", writeLines("in.txt", { sale("S1"), sale("S2"), sale("S3") }),
                                        ClearOption::Truncate, &shown);
        QCOMPARE(summary.outcome, RunSummary::Outcome::Completed);
        QCOMPARE(summary.failures(), qint64(0));
        QCOMPARE(shown.messages.last(), QString("Msg: IQSales File IMPORTED"));
        // The first line as it goes, then (a few times a second) the lines
        // after it, and the last line when the load ends.
        QCOMPARE(shown.counters.first(), QString("Importing : 1 / 3"));
        QCOMPARE(shown.counters.last(), QString("Importing : 3 / 3"));
        QCOMPARE(shown.progress.value(1), 33);
        QCOMPARE(shown.progress.value(shown.progress.size() - 2), 100);
        QVERIFY(!QFile::exists(gTempPath + "IQSales-rejects.TXT"));
        QCOMPARE(ws->dialogs().ofKind("question").value(0).title, QString("IMPORT CSV"));
        QCOMPARE(ws->dialogs().ofKind("question").value(0).text,
                 QString("Import IQSales CSV File\n3 lines; IQSales is emptied first (the rows of every company)"));
    }

    // Without truncation the rows are added to those already there.
    void clearingChoice_data()
    {
        QTest::addColumn<int>("clear");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("truncate") << int(ClearOption::Truncate) << QStringList{ "S1", "S2" };
        QTest::newRow("none: the file twice") << int(ClearOption::None) << QStringList{ "S1", "S2", "S1", "S2" };
    }
    void clearingChoice()
    {
        QFETCH(int, clear);
        QFETCH(QStringList, expected);
        const QString file = writeLines("in.txt", { sale("S1"), sale("S2") });
        QVERIFY(load("IQC121", file, ClearOption::Truncate).completed());
        QVERIFY(load("IQC121", file, ClearOption(clear)).completed());
        QCOMPARE(sales(), expected);
    }

    // A table that does not hold the format's columns is refused once,
    // before anything is cleared or loaded; a table whose columns stand in
    // another order loads by name.
    void tableMustFitTheFormat_data()
    {
        QTest::addColumn<QStringList>("table");   // the IQSales statements of the staging database
        QTest::addColumn<QString>("refusal");     // empty: loaded
        const QString head = "CREATE TABLE [dbo].[IQSales] ([RecID] int IDENTITY(1, 1) NOT NULL, ";
        const QString rest = "[DATE] nvarchar(max) NULL, [TIME] nvarchar(max) NULL, [AMOUNT] nvarchar(max) NULL, "
                             "[SALETYPE] nvarchar(max) NULL, [NUMBER] nvarchar(max) NULL, [MEMO] nvarchar(max) NULL, "
                             "[OLSaleNum] nvarchar(max) NULL, [CashTransferFrom] nvarchar(max) NULL, "
                             "[CashTransferTo] nvarchar(max) NULL, [ViewSaleType] nvarchar(max) NULL, "
                             "[Created] nvarchar(max) NULL, [LastRefundNum] nvarchar(max) NULL, "
                             "[LastRefundTill] nvarchar(max) NULL, [LastRefundDate] nvarchar(max) NULL, "
                             "[LastRefundTime] nvarchar(max) NULL, [OrderNoInt] nvarchar(max) NULL, "
                             "[Laybye] nvarchar(max) NULL";
        const QString drop = "DROP TABLE IQSales";
        QTest::newRow("a column missing")
            << QStringList{ drop, head + "[AUTO] nvarchar(max) NULL, [SALENUM] nvarchar(max) NULL, " + rest + ")" }
            << "Missing: TILLNUM";
        QTest::newRow("a column more")
            << QStringList{ drop, head + "[AUTO] nvarchar(max) NULL, [SALENUM] nvarchar(max) NULL, [TILLNUM] "
                                         "nvarchar(max) NULL, [Branch] nvarchar(max) NULL, " + rest + ")" }
            << "Not in the export file: Branch";
        QTest::newRow("RecID spelt otherwise is a column")
            << QStringList{ drop, "CREATE TABLE [dbo].[IQSales] ([RECID] int IDENTITY(1, 1) NOT NULL, [AUTO] "
                                  "nvarchar(max) NULL, [SALENUM] nvarchar(max) NULL, [TILLNUM] nvarchar(max) NULL, "
                                  + rest + ")" }
            << "Not in the export file: RECID";
        QTest::newRow("the table missing") << QStringList{ drop } << "IQSales Table in VPN Database NOT found.";
        QTest::newRow("another order, other case")
            << QStringList{ drop, head + "[tillnum] nvarchar(max) NULL, [AUTO] nvarchar(max) NULL, [SALENUM] "
                                         "nvarchar(max) NULL, " + rest + ")" }
            << QString();
    }
    void tableMustFitTheFormat()
    {
        QFETCH(QStringList, table);
        QFETCH(QString, refusal);
        ws->execStaging(table);
        if (table.size() > 1)
            ws->execStaging({ "INSERT INTO IQSales ([SALENUM]) VALUES ('OLD')" });
        const RunSummary summary = load("IQC121", writeLines("in.txt", { sale("S1") }), ClearOption::Truncate);
        if (refusal.isEmpty()) {
            QCOMPARE(summary.outcome, RunSummary::Outcome::Completed);
            QCOMPARE(ws->stagingRows("SELECT SALENUM || '/' || tillnum FROM IQSales ORDER BY RecID"), QStringList{ "S1/2" });
            return;
        }
        QCOMPARE(summary.outcome, RunSummary::Outcome::NotStarted);
        QCOMPARE(summary.statements, qint64(0));
        const auto errors = ws->dialogs().ofKind("error");
        QCOMPARE(errors.size(), 1);
        QVERIFY2(errors[0].text.contains(refusal) && errors[0].text.endsWith("Nothing was loaded."),
                 qPrintable(errors[0].text));
        if (table.size() > 1)
            QCOMPARE(sales(), QStringList{ "OLD" });
    }

    // A truncation that fails stops the load before any line is written.
    void failedTruncationStopsTheLoad()
    {
        ws->execStaging({ "INSERT INTO IQSales ([SALENUM]) VALUES ('OLD')" });
        {
            // Written in the engine's own words: the program sends no triggers.
            QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "trigger");
            db.setDatabaseName(ws->stagingDb());
            QVERIFY(db.open());
            QSqlQuery q(db);
            QVERIFY2(q.exec("CREATE TRIGGER KeepSales BEFORE DELETE ON IQSales BEGIN "
                            "SELECT RAISE(ABORT, 'sales are kept'); END"),
                     qPrintable(q.lastError().text()));
            db.close();
        }
        QSqlDatabase::removeDatabase("trigger");
        const RunSummary summary = load("IQC121", writeLines("in.txt", { sale("S1") }), ClearOption::Truncate);
        QCOMPARE(summary.outcome, RunSummary::Outcome::ClearingFailed);
        QCOMPARE(summary.rowsWritten, qint64(0));
        QCOMPARE(sales(), QStringList{ "OLD" });
        QCOMPARE(ws->dialogs().ofKind("error").size(), 1);
        QVERIFY(ws->dialogs().ofKind("error")[0].text.contains("sales are kept"));
    }

    // Another export (departments as sales) is refused before the table is
    // truncated, and so is a file with too few lines of the form's width or
    // with a wider line: the refusal says what was found, no line is listed.
    void wrongFileClearsNothing_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("found");
        QTest::newRow("departments") << QStringList{ "001|GROCERIES|Y", "", "002|DAIRY|Y" }
                                     << "an IQSales line has 20 fields, but its 2 lines have 3 fields.";
        QTest::newRow("one line of the width in two")
            << QStringList{ sale("S1"), "001|GROCERIES|Y", "" }
            << "an IQSales line has 20 fields, but of its 2 lines, 1 has 20 fields and 1 has 3 (at least 4 lines in 5 "
               "must have 20).";
        QTest::newRow("a wider line") << QStringList{ sale("S1"), sale("S2"), sale("S3") + "|extra", sale("S4") }
                                      << "an IQSales line has 20 fields, but line 3 has 21, and none may have more (of "
                                         "its 4 lines, 3 have 20 fields and 1 has 21).";
    }
    void wrongFileClearsNothing()
    {
        QFETCH(QStringList, lines);
        QFETCH(QString, found);
        ws->execStaging({ "INSERT INTO IQSales ([SALENUM]) VALUES ('OLD')" });
        const RunSummary summary = load("IQC121", writeLines("in.txt", lines), ClearOption::Truncate);
        QCOMPARE(summary.outcome, RunSummary::Outcome::WrongInput);
        QCOMPARE(summary.statements, qint64(0));
        QCOMPARE(sales(), QStringList{ "OLD" });
        const auto messages = ws->dialogs().ofKind("message");
        QCOMPARE(messages.size(), 1);
        QCOMPARE(messages[0].text, "This is not an IQSales file (IQSALES.TXT): " + found + " Nothing was changed.");
        QVERIFY(ws->dialogs().ofKind("question").isEmpty());
        QCOMPARE(readReport("IQSales"), QString("(no report)"));
    }

    // A file of no lines: nothing is cleared, nothing loaded.
    void emptyFileClearsNothing()
    {
        ws->execStaging({ "INSERT INTO IQSales ([SALENUM]) VALUES ('OLD')" });
        ShownRun shown;
        const RunSummary summary = load("IQC121", write("empty.txt", {}), ClearOption::Truncate, &shown);
        QCOMPARE(summary.outcome, RunSummary::Outcome::NoData);
        QCOMPARE(sales(), QStringList{ "OLD" });
        QCOMPARE(shown.messages, QStringList{ "Error: The file holds no lines: nothing loaded into IQSales" });
    }

    // The invoice headers' file is read before the table is truncated: a
    // file that cannot be read leaves the table as it was.
    void invoiceHeadersUnreadableFileKeepsTheTable_data()
    {
        QTest::addColumn<QString>("what");
        QTest::newRow("missing") << "missing";
        QTest::newRow("a folder") << "folder";
    }
    void invoiceHeadersUnreadableFileKeepsTheTable()
    {
        QFETCH(QString, what);
        ws->execStaging({ "INSERT INTO IQInvoices ([NUMBER]) VALUES ('OLD')" });
        const QString path = ws->home() + what;
        if (what == "folder")
            QDir().mkpath(path);
        const RunSummary summary = load("IQC110", path, ClearOption::Truncate);
        QCOMPARE(summary.outcome, RunSummary::Outcome::SourceFailed);
        QCOMPARE(summary.statements, qint64(0));
        QCOMPARE(ws->stagingRows("SELECT NUMBER FROM IQInvoices"), QStringList{ "OLD" });
        QVERIFY(ws->dialogs().last().text.startsWith("Cannot open file " + path));
    }

    // The invoice headers honour a byte-order mark: the mark is no part of
    // the first field and the text reads in its encoding. Without one the
    // file is in the workstation's code page.
    void invoiceHeadersByteOrderMarks_data()
    {
        QTest::addColumn<QByteArray>("bom");
        QTest::addColumn<QString>("encoding");
        QTest::newRow("UTF-8") << QByteArray("\xEF\xBB\xBF") << "UTF-8";
        QTest::newRow("UTF-16LE") << QByteArray("\xFF\xFE") << "UTF-16LE";
        QTest::newRow("UTF-16BE") << QByteArray("\xFE\xFF") << "UTF-16BE";
        QTest::newRow("no mark: Windows-1252") << QByteArray() << "windows-1252";
    }
    void invoiceHeadersByteOrderMarks()
    {
        QFETCH(QByteArray, bom);
        QFETCH(QString, encoding);
        QString line = numberedLine(117, "f");
        line.replace("f3|", QString::fromUtf8("CAFÉ LUMIÈRE|"));
        const QString text = line + "\r\n" + numberedLine(117, "g") + "\r\n";
        QStringEncoder encode(qPrintable(encoding));
        QVERIFY(encode.isValid());
        const QByteArray bytes = bom + QByteArray(encode(text));
        const RunSummary summary = load("IQC110", write("invoices.txt", bytes), ClearOption::None);
        QCOMPARE(summary.outcome, RunSummary::Outcome::Completed);
        QCOMPARE(summary.rowsWritten, qint64(2));
        QCOMPARE(ws->stagingRows("SELECT NUMBER || '|' || NAME FROM IQInvoices ORDER BY RecID"),
                 QStringList({ QString::fromUtf8("f1|CAFÉ LUMIÈRE"), "g1|g3" }));
        QCOMPARE(ws->dialogs().ofKind("question").value(0).title, QString("Import CSV"));
        QCOMPARE(ws->dialogs().ofKind("question").value(0).text,
                 QString("Import IQInvoice CSV File\n2 lines; nothing is cleared first"));
    }

    // Every loader honours a byte-order mark: its sample (with text of the
    // workstation's code page in it) written in UTF-8 with its mark, in
    // UTF-16 LE or BE, loads the rows the plain file loads, and the mark is
    // no part of the first field.
    void byteOrderMarksInEveryLoader_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QByteArray>("bom");
        QTest::addColumn<QString>("encoding");
        for (const FormSpec &f : sstg_Forms()) {
            QTest::addRow("%s UTF-8", qPrintable(f.code)) << f.code << QByteArray("\xEF\xBB\xBF") << "UTF-8";
            QTest::addRow("%s UTF-16LE", qPrintable(f.code)) << f.code << QByteArray("\xFF\xFE") << "UTF-16LE";
            QTest::addRow("%s UTF-16BE", qPrintable(f.code)) << f.code << QByteArray("\xFE\xFF") << "UTF-16BE";
        }
    }
    void byteOrderMarksInEveryLoader()
    {
        QFETCH(QString, code);
        QFETCH(QByteArray, bom);
        QFETCH(QString, encoding);
        const StagingForm form = formOf(code);
        const FormSpec *spec = nullptr;
        for (const FormSpec &f : sstg_Forms())
            if (f.code == code)
                spec = &f;
        QVERIFY(spec);
        QByteArray plain = spec->samples.value(0).content(QDate(2024, 3, 5));
        plain.insert(plain.indexOf('|') + 1, "CAF\xc9 \x80 ");   // "CAFÉ € " in Windows-1252
        const qint64 lines = plain.count('\n');
        const QString all = "SELECT [" + form.columns().join("], [") + "] FROM " + form.table + " ORDER BY RecID";

        RunSummary summary = load(code, write("plain.txt", plain), ClearOption::Truncate);
        QCOMPARE(summary.outcome, RunSummary::Outcome::Completed);
        QCOMPARE(summary.rowsWritten, lines);
        const QStringList expected = ws->stagingRows(all);
        QCOMPARE(expected.size(), lines);
        QVERIFY2(expected[0].contains(QString::fromUtf8("|CAFÉ € ")), qPrintable(expected[0]));

        QStringEncoder encode(qPrintable(encoding));
        QVERIFY(encode.isValid());
        const QByteArray marked = bom + QByteArray(encode(decodeWindows1252(plain)));
        summary = load(code, write("marked.txt", marked), ClearOption::Truncate);
        QCOMPARE(summary.outcome, RunSummary::Outcome::Completed);
        QCOMPARE(summary.rowsRead, lines);
        QCOMPARE(summary.rowsWritten, lines);
        QCOMPARE(summary.failures(), qint64(0));
        QCOMPARE(ws->stagingRows(all), expected);
    }

    // A load reads its file twice at most: when it opens (its lines and
    // their fields counted, the print for the run journal taken on the way)
    // and for its rows; the invoice headers, read whole, once. The journal
    // keeps the print that a reading of its own takes.
    void fileReadTimes_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QByteArray>("bom");
        QTest::addColumn<QString>("encoding");
        QTest::addColumn<int>("reads");
        QTest::newRow("IQC121 Windows-1252") << "IQC121" << QByteArray() << "windows-1252" << 2;
        QTest::newRow("IQC121 UTF-8 mark") << "IQC121" << QByteArray("\xEF\xBB\xBF") << "UTF-8" << 2;
        QTest::newRow("IQC121 UTF-16LE mark") << "IQC121" << QByteArray("\xFF\xFE") << "UTF-16LE" << 2;
        QTest::newRow("IQC121 code page windows-1250") << "IQC121" << QByteArray() << "windows-1250" << 2;
        QTest::newRow("IQC110 whole, UTF-8 mark") << "IQC110" << QByteArray("\xEF\xBB\xBF") << "UTF-8" << 1;
        QTest::newRow("IQC110 whole") << "IQC110" << QByteArray() << "windows-1252" << 1;
    }
    void fileReadTimes()
    {
        QFETCH(QString, code);
        QFETCH(QByteArray, bom);
        QFETCH(QString, encoding);
        QFETCH(int, reads);
        setAnsiCodePage(encoding == "windows-1250" ? encoding.toLatin1() : QByteArray());
        const auto codePageBack = qScopeGuard([] { setAnsiCodePage(QByteArray()); });
        const QStringList lines = code == "IQC110" ? QStringList{ numberedLine(117, "f"), numberedLine(117, "g") }
                                                   : QStringList{ sale("S1"), sale(QString::fromUtf8("Š2")), sale("S3") };
        QStringEncoder encode(qPrintable(encoding));
        QVERIFY(encode.isValid());
        const QByteArray bytes = bom + QByteArray(encode(lines.join("\r\n") + "\r\n"));
        const QString path = write("in.txt", bytes);

        StagingLoad member(formOf(code));
        const std::unique_ptr<FileLineRows> rows = member.fileRows(path);
        BatchTarget staging(BatchTarget::Database::Staging);
        RunDisplay quiet;
        RunCore run(member, *rows, staging, quiet, ws->runContext());
        run.setInputName(path);
        const qint64 before = InputReads::bytes();
        const RunSummary summary = run.process(ClearOption::Truncate);
        const qint64 read = InputReads::bytes() - before;
        QCOMPARE(summary.outcome, RunSummary::Outcome::Completed);
        QCOMPARE(summary.rowsWritten, qint64(lines.size()));
        // Each pass reads the file after its mark (which is looked at first).
        QCOMPARE(read, reads * qint64(bytes.size() - bom.size()));

        const InputPrint print = InputPrint::ofFile(path);
        QVERIFY(print.known());
        QFile journal(RunJournal::pathIn(ws->runContext().logPath));
        QVERIFY(journal.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(journal.readAll());
        QVERIFY2(text.contains("\timported\t" + code + "\t" + QString::number(lines.size()) + "\t"), qPrintable(text));
        QVERIFY2(text.contains("\tin.txt\t" + QString::number(bytes.size()) + "\t" + print.hash + "\n"), qPrintable(text));
    }

    // The invoice headers' missing table is told; the others' is not.
    void missingTable_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("message");
        QTest::newRow("IQC110") << "IQC110" << "IQInvoices" << "IQInvoices Table in VPN Database NOT CReated";
        QTest::newRow("IQC126") << "IQC126" << "IQTillHist" << QString();
    }
    void missingTable()
    {
        QFETCH(QString, code);
        QFETCH(QString, table);
        QFETCH(QString, message);
        ws->execStaging({ "DROP TABLE " + table });
        StagingLoad member(formOf(code));
        QVERIFY(!member.findTable());
        if (message.isEmpty()) {
            QVERIFY(ws->dialogs().entries.isEmpty());
            return;
        }
        QCOMPARE(ws->dialogs().ofKind("error").size(), 1);
        QCOMPARE(ws->dialogs().ofKind("error")[0].errorNo, QString("999-99"));
        QCOMPARE(ws->dialogs().ofKind("error")[0].text, message);
        QCOMPARE(ws->dialogs().ofKind("error")[0].routine, QString("FormShow"));
    }
};

QTEST_MAIN(TestStagingLoad)

#include "tst_stagingload.moc"
