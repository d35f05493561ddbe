// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/framebuttons.h"

#include <QMargins>
#include <QPoint>

#include <functional>
#include <optional>

class QObject;
class QWidget;

namespace ui {

// What an X11 window manager is asked and told about a window's frame. On other platforms,
// and where no window manager answers, these do nothing.

// The frame the window manager will put around the window: asked for before the window is
// first mapped (_NET_REQUEST_FRAME_EXTENTS), with a short wait for the answer.
std::optional<QMargins> frameExtentsBeforeMap(QWidget *window);

// The functions and title-bar buttons a window offers beside moving, as Motif hints. Qt writes
// its own from the window flags and always adds resizing; these replace them on every show.
// Where the window manager honours the hints, a fixed window offers exactly these.
void keepFrameButtons(QWidget *window, FrameButtons buttons);

// The same for a window beside the main one (About, results), which besides has no task-bar or
// pager entry and no icon of its own: the program has one task-bar entry. It is transient only
// for the window set as its transient parent, and then a dialog to the window manager; without
// one, a normal window that may lie behind the others.
void keepSecondaryWindow(QWidget *window, FrameButtons buttons);

// Calls `told` each time the window manager sets or changes the frame of the window
// (_NET_FRAME_EXTENTS), with the frame and where the client area then stands on the screen,
// for as long as `owner` lives.
void onFrameExtents(QObject *owner, QWidget *window, std::function<void(QMargins frame, QPoint client)> told);

// Takes back the maximised and full-screen states a window manager put on the window
// (_NET_WM_STATE), also a maximising in one direction only, which Qt does not report.
void dropSizeStates(QWidget *window);

} // namespace ui
