// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>

class QWidget;

namespace ui {

// The states a window of the program may take. None is ever maximised or full-screen or of
// another size than its fixed one: where a window manager does it anyway, the window goes back
// at once to its normal state, size and place. A window may be minimised only while
// mayMinimise says so (none given: never); otherwise it comes straight back, raised, and
// active again if it was the active one.
void keepWindowStates(QWidget *window, std::function<bool()> mayMinimise = {});

// Shown and not minimised: a window the pupil can see and reach.
bool isOnScreen(const QWidget *window);

// Raises a window and makes it the active one.
void bringForward(QWidget *window);

} // namespace ui
