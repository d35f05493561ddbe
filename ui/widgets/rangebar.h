// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/widgets/range.h"

#include <QWidget>

namespace widgets {

// What a gauge and the progress bar share: a value held within a range, which the kind draws
// and a screen reader reads as a progress bar's value. Never a tab stop.
class RangeBar : public QWidget {
    Q_OBJECT
public:
    const Range &range() const { return m_range; }

protected:
    explicit RangeBar(QWidget *parent);

    // Each redraws and tells a screen reader only when the range changed.
    void changeMaximum(int value); // the value is lowered with it
    void changeValue(int value);   // held within the range

private:
    Range m_range;
};

} // namespace widgets
