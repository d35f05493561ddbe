// SPDX-License-Identifier: GPL-3.0-or-later
#include "quiz/placement.h"

#include <algorithm>

namespace quiz {

namespace {

// Works out window positions by integer arithmetic alone, keeping no state and making no call to
// the window system. One part picks a monitor by shared area and carries a window's offset over to
// another. The other corrects a placement afterwards, once the real frame is known.
long long overlap(const Box &a, const Box &b)
{
    const long long width = std::min<long long>(a.left + a.width, b.left + b.width) - std::max(a.left, b.left);
    const long long height = std::min<long long>(a.top + a.height, b.top + b.height) - std::max(a.top, b.top);
    // Both sides are tested before multiplying, since two negative ones would give a positive
    // area: gaps of 10 and 20 pixels would count as 200.
    return width > 0 && height > 0 ? width * height : 0;
}

} // namespace

Box centredOn(const Box &desktop, int width, int height)
{
    const int left = std::max(0, (desktop.width - width) / 2);
    const int top = std::max(0, (desktop.height - height) / 2);
    return {desktop.left + left, desktop.top + top, width, height};
}

std::size_t monitorOf(const Box &window, std::span<const Box> monitors)
{
    std::size_t best = 0;
    long long bestOverlap = 0;
    for (std::size_t i = 0; i < monitors.size(); ++i) {
        const long long shared = overlap(window, monitors[i]);
        // Strictly greater, so on a tie the earlier monitor stays.
        if (shared > bestOverlap) {
            best = i;
            bestOverlap = shared;
        }
    }
    return best;
}

Box movedToMonitor(const Box &window, const Box &from, const Box &to)
{
    Box moved = window;
    moved.left = to.left + (window.left - from.left);
    moved.top = to.top + (window.top - from.top);
    moved.left = std::min(moved.left, to.left + to.width - window.width);
    moved.top = std::min(moved.top, to.top + to.height - window.height);
    return moved;
}

std::optional<Point> settledClient(Point asked, Margins assumed, Margins real, Point now, Point wanted)
{
    // With asked.x 100, assumed.left 0 and real.left 8, a frame corner put at 100 leaves the
    // client at 108.
    const Point frameCornerAsked{asked.x - assumed.left + real.left, asked.y - assumed.top + real.top};
    if (now != asked && now != frameCornerAsked)
        return std::nullopt;
    const Point client{wanted.x + real.left, wanted.y + real.top};
    if (client == now)
        return std::nullopt;
    return client;
}

} // namespace quiz
