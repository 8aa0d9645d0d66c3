#pragma once
// The conversions that read the staging tables instead of an export file
// (stock receipts and returns, stock transactions, invoices and till sales):
// what their windows offer, said as data (StagedForm), and what their members
// share: the document type and the earliest date chosen, the check of that
// date before a run, the staging rows a run would read. No file and no
// grid: the member gives a query row source on the staging connection, the
// run core writes through the company database's target. The window
// (TStagedWindow) builds itself from the form; the command line (`iqconvert
// process`) runs the same member.
#include "run/formentry.h"
#include "run/stagedrun.h"
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class DbConnection;
class StagedMember;

struct StagedForm
{
    QString code;          // "IQC140"
    QString caption;       // the window's caption
    QString statusTitle;   // panel 1 at rest
    QString text;          // the explanation at the top of the window

    // What the window shows of the member once it has been shown
    // (StagedMember::counts, in this order): a read-only box with its
    // caption beside it, below the explanation; or a label, its caption
    // followed by the count ("Records Found : 12"), below the truncation box.
    struct Count
    {
        QString name;      // the control's object name, "edHdrCnt"
        QString caption;   // "No.of.Documents on File"; "Records Found : "
        bool box = true;
    };
    QList<Count> counts;

    // The date box "Extract from..." (edStartDate): the earliest document date.
    bool fromDate = false;

    // The option group "[ Document Type ]": its buttons in the window's
    // order, the last chosen when it opens. The command line names them.
    struct DocumentType
    {
        QString name;      // on the command line, "grv"
        QString button;    // the option button's object name, "rbGRVs"
        QString caption;   // "Stock Receipts"
    };
    QList<DocumentType> documentTypes;

    // The truncation box (chkTruncate): its caption; checked when the window
    // opens when the run's default is to truncate.
    QString truncateCaption;
    ClearOption defaultClearing = ClearOption::None;

    // Whether the window shows the time a run started (lblTimeStarted).
    bool timeStarted = false;

    std::function<std::unique_ptr<StagedMember>()> makeMember;
};

class StagedMember : public StagedRun
{
public:
    explicit StagedMember(const StagedForm &form);

    const StagedForm &form() const { return m_form; }
    QString formCode() const override { return m_form.code; }
    QString confirmTitle() const override { return QStringLiteral("Import Documents"); }
    QString confirmQuestion() const override { return QStringLiteral("Begin Process ?"); }
    QString completionMessage() const override { return QStringLiteral("Document Import Complete"); }
    QString rowCounter(qint64 row, qint64 total) const override
    {
        return "Processing Documents : " + QString::number(row) + "/" + QString::number(total);
    }

    // The form's document types, the window's choice at open first.
    QStringList documentTypes() const override;
    void setDocumentType(const QString &name) override;
    // The command-line name of the type chosen; empty for a member without
    // a choice.
    QString documentType() const { return m_documentType; }
    bool takesFromDate() const override { return m_form.fromDate; }
    void setFromDate(const QString &text) override { m_from = text; }
    QString fromDate() const override { return m_from; }
    // A date that is none refuses the run ("Extract from... : ... is not a
    // date (yyyy/mm/dd)").
    bool prepare() override;

    // The values of the form's counts, in its order, as the member last
    // read them.
    virtual QList<qint64> counts() const { return {}; }
    // Counts again what a run would convert with the choices as they are now
    // (document type, date): the window calls it when the operator changes
    // them, so that its counts agree with the run's question and progress.
    virtual void recount() {}

    // The staging database: a run holds it shared while it reads.
    DbConnection *readsFrom(const RunContext &context) const override;
    // The staging rows a run would read, as the choices stand: their count
    // and a hash of their keys (inputKeyQueries), named by inputName.
    bool inputPrint(const RunContext &context, InputPrint *print) override;

protected:
    // Queries of the keys of the rows a run reads, in the order it reads
    // them; every column of every row is hashed.
    virtual QStringList inputKeyQueries() const = 0;
    // What those rows are called in the question ("IQStocTran").
    virtual QString inputName() const = 0;
    // The staging database of the session, for what the member reads
    // outside a run (its counts when the window is shown); a run reads the
    // one of its context.
    static DbConnection &sessionStaging();

private:
    const StagedForm &m_form;
    QString m_documentType;
    QString m_from;
};

// The catalogue's entry of a staged conversion: its description (which the
// staged window is built from) and its member.
FormSpec stagedFormSpec(const StagedForm &form);
