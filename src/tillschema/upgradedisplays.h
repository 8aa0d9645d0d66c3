#pragma once
// The two ways the till upgrade shows what it is doing: a status bar panel
// (the login window's, which takes no input meanwhile) and lines of text (a
// command's standard error).
#include "tillschemastep.h"
#include <QElapsedTimer>
#include <QPointer>
#include <functional>

class QWidget;
class StatusPanelBar;

// The status text in panel 1 of the bar; the window is disabled while the
// upgrade runs, so nothing starts it (or anything else) twice meanwhile.
class TillUpgradeStatusBar : public TillUpgradeDisplay
{
public:
    TillUpgradeStatusBar(StatusPanelBar *bar, QWidget *window);
    void upgradeStarted() override;
    void upgradeProgress(const TillUpgradeProgress &p) override;
    void upgradeFinished(const TillSchemaReport &r) override;

private:
    QPointer<StatusPanelBar> m_bar;
    QPointer<QWidget> m_window;
    QElapsedTimer m_shown;
};

// A line when a step is done and one for the outcome.
class TillUpgradeLines : public TillUpgradeDisplay
{
public:
    explicit TillUpgradeLines(std::function<void(const QString &)> line) : m_line(std::move(line)) {}
    void upgradeProgress(const TillUpgradeProgress &p) override;
    void upgradeFinished(const TillSchemaReport &r) override;

private:
    std::function<void(const QString &)> m_line;
};

// The outcome in a sentence ("Till database upgraded to 14.08.41", ...).
QString tb_UpgradeOutcome(const TillSchemaReport &r);
