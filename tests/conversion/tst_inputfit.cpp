// A file that is not the form's own changes nothing: every file form (the
// six conversions and the eight staging loaders) knows the width of its
// export; another form's sample, random bytes or a file of narrower or wider
// records is refused before the question and the clearing, naming the
// form's export and what was found; the forms whose exports share one layout
// are declared here and take each other's files. Wholly empty lines are
// skipped and counted, not converted into rows.
#include "companyworkstation.h"
#include "conversion/exportreader.h"
#include "conversion/exporttable.h"
#include "conversion/gridrows.h"
#include "run/formentry.h"
#include "run/runcore.h"
#include "run/rundisplay.h"
#include "run/runmember.h"
#include "session/batchtarget.h"
#include "conversion/formcatalogue.h"
#include "staging/stagingload.h"
#include <QRandomGenerator>
#include <QTest>

namespace {
// The rows of a grid, noting the furthest field the member asks for.
class WatchedRows : public RowSource
{
public:
    explicit WatchedRows(const ExportTable &grid) : m_rows(grid) {}
    bool open() override { return m_rows.open(); }
    qint64 count() const override { return m_rows.count(); }
    const Row *next() override
    {
        const Row *row = m_rows.next();
        if (!row)
            return nullptr;
        m_row.inner = row;
        m_row.number = row->number;
        return &m_row;
    }
    int furthest() const { return m_row.furthest; }
    void watch(bool on) { m_row.watching = on; }

private:
    struct WatchedRow : Row
    {
        const Row *inner = nullptr;
        mutable int furthest = -1;
        bool watching = false;
        int fieldCount() const override { return inner->fieldCount(); }
        QString field(int i) const override
        {
            if (watching)
                furthest = std::max(furthest, i);
            return inner->field(i);
        }
    };
    GridRows m_rows;
    WatchedRow m_row;
};

// Watches only once the rows are being converted (the check of the input
// before reads field 0 of every record).
struct StartWatching : RunDisplay
{
    WatchedRows *rows = nullptr;
    void showMessage(const QString &kind, const QString &) override
    {
        if (kind == "Info")
            rows->watch(true);
    }
};

QString tableOf(const QString &code)
{
    static const QHash<QString, QString> tables{ { "IQC100", "STKMaster" }, { "IQC101", "STKDept" },
                                                 { "IQC200", "DEBMaster" }, { "IQC201", "DEBTxan" },
                                                 { "IQC300", "CRDMaster" }, { "IQC301", "CRDTxans" } };
    return tables.value(code);
}

// The forms that read an export file.
QList<const FormSpec *> fileForms()
{
    QList<const FormSpec *> forms;
    for (const FormSpec &f : formCatalogue())
        if (f.command == "convert" || f.command == "load")
            forms << &f;
    return forms;
}

// Exports of one layout: the debtor and the creditor transactions (60
// fields), as the conversions and the loaders read them. Each form of a
// pair takes the other's file.
const QList<QPair<QString, QString>> kSameLayout{
    { "IQC201", "IQC301" }, { "IQC201", "IQC123" }, { "IQC201", "IQC124" },
    { "IQC301", "IQC123" }, { "IQC301", "IQC124" }, { "IQC123", "IQC124" },
};
bool sameLayout(const QString &a, const QString &b)
{
    return kSameLayout.contains({ a, b }) || kSameLayout.contains({ b, a });
}
}

class TestInputFit : public QObject
{
    Q_OBJECT

    std::unique_ptr<CompanyWorkstation> ws;

    QString writeFile(const QString &name, const QByteArray &bytes)
    {
        const QString path = ws->home() + name;
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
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

    void forms_data()
    {
        QTest::addColumn<QString>("code");
        for (const FormSpec &f : formCatalogue())
            if (f.command == "convert")
                QTest::newRow(qPrintable(f.code)) << f.code;
    }

    // The last field a member says it reads is the furthest one it reads
    // when it converts its own sample.
    void lastFieldIsTheFurthestRead_data() { forms_data(); }
    void lastFieldIsTheFurthestRead()
    {
        QFETCH(QString, code);
        const FormSpec *form = findForm(code);
        QVERIFY(form);
        const std::unique_ptr<RunMember> member = form->makeMember();
        ExportTable grid;
        QVERIFY(CompanyWorkstation::load(ws->writeSample(*form, QDate(2024, 3, 5)), grid));
        WatchedRows rows(grid);
        StartWatching display;
        display.rows = &rows;
        BatchTarget company(BatchTarget::Database::Company);
        RunCore run(*member, rows, company, display, ws->runContext());
        QCOMPARE(run.process(ClearOption::None).outcome, RunSummary::Outcome::Completed);
        QCOMPARE(member->lastFieldRead(), rows.furthest());
    }

    // Another form's file, a file of random bytes and a file of one field
    // a line are refused before the clearing: the rows already there stay,
    // and the refusal names the form's export and the width of its records.
    void wrongFileChangesNothing_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("input");
        for (const FormSpec &f : formCatalogue()) {
            if (f.command != "convert" || f.code == "IQC101")
                continue;
            QTest::newRow(qPrintable(f.code + " given departments")) << f.code << "departments";
            QTest::newRow(qPrintable(f.code + " given random bytes")) << f.code << "random";
        }
        QTest::newRow("IQC101 given one field a line") << "IQC101" << "names";
    }
    void wrongFileChangesNothing()
    {
        QFETCH(QString, code);
        QFETCH(QString, input);
        const FormSpec *form = findForm(code);
        const std::unique_ptr<RunMember> member = form->makeMember();

        // The form's own sample first: the rows a wrong file must not touch.
        ExportTable own;
        QVERIFY(CompanyWorkstation::load(ws->writeSample(*form, QDate(2024, 3, 5)), own));
        QCOMPARE(ws->convert(*member, own, ClearOption::None).outcome, RunSummary::Outcome::Completed);
        const QStringList before = ws->rows("SELECT * FROM " + tableOf(code));
        QVERIFY(!before.isEmpty());

        QByteArray bytes;
        if (input == "departments") {
            bytes = FormSample{ "d", findForm("IQC101")->samples.first().resource }.content(QDate(2024, 3, 5));
        } else if (input == "names") {
            bytes = "Anna\r\nBob\r\nCarla\r\n";
        } else {
            QRandomGenerator random(42);
            for (int i = 0; i < 20000; ++i)
                bytes += char(random.bounded(256));
        }
        ExportTable grid;
        QVERIFY(CompanyWorkstation::load(writeFile("wrong.txt", bytes), grid));
        ws->dialogs().entries.clear();
        const std::unique_ptr<RunMember> again = form->makeMember();
        const RunSummary summary = ws->convert(*again, grid, form->clearings.contains(ClearOption::Delete)
                                                                 ? ClearOption::Delete
                                                                 : ClearOption::Truncate);
        QCOMPARE(summary.outcome, RunSummary::Outcome::WrongInput);
        QCOMPARE(ws->rows("SELECT * FROM " + tableOf(code)), before);
        const auto messages = ws->dialogs().ofKind("message");
        QCOMPARE(messages.size(), 1);
        QVERIFY2(messages[0].text.startsWith("This is not a " + form->layout.title + " file (" + form->layout.file + "): "),
                 qPrintable(messages[0].text));
        QVERIFY(messages[0].text.contains(" has " + QString::number(form->layout.width) + " fields, but "));
        QVERIFY(ws->dialogs().ofKind("question").isEmpty());
    }

    // Each form's layout is that of its own export: the demo's sample of
    // that name has exactly its width in every record, wider than the last
    // field the form reads; two forms have one width only where declared.
    void layoutsAreTheSamples_data()
    {
        QTest::addColumn<QString>("code");
        for (const FormSpec *f : fileForms())
            QTest::newRow(qPrintable(f->code)) << f->code;
    }
    void layoutsAreTheSamples()
    {
        QFETCH(QString, code);
        const FormSpec *form = findForm(code);
        const std::unique_ptr<RunMember> member = form->makeMember();
        const ExportLayout layout = member->exportLayout();
        QCOMPARE(form->layout.file, layout.file);
        QCOMPARE(form->layout.title, layout.title);
        QCOMPARE(form->layout.width, layout.width);
        QCOMPARE(form->samples.value(0).fileName, layout.file);
        QVERIFY(layout.width > member->lastFieldRead());
        if (form->command == "load")
            QCOMPARE(layout.width, int(static_cast<StagingLoad &>(*member).form().columns().size()));

        const QByteArray bytes = form->samples.value(0).content(QDate(2024, 3, 5));
        QVERIFY(bytes.count('\n') >= 4);
        if (form->command == "convert") {
            ExportTable grid;
            QVERIFY(CompanyWorkstation::load(ws->writeSample(*form, QDate(2024, 3, 5)), grid));
            for (int r = 0; r < grid.rowCount(); ++r)
                QVERIFY2(grid.fieldCount(r) == layout.width, qPrintable(code + " record " + QString::number(r + 1)));
        } else {
            for (const QByteArray &line : bytes.split('\n'))
                if (!line.trimmed().isEmpty())
                    QCOMPARE(line.count('|') + 1, layout.width);
        }
        for (const FormSpec *other : fileForms())
            if (other != form)
                QVERIFY2((other->layout.width == layout.width) == sameLayout(code, other->code),
                         qPrintable(code + " and " + other->code));
    }

    // Every other form's sample is refused before the question and the
    // clearing, and the target table keeps its rows; a form's own sample,
    // and the sample of a form of the same layout, is taken. One row a
    // form, every sample as its input.
    void otherFormsSamples_data()
    {
        QTest::addColumn<QString>("code");
        for (const FormSpec *f : fileForms())
            QTest::newRow(qPrintable(f->code)) << f->code;
    }
    void otherFormsSamples()
    {
        QFETCH(QString, code);
        const FormSpec *form = findForm(code);
        const bool loader = form->command == "load";
        const std::unique_ptr<RunMember> member = form->makeMember();
        const QString table = loader ? static_cast<StagingLoad &>(*member).form().table : tableOf(code);
        const auto run = [&](const FormSpec &input) {
            const std::unique_ptr<RunMember> m = form->makeMember();
            ws->dialogs().entries.clear();
            const QString file = ws->writeSample(input, QDate(2024, 3, 5));
            if (loader)
                return ws->load(static_cast<StagingLoad &>(*m), file, ClearOption::Truncate);
            return ws->convertFile(*m, file, ClearOption::Truncate);
        };
        const auto rows = [&] {
            return loader ? ws->stagingRows("SELECT * FROM " + table) : ws->rows("SELECT * FROM " + table);
        };

        // The rows a wrong file must not touch: the form's own sample.
        QCOMPARE(run(*form).outcome, RunSummary::Outcome::Completed);
        const QStringList before = rows();
        QVERIFY(!before.isEmpty());

        QList<const FormSpec *> taken;
        for (const FormSpec *input : fileForms()) {
            if (input == form || sameLayout(code, input->code)) {
                taken << input;
                continue;
            }
            const QString given = code + " given " + input->layout.file;
            const RunSummary summary = run(*input);
            QVERIFY2(summary.outcome == RunSummary::Outcome::WrongInput, qPrintable(given));
            QVERIFY2(rows() == before, qPrintable(given));
            QVERIFY2(ws->dialogs().ofKind("question").isEmpty(), qPrintable(given));
            const auto messages = ws->dialogs().ofKind("message");
            QVERIFY2(messages.size() == 1, qPrintable(given));
            const QString head = QString("This is not %1 %2 file (%3): %1 %2 %4 has %5 fields, but ")
                                     .arg(form->layout.title.startsWith('I') ? "an" : "a", form->layout.title,
                                          form->layout.file, loader ? "line" : "record")
                                     .arg(form->layout.width);
            QVERIFY2(messages[0].text.startsWith(head), qPrintable(given + ": " + messages[0].text));
            QVERIFY2(messages[0].text.endsWith(". Nothing was changed."), qPrintable(messages[0].text));
            QCOMPARE(summary.stopReason, messages[0].text);
        }
        // Past the check: asked, and run (what a file of the same layout
        // gives is the form's own business).
        QVERIFY(taken.contains(form));
        for (const FormSpec *input : taken) {
            const QString given = code + " given " + input->layout.file;
            const RunSummary summary = run(*input);
            QVERIFY2(summary.outcome != RunSummary::Outcome::WrongInput, qPrintable(given + ": " + summary.stopReason));
            QVERIFY2(ws->dialogs().ofKind("question").size() == 1, qPrintable(given));
            if (input == form)
                QCOMPARE(summary.outcome, RunSummary::Outcome::Completed);
        }
    }

    // The rule on the form's own records: at least four in five have its
    // width, none has more. Empty lines do not count either way.
    void mostRecordsHaveTheWidth_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QList<int>>("widths");   // of each record; 0 an empty line
        QTest::addColumn<QString>("found");       // empty when taken
        QTest::newRow("IQC101 four in five") << "IQC101" << QList<int>{ 25, 25, 10, 25, 25 } << "";
        QTest::newRow("IQC101 three in five")
            << "IQC101" << QList<int>{ 25, 10, 10, 25, 25 }
            << "a Department Master record has 25 fields, but of its 5 records, 3 have 25 fields and 2 have 10 "
               "(at least 4 records in 5 must have 25).";
        QTest::newRow("IQC101 one wider")
            << "IQC101" << QList<int>{ 25, 25, 25, 26, 25, 25, 25, 25, 25, 25 }
            << "a Department Master record has 25 fields, but record 4 has 26, and none may have more (of its 10 "
               "records, 9 have 25 fields and 1 has 26).";
        QTest::newRow("IQC101 empty lines do not count") << "IQC101" << QList<int>{ 0, 25, 0, 0, 0, 25, 0 } << "";
        QTest::newRow("IQC121 four lines in five") << "IQC121" << QList<int>{ 20, 20, 20, 20, 3 } << "";
        QTest::newRow("IQC121 empty lines do not count") << "IQC121" << QList<int>{ 20, 0, 0, 0, 20 } << "";
        QTest::newRow("IQC121 only empty lines")
            << "IQC121" << QList<int>{ 0, 0 } << "it holds only empty lines.";
        QTest::newRow("IQC121 many widths")
            << "IQC121" << QList<int>{ 1, 2, 2, 3, 3, 3, 4, 5 }
            << "an IQSales line has 20 fields, but of its 8 lines, 3 have 3 fields, 2 have 2, 1 has 1 and 2 have "
               "other counts.";
        QTest::newRow("IQC121 one wider line")
            << "IQC121" << QList<int>{ 20, 20, 20, 20, 20, 21 }
            << "an IQSales line has 20 fields, but line 6 has 21, and none may have more (of its 6 lines, 5 have "
               "20 fields and 1 has 21).";
    }
    void mostRecordsHaveTheWidth()
    {
        QFETCH(QString, code);
        QFETCH(QList<int>, widths);
        QFETCH(QString, found);
        const FormSpec *form = findForm(code);
        QByteArray bytes;
        int n = 0;
        for (int w : widths) {
            QByteArrayList fields;
            for (int i = 0; i < w; ++i)
                fields << "F" + QByteArray::number(++n);
            bytes += fields.join('|') + "\r\n";
        }
        const QString file = writeFile("widths.txt", bytes);
        const std::unique_ptr<RunMember> member = form->makeMember();
        const RunSummary summary = form->command == "load"
            ? ws->load(static_cast<StagingLoad &>(*member), file, ClearOption::Truncate)
            : ws->convertFile(*member, file, ClearOption::Truncate);
        if (found.isEmpty()) {
            QVERIFY2(summary.outcome != RunSummary::Outcome::WrongInput, qPrintable(summary.stopReason));
            QCOMPARE(ws->dialogs().ofKind("question").size(), 1);
            return;
        }
        QCOMPARE(summary.outcome, RunSummary::Outcome::WrongInput);
        QCOMPARE(summary.stopReason, "This is not " + QString(code == "IQC101" ? "a Department Master file (DEPTMNTS.TXT): "
                                                                                : "an IQSales file (IQSALES.TXT): ")
                                         + found + " Nothing was changed.");
    }

    // Wholly empty lines between and after the records are not records.
    void emptyLinesAreSkippedAndCounted()
    {
        const FormSpec *form = findForm("IQC101");
        const std::unique_ptr<RunMember> member = form->makeMember();
        QByteArray bytes = FormSample{ "d", form->samples.first().resource }.content(QDate(2024, 3, 5));
        const int records = bytes.count('\n');
        bytes.replace("\r\n", "\r\n\r\n");
        ExportTable grid;
        QVERIFY(CompanyWorkstation::load(writeFile("gaps.txt", "\r\n" + bytes), grid));
        const RunSummary summary = ws->convert(*member, grid, ClearOption::Delete);
        QCOMPARE(summary.outcome, RunSummary::Outcome::Completed);
        QCOMPARE(summary.rowsWritten, qint64(records));
        QCOMPARE(summary.rowsRead, qint64(records));
        QVERIFY(summary.emptyLines >= records);
        QVERIFY(summary.line().endsWith(", empty lines " + QString::number(summary.emptyLines)));
        QCOMPARE(ws->column("SELECT COUNT(*) FROM STKDept WHERE DeptCode = ''").value(0), QString("0"));
        // The question counts records, not lines.
        QVERIFY2(ws->dialogs().ofKind("question").value(0).text.endsWith(
                     "\n" + QString::number(records) + " records; the rows of company 01, in STKDept, are deleted first"),
                 qPrintable(ws->dialogs().ofKind("question").value(0).text));
    }
};

QTEST_GUILESS_MAIN(TestInputFit)
#include "tst_inputfit.moc"
