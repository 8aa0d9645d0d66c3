/*
 * Lays out and paints a row of panels inside one widget, without child widgets. The panels live in
 * m_panels; setters that affect the look change an entry and schedule a repaint, and paintEvent
 * then gets each rectangle from panelRect and hands it to paintPanel. Clicks and tool tips use the
 * same panelRect, so the areas that react match what is drawn. Setters ignore an index that does
 * not exist, and getters such as panelWidth return a neutral value for it. Date and time texts are
 * worked out while painting, with one timer asking for the repaints.
 */
#include "statuspanelbar.h"
#include "windowfunctions.h"
#include <QDateTime>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionProgressBar>
#include <QTimer>
#include <QToolTip>
#include <QHelpEvent>

StatusPanelBar::StatusPanelBar(QWidget *parent)
    : QWidget(parent)
    , m_draw(sfg_StatusBarDisplay)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setFixedHeight(sizeHint().height());
}

QSize StatusPanelBar::sizeHint() const
{
    // Font height plus 8 pixels, but at least 20: a font height of 16 gives 24, one of 10 gives
    // 20.
    return QSize(400, std::max(20, fontMetrics().height() + 8));
}

int StatusPanelBar::addPanel(int width, const QString &text, Style style)
{
    Panel p;
    p.width = width;
    p.text = text;
    p.style = style;
    m_panels.append(p);
    update();
    return panelCount() - 1;
}

// The style has to be Date or Time for the panel to be live; with another style the format is not
// used and the text stays empty.
int StatusPanelBar::addClockPanel(int width, Style style, const QString &format)
{
    const int index = addPanel(width, QString(), style);
    m_panels[index].format = format;
    // One timer, owned by the bar, serves all clock panels. It runs on after clearPanels, when
    // refreshClock finds nothing to repaint.
    if (!m_clock) {
        m_clock = new QTimer(this);
        m_clock->setInterval(1000);
        connect(m_clock, &QTimer::timeout, this, &StatusPanelBar::refreshClock);
        m_clock->start();
    }
    return index;
}

void StatusPanelBar::clearPanels()
{
    m_panels.clear();
    update();
}

void StatusPanelBar::refreshClock()
{
    for (int i = 0; i < panelCount(); ++i)
        if (m_panels[i].style == Style::Date || m_panels[i].style == Style::Time)
            update(panelRect(i));
}

QString StatusPanelBar::panelText(int index) const
{
    if (!hasPanel(index))
        return QString();
    const Panel &p = m_panels[index];
    // A text stored with setPanelText is kept but not returned while the panel has a live style.
    if (p.style == Style::Date || p.style == Style::Time)
        return QDateTime::currentDateTime().toString(p.format);
    return p.text;
}

void StatusPanelBar::setPanelText(int index, const QString &text)
{
    if (!hasPanel(index))
        return;
    m_panels[index].text = text;
    update(panelRect(index));
}

StatusPanelBar::Style StatusPanelBar::panelStyle(int index) const
{
    return hasPanel(index) ? m_panels[index].style : Style::Text;
}

void StatusPanelBar::setPanelStyle(int index, Style style)
{
    if (!hasPanel(index))
        return;
    m_panels[index].style = style;
    update(panelRect(index));
}

int StatusPanelBar::panelWidth(int index) const { return hasPanel(index) ? m_panels[index].width : 0; }

void StatusPanelBar::setPanelWidth(int index, int width)
{
    if (!hasPanel(index))
        return;
    m_panels[index].width = width;
    // The whole bar is repainted because the panels to the right move too.
    update();
}

void StatusPanelBar::setButtonPanel(bool on)
{
    // Indexes start at 0, so this is the second panel from the left. It must have been added
    // before the call, or the setting is lost.
    if (!hasPanel(1))
        return;
    m_panels[1].button = on;
    update();
}

bool StatusPanelBar::hasButtonPanel() const { return hasPanel(1) && m_panels[1].button; }

void StatusPanelBar::setProgressRange(int index, int minimum, int maximum)
{
    if (!hasPanel(index))
        return;
    m_panels[index].progressMin = minimum;
    // The maximum is never below the minimum, which std::clamp in paintPanel requires: a range of
    // 10 to 5 is stored as 10 to 10.
    m_panels[index].progressMax = std::max(minimum, maximum);
    update(panelRect(index));
}

void StatusPanelBar::setProgressPosition(int index, int position)
{
    if (!hasPanel(index))
        return;
    // Stored as given and limited to the range only when painted, so progressPosition can return a
    // value outside the range.
    m_panels[index].progressPosition = position;
    update(panelRect(index));
}

int StatusPanelBar::progressPosition(int index) const
{
    return hasPanel(index) ? m_panels[index].progressPosition : 0;
}

void StatusPanelBar::setPercentShown(int index, bool shown)
{
    if (!hasPanel(index))
        return;
    m_panels[index].percentShown = shown;
    update(panelRect(index));
}

QRect StatusPanelBar::panelRect(int index) const
{
    if (!hasPanel(index))
        return QRect();
    int x = 0;
    for (int i = 0; i < index; ++i)
        x += m_panels[i].width;
    // The last panel ignores its own width: widths 50, 80 and 50 in a bar of 400 put panel 2 at x
    // 130 with a width of 270. If the panels before it already fill the bar, it gets 0 and
    // paintEvent skips it.
    const int w = index == panelCount() - 1 ? std::max(0, width() - x) : m_panels[index].width;
    return QRect(x, 0, w, height());
}

int StatusPanelBar::panelAt(const QPoint &pos) const
{
    for (int i = 0; i < panelCount(); ++i)
        if (panelRect(i).contains(pos))
            return i;
    return -1;
}

void StatusPanelBar::setPanelToolTip(int index, const QString &text)
{
    if (hasPanel(index))
        m_panels[index].toolTip = text;
}

bool StatusPanelBar::event(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(event);
        const int index = panelAt(help->pos());
        const QString text = hasPanel(index) ? m_panels[index].toolTip : QString();
        // Outside the panels panelAt gives -1, so the text is empty and a tip still showing is
        // hidden. The rectangle passed to showText makes the tip go away when the mouse leaves
        // that panel.
        if (text.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), text, this, panelRect(index));
        return true;
    }
    return QWidget::event(event);
}

void StatusPanelBar::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        emit clicked(panelAt(event->position().toPoint()));
    QWidget::mousePressEvent(event);
}

void StatusPanelBar::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), palette().window());
    for (int i = 0; i < panelCount(); ++i) {
        const QRect r = panelRect(i);
        if (r.isEmpty() || r.left() >= width())
            continue;
        // Saved and restored around each panel, so that a clip, pen or font set by a draw handler
        // does not carry over to the next one.
        p.save();
        p.setClipRect(r);
        paintPanel(p, i, r);
        p.restore();
    }
}

void StatusPanelBar::paintPanel(QPainter &p, int index, const QRect &r)
{
    const Panel &panel = m_panels[index];
    // Leaves room for the edge drawn last: a panel of 50 by 20 has an inner area of 47 by 17.
    const QRect inner = r.adjusted(1, 1, -2, -2);

    switch (panel.style) {
    case Style::OwnerDraw:
        // An empty handler can be installed; the panel then shows just its background and edge.
        if (m_draw)
            m_draw(this, index, p, inner);
        break;
    case Style::Progress: {
        QStyleOptionProgressBar opt;
        opt.initFrom(this);
        opt.rect = inner.adjusted(2, 1, -2, -1);
        opt.minimum = panel.progressMin;
        opt.maximum = panel.progressMax;
        opt.progress = std::clamp(panel.progressPosition, panel.progressMin, panel.progressMax);
        opt.textVisible = panel.percentShown;
        opt.text = QString::number(opt.progress) + "%";
        opt.textAlignment = Qt::AlignCenter;
        opt.state |= QStyle::State_Horizontal;
        style()->drawControl(QStyle::CE_ProgressBar, &opt, &p, this);
        break;
    }
    // Text, Date and Time panels all come here, since panelText picks the stored or the live text.
    default:
        p.setPen(palette().color(QPalette::WindowText));
        p.drawText(inner.adjusted(4, 0, -2, 0), Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine,
                   panelText(index));
        break;
    }

    // A sunken edge around every panel.
    p.setPen(palette().color(QPalette::Mid));
    p.drawLine(r.left(), r.top(), r.right() - 1, r.top());
    p.drawLine(r.left(), r.top(), r.left(), r.bottom() - 1);
    p.setPen(palette().color(QPalette::Light));
    p.drawLine(r.left(), r.bottom(), r.right(), r.bottom());
    p.drawLine(r.right(), r.top(), r.right(), r.bottom());
}
