// A file that is not the form's own changes nothing: every conversion says
// the last field it reads, a file in which no record reaches it (another
// form's file, random bytes) is refused before anything is cleared, and
// wholly empty lines are skipped and counted, not converted into rows.
#include "companyworkstation.h"
#include "conversion/exportreader.h"
#include "conversion/exporttable.h"
#include "conversion/gridrows.h"
#include "run/formentry.h"
#include "run/runcore.h"
#include "run/rundisplay.h"
#include "run/runmember.h"
#include "session/batchtarget.h"
#include "shell/formcatalogue.h"
#include <QRandomGenerator>
#include <QtTest>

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
        RunCore run(*member, rows, company, display);
        QCOMPARE(run.process(ClearOption::None).outcome, RunSummary::Outcome::Completed);
        QCOMPARE(member->lastFieldRead(), rows.furthest());
    }

    // Another form's file, a file of random bytes and a file of one field
    // a line are refused before the clearing: the rows already there stay.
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
        QVERIFY2(messages[0].text.contains("not an input of " + code), qPrintable(messages[0].text));
        QVERIFY(messages[0].text.contains(QString::number(again->lastFieldRead() + 1) + " fields"));
        QVERIFY(ws->dialogs().ofKind("question").isEmpty());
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
