// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QMargins>

#include <optional>

class QWidget;

// What an X11 window manager is asked and told about a window's frame. On other platforms,
// and where no window manager answers, these do nothing.

// The frame the window manager will put around the window: asked for before the window is
// first mapped (_NET_REQUEST_FRAME_EXTENTS), with a short wait for the answer.
std::optional<QMargins> frameExtentsBeforeMap(QWidget *window);

// The functions and title-bar buttons a window offers beside moving, as Motif hints. Qt writes
// its own from the window flags and always adds resizing; these replace them on every show.
// Where the window manager honours the hints, a fixed window offers exactly these.
enum class FrameButtons { None, Close, MinimiseAndClose };
void keepFrameButtons(QWidget *window, FrameButtons buttons);

// Takes back the maximised and full-screen states a window manager put on the window
// (_NET_WM_STATE), also a maximising in one direction only, which Qt does not report.
void dropSizeStates(QWidget *window);
