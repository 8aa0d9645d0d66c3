#pragma once
// The program's mark (an orange disc with a white "S") and the icon made of
// it, which every window of the program carries instead of the toolkit's own.
#include <QIcon>

class QPainter;
class QRect;

void drawProgramMark(QPainter &p, const QRect &r);
QIcon programIcon();
