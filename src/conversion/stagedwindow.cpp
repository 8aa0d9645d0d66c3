/*
 * Builds the window of a staging conversion from its form and runs the conversion's member. The
 * constructor lays out the controls row by row; the member's counts are filled in when the window
 * is shown. From then on a changed type or date is passed to the member, which recounts, and the
 * controls are refreshed. Process applies the choices once more, lets the member check them, and
 * hands its row source to the run core with the company database as target. The run controls are
 * disabled while a run is busy.
 */
#include "stagedwindow.h"
#include "run/runcore.h"
#include "run/runguard.h"
#include "session/batchtarget.h"
#include <QAction>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

TStagedWindow::TStagedWindow(const StagedForm &form, QWidget *parent)
    : TRunWindow(form.code, form.caption, form.statusTitle, parent)
    , m_form(form)
    , m_member(form.makeMember())
{
    m_dxProcess = addOptionsItem("dxProcess", "Process", QStyle::SP_MediaPlay);
    addExit();
    m_body = new QGridLayout;
    m_body->setHorizontalSpacing(12);
    workArea()->addLayout(m_body);
    workArea()->addStretch(1);
    m_acProcess = addKeyAction("acProcess", Qt::Key_F10);
    connect(m_dxProcess, &QToolButton::clicked, this, &TStagedWindow::dxProcessClick);
    connect(m_acProcess, &QAction::triggered, this, &TStagedWindow::dxProcessClick);
    resize(760, 360);

    // The explanation, the count boxes, the date box, the document types,
    // the truncation box, the count labels, the counters: a row each.
    int row = 0;
    addText(form.text, row++);
    for (const StagedForm::Count &count : form.counts)
        if (count.box)
            addCount(count, row++);
    if (form.fromDate)
        addDateBox(row++);
    if (!form.documentTypes.isEmpty())
        addDocumentTypes(row++);
    addTruncateBox(row++);
    // Labels are added after all boxes, so m_counts holds boxes first. showCounts pairs controls
    // with the form's counts by position, so a form using both kinds must list its boxes first.
    for (const StagedForm::Count &count : form.counts)
        if (!count.box)
            addCount(count, row++);
    addCounters(row);
    watchRuns();
}

void TStagedWindow::addText(const QString &text, int row)
{
    auto *label = new QLabel(text);
    label->setObjectName("lblInfo");
    m_body->addWidget(label, row, 0, 1, 3);
}

void TStagedWindow::addCount(const StagedForm::Count &count, int row)
{
    if (!count.box) {
        auto *label = new QLabel(count.caption + "0");
        label->setObjectName(count.name);
        m_body->addWidget(label, row, 0);
        m_counts << label;
        return;
    }
    m_body->addWidget(new QLabel(count.caption), row, 0);
    auto *box = new QLineEdit;
    box->setObjectName(count.name);
    box->setReadOnly(true);
    box->setAlignment(Qt::AlignCenter);
    box->setMaximumWidth(140);
    m_body->addWidget(box, row, 1);
    m_counts << box;
}

void TStagedWindow::addDateBox(int row)
{
    m_body->addWidget(new QLabel("Extract from..."), row, 0);
    m_startDate = new QLineEdit;
    m_startDate->setObjectName("edStartDate");
    m_startDate->setPlaceholderText("yyyy/mm/dd");
    m_startDate->setMaximumWidth(140);
    m_body->addWidget(m_startDate, row, 1);
    m_runControls << m_startDate;
    // editingFinished comes on Enter or loss of focus, not on each keystroke, so a half-typed date
    // does not start a recount.
    connect(m_startDate, &QLineEdit::editingFinished, this, &TStagedWindow::choicesChanged);
}

void TStagedWindow::addDocumentTypes(int row)
{
    auto *group = new QGroupBox("[ Document Type ]");
    auto *types = new QHBoxLayout(group);
    for (const StagedForm::DocumentType &type : m_form.documentTypes) {
        auto *rb = new QRadioButton(type.caption);
        rb->setObjectName(type.button);
        types->addWidget(rb);
        m_runControls << rb;
        m_types << rb;
        connect(rb, &QRadioButton::toggled, this, [this](bool on) {
            // Switching types toggles two buttons, one off and one on; reacting only to the one
            // going on gives a single recount.
            if (on)
                choicesChanged();
        });
    }
    // Matches the type the member's constructor picked. The signal this sends is ignored, as
    // m_countsShown is not yet set.
    m_types.last()->setChecked(true);
    m_body->addWidget(group, row, 0, 1, 3);
}

void TStagedWindow::addTruncateBox(int row)
{
    m_truncate = new QCheckBox(m_form.truncateCaption);
    m_truncate->setObjectName("chkTruncate");
    m_truncate->setChecked(m_form.defaultClearing == ClearOption::Truncate);
    m_body->addWidget(m_truncate, row, 0, 1, 3);
    m_runControls << m_truncate;
}

void TStagedWindow::addCounters(int row)
{
    auto *lblCnt = new QLabel("Processing Documents : 0/0");
    lblCnt->setObjectName("lblCnt");
    m_body->addWidget(lblCnt, row, 0, 1, 2);
    setRowCounterLabel(lblCnt);
    if (m_form.timeStarted) {
        auto *started = new QLabel("Time Started : 99:99:99");
        started->setObjectName("lblTimeStarted");
        m_body->addWidget(started, row, 2);
        // The member keeps a plain pointer to this label, so runStarted must not be called once
        // the label is gone.
        m_member->runStarted = [started](const QString &time) { started->setText("Time Started : " + time); };
    }
    m_body->setColumnStretch(2, 1);
}

ClearOption TStagedWindow::chosenClearing() const
{
    return m_truncate->isChecked() ? ClearOption::Truncate : ClearOption::None;
}

void TStagedWindow::showCounts()
{
    const QList<qint64> values = m_member->counts();
    for (qsizetype i = 0; i < m_counts.size(); ++i) {
        // value(i) gives 0 when the member returns fewer counts than the form names.
        const QString value = QString::number(values.value(i));
        if (auto *box = qobject_cast<QLineEdit *>(m_counts[i]))
            box->setText(value);
        else
            static_cast<QLabel *>(m_counts[i])->setText(m_form.counts[i].caption + value);
    }
    if (m_startDate)
        m_startDate->setText(m_member->fromDate());
}

// m_types runs parallel to the form's document types, so the index of the checked button finds the
// name. The date is passed on as typed; prepare checks it only before a run, so recount can meet a
// text that is no date.
void TStagedWindow::applyChoices()
{
    for (qsizetype i = 0; i < m_types.size(); ++i)
        if (m_types[i]->isChecked())
            m_member->setDocumentType(m_form.documentTypes[i].name);
    if (m_startDate)
        m_member->setFromDate(m_startDate->text());
}

void TStagedWindow::choicesChanged()
{
    // Only once the counts are there, and never under a run.
    if (!m_countsShown || running())
        return;
    // The choices must reach the member before showCounts, which writes the member's date back
    // into the box and would otherwise replace what was just typed.
    applyChoices();
    m_member->recount();
    showCounts();
}

void TStagedWindow::FormShow()
{
    // Comes before showCounts, which displays the counts as the member last read them.
    m_member->windowShown();
    showCounts();
    m_countsShown = true;
}

void TStagedWindow::runStateChanged(bool busy)
{
    TRunWindow::runStateChanged(busy);
    m_dxProcess->setEnabled(!busy);
    // The F10 action triggers the same slot as the button, so both have to be switched off.
    m_acProcess->setEnabled(!busy);
    for (QWidget *w : std::as_const(m_runControls))
        w->setEnabled(!busy);
}

void TStagedWindow::dxProcessClick()
{
    if (RunGuard::busy())
        return;
    // Needed although changes are applied as they happen: F10 can be pressed while the date box
    // still has the focus, before editingFinished has been sent.
    applyChoices();
    if (!m_member->prepare())
        return;
    const RunContext context = RunContext::fromSession();
    // Made after applyChoices and prepare, so the source is created with the choices now in force.
    const std::unique_ptr<RowSource> rows = m_member->makeSource(context);
    BatchTarget company(BatchTarget::Database::Company);
    // The run is given the member, source, target and context declared before it. Locals are
    // destroyed in reverse order, so these outlive the run, and the Running object goes first.
    RunCore run(*m_member, *rows, company, *this, context);
    run.setAllOrNothing(allOrNothingChosen());
    Running running(*this);
    setLastSummary(run.process(chosenClearing()));
}

