// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/widgets/drawing.h"

#include "quiz/cp1251.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPalette>

#include <algorithm>

namespace widgets {

// Paints classic 3-D edges and works out what caption text shows. drawFrame3D peels a rectangle
// ring by ring and returns what is left, which drawSunkenEdge feeds back in to nest its second
// ring. The text helpers stand apart from the painting and only compute a result.
QRect drawFrame3D(QPainter &painter, QRect rect, const QColor &topLeft, const QColor &bottomRight, int width)
{
    for (int ring = 0; ring < width && rect.isValid(); ++ring) {
        painter.fillRect(QRect(rect.left(), rect.top(), rect.width() - 1, 1), topLeft);
        painter.fillRect(QRect(rect.left(), rect.top(), 1, rect.height() - 1), topLeft);
        painter.fillRect(QRect(rect.right(), rect.top(), 1, rect.height()), bottomRight);
        painter.fillRect(QRect(rect.left(), rect.bottom(), rect.width(), 1), bottomRight);
        rect.adjust(1, 1, -1, -1);
    }
    return rect;
}

QRect drawSunkenEdge(QPainter &painter, const QRect &rect, const QPalette &palette)
{
    const QRect inner = drawFrame3D(painter, rect, palette.color(QPalette::Mid), palette.color(QPalette::Light), 1);
    return drawFrame3D(painter, inner, palette.color(QPalette::Shadow), palette.color(QPalette::Midlight), 1);
}

QString stripMnemonics(const QString &caption)
{
    QString shown;
    shown.reserve(caption.size());
    for (qsizetype i = 0; i < caption.size(); ++i) {
        // The ++i steps from the mark to its character, so "&&" adds one "&" and a last lone "&"
        // ends the loop.
        if (caption[i] == u'&' && ++i == caption.size())
            break;
        shown += caption[i];
    }
    return shown;
}

qsizetype mostVisibleCharacters(const QFont &font, int width)
{
    const QFontMetrics metrics(font);
    int narrowest = metrics.maxWidth();
    for (int byte = ' '; byte < 256; ++byte) {
        const int advance = metrics.horizontalAdvance(QChar(quiz::cp1251CodeUnit(static_cast<unsigned char>(byte))));
        // Characters with no advance are skipped, or they would pull the divisor below down to its
        // floor of 1.
        if (advance > 0)
            narrowest = std::min(narrowest, advance);
    }
    // For 100 pixels and a narrowest advance of 3 this is 4 * (33 + 2) = 140. A negative width
    // counts as 0.
    return 4 * (qsizetype(std::max(width, 0)) / std::max(narrowest, 1) + 2);
}

} // namespace widgets
