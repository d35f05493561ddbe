// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/widgets/rangebar.h"

#include <QColor>

namespace widgets {

// A vertical bar gauge: 1-pixel black frame, inner area in the back colour, and a bar in the
// fore colour rising from the inner bottom edge. No percentage text.
class Gauge : public RangeBar {
    Q_OBJECT
public:
    explicit Gauge(QWidget *parent = nullptr);

    void setMaxValue(int value) { changeMaximum(value); } // progress is kept within range
    void setProgress(int value) { changeValue(value); }   // held within the range
    void setColours(const QColor &fore, const QColor &back);

    // Bar height for an inner height: (inner + 1) * p / 100 rounded down, capped at inner,
    // where p is the whole percentage 100 * (progress - min) / (max - min), 0 when max == min.
    static int barHeight(int innerHeight, int minValue, int maxValue, int progress);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_fore;
    QColor m_back;
};

} // namespace widgets
