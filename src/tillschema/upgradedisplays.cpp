#include "upgradedisplays.h"
#include "session/statuspanelbar.h"
#include "session/windowfunctions.h"
#include <QWidget>

namespace {
constexpr qint64 kRedrawMs = 100;   // the status text changes at most this often
}

QString tb_UpgradeOutcome(const TillSchemaReport &r)
{
    if (r.busyElsewhere)
        return "Till database upgrade: another program is still upgrading the till database; "
               "the next login checks it again";
    if (!r.due)
        return "The till database is at version " + r.versionFound + ": nothing to upgrade";
    if (r.dryRun)
        return "Till database upgrade logged (dry run): nothing written, no version recorded";
    if (r.succeeded())
        return "Till database upgraded to " + r.versionRecorded;
    return "Till database upgrade: " + QString::number(r.tally.failures)
        + " failed; the recorded version stays " + r.versionFound + " and the next login tries again";
}

TillUpgradeStatusBar::TillUpgradeStatusBar(StatusPanelBar *bar, QWidget *window) : m_bar(bar), m_window(window) {}

void TillUpgradeStatusBar::upgradeStarted()
{
    if (m_window)
        m_window->setEnabled(false);
    m_shown.invalidate();
}

void TillUpgradeStatusBar::upgradeProgress(const TillUpgradeProgress &p)
{
    if (m_shown.isValid() && m_shown.elapsed() < kRedrawMs && p.done < p.total)
        return;
    m_shown.start();
    sfg_DisplayBar("Info", p.text(), m_bar, 1);
}

void TillUpgradeStatusBar::upgradeFinished(const TillSchemaReport &r)
{
    if (m_window)
        m_window->setEnabled(true);
    sfg_DisplayBar(r.succeeded() ? "Info" : "Warn", tb_UpgradeOutcome(r), m_bar, 1);
}

void TillUpgradeLines::upgradeProgress(const TillUpgradeProgress &p)
{
    if (p.step == 0 || p.done == p.total)
        m_line(p.text());
}

void TillUpgradeLines::upgradeFinished(const TillSchemaReport &r) { m_line(tb_UpgradeOutcome(r)); }
