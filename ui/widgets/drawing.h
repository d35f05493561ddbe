// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QRect>

#include <QString>

#include <algorithm>

class QFont;
class QPainter;
class QPalette;

namespace widgets {

// Classic 3-D edges shared by the widgets. Each ring is 1 pixel: its top and left edges in
// topLeft, its bottom and right edges in bottomRight (which owns the top-right and
// bottom-left corners). Return the rectangle left inside.
QRect drawFrame3D(QPainter &painter, QRect rect, const QColor &topLeft, const QColor &bottomRight, int width);

// The sunken 2-pixel client edge: outer ring Mid/Light, inner ring Shadow/Midlight.
QRect drawSunkenEdge(QPainter &painter, const QRect &rect, const QPalette &palette);

// A caption as drawn with mnemonics shown: "&" before a character is hidden, "&&" is one "&".
QString stripMnemonics(const QString &caption);

// How many characters from the start of a one-line text can show in width pixels of font, at
// most: as many as fit at the narrowest advance a test text's character has, twice over for
// "&" marks and tabs (of two characters in a row, one advances at least that far) and twice
// again for kerning. What lies beyond them never shows, so it is never laid out.
qsizetype mostVisibleCharacters(const QFont &font, int width);

// The part of a text on one line that can show when at most `most` characters of it do: its
// first line only, from the start or, centred, around the middle. For QStringView and the
// bytes of a test text alike, so that nothing beyond it is ever converted.
template <typename View>
View oneLinePart(View text, qsizetype most, bool centred)
{
    const auto lineEnd = std::find_if(text.begin(), text.end(), [](auto c) { return c == '\r' || c == '\n'; });
    const auto length = static_cast<qsizetype>(lineEnd - text.begin());
    const qsizetype shown = std::min(length, std::max<qsizetype>(most, 0));
    const qsizetype start = centred ? (length - shown) / 2 : 0;
    return View(text.data() + start, static_cast<typename View::size_type>(shown));
}

} // namespace widgets
