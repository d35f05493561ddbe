#pragma once

#include <QColor>
#include <QRect>

#include <QString>

class QPainter;
class QPalette;

// Classic 3-D edges shared by the widgets. Each ring is 1 pixel: its top and left edges in
// topLeft, its bottom and right edges in bottomRight (which owns the top-right and
// bottom-left corners). Return the rectangle left inside.
QRect drawFrame3D(QPainter &painter, QRect rect, const QColor &topLeft, const QColor &bottomRight,
                  int width);

// The sunken 2-pixel client edge: outer ring Mid/Light, inner ring Shadow/Midlight.
QRect drawSunkenEdge(QPainter &painter, const QRect &rect, const QPalette &palette);

// A caption as drawn with mnemonics shown: "&" before a character is hidden, "&&" is one "&".
QString stripMnemonics(const QString &caption);
