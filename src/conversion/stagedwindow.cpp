#include "stagedwindow.h"
#include "platform/readquery.h"
#include "run/runcore.h"
#include "run/runguard.h"
#include "run/runjournal.h"
#include "session/batchtarget.h"
#include "session/datamodules.h"
#include <QCryptographicHash>
#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

DbConnection *StagedMember::readsFrom() const { return &TnData::instance().SalvernVPN; }

bool StagedMember::inputPrint(InputPrint *print)
{
    QCryptographicHash hash(QCryptographicHash::Sha1);
    qint64 rows = 0;
    for (const QString &sql : inputKeyQueries()) {
        ReadQuery q(&TnData::instance().SalvernVPN);
        q.add(sql);
        if (!q.open())
            return false;   // then the run cannot tell: it is not asked
        const int columns = int(q.columnNames().size());
        for (; !q.eof(); q.next()) {
            ++rows;
            for (int c = 0; c < columns; ++c) {
                hash.addData(q.valueAt(c).toString().toUtf8());
                hash.addData(QByteArrayView("\t"));
            }
            hash.addData(QByteArrayView("\n"));
        }
        q.close();
        hash.addData(QByteArrayView("\f"));   // where one query's rows end
    }
    print->name = inputName();
    print->size = rows;
    print->hash = QString::fromLatin1(hash.result().toHex());
    return true;
}

TStagedWindow::TStagedWindow(const QString &formCode, const QString &caption, const QString &statusTitle,
                             std::unique_ptr<StagedMember> member, QWidget *parent)
    : TRunWindow(formCode, caption, statusTitle, parent)
    , m_member(std::move(member))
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
}

void TStagedWindow::addText(const QString &text, int row)
{
    auto *label = new QLabel(text);
    label->setObjectName("lblInfo");
    m_body->addWidget(label, row, 0, 1, 3);
}

QLineEdit *TStagedWindow::addCountBox(const QString &name, const QString &caption, int row)
{
    m_body->addWidget(new QLabel(caption), row, 0);
    auto *box = new QLineEdit;
    box->setObjectName(name);
    box->setReadOnly(true);
    box->setAlignment(Qt::AlignCenter);
    box->setMaximumWidth(140);
    m_body->addWidget(box, row, 1);
    return box;
}

QLineEdit *TStagedWindow::addDateBox(int row)
{
    m_body->addWidget(new QLabel("Extract from..."), row, 0);
    auto *box = new QLineEdit;
    box->setObjectName("edStartDate");
    box->setPlaceholderText("yyyy/mm/dd");
    box->setMaximumWidth(140);
    m_body->addWidget(box, row, 1);
    addRunControl(box);
    return box;
}

QList<QRadioButton *> TStagedWindow::addDocumentTypes(const QStringList &names, const QStringList &captions, int row)
{
    auto *group = new QGroupBox("[ Document Type ]");
    auto *types = new QHBoxLayout(group);
    QList<QRadioButton *> buttons;
    for (qsizetype i = 0; i < names.size(); ++i) {
        auto *rb = new QRadioButton(captions.value(i));
        rb->setObjectName(names[i]);
        types->addWidget(rb);
        addRunControl(rb);
        buttons << rb;
    }
    if (!buttons.isEmpty())
        buttons.last()->setChecked(true);
    m_body->addWidget(group, row, 0, 1, 3);
    return buttons;
}

QCheckBox *TStagedWindow::addTruncateBox(const QString &caption, bool checked, int row)
{
    m_truncate = new QCheckBox(caption);
    m_truncate->setObjectName("chkTruncate");
    m_truncate->setChecked(checked);
    m_body->addWidget(m_truncate, row, 0, 1, 3);
    addRunControl(m_truncate);
    return m_truncate;
}

void TStagedWindow::addCounters(int row, bool timeStarted)
{
    auto *lblCnt = new QLabel("Processing Documents : 0/0");
    lblCnt->setObjectName("lblCnt");
    m_body->addWidget(lblCnt, row, 0, 1, 2);
    setRowCounterLabel(lblCnt);
    if (timeStarted) {
        auto *started = new QLabel("Time Started : 99:99:99");
        started->setObjectName("lblTimeStarted");
        m_body->addWidget(started, row, 2);
        m_member->runStarted = [started](const QString &time) { started->setText("Time Started : " + time); };
    }
    m_body->setColumnStretch(2, 1);
}

ClearOption TStagedWindow::chosenClearing() const
{
    return m_truncate && m_truncate->isChecked() ? ClearOption::Truncate : ClearOption::None;
}

void TStagedWindow::FormShow()
{
    m_member->windowShown();
    showCounts();
}

void TStagedWindow::runStateChanged(bool busy)
{
    TRunWindow::runStateChanged(busy);
    m_dxProcess->setEnabled(!busy);
    m_acProcess->setEnabled(!busy);
    for (QWidget *w : std::as_const(m_runControls))
        w->setEnabled(!busy);
}

void TStagedWindow::dxProcessClick()
{
    if (RunGuard::busy())
        return;
    applyChoices();
    if (!m_member->prepare())
        return;
    const RunContext context = RunContext::fromSession();
    const std::unique_ptr<RowSource> rows = m_member->makeSource(context);
    BatchTarget company(BatchTarget::Database::Company);
    RunCore run(*m_member, *rows, company, *this, context);
    run.setAllOrNothing(allOrNothingChosen());
    Running running(*this);
    setLastSummary(run.process(chosenClearing()));
}
