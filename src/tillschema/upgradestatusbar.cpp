#include "upgradedisplays.h"
#include "session/statuspanelbar.h"
#include "session/windowfunctions.h"
#include <QWidget>

// The status bar display of an upgrade belongs with the windows; the plain
// line display and the outcome text are in upgradedisplays.cpp.
namespace {
constexpr qint64 kRedrawMs = 100;   // the status text changes at most this often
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
    // A failed step stays in view; a completed upgrade is the login's own
    // business, which goes on (and may still be refused): the panel is free
    // for what the login says.
    if (r.succeeded())
        sfg_ResetStatusBar(m_bar, 1);
    else
        sfg_DisplayBar("Warn", tb_UpgradeOutcome(r), m_bar, 1);
}
