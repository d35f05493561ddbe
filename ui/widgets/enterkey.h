// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QWidget;

namespace widgets {

// Return and the keypad's Enter press the push button that has the keyboard focus, as Space
// does, on every button of the window; Esc presses nothing. No button is a default button.
void pressFocusedButtonOnEnter(QWidget *window);

} // namespace widgets
