#pragma once

#include "range.h"

#include <QWidget>

// A horizontal progress bar filled in blocks (not smooth) to position / maximum.
// The blocks use the palette's Highlight role, the trough its Button role.
class ProgressBar : public QWidget {
    Q_OBJECT
public:
    explicit ProgressBar(QWidget *parent = nullptr);

    int minimum() const { return m_range.minimum; }
    int maximum() const { return m_range.maximum; }
    int position() const { return m_range.value; }
    const Range &range() const { return m_range; }
    void setMaximum(int value);
    void setPosition(int value); // held within minimum and maximum
    void step() { setPosition(m_range.value + 1); }

    int filledWidth() const; // pixels of the inner width covered by blocks

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Range m_range;
};
