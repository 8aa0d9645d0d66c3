// The confirmation of every form of the catalogue, for each of its clearing
// choices: under the member's question, the records about to be written and,
// in words, what is cleared before them. Asked of a real run on the
// workstation's databases and answered no, so nothing changes.
#include "companyworkstation.h"
#include "run/formentry.h"
#include "run/rowsource.h"
#include "run/runcontext.h"
#include "run/runcore.h"
#include "run/rundisplay.h"
#include "run/runmember.h"
#include "session/batchtarget.h"
#include "conversion/formcatalogue.h"
#include <QSet>
#include <QTest>
#include <optional>

namespace {
// The question asked for a form and clearing: its title, then its text in
// each of the two sessions.
struct Asked
{
    // The form's code, which findForm looks up; together with the clearing it names the test row.
    const char *code;
    // The choice as clearingName spells it; clearingOf turns it back into the option.
    const char *clearing;
    const char *title;
    // Expected for company 01 with stock branch S1, debtors branch D1 and creditors branch C1.
    const char *withBranches;
    // Expected for company O'1 without branches. The apostrophe stands single here, since this is
    // text to read and not an SQL literal.
    const char *quotedCompany;
};

// The texts are compared whole, so spaces and capitals count: "Import Stock Master ?" has a space
// before the question mark and "Import Department Master?" has none. A "delete" names the branch
// of its own ledger, S1 for IQC100, D1 for IQC200 and C1 for IQC300, while IQC101 names the
// company alone. The "truncate" of IQC300 is mixed: the rows in CRDTxans are deleted by company
// and branch, and the other three tables are emptied.
const Asked kAsked[] = {
    { "IQC100", "none", "Import CSV File",
      "Import Stock Master ?\n2 records; nothing is cleared first",
      "Import Stock Master ?\n2 records; nothing is cleared first" },
    { "IQC100", "delete", "Import CSV File",
      "Import Stock Master ?\n2 records; the rows of company 01, branch S1, in STKMaster, STKPrice and STKBalance, are deleted first",
      "Import Stock Master ?\n2 records; the rows of company O'1, in STKMaster, STKPrice and STKBalance, are deleted first" },
    { "IQC100", "truncate", "Import CSV File",
      "Import Stock Master ?\n2 records; STKMaster, STKPrice and STKBalance are emptied first (the rows of every company)",
      "Import Stock Master ?\n2 records; STKMaster, STKPrice and STKBalance are emptied first (the rows of every company)" },
    { "IQC101", "none", "Import CSV File",
      "Import Department Master?\n2 records; nothing is cleared first",
      "Import Department Master?\n2 records; nothing is cleared first" },
    { "IQC101", "delete", "Import CSV File",
      "Import Department Master?\n2 records; the rows of company 01, in STKDept, are deleted first",
      "Import Department Master?\n2 records; the rows of company O'1, in STKDept, are deleted first" },
    { "IQC101", "truncate", "Import CSV File",
      "Import Department Master?\n2 records; STKDept is emptied first (the rows of every company)",
      "Import Department Master?\n2 records; STKDept is emptied first (the rows of every company)" },
    { "IQC200", "none", "Import CSV File",
      "Import Debtors Master ?\n2 records; nothing is cleared first",
      "Import Debtors Master ?\n2 records; nothing is cleared first" },
    { "IQC200", "delete", "Import CSV File",
      "Import Debtors Master ?\n2 records; the rows of company 01, branch D1, in DEBMaster, DEBBalance and DEBTxan, are deleted first",
      "Import Debtors Master ?\n2 records; the rows of company O'1, in DEBMaster, DEBBalance and DEBTxan, are deleted first" },
    { "IQC200", "truncate", "Import CSV File",
      "Import Debtors Master ?\n2 records; DEBMaster, DEBBalance and DEBTxan are emptied first (the rows of every company)",
      "Import Debtors Master ?\n2 records; DEBMaster, DEBBalance and DEBTxan are emptied first (the rows of every company)" },
    { "IQC201", "none", "Import CSV File",
      "Import Debtors Transactions ?\n2 records; nothing is cleared first",
      "Import Debtors Transactions ?\n2 records; nothing is cleared first" },
    { "IQC201", "truncate", "Import CSV File",
      "Import Debtors Transactions ?\n2 records; DEBTxan is emptied first (the rows of every company)",
      "Import Debtors Transactions ?\n2 records; DEBTxan is emptied first (the rows of every company)" },
    { "IQC300", "none", "Import CSV File",
      "Import Creditors Master ?\n2 records; nothing is cleared first",
      "Import Creditors Master ?\n2 records; nothing is cleared first" },
    { "IQC300", "delete", "Import CSV File",
      "Import Creditors Master ?\n2 records; the rows of company 01, branch C1, in CRDMaster, CRDBalances, CRDBranchInfo and CRDTxans, are deleted first",
      "Import Creditors Master ?\n2 records; the rows of company O'1, in CRDMaster, CRDBalances, CRDBranchInfo and CRDTxans, are deleted first" },
    { "IQC300", "truncate", "Import CSV File",
      "Import Creditors Master ?\n2 records; the rows of company 01, branch C1, in CRDTxans, are deleted first; CRDMaster, CRDBalances and CRDBranchInfo are emptied first (the rows of every company)",
      "Import Creditors Master ?\n2 records; the rows of company O'1, in CRDTxans, are deleted first; CRDMaster, CRDBalances and CRDBranchInfo are emptied first (the rows of every company)" },
    { "IQC301", "none", "Import CSV File",
      "Import Creditors Transactions ?\n2 records; nothing is cleared first",
      "Import Creditors Transactions ?\n2 records; nothing is cleared first" },
    { "IQC301", "truncate", "Import CSV File",
      "Import Creditors Transactions ?\n2 records; CRDTxans is emptied first (the rows of every company)",
      "Import Creditors Transactions ?\n2 records; CRDTxans is emptied first (the rows of every company)" },
    { "IQC140", "none", "Import Documents",
      "Begin Process ?\n2 records; nothing is cleared first",
      "Begin Process ?\n2 records; nothing is cleared first" },
    { "IQC140", "truncate", "Import Documents",
      "Begin Process ?\n2 records; STKGRVHead and STKGRVDetl are emptied first (the rows of every company)",
      "Begin Process ?\n2 records; STKGRVHead and STKGRVDetl are emptied first (the rows of every company)" },
    { "IQC150", "none", "Import Documents",
      "Begin Process ?\n2 records; nothing is cleared first",
      "Begin Process ?\n2 records; nothing is cleared first" },
    { "IQC150", "truncate", "Import Documents",
      "Begin Process ?\n2 records; STKTxan is emptied first (the rows of every company)",
      "Begin Process ?\n2 records; STKTxan is emptied first (the rows of every company)" },
    { "IQC410", "none", "Import Documents",
      "Begin Process ?\n2 records; nothing is cleared first",
      "Begin Process ?\n2 records; nothing is cleared first" },
    { "IQC410", "truncate", "Import Documents",
      "Begin Process ?\n2 records; DOCHeader and DOCDetails are emptied first (the rows of every company)",
      "Begin Process ?\n2 records; DOCHeader and DOCDetails are emptied first (the rows of every company)" },
    { "IQC110", "none", "Import CSV",
      "Import IQInvoice CSV File\n2 lines; nothing is cleared first",
      "Import IQInvoice CSV File\n2 lines; nothing is cleared first" },
    { "IQC110", "truncate", "Import CSV",
      "Import IQInvoice CSV File\n2 lines; IQInvoices is emptied first (the rows of every company)",
      "Import IQInvoice CSV File\n2 lines; IQInvoices is emptied first (the rows of every company)" },
    { "IQC120", "none", "IMPORT CSV",
      "Import IQInvItems CSV File\n2 lines; nothing is cleared first",
      "Import IQInvItems CSV File\n2 lines; nothing is cleared first" },
    { "IQC120", "truncate", "IMPORT CSV",
      "Import IQInvItems CSV File\n2 lines; IQInvItems is emptied first (the rows of every company)",
      "Import IQInvItems CSV File\n2 lines; IQInvItems is emptied first (the rows of every company)" },
    { "IQC121", "none", "IMPORT CSV",
      "Import IQSales CSV File\n2 lines; nothing is cleared first",
      "Import IQSales CSV File\n2 lines; nothing is cleared first" },
    { "IQC121", "truncate", "IMPORT CSV",
      "Import IQSales CSV File\n2 lines; IQSales is emptied first (the rows of every company)",
      "Import IQSales CSV File\n2 lines; IQSales is emptied first (the rows of every company)" },
    { "IQC122", "none", "IMPORT CSV",
      "Import IQStocTran CSV File\n2 lines; nothing is cleared first",
      "Import IQStocTran CSV File\n2 lines; nothing is cleared first" },
    { "IQC122", "truncate", "IMPORT CSV",
      "Import IQStocTran CSV File\n2 lines; IQStocTran is emptied first (the rows of every company)",
      "Import IQStocTran CSV File\n2 lines; IQStocTran is emptied first (the rows of every company)" },
    { "IQC123", "none", "IMPORT CSV",
      "Import IQDebtTran CSV File\n2 lines; nothing is cleared first",
      "Import IQDebtTran CSV File\n2 lines; nothing is cleared first" },
    { "IQC123", "truncate", "IMPORT CSV",
      "Import IQDebtTran CSV File\n2 lines; IQDebtTran is emptied first (the rows of every company)",
      "Import IQDebtTran CSV File\n2 lines; IQDebtTran is emptied first (the rows of every company)" },
    { "IQC124", "none", "IMPORT CSV",
      "Import IQCredTran CSV File\n2 lines; nothing is cleared first",
      "Import IQCredTran CSV File\n2 lines; nothing is cleared first" },
    { "IQC124", "truncate", "IMPORT CSV",
      "Import IQCredTran CSV File\n2 lines; IQCredTran is emptied first (the rows of every company)",
      "Import IQCredTran CSV File\n2 lines; IQCredTran is emptied first (the rows of every company)" },
    { "IQC125", "none", "IMPORT CSV",
      "Import IQTenderDetail CSV File\n2 lines; nothing is cleared first",
      "Import IQTenderDetail CSV File\n2 lines; nothing is cleared first" },
    { "IQC125", "truncate", "IMPORT CSV",
      "Import IQTenderDetail CSV File\n2 lines; IQTenderDetail is emptied first (the rows of every company)",
      "Import IQTenderDetail CSV File\n2 lines; IQTenderDetail is emptied first (the rows of every company)" },
    { "IQC126", "none", "IMPORT CSV",
      "Import IQTillHist CSV File\n2 lines; nothing is cleared first",
      "Import IQTillHist CSV File\n2 lines; nothing is cleared first" },
    { "IQC126", "truncate", "IMPORT CSV",
      "Import IQTillHist CSV File\n2 lines; IQTillHist is emptied first (the rows of every company)",
      "Import IQTillHist CSV File\n2 lines; IQTillHist is emptied first (the rows of every company)" },
};

// The session of a run: a company and a branch for each ledger, so that the
// words say which branch a clearing names.
RunContext context(const QString &co, const QString &stock, const QString &debtors, const QString &creditors)
{
    // Every run gets the same date and time, whatever the clock says.
    RunContext c = RunContext::fixed("2024/03/05", "10:11:12");
    c.co = co;
    // This branch is the same in both sessions and appears in none of the expected texts; those
    // name the ledger branches below.
    c.branch = "001";
    // The three ledgers get different branches, so a clearing that took the wrong one would show,
    // for example, S1 where D1 is expected.
    c.stkBranch = stock;
    c.debBranch = debtors;
    c.crdBranch = creditors;
    return c;
}
}

// Checks one form and clearing per data row. Qt Test calls questions_data first, before any init,
// so ws is still null there and only the catalogue may be used. After that each row gets init,
// questions and cleanup, and so a workstation of its own. Within a row, question runs twice on
// that workstation, which works because a declined run leaves the databases as they were.
class TestClearingQuestions : public QObject
{
    Q_OBJECT

    std::unique_ptr<CompanyWorkstation> ws;

    // The question a run of the form asks, the clearing chosen.
    QString question(const FormSpec &form, ClearOption clear, const RunContext &session)
    {
        // A new member for each run, so the second session starts without anything the first one
        // left in it.
        const std::unique_ptr<RunMember> member = form.makeMember();
        // Two records of the export's width (one field where it reads none).
        const int width = std::max(1, form.layout.width);
        // These two rows are the "2 records" or "2 lines" of every expected text. A layout of
        // width 12 gives twelve times "A" and twelve times "B"; a width of 0 is raised to one
        // field. The values themselves do not matter, because the run is declined before it writes
        // them.
        ListRows rows({ QStringList(width, "A"), QStringList(width, "B") });
        // Forms with the command "load" run against the staging database, all others against the
        // company database.
        BatchTarget target(form.command == "load" ? BatchTarget::Database::Staging : BatchTarget::Database::Company);
        // The workstation keeps the dialogs it was asked, and questions calls this twice per row.
        // Without clearing, the second call would also find the first question and report "asked 2
        // times".
        ws->dialogs().clear();
        // Must be set before process runs: a yes would let the run go on to clear and write.
        ws->dialogs().defaultAnswer = false;
        RunDisplay display;
        RunCore run(*member, rows, target, display, session);
        const RunSummary summary = run.process(clear);
        // Any other outcome means the run did not stop at a refused question. The reason is
        // returned as the text, so the comparison in questions fails and prints it.
        if (summary.outcome != RunSummary::Outcome::Declined)
            return "not asked: " + summary.stopReason;
        const auto asked = ws->dialogs().ofKind("question");
        // Title and text are joined by " / ", just as questions joins the expected ones. No
        // question at all, or more than one, gives a count such as "asked 0 times", which matches
        // no expected text.
        return asked.size() == 1 ? asked[0].title + " / " + asked[0].text : QString("asked %1 times").arg(asked.size());
    }

private slots:
    // Every form and every clearing it offers, in two sessions: one with a
    // branch for each ledger, one whose company needs quoting and that has
    // no branches.
    void questions_data()
    {
        // Qt Test needs the columns before the first row, and their names and types must match the
        // QFETCH lines in questions.
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("clearing");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("withBranches");
        QTest::addColumn<QString>("quotedCompany");
        QSet<QString> listed;
        for (const Asked &a : kAsked) {
            // The row's name, such as "IQC100 delete", appears in the test output and can be given
            // on the command line to run that row alone. The values follow in the order in which
            // the columns were added.
            QTest::newRow(qPrintable(QString(a.code) + " " + a.clearing))
                << QString(a.code) << QString(a.clearing) << QString(a.title) << QString(a.withBranches)
                << QString(a.quotedCompany);
            // Built in the same form as the entries of offered below, or the two sets could not be
            // compared.
            listed << QString(a.code) + " " + a.clearing;
        }
        // The table holds every choice of every form, and nothing else.
        QSet<QString> offered;
        // Collects one entry for each choice of each form, so IQC100 with three clearings adds
        // three.
        for (const FormSpec &f : formCatalogue())
            for (ClearOption c : f.clearings)
                offered << f.code + " " + clearingName(c);
        // Fails both ways: for a form or choice added to the catalogue without a row above, and
        // for a row whose choice the catalogue no longer offers. IQC201, for example, has no
        // "delete" row, so offering one would fail here. A row listed twice goes unnoticed, since
        // a set keeps one of each.
        QCOMPARE(listed, offered);
    }
    void questions()
    {
        QFETCH(QString, code);
        QFETCH(QString, clearing);
        QFETCH(QString, title);
        QFETCH(QString, withBranches);
        QFETCH(QString, quotedCompany);
        // QVERIFY leaves the function when it fails, so the pointer is not followed below when no
        // form has the code.
        const FormSpec *form = findForm(code);
        QVERIFY(form);
        // Empty when the form does not offer this clearing; the check comes before the value is
        // taken.
        const std::optional<ClearOption> clear = clearingOf(*form, clearing);
        QVERIFY(clear);
        // For IQC200 with "delete" this expects "Import CSV File / Import Debtors Master ?", then
        // on the next line the two records and the rows of company 01, branch D1. A mismatch ends
        // the row here, and the second session is not asked.
        QCOMPARE(question(*form, *clear, context("01", "S1", "D1", "C1")), title + " / " + withBranches);
        // With empty branches the words ", branch D1" must vanish altogether and not leave an
        // empty name. The company O'1 shows that an apostrophe neither breaks the run nor reaches
        // the user doubled.
        QCOMPARE(question(*form, *clear, context("O'1", "", "", "")), title + " / " + quotedCompany);
    }

    void init()
    {
        ws = std::make_unique<CompanyWorkstation>();
        // A failure here makes Qt Test skip the row's test function, so question does not run on a
        // workstation that is not ready.
        QVERIFY(ws->ready());
    }
    // Destroys the workstation after each row, before the next init makes another.
    void cleanup() { ws.reset(); }
};

// Starts a QCoreApplication without a GUI, so nothing here may open a real window; the questions
// are read from the workstation's dialogs instead.
QTEST_GUILESS_MAIN(TestClearingQuestions)
#include "tst_clearingquestions.moc"
