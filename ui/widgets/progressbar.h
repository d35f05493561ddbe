// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/widgets/rangebar.h"

namespace widgets {

// A horizontal progress bar filled in blocks (not smooth) to position / maximum.
// The blocks use the palette's Highlight role, the trough its Button role.
class ProgressBar : public RangeBar {
    Q_OBJECT
public:
    explicit ProgressBar(QWidget *parent = nullptr);

    void setMaximum(int value) { changeMaximum(value); }
    void setPosition(int value) { changeValue(value); } // held within the range
    void step() { setPosition(range().value + 1); }

    int filledWidth() const; // pixels of the inner width covered by blocks

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace widgets
