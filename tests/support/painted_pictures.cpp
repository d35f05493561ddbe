// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/painted_pictures.h"

#include <QPainter>
#include <QPainterPath>

#include <utility>

namespace testsupport::painted {

namespace {

// The pictures' sixteen-colour palette, as the named colours of the windows have it.
const QColor black{0, 0, 0};
const QColor green{0, 128, 0};
const QColor olive{128, 128, 0};
const QColor navy{0, 0, 128};
const QColor purple{128, 0, 128};
const QColor grey{128, 128, 128};
const QColor red{255, 0, 0};
const QColor lime{0, 255, 0};
const QColor yellow{255, 255, 0};
const QColor blue{0, 0, 255};
const QColor fuchsia{255, 0, 255};
const QColor aqua{0, 255, 255};
const QColor white{255, 255, 255};

// A two-colour checkerboard, aligned to the picture's pixel grid.
QBrush checkerboard(const QColor &even, const QColor &odd)
{
    QImage tile(2, 2, QImage::Format_RGB32);
    tile.setPixelColor(0, 0, even);
    tile.setPixelColor(1, 1, even);
    tile.setPixelColor(1, 0, odd);
    tile.setPixelColor(0, 1, odd);
    return QBrush(tile);
}

// A plus sign of 6 x 6 pixels, bars 2 thick, with its top-left corner at (left, top).
QPainterPath plusSign(int left, int top)
{
    QPainterPath path;
    path.moveTo(left + 2, top);
    for (const auto &[x, y] :
         {std::pair{4, 0}, {4, 2}, {6, 2}, {6, 4}, {4, 4}, {4, 6}, {2, 6}, {2, 4}, {0, 4}, {0, 2}, {2, 2}})
        path.lineTo(left + x, top + y);
    path.closeSubpath();
    return path;
}

} // namespace

QImage programIcon(int side)
{
    QImage image(side, side, QImage::Format_RGB32);
    image.fill(fuchsia);
    QPainter painter(&image);
    // The 32-pixel picture keeps its hard pixels; larger ones are the same drawing, smoothed.
    painter.setRenderHint(QPainter::Antialiasing, side != 32);
    painter.scale(side / 32.0, side / 32.0);
    painter.setPen(Qt::NoPen);

    // Bands run from bottom-left to top-right, bounded by lines x + y = c; thin black lines part
    // them. At 32 pixels each black line is the pixels with x + y = 15, 31 and 47.
    const auto band = [&painter](qreal from, qreal to, const QColor &colour) {
        const QPointF corners[] = {{from, 0}, {to, 0}, {0, to}, {0, from}};
        painter.setBrush(colour);
        painter.drawPolygon(corners, 4);
    };
    band(16.5, 31.5, aqua);
    band(32.5, 47.5, green);
    for (const qreal line : {15.5, 31.5, 47.5})
        band(line, line + 1, black);

    QPainterPath letter;
    letter.moveTo(1, 4);
    for (const QPointF corner : {QPointF(5, 4), QPointF(5, 13), QPointF(11, 4), QPointF(16, 4), QPointF(9, 15),
                                 QPointF(16, 28), QPointF(11, 28), QPointF(5, 19), QPointF(5, 28), QPointF(1, 28)})
        letter.lineTo(corner);
    letter.closeSubpath();
    const QPainterPath signs[] = {letter, plusSign(17, 13), plusSign(25, 13)};

    painter.setPen(QPen(yellow, 2, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    painter.setBrush(Qt::NoBrush);
    for (const QPainterPath &sign : signs)
        painter.drawPath(sign);
    for (const QPainterPath &sign : signs)
        painter.fillPath(sign, black);
    painter.end();
    return image;
}

QImage door()
{
    QImage image(18, 18, QImage::Format_RGB32);
    image.fill(olive);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, false);

    // The exit sign above the door.
    painter.fillRect(QRect(8, 0, 7, 4), black);
    painter.fillRect(QRect(9, 1, 5, 2), lime);

    // The floor; its left end stays olive, the transparent colour is read there.
    painter.fillRect(QRect(1, 16, 17, 2), grey);

    // The opening behind the frame.
    painter.fillRect(QRect(8, 5, 7, 10), checkerboard(aqua, white));
    painter.setPen(navy);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRect(7, 4, 8, 11));

    // The leaf, swung open towards the viewer on its left-hand hinge.
    const QPoint leaf[] = {{7, 4}, {2, 6}, {2, 16}, {7, 15}};
    painter.setBrush(checkerboard(fuchsia, purple));
    painter.drawPolygon(leaf, 4);
    painter.end();
    return image;
}

QImage smiley()
{
    QImage image(29, 27, QImage::Format_RGB32);
    image.fill(white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, false); // five flat colours

    painter.setPen(black);
    painter.setBrush(yellow);
    painter.drawEllipse(QRect(2, 1, 24, 24));

    painter.setPen(Qt::NoPen);
    painter.setBrush(blue);
    painter.drawEllipse(QRect(9, 7, 3, 5));
    painter.drawEllipse(QRect(17, 7, 3, 5));

    painter.fillRect(QRect(12, 13, 2, 2), black);
    painter.fillRect(QRect(15, 13, 2, 2), black);

    painter.setPen(QPen(red, 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawArc(QRect(8, 7, 13, 12), 200 * 16, 140 * 16);
    painter.end();
    return image;
}

} // namespace testsupport::painted
