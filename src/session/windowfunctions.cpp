/*
 * Shows coloured messages in status bar panels, and helps with the cursor, the import file dialog,
 * window placement and combo boxes. sfg_DisplayBar puts the kind and text into the global slots
 * gStatusType and gStatusMsg and makes the panel owner-drawn; when the bar paints,
 * sfg_StatusBarDisplay turns the panel index back into a slot and draws from it. The slots are not
 * kept per bar, so two bars showing the same slot show the same message. Storing and drawing must
 * apply the same shift for a button panel, or a message would appear in the wrong place.
 */
#include "windowfunctions.h"
#include "commonfunctions.h"
#include "dialogseam.h"
#include "settings.h"
#include "sessionstate.h"
#include "statuspanelbar.h"
#include <QComboBox>
#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QWidget>

namespace {
// Panel numbers given to the message routines count from the first message
// panel; a button in panel 1 moves every message panel one up.
int shiftedPanel(const StatusPanelBar *bar, int xPanel) { return bar->hasButtonPanel() ? xPanel + 1 : xPanel; }

// The small picture at the left of a message panel: a disc in the kind's own
// colour with a white sign on it.
void drawKindIcon(QPainter &p, const QString &kind, const QPoint &at)
{
    // A grey disc with a bullet stays in use for a kind that matches none of those below.
    QColor disc(128, 128, 128);
    QString sign = QStringLiteral("\u2022");
    if (kind == "Msg") {
        disc = QColor(0, 140, 0);
        sign = QStringLiteral("\u2713");
    } else if (kind == "Info") {
        disc = QColor(0, 90, 200);
        sign = QStringLiteral("i");
    } else if (kind == "Error") {
        disc = QColor(128, 0, 0);
        sign = QStringLiteral("\u00d7");
    } else if (kind == "Warn") {
        disc = QColor(220, 120, 0);
        sign = QStringLiteral("!");
    } else if (kind == "Alert") {
        disc = QColor(200, 0, 0);
        sign = QStringLiteral("!");
    }
    const QRectF box(at.x(), at.y(), 14, 14);
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::white, 1));
    p.setBrush(disc);
    if (kind == "Warn") {
        QPainterPath triangle;
        triangle.moveTo(box.center().x(), box.top());
        triangle.lineTo(box.right(), box.bottom());
        triangle.lineTo(box.left(), box.bottom());
        triangle.closeSubpath();
        p.drawPath(triangle);
    } else {
        p.drawEllipse(box);
    }
    QFont f = p.font();
    f.setBold(true);
    f.setPointSize(7);
    p.setFont(f);
    p.setPen(Qt::white);
    // The triangle is narrow at the top, so its sign is centred in a box starting 2 pixels lower,
    // which moves it down by 1 pixel.
    p.drawText(box.adjusted(0, kind == "Warn" ? 2 : 0, 0, 0), Qt::AlignCenter, sign);
    p.restore();
}

// Qt keeps override cursors on a stack. Replacing the top entry instead of pushing another means
// that "BUSY" followed by "SQL" adds one entry at most.
void setOverride(const QCursor &cursor)
{
    if (QGuiApplication::overrideCursor())
        QGuiApplication::changeOverrideCursor(cursor);
    else
        QGuiApplication::setOverrideCursor(cursor);
}
}

// Either output pointer may be null. For an unknown kind both targets are left untouched, so a
// caller can fill in its defaults first, as sfg_StatusBarDisplay does.
bool sfg_StatusKindColours(const QString &xType, QColor *background, QColor *text)
{
    QColor bg, fg;
    if (xType == "Msg") {
        bg = QColor(213, 255, 213);
        fg = Qt::black;
    } else if (xType == "Info") {
        bg = QColor(255, 243, 159);
        fg = Qt::black;
    } else if (xType == "Error") {
        bg = QColor(255, 0, 0);
        fg = Qt::white;
    } else if (xType == "Warn") {
        bg = QColor(255, 255, 0);
        fg = Qt::black;
    } else if (xType == "Alert") {
        bg = QColor(255, 166, 166);
        fg = Qt::black;
    } else {
        return false;
    }
    if (background)
        *background = bg;
    if (text)
        *text = fg;
    return true;
}

int sfg_StatusSlotOfPanel(const StatusPanelBar *bar, int panel)
{
    // The first message panel is 2 beside a button panel, else 1. With a button, panels 2 to 7
    // give slots 1 to 6, and panel 1 gives 1 - 2 = -1, hence 0.
    const int a = bar->hasButtonPanel() ? 2 : 1;
    const int i = panel - a;
    return i >= 0 && i <= 5 ? i + 1 : 0;
}

void sfg_DisplayBar(const QString &xType, const QString &xMsg, StatusPanelBar *bar, int xPanel)
{
    if (!bar)
        return;
    const int panel = shiftedPanel(bar, xPanel);
    bar->setPanelStyle(panel, StatusPanelBar::Style::Text);
    // The slot is the panel number the caller gave, whatever the shift.
    const int slot = bar->hasButtonPanel() ? panel - 1 : panel;
    // For a number outside 1 to 6 nothing is stored, and sfg_StatusBarDisplay draws nothing in
    // that panel.
    if (slot >= 1 && slot <= 6) {
        gStatusMsg[slot] = xMsg;
        gStatusType[slot] = xType;
    }
    // Comes after the slot is filled, because the repaint it schedules reads the message from
    // there.
    bar->setPanelStyle(panel, StatusPanelBar::Style::OwnerDraw);
    // The whole message, however narrow the panel.
    bar->setPanelToolTip(panel, xMsg);
    sfg_ProcessMessages();
}

void sfg_ResetStatusBar(StatusPanelBar *bar, int xPanel)
{
    if (!bar)
        return;
    const int panel = shiftedPanel(bar, xPanel);
    // The slot keeps its message; it is no longer shown because the draw handler is not called for
    // a Text panel.
    bar->setPanelStyle(panel, StatusPanelBar::Style::Text);
    bar->setPanelToolTip(panel, QString());
}

void sfg_StatusBarDisplay(StatusPanelBar *bar, int panel, QPainter &painter, const QRect &rect)
{
    if (!bar)
        return;
    const int slot = sfg_StatusSlotOfPanel(bar, panel);
    if (slot == 0)
        return;
    const QString kind = gStatusType[slot];
    const QString text = gStatusMsg[slot];

    QFont font = bar->font();
    font.setPointSize(8);
    painter.setFont(font);

    QColor background = bar->palette().color(QPalette::Window);
    QColor textColour = bar->palette().color(QPalette::WindowText);
    sfg_StatusKindColours(kind, &background, &textColour);

    painter.fillRect(rect, background);
    painter.setPen(textColour);
    // The icon starts 6 pixels in and is 14 wide, so it ends at 20 and leaves a gap of 10 before
    // the text. The width is held at 0 or more for very narrow panels.
    painter.drawText(QRect(rect.left() + 30, rect.top() + 2, std::max(0, rect.width() - 30), rect.height() - 2),
                     Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
    drawKindIcon(painter, kind, QPoint(rect.left() + 6, rect.top() + 2));
    // No message processing here: this runs inside a paint, and a repaint
    // requested from within a paint would recurse. sfg_DisplayBar lets the
    // messages run instead.
}

QString sfg_ChooseImportFile(const QString &title)
{
    const QString remembered = sfg_ReadSession_INIFile("IQCFolder");
    const QString folder = remembered.trimmed().isEmpty() ? gEXEPath : remembered;
    const QString file = dialogs().chooseOpenFile(title, folder, QString());
    if (file.trimmed().isEmpty())
        return QString();
    // Either kind of slash may come last. For "/data/in/a.csv" cut is 8 and "/data/in/" is
    // remembered, with its closing slash. Without a slash cut is -1 and an empty folder is stored,
    // so the next call opens in the program folder.
    const qsizetype cut = std::max(file.lastIndexOf('/'), file.lastIndexOf('\\'));
    sfg_WriteSession_INIFile("IQCFolder", file.left(cut + 1));
    return file;
}

void sfg_SetCursor(const QString &xType)
{
    // Without a GUI application there is no cursor to set, so a console run returns here.
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return;
    const QString t = xType.toUpper();
    if (t == "RESET") {
        // Empties the whole stack, including override cursors set by other code.
        while (QGuiApplication::overrideCursor())
            QGuiApplication::restoreOverrideCursor();
    } else if (t == "BUSY") {
        setOverride(QCursor(Qt::WaitCursor));
    } else if (t == "HAND") {
        setOverride(QCursor(Qt::PointingHandCursor));
    } else if (t == "SQL") {
        setOverride(QCursor(Qt::BusyCursor));
    }
    sfg_ProcessMessages();
}

// A screen of 1080 and a window of 700 give 190, and an offset of 2 makes it 210. A window larger
// than the screen gives a negative position; a negative offset is ignored.
int sfg_CentredPosition(int screenSize, int windowSize, int xOffSet)
{
    int pos = (screenSize - windowSize) / 2;   // C++ division rounds toward zero
    if (xOffSet > 0)
        pos += xOffSet * 10;
    return pos;
}

namespace {
// Falls back to the primary screen, and to an empty rectangle when there is no screen at all, so
// callers then calculate with a size of 0.
QRect screenGeometry(const QWidget *window)
{
    QScreen *screen = window ? window->screen() : nullptr;
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry() : QRect();
}
}

int sfg_SetFormTop(const QWidget *window, int xOffSet)
{
    if (!window)
        return 0;
    // frameGeometry counts the title bar and borders, so the window is centred as the user sees
    // it.
    return sfg_CentredPosition(screenGeometry(window).height(), window->frameGeometry().height(), xOffSet);
}

int sfg_SetFormLeft(const QWidget *window, int xOffSet)
{
    if (!window)
        return 0;
    return sfg_CentredPosition(screenGeometry(window).width(), window->frameGeometry().width(), xOffSet);
}

// The comparison is case-sensitive and the first match wins. An empty xString finds the first
// blank item, if there is one.
int sfg_FindComboIndex(const QString &xString, const QComboBox *combo, bool xStripCode)
{
    if (!combo)
        return -1;
    const QString wanted = xString.trimmed();
    for (int i = 0; i < combo->count(); ++i) {
        QString item = combo->itemText(i);
        // With stripping, "01" finds the item "01 - North"; without it, the full item text has to
        // be given.
        if (xStripCode)
            item = sfg_StripCode(item, "-", "Y");
        if (item.trimmed() == wanted)
            return i;
    }
    return -1;
}
