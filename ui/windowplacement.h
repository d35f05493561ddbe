// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QPoint;
class QWidget;

namespace ui {

// Places a window that is not yet on screen centred on the whole desktop (all monitors
// together), with the frame the window manager will put around it, never above or left of
// the desktop's corner.
void centreOnDesktop(QWidget *window);

// Moves a window onto the monitor of another when it lies on a different one: at the same
// offset from the monitor's top-left corner, pulled back where it would overhang.
void bringToMonitorOf(QWidget *window, const QWidget *other);

// Places a window that is not yet on screen with its frame's top-left corner at the given
// point.
void placeFrameAt(QWidget *window, QPoint corner);

} // namespace ui
