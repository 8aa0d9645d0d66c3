// A whole shop migrated in one command, as the program itself, on a small
// generated shop and a fresh demo workstation: every step runs and every
// total reconciles, with the report in LOGS; a column narrowed in the target
// is named by the check and nothing is changed; a debtor transaction that
// stops its step is named in the reconciliation with the difference it
// leaves; a migration stopped at a step resumes there once the file is put
// right, and one killed in a step resumes at the record it reached.
#include "../tillschema/tsqlforms.h"
#include "conversion/migration.h"
#include "generatedshop.h"
#include "platform/sqltext/sqlstatement.h"
#include "run/rowsource.h"
#include "testsupport.h"
#include <QDirIterator>
#include <QElapsedTimer>
#include <QProcess>
#include <QThread>
#include <QRegularExpression>
#include <QTest>

class TestCommandLineMigrate : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dir;
    QString demo, home, shopFolder, companyDb;
    GeneratedShop::Shop shop;

    ProgramRun program(const QStringList &arguments)
    {
        return runProgram(IQC_PROGRAM, arguments + QStringList{ "--settings", demo + "/workstation.cnf", "--home", home,
                                                                 "--user", "DEMO" },
                          "DEMO");
    }
    ProgramRun migrate(const QStringList &more = {}) { return program(QStringList{ "migrate", shopFolder } + more); }
    int count(const QString &table) const
    {
        return readColumn(companyDb, "SELECT count(*) FROM " + table).value(0).toInt();
    }
    QString reportOf(const ProgramRun &r, const char *suffix) const
    {
        const QRegularExpressionMatch m = QRegularExpression("^report (.*)\\.html$", QRegularExpression::MultilineOption).match(r.out);
        if (!m.hasMatch())
            return QString();
        QFile f(m.captured(1) + suffix);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
    // Line `line` (from 1) of a shop file, field `field` (from 0) set to `value`.
    void setField(const QString &form, int line, int field, const QByteArray &value)
    {
        QFile f(shop.files[form]);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QList<QByteArray> lines = f.readAll().split('\n');
        f.close();
        QList<QByteArray> fields = lines[line - 1].split('|');
        fields[field] = value;
        lines[line - 1] = fields.join('|');
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(lines.join('\n'));
    }

private slots:
    void init()
    {
        // The tally's own cases need no workstation.
        if (QByteArray(QTest::currentTestFunction()).startsWith("tally"))
            return;
        dir = std::make_unique<QTemporaryDir>();
        demo = dir->filePath("demo");
        home = dir->filePath("home");
        shopFolder = dir->filePath("shop");
        companyDb = demo + "/company.db";
        const ProgramRun made = runProgram(IQC_PROGRAM, { "demo", demo });
        QVERIFY2(made.exit == 0, qPrintable(made.err));
        shop = GeneratedShop::Shop();
        QVERIFY(GeneratedShop::write(shopFolder, GeneratedShop::Sizes(), &shop));
    }
    void cleanup() { dir.reset(); }

    // Every form of the catalogue is a step, in dependency order; each
    // master and transaction file arrives whole; the report (HTML and
    // Markdown in LOGS) says so at its top and reconciles every total.
    void migratesWholeShop()
    {
        const ProgramRun r = migrate();
        QVERIFY2(r.exit == 0, qPrintable(r.out + r.err));
        QVERIFY2(r.summary().startsWith("migration COMPLETE: 17 of 17 steps done"), qPrintable(r.out));
        // The order: masters, transactions, staging loads, staged conversions.
        QStringList order;
        for (const QString &line : r.out.split('\n'))
            if (const QRegularExpressionMatch m = QRegularExpression("^step \\d+ of 17 (IQC\\d+)").match(line); m.hasMatch())
                order << m.captured(1);
        QCOMPARE(order.size(), 17);
        QVERIFY(order.indexOf("IQC200") < order.indexOf("IQC201"));
        QVERIFY(order.indexOf("IQC301") < order.indexOf("IQC110"));
        QVERIFY(order.indexOf("IQC126") < order.indexOf("IQC140"));
        QCOMPARE(order.last(), QString("IQC410"));

        QCOMPARE(count("STKDept"), int(shop.records["IQC101"]));
        QCOMPARE(count("STKMaster"), int(shop.records["IQC100"]));
        QCOMPARE(count("DEBMaster"), int(shop.records["IQC200"]));
        QCOMPARE(count("CRDMaster"), int(shop.records["IQC300"]));
        QVERIFY(count("DOCHeader") > 0);
        QVERIFY(count("STKTxan") > 0);

        const QString md = reportOf(r, ".md");
        QVERIFY2(md.startsWith("# Migration report\n\n**COMPLETE"), qPrintable(md.left(200)));
        QVERIFY(md.contains("| DEBTxan | Amount+ TxTp=POSASL |"));
        QVERIFY(!md.contains("differ"));
        const QString html = reportOf(r, ".html");
        QVERIFY(html.contains("<p class=\"verdict\">COMPLETE"));
        QVERIFY(!html.contains("<script", Qt::CaseInsensitive));

        // Run again: every step was completed, none runs.
        const ProgramRun again = migrate();
        QCOMPARE(again.exit, 0);
        QCOMPARE(again.out.count("done before, not run again"), 17);
        QCOMPARE(count("DEBMaster"), int(shop.records["IQC200"]));
    }

    // A plan renames a file, leaves a form out and chooses a clearing; a
    // plan asking for a clearing the form does not offer is refused.
    void planChangesTheSteps()
    {
        QVERIFY(QFile::rename(shop.files["IQC100"], shopFolder + "/ITEMS.TXT"));
        const QString plan = dir->filePath("plan.ini");
        QFile f(plan);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("[IQC100]\nFile=items.txt\n[IQC126]\nSkip=1\n[IQC201]\nClear=truncate\nAllOrNothing=1\n");
        f.close();
        const ProgramRun r = migrate({ "--plan", plan });
        QVERIFY2(r.exit == 0, qPrintable(r.out + r.err));
        QVERIFY(r.summary().startsWith("migration COMPLETE: 16 of 16 steps done"));
        QVERIFY(!r.out.contains("IQC126"));
        QCOMPARE(count("STKMaster"), int(shop.records["IQC100"]));
        const QString md = reportOf(r, ".md");
        QVERIFY(md.contains("| IQC100 | Stock Master | ITEMS.TXT | delete | no |"));
        QVERIFY(md.contains("| IQC201 | Debtors : Transactions | DEBTTRAN.TXT | truncate | yes |"));
        QVERIFY(md.contains("- Left out: IQC126: skipped by the plan"));

        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("[IQC201]\nClear=delete\n");
        f.close();
        const ProgramRun refused = migrate({ "--plan", plan });
        QCOMPARE(refused.exit, 1);
        QVERIFY2(refused.err.contains("the plan's Clear=delete is not offered by IQC201 (none, truncate)"), qPrintable(refused.err));
    }

    // A column narrowed below what the departments write: check names it
    // and says not ready; migrate runs no step and changes nothing.
    void narrowedColumnStopsBeforeAnyStep()
    {
        const QString ddl = readColumn(companyDb, "SELECT sql FROM sqlite_master WHERE name = 'STKDept'").value(0);
        QVERIFY(ddl.contains("[Description] nvarchar(10)"));
        QString narrowed = ddl;
        narrowed.replace("[Description] nvarchar(10)", "[Description] nvarchar(4)");
        runOnSqliteFile(companyDb, { "DROP TABLE STKDept", narrowed });

        const QString log = dir->filePath("check.sql");
        const ProgramRun check = program({ "check", "--folder", shopFolder, "--sql-log", log });
        QCOMPARE(check.exit, 1);
        // The check reads the columns as SQL Server would have them read,
        // and the log replays: every batch closed, every statement whole.
        QFile logFile(log);
        QVERIFY(logFile.open(QIODevice::ReadOnly));
        QString error;
        int columnReads = 0;
        const QRegularExpression columnsSql(
            "^SELECT COLUMN_NAME, DATA_TYPE, CHARACTER_MAXIMUM_LENGTH FROM INFORMATION_SCHEMA\\.\\[COLUMNS\\] "
            "WHERE TABLE_NAME = '\\w+' ORDER BY ORDINAL_POSITION$");
        for (const TsqlForms::Batch &b : TsqlForms::batches(QString::fromUtf8(logFile.readAll()), &error))
            for (const QString &st : b.statements)
                if (st.startsWith("SELECT COLUMN_NAME, DATA_TYPE")) {
                    QVERIFY2(columnsSql.match(st).hasMatch(), qPrintable(st));
                    ++columnReads;
                }
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QVERIFY(columnReads >= 17);
        // On SQL Server the rights are asked through the permission function.
        QCOMPARE(checkRightsSql("STKDept"),
                 QString("SELECT HAS_PERMS_BY_NAME('dbo.STKDept', 'OBJECT', 'INSERT') AS CanInsert, "
                         "HAS_PERMS_BY_NAME('dbo.STKDept', 'OBJECT', 'DELETE') AS CanDelete, "
                         "HAS_PERMS_BY_NAME('dbo.STKDept', 'OBJECT', 'ALTER') AS CanTruncate"));
        QVERIFY2(check.out.contains("IQC101: not ready: column STKDept.Description holds 4 characters"), qPrintable(check.out));
        QVERIFY(check.out.contains("IQC200: ready"));
        QCOMPARE(program({ "check", "IQC200", "--folder", shopFolder }).exit, 0);

        const ProgramRun r = migrate();
        QCOMPARE(r.exit, 1);
        QVERIFY2(r.summary().startsWith("migration NOT STARTED: the target is not ready for IQC101"), qPrintable(r.out));
        QVERIFY(!r.out.contains("rows written"));
        QCOMPARE(count("STKMaster"), 0);
        QCOMPARE(count("DEBMaster"), 0);
        QVERIFY(reportOf(r, ".md").contains("IQC101: NOT READY: column STKDept.Description"));
    }

    // A debtor transaction whose date is no day stops its step at that
    // line: the reconciliation names the line and the difference, the
    // migration stops there; put right, the next run resumes at that step
    // and the totals reconcile.
    void failedLineIsNamedAndResumed()
    {
        setField("IQC201", 3, 2, "2026/02/31");
        const ProgramRun r = migrate();
        QCOMPARE(r.exit, 1);
        QVERIFY2(r.out.contains(QRegularExpression("step \\d+ of 17 IQC201: form IQC201, rows read 30, rows written 2,")),
                 qPrintable(r.out));
        QVERIFY2(r.err.contains("IQC201 difference: (input) records: input 30, target 2, explained 28 by record 3 (failed:"),
                 qPrintable(r.err));
        QVERIFY(r.err.contains(QRegularExpression("IQC201 difference: DEBTxan rows TxTp=\\w+: input \\d+, target \\d+, "
                                                  "explained \\d+ by record")));
        QVERIFY(r.summary().startsWith("migration INCOMPLETE: 4 of 17 steps done, 1 failed (first IQC201), 12 not run"));
        QCOMPARE(count("DEBTxan WHERE TxTp <> 'DEBTKO'") , 2);

        // Put right: the steps done are not run again, and the step that
        // stopped (it clears nothing) goes on at the line it stopped at, its
        // first two lines being in the target already.
        setField("IQC201", 3, 2, readColumn(companyDb, "SELECT TranDate FROM DEBTxan WHERE TxTp <> 'DEBTKO' LIMIT 1").value(0).toLatin1());
        const ProgramRun resumed = migrate();
        QVERIFY2(resumed.exit == 0, qPrintable(resumed.out + resumed.err));
        QCOMPARE(resumed.out.count("done before, not run again"), 4);
        QVERIFY(resumed.err.contains("IQC201 resumes at record 3"));
        QVERIFY(resumed.out.contains(QRegularExpression("IQC201: form IQC201, rows read 28, rows written 28,")));
        QVERIFY(resumed.summary().startsWith("migration COMPLETE"));
        QCOMPARE(count("DEBTxan WHERE TxTp <> 'DEBTKO'"), 30);
    }

    // What the statements of a step write, as the check and the
    // reconciliation take it from them: the widest value and the first text
    // of each column (numbers told from texts as the target would take
    // them), and the control totals per group and sign with the rows behind
    // them; rows the member leaves out are named, not counted in.
    void tallyKeepsWidthsAndTotals()
    {
        auto shape = std::make_shared<InsertShape>();
        shape->table = "dbo.DEBTxan";
        shape->columns = QStringList{ "TxTp", "Amount", "Ref" };
        shape->head = "INSERT INTO dbo.DEBTxan ( [TxTp], [Amount], [Ref] ) VALUES ( ";
        struct Case
        {
            QStringList values;   // empty: the row is skipped
        };
        const QList<Case> rows{
            { { "IN", "12.50", "abc" } }, { { "PM", "-3", "abcdef" } }, { {} },
            { { "IN", " 1e2 ", "x" } },   { { "IN", "7a", "y" } },      { { "PM", "+.5", "" } },
        };
        for (const WrittenTally::Keep keep : { WrittenTally::Keep::Columns, WrittenTally::Keep::Totals }) {
            WrittenTally tally(keep);
            ListRow row;
            for (qsizetype i = 0; i < rows.size(); ++i) {
                row.number = i + 1;
                QList<RowBatch> batches;
                if (rows[i].values.isEmpty()) {
                    tally.add(row, RowResult::skip("not needed"), batches);
                    continue;
                }
                // Each row through a shape of its own copy, as builders made anew give them.
                const auto own = i % 2 ? shape : std::make_shared<InsertShape>(*shape);
                batches << RowBatch{ { SqlStatement(own, rows[i].values), SqlStatement("UPDATE x SET y = 1") } };
                tally.add(row, RowResult::write(), batches);
            }
            QCOMPARE(tally.lastRow(), 6);
            const WrittenInput w = tally.take();
            QCOMPARE(w.rows, 6);
            QCOMPARE(w.rowsLeftOut.value(3), QString("not needed"));
            QCOMPARE(w.columns.keys(), QStringList{ "DEBTxan" });
            const QMap<QString, WrittenColumn> columns = w.columns.value("DEBTxan");
            if (keep == WrittenTally::Keep::Columns) {
                QVERIFY(w.totals.isEmpty());
                QCOMPARE(columns.value("Amount").text, QString("7a"));
                QCOMPARE(columns.value("Amount").textRow, 5);
                QCOMPARE(columns.value("Amount").widest, 5);
                QCOMPARE(columns.value("Ref").widest, 6);
                QCOMPARE(columns.value("Ref").widestRow, 2);
                QCOMPARE(columns.value("TxTp").text, QString("IN"));
                QCOMPARE(columns.value("TxTp").textRow, 1);
            } else {
                QVERIFY(columns.isEmpty());
                const ControlTotals t = w.totals.value("DEBTxan");
                QCOMPARE(t.value("rows TxTp=IN"), 3.0);
                QCOMPARE(t.value("rows TxTp=PM"), 2.0);
                QCOMPARE(t.value("Amount+ TxTp=IN"), 112.5);   // "7a" adds nothing
                QCOMPARE(t.value("Amount- TxTp=PM"), -3.0);
                QCOMPARE(t.value("Amount+ TxTp=PM"), 0.5);
                QCOMPARE(w.byRow.size(), 5);
                QVERIFY(!w.byRow.contains(3));
            }
        }

        // Rows the run withdrew (taken after a row whose failure was found
        // later) count as never taken: the run reached the row before them.
        WrittenTally tally(WrittenTally::Keep::Totals);
        ListRow row;
        for (qsizetype i = 0; i < rows.size(); ++i) {
            row.number = i + 1;
            QList<RowBatch> batches;
            if (!rows[i].values.isEmpty())
                batches << RowBatch{ { SqlStatement(shape, rows[i].values) } };
            tally.add(row, rows[i].values.isEmpty() ? RowResult::skip("not needed") : RowResult::write(), batches);
        }
        tally.withdraw(6);
        tally.withdraw(5);
        QCOMPARE(tally.lastRow(), 4);
        const WrittenInput w = tally.take();
        QCOMPARE(w.rows, 4);
        const ControlTotals t = w.totals.value("DEBTxan");
        QCOMPARE(t.value("rows TxTp=IN"), 2.0);
        QCOMPARE(t.value("rows TxTp=PM"), 1.0);
        QCOMPARE(t.value("Amount+ TxTp=IN"), 112.5);
        QCOMPARE(t.value("Amount+ TxTp=PM"), 0.0);
        QCOMPARE(w.byRow.keys().size(), 3);
    }

    // Killed while its debtor transactions (a step that clears nothing) were
    // being written: the next run goes on at the first record whose rows are
    // not in the target, and every total reconciles, none written twice.
    void killedStepResumes()
    {
        QVERIFY(QDir(shopFolder).removeRecursively());
        GeneratedShop::Sizes sizes;
        sizes.transactions = 30000;
        shop = GeneratedShop::Shop();
        QVERIFY(GeneratedShop::write(shopFolder, sizes, &shop));

        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("IQCONVERT_PASSWORD", "DEMO");
        p.setProcessEnvironment(env);
        p.start(IQC_PROGRAM, { "migrate", shopFolder, "--settings", demo + "/workstation.cnf", "--home", home,
                               "--user", "DEMO" });
        QVERIFY(p.waitForStarted());
        // Killed once the step's first groups are committed.
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < 60000 && p.state() == QProcess::Running
               && count("DEBTxan WHERE TxTp <> 'DEBTKO'") < 1000)
            QThread::msleep(5);
        QVERIFY2(p.state() == QProcess::Running, "the migration ended before it could be killed: make the shop larger");
        p.kill();
        QVERIFY(p.waitForFinished());
        const int left = count("DEBTxan WHERE TxTp <> 'DEBTKO'");
        QVERIFY2(left > 0 && left < shop.records["IQC201"], qPrintable(QString::number(left)));

        const ProgramRun resumed = migrate();
        QVERIFY2(resumed.exit == 0, qPrintable(resumed.out + resumed.err));
        QCOMPARE(resumed.out.count("done before, not run again"), 4);
        const QRegularExpressionMatch at = QRegularExpression("IQC201 resumes at record (\\d+)").match(resumed.err);
        QVERIFY2(at.hasMatch(), qPrintable(resumed.err));
        // Each transaction line writes one row: the record resumed at is
        // the first not written.
        QCOMPARE(at.captured(1).toInt(), left + 1);
        QVERIFY2(resumed.summary().startsWith("migration COMPLETE"), qPrintable(resumed.out));
        QCOMPARE(count("DEBTxan WHERE TxTp <> 'DEBTKO'"), int(shop.records["IQC201"]));
    }
};

QTEST_GUILESS_MAIN(TestCommandLineMigrate)
#include "tst_commandline_migrate.moc"
