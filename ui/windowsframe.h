// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/framebuttons.h"

#include <QMargins>

#include <optional>

class QWidget;

namespace ui {

// What Windows itself draws and does with a window's frame. Elsewhere these do nothing.
#ifdef _WIN32
// A fixed window gets the thin dialog frame, not the sizing one Qt gives any window it is not
// told otherwise; without a minimise box the title bar shows no icon. Called before the native
// window is made.
void setWindowsFrame(QWidget *window, FrameButtons buttons);
// Keeps the native window disabled while the widget is: Qt disables a window natively only
// while a modal box blocks it, and enables it again when the box goes.
void followEnabledNatively(QWidget *window);
// The frame Windows draws around the window, as it stands (the native window is made if it
// was not yet); Qt's own figure for it can be a few pixels off.
std::optional<QMargins> windowsFrameMargins(QWidget *window);
#else
inline void setWindowsFrame(QWidget *, FrameButtons) {}
inline void followEnabledNatively(QWidget *) {}
inline std::optional<QMargins> windowsFrameMargins(QWidget *)
{
    return std::nullopt;
}
#endif

} // namespace ui
