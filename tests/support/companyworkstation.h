#pragma once
// A company workstation on the embedded engine, for the tests of runs,
// conversion and loader windows: a fresh program folder, a dialog recorder
// that answers yes, the common, company and staging databases made from the
// shared schemas (plus any company rows given), all three connected, the
// server's clock fixed at 2024/03/05 10:11:12, and the session of company 01, branch 001 (stock,
// debtor and creditor branch 001), accounting period 3 (2024/03/01 to
// 2024/03/31), user DEMO (default account CASH, sales representative R1) on
// workstation WS-07, with the VAT rates "S" 15
// and "Z" 0. Everything is undone when it goes.
#include "testsupport.h"
#include "login/sessionview.h"
#include "run/runcontext.h"
#include "run/runsummary.h"
#include <QStringList>
#include <memory>

class ExportTable;
struct FormSpec;
class QDate;
class RunDisplay;
class RunMember;
class StagingLoad;

class CompanyWorkstation
{
public:
    explicit CompanyWorkstation(const QStringList &companyRows = {});
    ~CompanyWorkstation();
    CompanyWorkstation(const CompanyWorkstation &) = delete;
    CompanyWorkstation &operator=(const CompanyWorkstation &) = delete;

    // The workstation's session: what its runs are given (runContext) and
    // what applySession puts into the session's fields for the windows.
    SessionView session;
    // Sets the session fields from `session` (again, after something reset
    // them, such as the main window's start-up).
    void applySession();

    // False when setting it up failed (the test should stop).
    bool ready() const { return m_ready; }
    QString home() const { return m_home.path(); }
    QString companyDb() const { return m_home.path() + "company.db"; }
    QString stagingDb() const { return m_home.path() + "staging.db"; }
    ScopedRecorder &dialogs() { return m_dialogs; }

    // The first column of every row of a query on the company database.
    QStringList column(const QString &sql) const;
    // Every row of a query, its values joined by "|".
    QStringList rows(const QString &sql) const;
    // Runs statements on the company database file.
    void exec(const QStringList &statements) const;
    // The same on the staging database.
    QStringList stagingRows(const QString &sql) const;
    void execStaging(const QStringList &statements) const;

    // What the transaction conversions look up: the accounting periods 2
    // (2024/02/01 to 2024/02/29) and 3 (2024/03/01 to 2024/03/31) of company
    // 01, period 1 (January) of company 02 only, and the descriptions of
    // the transaction types POSASL, POSART, DEBPMT, DEBJCR, DEBJDR, CRDINV
    // and OB in the common database.
    void addTransactionLookups() const;

    // The first sample file of a form, written into the program folder as
    // the demo made on `day` writes it; its path.
    QString writeSample(const FormSpec &form, const QDate &day) const;

    // The context of a run on the workstation's session, as the windows
    // build it on theirs.
    RunContext runContext() const;

    // A fixture file loaded as a conversion window loads it.
    static bool load(const QString &file, ExportTable &grid);
    // A conversion run of the member on a grid, as Process does.
    RunSummary convert(RunMember &member, const ExportTable &grid, ClearOption clear, RunDisplay *display = nullptr);
    RunSummary convertFile(RunMember &member, const QString &file, ClearOption clear, RunDisplay *display = nullptr);
    // A loader run on a file into the staging database, as F5 does.
    RunSummary load(StagingLoad &member, const QString &file, ClearOption clear, RunDisplay *display = nullptr);

private:
    static QStringList rowsOf(const QString &path, const QString &sql);

    TestHome m_home;
    ScopedRecorder m_dialogs;
    bool m_ready = false;
};
