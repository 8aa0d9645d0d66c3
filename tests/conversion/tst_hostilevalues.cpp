// Hostile values through every conversion: quotes, comment and statement
// marks, brackets, GO lines, NUL and control characters, very long text,
// right-to-left and CJK text, emoji, and bytes of no encoding. Each value is
// put, one field at a time, into every field a form reads of its own sample
// record; the run writes without a single SQL error caused by the content,
// and where a field is stored as text its value arrives as the mapping
// gives it (here: the department's code and description, cut to 10
// characters without splitting one).
//
// The same values through every staging loader, in every field of its
// format, in the default code page (Windows-1252: the values it can carry,
// and bytes of its own) and in UTF-8: each arrives in its column as the
// loader's splitting gives it, double quotes dropped. A value holding "|" or
// a line break cannot be one field of a loader's line (the line splits there
// whatever the quotes), so those are left out of the loaders' corpus.
//
// And every conversion's sample, run as it stands, renders the INSERT
// statements it always rendered, byte for byte (held as a digest).
#include "companyworkstation.h"
#include "conversiontests.h"
#include "platform/sqllog.h"
#include "conversion/exporttable.h"
#include "conversion/gridrows.h"
#include "run/runcore.h"
#include "run/rundisplay.h"
#include "session/batchtarget.h"
#include "run/fieldreader.h"
#include "run/formentry.h"
#include "run/runmember.h"
#include "platform/textencoding.h"
#include "conversion/formcatalogue.h"
#include "staging/stagingforms.h"
#include "staging/stagingload.h"
#include <QTest>

namespace {
QStringList corpus()
{
    return {
        "'", "O'Brien", "''''", "'); DROP TABLE STKMaster; --", "--", "/*", "*/", ";", "]", "[x]", "\"quoted\"",
        "a|b", "line1\r\nGO\r\nline3", "\nGO\n", "go", QString(QChar(0)) + "nul", "\x01\x02\x1b[31m\x7f", "\t tab",
        QString(5000, 'W'), QString::fromUtf8("مرحبا بالعالم"), QString::fromUtf8("漢字テスト中文"),
        QString::fromUtf8("😀👍🏽🇿🇦 emoji"), QString::fromUtf8("123456789😀"), QString::fromUtf8("e\u0301\u200f\u202e"),
        "%_[%]", "\\", "N'x'", "CHAR(13)", "1e308", "-", ".", "1,250.00", " ", QString::fromUtf8("\ufffd\ufeff"),
    };
}

// A value of a loader's line: the bytes written and the text expected in
// the column.
struct LoaderValue
{
    QByteArray bytes;
    QString stored;
};

// Bytes that are no UTF-8 at all.
const QByteArray kBrokenBytes("\xC3\x28\xA0\xA1\xFF\xFE\x80\xF0\x9F\x98");

// The corpus as a loader's line can carry it in an encoding: "|" and line
// breaks left out, with a few more quotes, and bytes of no encoding.
QList<LoaderValue> loaderCorpus(bool utf8)
{
    QStringList texts;
    for (const QString &v : corpus())
        if (!v.contains('|') && !v.contains('\n') && !v.contains('\r'))
            texts << v;
    texts << "GO" << "\"" << "5\" NAIL" << "\"\"\"" << "x'\"y" << "\"'\"" << QString::fromUtf8("caf\u00e9 \u00c0\u00ff");
    QList<LoaderValue> values;
    for (const QString &text : texts) {
        QString stored = text;
        stored.remove('"');
        if (utf8) {
            values << LoaderValue{ text.toUtf8(), stored };
            continue;
        }
        // Windows-1252 agrees with Latin-1 outside 0x80 to 0x9F.
        bool fits = true;
        for (QChar c : text)
            fits = fits && c.unicode() <= 0xFF && !(c.unicode() >= 0x80 && c.unicode() < 0xA0);
        if (fits)
            values << LoaderValue{ text.toLatin1(), stored };
    }
    if (utf8) {
        values << LoaderValue{ kBrokenBytes, QString::fromUtf8(kBrokenBytes) };
    } else {
        values << LoaderValue{ "\x80\x85\x93\x94\x99\x9f\x8c", QString::fromUtf8("\u20ac\u2026\u201c\u201d\u2122\u0178\u0152") };
        values << LoaderValue{ kBrokenBytes, QString::fromUtf8("\u00c3(\u00a0\u00a1\u00ff\u00fe\u20ac\u00f0\u0178\u02dc") };
    }
    return values;
}

// The loader of a form code.
StagingForm stagingForm(const QString &code)
{
    for (const FormSpec &f : sstg_Forms())
        if (f.code == code) {
            const std::unique_ptr<RunMember> member = f.makeMember();
            return static_cast<StagingLoad &>(*member).form();
        }
    return {};
}

// A field as the export files write it: quoted when it holds a quote, the
// separator or a line break.
QByteArray fieldText(const QString &value)
{
    if (!value.contains('"') && !value.contains('|') && !value.contains('\n') && !value.contains('\r'))
        return value.toUtf8();
    QString v = value;
    v.replace("\"", "\"\"");
    return ('"' + v + '"').toUtf8();
}
}

// The rows of a grid from a given record on.
class RowsFrom : public RowSource
{
public:
    RowsFrom(const ExportTable &grid, int first) : m_rows(grid), m_first(first) {}
    bool open() override
    {
        m_rows.open();
        for (int i = 0; i < m_first; ++i)
            m_rows.next();
        return true;
    }
    qint64 count() const override { return m_rows.count() - m_first; }
    const Row *next() override { return m_rows.next(); }

private:
    GridRows m_rows;
    int m_first;
};

// What the server says when a value does not fit its column's type or
// length, or the conversion when a date is no calendar date: a refusal of the
// value, not of the statement's text.
const QRegularExpression kTypeRefusal(
    "Error converting data type|Conversion failed when converting|String or binary data would be truncated|"
    "Arithmetic overflow|is not a date \\(yyyy/mm/dd\\)");

class TestHostileValues : public QObject
{
    Q_OBJECT

    std::unique_ptr<CompanyWorkstation> ws;

    // The form's sample record with `value` in field `field`, for every value.
    QString writeRecords(const RunMember &member, const ExportTable &sample, const QStringList &values, int field,
                         bool brokenBytes)
    {
        QList<QByteArray> base;
        for (int c = 0; c < sample.fieldCount(0); ++c)
            base << fieldText(sample.cell(c, 0));
        while (base.size() <= member.lastFieldRead())
            base << QByteArray();
        // UTF-8 with its mark, then (when asked) bytes that are no UTF-8 at all.
        QByteArray file = "\xEF\xBB\xBF";
        for (const QString &value : values) {
            QList<QByteArray> fields = base;
            fields[field] = fieldText(value);
            file += fields.join('|') + "\r\n";
        }
        if (brokenBytes) {
            QList<QByteArray> fields = base;
            fields[field] = "\xC3\x28\xA0\xA1\xFF\xFE\x80\xF0\x9F\x98";
            file += fields.join('|') + "\r\n";
        }
        const QString path = ws->home() + "hostile.txt";
        QFile out(path);
        out.open(QIODevice::WriteOnly);
        out.write(file);
        return path;
    }

private slots:
    void init()
    {
        ws = std::make_unique<CompanyWorkstation>();
        QVERIFY(ws->ready());
        ws->addTransactionLookups();
    }
    void cleanup() { ws.reset(); }

    void everyForm_data()
    {
        QTest::addColumn<QString>("code");
        for (const FormSpec &f : formCatalogue())
            if (f.command == "convert")
                QTest::newRow(qPrintable(f.code)) << f.code;
    }
    // Every value in every field the form reads. A value the column's type
    // or length cannot take (text where the mapping writes the field as it
    // stands into a number column) is refused by the server as SQL Server
    // refuses it, and the run stops there as any failed row stops it; any
    // other SQL error is a fault. The fields where that happens are listed.
    void everyForm()
    {
        QFETCH(QString, code);
        const FormSpec *form = findForm(code);
        ExportTable sample;
        QVERIFY(CompanyWorkstation::load(ws->writeSample(*form, QDate(2024, 3, 5)), sample));
        const QStringList values = corpus();
        const int last = form->makeMember()->lastFieldRead();
        qint64 written = 0, records = 0;
        QStringList refused;
        for (int f = 0; f <= last; ++f) {
            ExportTable grid;
            QVERIFY(CompanyWorkstation::load(writeRecords(*form->makeMember(), sample, values, f, true), grid));
            QCOMPARE(grid.rowCount(), values.size() + 1);
            if (f == 0)
                // The loader gives each value back as it stands (leading blanks dropped).
                for (int v = 0; v < values.size(); ++v) {
                    QString expected = values[v];
                    while (!expected.isEmpty() && expected[0] == ' ')
                        expected.remove(0, 1);
                    QCOMPARE(grid.cell(0, v), expected);
                }
            records += grid.rowCount();
            int from = 0;
            QStringList fieldRefusals;
            while (from < grid.rowCount()) {
                const std::unique_ptr<RunMember> member = form->makeMember();
                RowsFrom rows(grid, from);
                BatchTarget company(BatchTarget::Database::Company);
                company.setQuiet(true);
                RunDisplay quiet;
                RunCore run(*member, rows, company, quiet, ws->runContext());
                const RunSummary summary = run.process(ClearOption::None);
                written += summary.rowsWritten;
                if (summary.completed())
                    break;
                QCOMPARE(summary.outcome, RunSummary::Outcome::Stopped);
                QVERIFY(!summary.failedRows.isEmpty());
                QVERIFY2(kTypeRefusal.match(summary.stopReason).hasMatch(),
                         qPrintable(code + " field " + QString::number(f + 1) + ": " + summary.stopReason));
                const int failed = from + int(summary.failedRows.first()) - 1;
                fieldRefusals << (failed < values.size() ? values[failed].left(12) : QStringLiteral("<bytes>"));
                from = failed + 1;
            }
            if (!fieldRefusals.isEmpty())
                refused << QString::number(f + 1) + " (" + QString::number(fieldRefusals.size()) + " values)";
        }
        QVERIFY(written > 0);
        qInfo("%s: %lld records, %lld written; fields whose text values the column refuses: %s", qPrintable(code),
              records, written, refused.isEmpty() ? "none" : qPrintable(refused.join(", ")));
    }

    void samplesRenderAsBefore_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("digest");   // insertDigest() of the run's SQL log
        const QMap<QString, QString> digests{
            { "IQC100", "52 9471605322d37d90d031906ae4209acb27904a6f" },
            { "IQC101", "14 b76efd3cee3bdbc9bfcb150ac08a7bd565ca4a2f" },
            { "IQC200", "22 40db76628000a8aae4f583ed441c95a80f3ae408" },
            { "IQC201", "7 3603f67c63f7caeb278bbbb29643b151f21896d9" },
            { "IQC300", "18 bcca259bf27f8062a083c5c5f1408d0bbba8e94c" },
            { "IQC301", "5 a8e875b759adbac657d3c9421927345c44aeca6d" },
        };
        for (const FormSpec &f : formCatalogue())
            if (f.command == "convert")
                QTest::newRow(qPrintable(f.code)) << f.code << digests.value(f.code);
    }
    void samplesRenderAsBefore()
    {
        QFETCH(QString, code);
        QFETCH(QString, digest);
        const FormSpec *form = findForm(code);
        const QString log = ws->home() + "/render.sql";
        QVERIFY(SqlLog::open(log));
        const std::unique_ptr<RunMember> member = form->makeMember();
        const QTime from = QTime::currentTime().addMSecs(-1000);
        const RunSummary s = ws->convertFile(*member, ws->writeSample(*form, QDate(2024, 3, 5)), ClearOption::None);
        SqlLog::close();
        QCOMPARE(s.outcome, RunSummary::Outcome::Completed);
        QCOMPARE(insertDigest(log, from), digest);
    }

    void everyLoader_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("utf8");
        for (const FormSpec &f : sstg_Forms()) {
            QTest::addRow("%s windows-1252", qPrintable(f.code)) << f.code << false;
            QTest::addRow("%s UTF-8", qPrintable(f.code)) << f.code << true;
        }
    }
    // Every value in every field of the loader's format: line k holds value
    // k + i in field i, so each line is hostile all along and each field
    // takes every value. No line fails; each value is in its column as the
    // line was split.
    void everyLoader()
    {
        QFETCH(QString, code);
        QFETCH(bool, utf8);
        const StagingForm form = stagingForm(code);
        const QStringList columns = form.columns();
        QVERIFY(!columns.isEmpty());
        const QList<LoaderValue> values = loaderCorpus(utf8);
        const qsizetype n = values.size();

        // In UTF-8 the invoice-header loader reads the mark; the others are
        // told the code page.
        QByteArray file = utf8 && form.invoiceHeader ? QByteArray("\xEF\xBB\xBF") : QByteArray();
        QStringList expected;
        for (qsizetype k = 0; k < n; ++k) {
            QList<QByteArray> fields;
            QStringList stored;
            for (qsizetype i = 0; i < columns.size(); ++i) {
                fields << values[(k + i) % n].bytes;
                stored << values[(k + i) % n].stored;
            }
            file += fields.join('|') + "\r\n";
            expected << stored.join('|');
        }
        const QString path = ws->home() + "hostile.txt";
        QFile out(path);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(file);
        out.close();

        if (utf8 && !form.invoiceHeader)
            setAnsiCodePage("UTF-8");
        StagingLoad member(form);
        const RunSummary summary = ws->load(member, path, ClearOption::Truncate);
        setAnsiCodePage(QByteArray());
        QVERIFY2(summary.outcome == RunSummary::Outcome::Completed, qPrintable(summary.stopReason));
        QCOMPARE(summary.rowsFailed, qint64(0));
        QCOMPARE(summary.rowsWritten, qint64(n));
        QVERIFY(ws->dialogs().ofKind("error").isEmpty());

        const QStringList rows =
            ws->stagingRows("SELECT [" + columns.join("], [") + "] FROM " + form.table + " ORDER BY RecID");
        QCOMPARE(rows.size(), expected.size());
        for (qsizetype k = 0; k < n; ++k) {
            const QStringList got = rows[k].split('|');
            const QStringList want = expected[k].split('|');
            QCOMPARE(got.size(), want.size());
            for (qsizetype i = 0; i < want.size(); ++i)
                if (got[i] != want[i])
                    QFAIL(qPrintable(QString("%1 line %2, %3: stored %4, expected %5")
                                         .arg(code).arg(k + 1).arg(columns[i], got[i].left(40).toHtmlEscaped(),
                                                                   want[i].left(40).toHtmlEscaped())));
        }
        qInfo("%s %s: %lld values in each of %lld fields", qPrintable(code), utf8 ? "UTF-8" : "windows-1252",
              qint64(n), qint64(columns.size()));
    }

    // The department's code and description arrive as the mapping gives
    // them: as loaded, cut to 10 characters without splitting one.
    void valuesArriveAsMapped()
    {
        const FormSpec *form = findForm("IQC101");
        const std::unique_ptr<RunMember> member = form->makeMember();
        ExportTable sample;
        QVERIFY(CompanyWorkstation::load(ws->writeSample(*form, QDate(2024, 3, 5)), sample));
        const QStringList values = corpus();
        for (int f : { 0, 1 }) {
            ExportTable grid;
            QVERIFY(CompanyWorkstation::load(writeRecords(*member, sample, values, f, false), grid));
            const RunSummary summary = ws->convert(*member, grid, ClearOption::Truncate);
            QCOMPARE(summary.outcome, RunSummary::Outcome::Completed);
            const QStringList stored = ws->column(f == 0 ? "SELECT DeptCode FROM STKDept ORDER BY RecID"
                                                         : "SELECT Description FROM STKDept ORDER BY RecID");
            QCOMPARE(stored.size(), values.size());
            for (int v = 0; v < values.size(); ++v)
                QCOMPARE(stored[v], cutText(grid.cell(f, v), 10));
        }
    }
};

QTEST_GUILESS_MAIN(TestHostileValues)
#include "tst_hostilevalues.moc"
