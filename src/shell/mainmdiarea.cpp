/*
 * Paints the area's viewport in layers: a vertical gradient, a faint emblem in the middle and the
 * logo tile on top. The emblem follows the size of the viewport, while the logo follows the outer
 * size of the main window, so logoRect has to convert between the two coordinate systems on each
 * paint.
 */
#include "mainmdiarea.h"
#include "programicon.h"
#include <QPainter>

TMainMdiArea::TMainMdiArea(QWidget *parent)
    : QMdiArea(parent)
{
    setObjectName("MDIClient");
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
}

QRect TMainMdiArea::logoRect() const
{
    QWidget *main = window();
    const QRect outer = main->frameGeometry();
    // The outer frame's offset from the client area (title bar and borders).
    const QPoint clientOffset = main->geometry().topLeft() - outer.topLeft();
    // Taking off the client offset turns a distance from the outer frame into main window
    // coordinates. An outer size of 1200 x 660 with an offset of (3, 30) gives (1007, 460).
    const QPoint inMain(outer.width() - 190 - clientOffset.x(), outer.height() - 170 - clientOffset.y());
    // mapFrom needs an ancestor of the viewport, which window() provides.
    const QPoint at = viewport()->mapFrom(main, inMain);
    return QRect(at, QSize(LogoWidth, LogoHeight));
}

void TMainMdiArea::paintEvent(QPaintEvent *)
{
    QPainter p(viewport());
    drawBackground(p);
    drawLogo(p, logoRect());
}

void TMainMdiArea::drawBackground(QPainter &p)
{
    const QRect r = viewport()->rect();
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, QColor(96, 128, 168));
    g.setColorAt(1, QColor(40, 62, 96));
    p.fillRect(r, g);

    // The background picture: a faint emblem in the middle of the area.
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    // Half the shorter side: an area of 1000 x 600 gives a disc 300 across and letters 75 pixels
    // high. The lower limit of 12 below keeps the pixel size above zero in a tiny area.
    const int d = std::min(r.width(), r.height()) / 2;
    const QRect disc(r.center().x() - d / 2, r.center().y() - d / 2, d, d);
    p.setPen(QPen(QColor(255, 255, 255, 40), 6));
    p.setBrush(QColor(255, 255, 255, 18));
    p.drawEllipse(disc);
    QFont f = p.font();
    f.setBold(true);
    f.setPixelSize(std::max(12, d / 4));
    p.setFont(f);
    p.setPen(QColor(255, 255, 255, 60));
    p.drawText(disc, Qt::AlignCenter, "IQ");
    p.restore();
}

void TMainMdiArea::drawLogo(QPainter &p, const QRect &r)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(255, 255, 255, 160), 1.5));
    p.setBrush(QColor(20, 40, 70, 150));
    p.drawRoundedRect(QRectF(r).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);

    // In a tile 76 high the mark starts (76 - 44) / 2 = 16 below the top. It ends at 12 + 44 = 56,
    // and the texts start 8 further on, at 64.
    drawProgramMark(p, QRect(r.left() + 12, r.top() + (r.height() - 44) / 2, 44, 44));

    QFont f = p.font();
    f.setBold(true);
    p.setPen(Qt::white);
    f.setPixelSize(18);
    p.setFont(f);
    p.drawText(QRect(r.left() + 64, r.top() + r.height() / 2 - 24, r.width() - 62, 26), Qt::AlignLeft | Qt::AlignVCenter, "Salvern");
    f.setBold(false);
    f.setPixelSize(11);
    p.setFont(f);
    p.drawText(QRect(r.left() + 64, r.top() + r.height() / 2 + 2, r.width() - 62, 20), Qt::AlignLeft | Qt::AlignVCenter,
               "IQ Conversion");
    p.restore();
}
