// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QWidget;

namespace widgets {

// Tell an assistive tool that a widget's name or value changed.
void notifyNameChanged(QWidget *widget);
void notifyValueChanged(QWidget *widget, int value);

} // namespace widgets
