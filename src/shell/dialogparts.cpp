/*
 * Builds the widgets that the system dialogs have in common. The picture is painted at run time
 * onto a transparent pixmap, with either a letter-like sign or a padlock on a shaded disc, so no
 * image files are needed. Each widget is created under the parent passed in, which then owns it;
 * the caller sets object names for the text and value boxes and places everything in a layout.
 */
#include "dialogparts.h"
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QTextEdit>

namespace {
QPixmap drawPicture(DialogPicture kind)
{
    QPixmap pm(64, 64);
    // A new QPixmap holds undefined pixels, so it must be filled before painting.
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QColor colour;
    QString sign;
    switch (kind) {
    case DialogPicture::Error: colour = QColor(200, 30, 30); sign = QStringLiteral("\u00d7"); break;
    case DialogPicture::Message: colour = QColor(30, 100, 200); sign = QStringLiteral("i"); break;
    case DialogPicture::Question: colour = QColor(40, 140, 60); sign = QStringLiteral("?"); break;
    // No sign is needed because the padlock is drawn from shapes below.
    case DialogPicture::Access: colour = QColor(210, 140, 20); sign = QString(); break;
    }
    // The gradient's centre lies up and left of the disc's centre at (32, 32), which gives the
    // look of light falling from that side.
    QRadialGradient g(QPointF(26, 22), 34);
    g.setColorAt(0, colour.lighter(150));
    g.setColorAt(1, colour);
    p.setPen(QPen(colour.darker(140), 2));
    p.setBrush(g);
    p.drawEllipse(QRectF(4, 4, 56, 56));
    if (kind == DialogPicture::Access) {
        // A padlock.
        p.setPen(QPen(Qt::white, 4));
        p.setBrush(Qt::NoBrush);
        // Qt counts arc angles in sixteenths of a degree, so 180 * 16 is a half circle, here the
        // upper one. The rectangle's middle is at y = 14 + 11 = 25, where the two straight lines
        // take over; the body starts at y = 29 and covers their ends at 30.
        p.drawArc(QRectF(22, 14, 20, 22), 0, 180 * 16);
        p.drawLine(QPointF(22, 25), QPointF(22, 30));
        p.drawLine(QPointF(42, 25), QPointF(42, 30));
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawRoundedRect(QRectF(17, 29, 30, 21), 3, 3);
        p.setBrush(colour.darker(130));
        p.drawEllipse(QRectF(29, 35, 6, 6));
    } else {
        QFont f = p.font();
        f.setBold(true);
        // A pixel size keeps the sign in proportion to the 64-pixel picture whatever the screen's
        // resolution.
        f.setPixelSize(36);
        p.setFont(f);
        p.setPen(Qt::white);
        p.drawText(QRect(0, 0, 64, 64), Qt::AlignCenter, sign);
    }
    return pm;
}
}

QLabel *makeDialogPicture(DialogPicture kind, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setObjectName("imgPicture");
    label->setPixmap(drawPicture(kind));
    label->setFixedSize(72, 72);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

QTextEdit *makeCentredTextBox(QWidget *parent)
{
    auto *box = new QTextEdit(parent);
    box->setReadOnly(true);
    box->setFocusPolicy(Qt::NoFocus);
    box->setAcceptRichText(false);
    // Alignment is set as the document's default, so it also holds for text put in later, with no
    // need to format each paragraph.
    QTextOption option = box->document()->defaultTextOption();
    option.setAlignment(Qt::AlignHCenter);
    box->document()->setDefaultTextOption(option);
    QFont f = box->font();
    f.setBold(true);
    box->setFont(f);
    return box;
}

QLineEdit *makeValueBox(QWidget *parent, bool centred)
{
    auto *box = new QLineEdit(parent);
    box->setReadOnly(true);
    box->setFocusPolicy(Qt::NoFocus);
    if (centred)
        box->setAlignment(Qt::AlignCenter);
    return box;
}

QString dialogBoxText(const QString &message) { return "\r" + message; }
