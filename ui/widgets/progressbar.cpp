// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/widgets/progressbar.h"

#include "ui/widgets/drawing.h"

#include <QPainter>

#include <algorithm>

namespace widgets {

namespace {

constexpr int blockGap = 2;

// The frame ring, then one pixel of trough round the blocks.
QRect blockArea(const QRect &rect)
{
    return rect.adjusted(2, 2, -2, -2);
}

int blockWidth(const QRect &area)
{
    // Two thirds of the height, rounded down: a bar 17 high has an area 13 high and blocks 8 wide.
    // The minimum of 1 keeps very low bars from having blocks without width.
    return std::max(1, area.height() * 2 / 3);
}

} // namespace

ProgressBar::ProgressBar(QWidget *parent) : RangeBar(parent) {}

int ProgressBar::filledWidth() const
{
    const QRect area = blockArea(rect());
    const Range &held = range();
    // An empty range shows no fill, and this also keeps the division by span from dividing by
    // zero.
    if (held.maximum <= held.minimum || !area.isValid())
        return 0;
    const qint64 span = qint64(held.maximum) - held.minimum;
    const qint64 target = qint64(area.width()) * (held.value - held.minimum) / span;
    // Whole blocks are laid while the fill has not reached its target; the last may overshoot.
    const int step = blockWidth(area) + blockGap;
    // Rounds up to whole blocks. In an area 146 wide with a step of 10, a target of 73 gives 8
    // blocks and a fill of 78, without the gap after the last; a full bar gives 15 blocks, 148,
    // which is cut to 146.
    const qint64 blocks = (target + step - 1) / step;
    if (blocks == 0)
        return 0;
    return int(std::min<qint64>(area.width(), blocks * step - blockGap));
}

QSize ProgressBar::sizeHint() const
{
    return QSize(150, 17);
}

void ProgressBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QPalette &pal = palette();
    const QRect trough = drawFrame3D(painter, rect(), pal.color(QPalette::Mid), pal.color(QPalette::Light), 1);
    painter.fillRect(trough, pal.color(QPalette::Button));

    const QRect area = blockArea(rect());
    const int filled = filledWidth();
    // The clip cuts the last block where filledWidth() was limited to the area; the step below
    // must match the one used there.
    painter.setClipRect(QRect(area.topLeft(), QSize(filled, area.height())));
    const int step = blockWidth(area) + blockGap;
    for (int x = area.left(); x < area.left() + filled; x += step)
        painter.fillRect(QRect(x, area.top(), blockWidth(area), area.height()), pal.color(QPalette::Highlight));
}

} // namespace widgets
