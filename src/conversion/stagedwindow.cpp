#include "stagedwindow.h"
#include "run/runcore.h"
#include "run/runguard.h"
#include "session/batchtarget.h"
#include <QAction>
#include <QToolButton>
#include <QVBoxLayout>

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
    const std::unique_ptr<RowSource> rows = m_member->makeSource();
    BatchTarget company(BatchTarget::Database::Company);
    RunCore run(*m_member, *rows, company, *this);
    Running running(*this);
    setLastSummary(run.process(chosenClearing()));
}
