// SPDX-License-Identifier: GPL-3.0-or-later
#include "quiz/placement.h"

#include <gtest/gtest.h>

#include <vector>

namespace quiz {
// Found by argument-dependent lookup, so failures print the boxes.
void PrintTo(const Box &b, std::ostream *os)
{
    *os << '(' << b.left << ", " << b.top << ", " << b.width << " x " << b.height << ')';
}
} // namespace quiz

namespace {

using quiz::Box;

TEST(Placement, CentresTheFramedWindowOnTheWholeDesktop)
{
    struct Case {
        Box desktop;
        int width, height;
        Box expected;
    };
    const Case cases[] = {
        {{0, 0, 1280, 1024}, 799, 567, {240, 228, 799, 567}},      // odd remainders round down
        {{0, 0, 2048, 768}, 300, 360, {874, 204, 300, 360}},       // two monitors side by side
        {{-1024, 0, 2048, 768}, 300, 360, {-150, 204, 300, 360}},  // a monitor left of the primary
        {{0, 0, 640, 480}, 799, 567, {0, 0, 799, 567}},            // larger than the desktop
    };
    for (const Case &c : cases)
        EXPECT_EQ(quiz::centredOn(c.desktop, c.width, c.height), c.expected);
}

TEST(Placement, AWindowLiesOnTheMonitorItOverlapsMost)
{
    const std::vector<Box> monitors{{0, 0, 1024, 768}, {1024, 0, 1024, 768}};
    EXPECT_EQ(quiz::monitorOf({187, 120, 352, 342}, monitors), 0u);
    EXPECT_EQ(quiz::monitorOf({900, 120, 352, 342}, monitors), 1u); // mostly right of 1024
    EXPECT_EQ(quiz::monitorOf({800, 120, 352, 342}, monitors), 0u);
    EXPECT_EQ(quiz::monitorOf({5000, 5000, 10, 10}, monitors), 0u); // off every monitor
}

TEST(Placement, MovesToTheOtherMonitorAtTheSameOffsetPulledBackInside)
{
    const Box left{0, 0, 1024, 768}, right{1024, 0, 1024, 768}, small{1024, 100, 800, 600};
    struct Case {
        Box window, from, to, expected;
    };
    const Case cases[] = {
        {{187, 120, 352, 342}, left, right, {1211, 120, 352, 342}},
        {{1211, 120, 352, 342}, right, left, {187, 120, 352, 342}},
        {{900, 500, 352, 342}, left, small, {1472, 358, 352, 342}}, // pulled left and up
        {{187, 120, 352, 342}, left, small, {1211, 220, 352, 342}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(quiz::movedToMonitor(c.window, c.from, c.to), c.expected);
}

} // namespace
