#pragma once
// The conversions that read the staging tables instead of an export file
// (stock receipts and returns, stock transactions, invoices and till sales):
// their members, and the frame of their windows. No file and no grid: the
// member gives a query row source on the staging connection, the run core
// writes through the company database's target. The window offers Process
// (F10) and Exit (Esc), the member's choices, its counters and the status
// bar; the command line (`iqconvert process`) runs the same member.
#include "run/formentry.h"
#include "run/rowsource.h"
#include "run/runmember.h"
#include "run/runwindow.h"
#include <QGridLayout>
#include <functional>
#include <memory>

class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QToolButton;

class StagedMember : public RunMember
{
public:
    QString confirmTitle() const override { return QStringLiteral("Import Documents"); }
    QString confirmQuestion() const override { return QStringLiteral("Begin Process ?"); }
    QString completionMessage() const override { return QStringLiteral("Document Import Complete"); }

    // The document types the member can be limited to, by their command-line
    // names, the first being the window's choice at open; none when it offers
    // no choice.
    virtual QStringList documentTypes() const { return {}; }
    virtual void setDocumentType(const QString &name) { Q_UNUSED(name) }
    // Whether the member takes an earliest date ("yyyy/mm/dd", empty for
    // none), and that date.
    virtual bool takesFromDate() const { return false; }
    virtual void setFromDate(const QString &text) { Q_UNUSED(text) }
    virtual QString fromDate() const { return QString(); }

    // Before anything runs: false when the choices cannot be used (shown).
    virtual bool prepare() { return true; }
    // Told when a confirmed run starts: the time it started ("hh:mm:ss").
    std::function<void(const QString &)> runStarted;
    // The rows of a run, as the choices stand, for the run's context.
    virtual std::unique_ptr<RowSource> makeSource(const RunContext &context) = 0;

    // The staging database: a run holds it shared while it reads.
    DbConnection *readsFrom() const override;
    // The staging rows a run would read, as the choices stand: their count
    // and a hash of their keys (inputKeyQueries), named by inputName.
    bool inputPrint(InputPrint *print) override;

protected:
    // Queries of the keys of the rows a run reads, in the order it reads
    // them; every column of every row is hashed.
    virtual QStringList inputKeyQueries() const = 0;
    // What those rows are called in the question ("IQStocTran").
    virtual QString inputName() const = 0;
};

class TStagedWindow : public TRunWindow
{
    Q_OBJECT
public:
    StagedMember &member() const { return *m_member; }

    // The window's handlers.
    void FormShow() override;
    void dxProcessClick();
    // No file: nothing to choose or load.
    void edCSVFileClickBtn() override {}
    void btnLoadCSVClick() override {}

protected:
    TStagedWindow(const QString &formCode, const QString &caption, const QString &statusTitle,
                  std::unique_ptr<StagedMember> member, QWidget *parent);

    // Where the window's controls go.
    QGridLayout *body() const { return m_body; }
    // Controls turned off while a run goes.
    void addRunControl(QWidget *w) { m_runControls << w; }

    // The controls the staged windows share, each on its row of the body:
    // the explanation text; a read-only count box with its caption; the
    // date box "Extract from..." (edStartDate); the option group "[ Document
    // Type ]" of the buttons named and captioned, the last chosen; the
    // truncation box (chkTruncate), the run's clearing; the row counter
    // (lblCnt) and, when asked, the time the run started (lblTimeStarted).
    void addText(const QString &text, int row);
    QLineEdit *addCountBox(const QString &name, const QString &caption, int row);
    QLineEdit *addDateBox(int row);
    QList<QRadioButton *> addDocumentTypes(const QStringList &names, const QStringList &captions, int row);
    QCheckBox *addTruncateBox(const QString &caption, bool checked, int row);
    void addCounters(int row, bool timeStarted);

    // The window's values into the member, before a run.
    virtual void applyChoices() {}
    // Truncate when the truncation box is checked.
    virtual ClearOption chosenClearing() const;
    // The member's values onto the window, once it has been shown.
    virtual void showCounts() {}

private:
    void runStateChanged(bool busy) override;

    std::unique_ptr<StagedMember> m_member;
    QGridLayout *m_body = nullptr;
    QToolButton *m_dxProcess = nullptr;
    QAction *m_acProcess = nullptr;
    QCheckBox *m_truncate = nullptr;
    QList<QWidget *> m_runControls;
};

// The catalogue's description of a staged conversion: a window class with a
// default constructor and a member class.
template <class Window, class Member>
FormSpec stagedFormSpec(const QString &code, const QString &caption, ClearOption defaultClearing)
{
    FormSpec f;
    f.code = code;
    f.caption = caption;
    f.command = QStringLiteral("process");
    f.clearings = { ClearOption::None, ClearOption::Truncate };
    f.defaultClearing = defaultClearing;
    f.makeMember = [] { return std::unique_ptr<RunMember>(new Member); };
    f.makeWindow = [] { return static_cast<TMDIChildForm *>(new Window); };
    return f;
}
