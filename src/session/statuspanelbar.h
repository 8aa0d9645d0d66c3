#pragma once
// A status bar made of panels side by side. Each panel has a width, a text and
// a style: plain text, owner-drawn (painted by the bar's draw handler, which is
// sfg_StatusBarDisplay unless another is installed), a progress bar, or the
// live date or time. The last panel takes whatever width is left. Panel 1 may
// be a "button" panel; the message routines then number the panels one up.
#include <QList>
#include <QString>
#include <QWidget>
#include <functional>

class QPainter;
class QTimer;

class StatusPanelBar : public QWidget
{
    Q_OBJECT
public:
    enum class Style { Text, OwnerDraw, Progress, Date, Time };

    struct Panel
    {
        int width = 50;
        QString text;
        Style style = Style::Text;
        bool button = false;   // only meaningful on panel 1
        int progressMin = 0;
        int progressMax = 100;
        int progressPosition = 0;
        bool percentShown = false;   // the percentage written over the bar
        QString format;        // date or time format of a live panel
        QString toolTip;       // shown when the mouse rests on the panel
    };

    // Draws an owner-drawn panel: the bar, the panel's index, the painter
    // (already clipped to the panel) and the panel's rectangle.
    using DrawHandler = std::function<void(StatusPanelBar *, int, QPainter &, const QRect &)>;

    explicit StatusPanelBar(QWidget *parent = nullptr);

    // Adds a panel at the end; returns its index.
    int addPanel(int width, const QString &text = QString(), Style style = Style::Text);
    // Adds a live date or time panel kept current by the bar itself.
    int addClockPanel(int width, Style style, const QString &format);
    void clearPanels();

    int panelCount() const { return int(m_panels.size()); }
    bool hasPanel(int index) const { return index >= 0 && index < panelCount(); }
    const Panel &panel(int index) const { return m_panels.at(index); }

    QString panelText(int index) const;
    void setPanelText(int index, const QString &text);
    Style panelStyle(int index) const;
    void setPanelStyle(int index, Style style);
    int panelWidth(int index) const;
    void setPanelWidth(int index, int width);

    // The text shown when the mouse rests on a panel (a message longer
    // than its panel is read so); empty for none.
    void setPanelToolTip(int index, const QString &text);

    // Panel 1 as a button panel: the message panels are numbered one up.
    void setButtonPanel(bool on);
    bool hasButtonPanel() const;

    // The progress panel.
    void setProgressRange(int index, int minimum, int maximum);
    void setProgressPosition(int index, int position);
    int progressPosition(int index) const;
    void setPercentShown(int index, bool shown);

    // Where a panel lies in the bar (the last one reaches the right edge).
    QRect panelRect(int index) const;
    int panelAt(const QPoint &pos) const;

    void setDrawHandler(DrawHandler handler) { m_draw = std::move(handler); }

    QSize sizeHint() const override;

signals:
    // A click anywhere on the bar: the panel under the mouse, or -1.
    void clicked(int panel);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    bool event(QEvent *event) override;

private:
    void refreshClock();
    void paintPanel(QPainter &p, int index, const QRect &r);

    QList<Panel> m_panels;
    DrawHandler m_draw;
    QTimer *m_clock = nullptr;
};
