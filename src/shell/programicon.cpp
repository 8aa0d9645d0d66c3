/*
 * Paints the mark in any rectangle and builds the icon from seven separate drawings, so each
 * listed size is drawn afresh instead of scaled.
 */
#include "programicon.h"
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

void drawProgramMark(QPainter &p, const QRect &r)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath disc;
    disc.addEllipse(r);
    p.setBrush(QColor(230, 160, 30));
    p.setPen(Qt::NoPen);
    p.drawPath(disc);
    QFont f = p.font();
    f.setBold(true);
    // The letter takes 26/44 of the height, at least 6 pixels: 9 at size 16, 151 at size 256.
    f.setPixelSize(std::max(6, r.height() * 26 / 44));
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(r, Qt::AlignCenter, "S");
    p.restore();
}

QIcon programIcon()
{
    // Made at the first call and shared afterwards; pixmaps need the application object to exist
    // by then.
    static const QIcon icon = [] {
        QIcon made;
        for (int size : { 16, 24, 32, 48, 64, 128, 256 }) {
            QPixmap pm(size, size);
            pm.fill(Qt::transparent);
            QPainter p(&pm);
            drawProgramMark(p, QRect(0, 0, size, size));
            p.end();
            made.addPixmap(pm);
        }
        return made;
    }();
    return icon;
}
