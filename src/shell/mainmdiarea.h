#pragma once
// The main window's MDI client area: a background picture centred in it and
// a logo kept near the bottom-right corner of the main window (top = window
// height - 170, left = window width - 190, outer size), placed on every repaint.
#include <QMdiArea>

class TMainMdiArea : public QMdiArea
{
    Q_OBJECT
public:
    explicit TMainMdiArea(QWidget *parent = nullptr);

    // Where the logo is drawn, in the area's viewport coordinates.
    QRect logoRect() const;
    static constexpr int LogoWidth = 160;
    static constexpr int LogoHeight = 76;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void drawBackground(QPainter &p);
    void drawLogo(QPainter &p, const QRect &r);
};
