// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/widgets/accessiblechange.h"

#include <QAccessible>
#include <QWidget>

namespace widgets {

// Each function builds one Qt accessibility event on the stack and passes its address on at once,
// so nothing is allocated here.
void notifyNameChanged(QWidget *widget)
{
    QAccessibleEvent event(widget, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&event);
}

void notifyValueChanged(QWidget *widget, int value)
{
    QAccessibleValueChangeEvent event(widget, value);
    QAccessible::updateAccessibility(&event);
}

} // namespace widgets
