// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <optional>
#include <span>

namespace quiz {

// A rectangle on the desktop, in pixels: a window with its frame, or a monitor.
struct Box {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;

    bool operator==(const Box &) const = default;
};

// A point on the desktop: where a window's client area or frame stands.
struct Point {
    int x = 0;
    int y = 0;

    bool operator==(const Point &) const = default;
};

// The frame a window manager puts around a window's client area, in pixels on each side.
struct Margins {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    bool operator==(const Margins &) const = default;
};

// Where a placed window's client area should move once the window manager tells the frame it
// really put around it, or nothing when it stands right or was moved meanwhile. The program
// asked for the client area at `asked`, reckoning with the frame `assumed` (all 0 when it knew
// none); the window manager may have kept the client area there or put the frame's corner
// there, and the window now stands at `now` inside the frame `real`. `wanted` is where the
// frame's top-left corner belongs with that frame.
std::optional<Point> settledClient(Point asked, Margins assumed, Margins real, Point now, Point wanted);

// The box of the given size centred on the desktop (all monitors together), moved right or
// down where it would stand above or left of the desktop's corner.
Box centredOn(const Box &desktop, int width, int height);

// The monitor a window lies on: the one it overlaps most; the first one if it overlaps none.
// monitors must not be empty.
std::size_t monitorOf(const Box &window, std::span<const Box> monitors);

// The window moved from monitor `from` to monitor `to` at the same offset from the monitor's
// top-left corner, then pulled left or up where it would overhang the right or bottom edge.
Box movedToMonitor(const Box &window, const Box &from, const Box &to);

} // namespace quiz
