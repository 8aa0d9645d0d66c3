// Hostile values through every conversion: quotes, comment and statement
// marks, brackets, GO lines, NUL and control characters, very long text,
// right-to-left and CJK text, emoji, and bytes of no encoding. Each value is
// put, one field at a time, into every field a form reads of its own sample
// record; the run writes without a single SQL error caused by the content,
// and where a field is stored as text its value arrives as the mapping
// gives it (here: the department's code and description, cut to 10
// characters without splitting one).
#include "companyworkstation.h"
#include "conversion/exporttable.h"
#include "conversion/gridrows.h"
#include "run/runcore.h"
#include "run/rundisplay.h"
#include "session/batchtarget.h"
#include "run/fieldreader.h"
#include "run/formspec.h"
#include "run/runmember.h"
#include "shell/formcatalogue.h"
#include <QtTest>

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
// length: a refusal of the value, not of the statement's text.
const QRegularExpression kTypeRefusal(
    "Error converting data type|Conversion failed when converting|String or binary data would be truncated|"
    "Arithmetic overflow");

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
                RunCore run(*member, rows, company, quiet);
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
