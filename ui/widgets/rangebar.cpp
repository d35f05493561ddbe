// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/widgets/rangebar.h"

#include "ui/widgets/accessiblechange.h"

namespace widgets {

// Passes each change through Range first, then repaints and announces the value it ends with: at
// value 80, changeMaximum(50) announces 50.
RangeBar::RangeBar(QWidget *parent) : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
}

void RangeBar::changeMaximum(int value)
{
    if (!m_range.setMaximum(value))
        return;
    update();
    // Also sent when only the maximum moved.
    notifyValueChanged(this, m_range.value);
}

void RangeBar::changeValue(int value)
{
    if (!m_range.setValue(value))
        return;
    update();
    notifyValueChanged(this, m_range.value);
}

} // namespace widgets
