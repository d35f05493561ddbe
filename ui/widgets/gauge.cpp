// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/widgets/gauge.h"

#include "ui/widgets/colours.h"

#include <QPainter>

#include <algorithm>

namespace widgets {

// Paints the inherited range's progress as a bar rising in a framed box. paintEvent hands the
// range to barHeight, which depends on its arguments alone, and fills that many rows from the
// bottom.
Gauge::Gauge(QWidget *parent) : RangeBar(parent), m_fore(colours::clBlack), m_back(colours::clWhite) {}

void Gauge::setColours(const QColor &fore, const QColor &back)
{
    m_fore = fore;
    m_back = back;
    update();
}

int Gauge::barHeight(int innerHeight, int minValue, int maxValue, int progress)
{
    if (maxValue <= minValue || innerHeight <= 0)
        return 0;
    // 64-bit: the products overflow int for large ranges.
    const qint64 done = std::clamp<qint64>(qint64(progress) - minValue, 0, qint64(maxValue) - minValue);
    // Rounding down to a whole percentage first moves the bar in steps: 1 of 3 gives 33, and an
    // inner height of 98 then gives 99 * 33 / 100 = 32 rows.
    const qint64 percent = 100 * done / (qint64(maxValue) - minValue);
    // At 100 percent the product is one row more than the inner height, hence the cap.
    return int(std::min<qint64>((qint64(innerHeight) + 1) * percent / 100, innerHeight));
}

QSize Gauge::sizeHint() const
{
    return QSize(17, 100); // a narrow upright bar
}

void Gauge::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), colours::clBlack);
    const QRect inner = rect().adjusted(1, 1, -1, -1);
    if (!inner.isValid())
        return;
    painter.fillRect(inner, m_back);
    const int bar = barHeight(inner.height(), range().minimum, range().maximum, range().value);
    painter.fillRect(QRect(inner.left(), inner.bottom() + 1 - bar, inner.width(), bar), m_fore);
}

} // namespace widgets
