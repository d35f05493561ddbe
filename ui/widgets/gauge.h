#pragma once

#include <QColor>
#include "range.h"

#include <QWidget>

// A vertical bar gauge: 1-pixel black frame, inner area in the back colour, and a bar in the
// fore colour rising from the inner bottom edge. No percentage text.
class Gauge : public QWidget {
    Q_OBJECT
public:
    explicit Gauge(QWidget *parent = nullptr);

    int minValue() const { return m_range.minimum; }
    int maxValue() const { return m_range.maximum; }
    int progress() const { return m_range.value; }
    const Range &range() const { return m_range; }
    void setMaxValue(int value);   // progress is kept within range
    void setProgress(int value);   // held within minimum and maximum
    void setColours(const QColor &fore, const QColor &back);

    // Bar height for an inner height: (inner + 1) * p / 100 rounded down, capped at inner,
    // where p is the whole percentage 100 * (progress - min) / (max - min), 0 when max == min.
    static int barHeight(int innerHeight, int minValue, int maxValue, int progress);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Range m_range;
    QColor m_fore;
    QColor m_back;
};
