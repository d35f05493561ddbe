// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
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
