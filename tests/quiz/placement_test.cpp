// SPDX-License-Identifier: GPL-3.0-or-later
#include "quiz/placement.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace quiz {
// Found by argument-dependent lookup, so failures print the boxes.
void PrintTo(const Box &b, std::ostream *os)
{
    *os << '(' << b.left << ", " << b.top << ", " << b.width << " x " << b.height << ')';
}
void PrintTo(const Point &p, std::ostream *os)
{
    *os << '(' << p.x << ", " << p.y << ')';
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
    // Half the spare space goes on each side, added to the desktop's own origin: (1280 - 799) / 2
    // = 240 and (1024 - 567) / 2 = 228, while for the left-hand monitor -1024 + 874 = -150. A
    // window larger than the desktop would get a negative offset and is put at the desktop's
    // corner instead.
    const Case cases[] = {
        {{0, 0, 1280, 1024}, 799, 567, {240, 228, 799, 567}},     // odd remainders round down
        {{0, 0, 2048, 768}, 300, 360, {874, 204, 300, 360}},      // two monitors side by side
        {{-1024, 0, 2048, 768}, 300, 360, {-150, 204, 300, 360}}, // a monitor left of the primary
        {{0, 0, 640, 480}, 799, 567, {0, 0, 799, 567}},           // larger than the desktop
    };
    for (const Case &c : cases)
        EXPECT_EQ(quiz::centredOn(c.desktop, c.width, c.height), c.expected);
}

TEST(Placement, AWindowLiesOnTheMonitorItOverlapsMost)
{
    // The window at 900 ends at 1252, so 124 columns lie on the first monitor and 228 on the
    // second. At 800 it is 224 against 128, and the first wins. With no overlap at all the answer
    // is index 0.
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
    // The offset from the old monitor's corner is applied to the new one, then limited to its far
    // edges. In the third case 1024 + 900 = 1924 is cut to 1824 - 352 = 1472, and 100 + 500 = 600
    // to 700 - 342 = 358.
    const Case cases[] = {
        {{187, 120, 352, 342}, left, right, {1211, 120, 352, 342}},
        {{1211, 120, 352, 342}, right, left, {187, 120, 352, 342}},
        {{900, 500, 352, 342}, left, small, {1472, 358, 352, 342}}, // pulled left and up
        {{187, 120, 352, 342}, left, small, {1211, 220, 352, 342}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(quiz::movedToMonitor(c.window, c.from, c.to), c.expected);
}

TEST(Placement, SettlesOnceTheWindowManagerTellsTheFrame)
{
    using quiz::Margins;
    using quiz::Point;
    // The main window (789 x 535) centred on 1280 x 1024 with a frame of 1, 20, 1, 1 belongs with
    // its frame at 244, 234, its client area at 245, 254.
    const Margins none{}, thin{1, 20, 1, 1};
    const Point centred{244, 234};
    struct Case {
        const char *what;
        Point asked;
        Margins assumed, real;
        Point now;
        std::optional<Point> expected;
    };
    // A correction is made only if the window is still at the asked position or off it by exactly
    // the frame, as 246, 264 is. At another place it has been moved and is left alone.
    const Case cases[] = {
        {"no answer before the map, the client area kept where asked",
         {245, 244},
         none,
         thin,
         {245, 244},
         Point{245, 254}},
        {"no answer before the map, the frame's corner put where asked",
         {245, 244},
         none,
         thin,
         {246, 264},
         Point{245, 254}},
        {"the frame known before the map", {245, 254}, thin, thin, {245, 254}, std::nullopt},
        {"a frame other than the one answered", {245, 254}, thin, {5, 29, 5, 5}, {245, 254}, Point{245, 256}},
        {"moved by the pupil meanwhile", {245, 244}, none, thin, {400, 300}, std::nullopt},
        {"moved by the window manager elsewhere", {245, 254}, thin, thin, {245, 100}, std::nullopt},
    };
    // The wanted corner depends on the frame, so it is worked out anew for each real one. With 5,
    // 29, 5, 5 the framed size is 799 x 569, the corner 240, 227 and the client area 245, 256.
    const auto wantedCentred = [&](const Margins &frame) {
        const quiz::Box box =
            quiz::centredOn({0, 0, 1280, 1024}, 789 + frame.left + frame.right, 535 + frame.top + frame.bottom);
        return Point{box.left, box.top};
    };
    for (const Case &c : cases) {
        EXPECT_EQ(quiz::settledClient(c.asked, c.assumed, c.real, c.now, wantedCentred(c.real)), c.expected) << c.what;
    }
    EXPECT_EQ(wantedCentred(thin), centred);

    // The About window's frame belongs with its corner at 187, 120, whatever the frame.
    const Point corner{187, 120};
    // The client area already sits one right and 20 below the corner, so nothing is left to move.
    // In the next check it sits on the corner itself and has to shift by the frame.
    EXPECT_EQ(quiz::settledClient(corner, none, thin, {188, 140}, corner), std::nullopt);
    EXPECT_EQ(quiz::settledClient(corner, none, thin, corner, corner), (Point{188, 140}));
}

} // namespace
