// The window's shape, the face as the caption, cursor dodging, the release
// that stores the alternate place, and the three toggles.
#include <gtest/gtest.h>

#include "fake_platform.h"

namespace sorika {
namespace {

using testing::RunningClock;

// The box starts at the frame's thickness plus the circle's centre less its radius, and ends 2r -
// 1 further on. At 108 x 68 with a frame of 4 the client is 100 x 60, so the centre is (50, 30)
// and r is 30: left is 4 + 50 - 30 = 24 and right is 24 + 60 - 1 = 83. With r = 0 the right edge
// falls one short of the left, 3 against 4.
TEST(ClockShape, RoundShapeBoxFollowsTheClientAndTheFrame) {
    struct Case {
        int w, h, fx, fy;
        Rect box;
    } cases[] = {
        {48, 48, 4, 4, {4, 4, 43, 43}},    // the first start
        {108, 68, 4, 4, {24, 4, 83, 63}},  // wider than high: radius cy
        {68, 108, 4, 4, {4, 24, 63, 83}},  // higher than wide: radius cx
        {49, 49, 4, 4, {4, 4, 43, 43}},    // odd client: r = 20 about (20, 20)
        {48, 48, 3, 5, {3, 5, 42, 44}},    // the frame's own thickness
        {8, 8, 4, 4, {4, 4, 3, 3}},        // no client: an empty box
    };
    for (const Case& k : cases) {
        RunningClock c;
        // The frame's thickness has to be in place before the resize, because the shape checked
        // below is the one the resize leaves behind.
        c.fake.metrics.fx = k.fx;
        c.fake.metrics.fy = k.fy;
        c.fake.windows.fx = k.fx;
        c.window().Resize(k.w, k.h);
        ASSERT_TRUE(c.window().shape.has_value());
        EXPECT_EQ(*c.window().shape, k.box) << k.w << "x" << k.h << " frame " << k.fx << "," << k.fy;
    }
}

TEST(ClockShape, DoubleClickAndCommand1002ToggleTheFrame) {
    RunningClock c;
    // One clock takes all four messages in turn, so the flag flips back and forth and both
    // directions are covered. The command's second value makes no difference.
    for (const ClockMessage& toggle :
         {ClockMessage{msg::NonClientDoubleClick{HitCode::Caption, {}}},
          ClockMessage{msg::NonClientDoubleClick{HitCode::BottomRight, {}}},
          ClockMessage{msg::Command{1002, 0}}, ClockMessage{msg::Command{1002, 1}}}) {
        const int before = c.clock.settings.FrameFlag;
        const int frames = c.window().frameChanges;
        c.Send(toggle);
        EXPECT_EQ(c.clock.settings.FrameFlag, before == 0 ? 1 : 0);
        EXPECT_EQ(c.window().frameChanges, frames + 1);
        // Framed: no region; round: the circle's box.
        EXPECT_EQ(c.window().shape.has_value(), c.clock.settings.FrameFlag == 0);
    }
    // A stored flag of 7 counts as set; the toggle stores exactly 0 or 1.
    RunningClock odd(0, 0, 48, 48, 7);
    EXPECT_FALSE(odd.window().shape.has_value());
    odd.Send(msg::Command{1002, 0});
    EXPECT_EQ(odd.clock.settings.FrameFlag, 0);
    EXPECT_TRUE(odd.window().shape.has_value());
}

TEST(ClockShape, TopMostAndDodgeToggles) {
    // The last three arguments are the frame, top-most and dodge flags. The stored 5 counts as
    // set, and toggling takes it to 0 and then to 1, not back to 5.
    RunningClock c(100, 100, 48, 48, 0, 5, 0);
    EXPECT_TRUE(c.fake.windows.created->topMost);
    c.Send(msg::Command{1003, 0});
    EXPECT_EQ(c.clock.settings.TopMostFlag, 0);
    c.Send(msg::Command{1003, 0});
    EXPECT_EQ(c.clock.settings.TopMostFlag, 1);
    // Only the toggles are recorded here; the top-most state at creation went in with the creation
    // parameters.
    EXPECT_EQ(c.window().topMostCalls, (std::vector<bool>{false, true}));

    c.Send(msg::Command{1004, 0});
    EXPECT_EQ(c.clock.settings.YokeFlag, 1);
    EXPECT_EQ(c.window().moves.size(), 0u);  // nothing but the flag
    c.Send(msg::Command{1004, 0});
    EXPECT_EQ(c.clock.settings.YokeFlag, 0);
}

TEST(ClockShape, FaceIsTheCaptionWithoutDodging) {
    RunningClock c(100, 100);
    // Shift is up, so the caption answer comes from dodging being off and not from the key.
    c.fake.pointer.shift = false;
    EXPECT_EQ(c.Send(msg::HitTest{{120, 120}, HitCode::Client}), MessageResult::Hit(HitCode::Caption));
    EXPECT_TRUE(c.window().moves.empty());
}

TEST(ClockShape, DodgingSwapsWithTheAlternatePlaceUnlessShiftIsHeld) {
    RunningClock c(100, 100, 48, 48, 0, 0, 1);
    c.clock.settings.OldX = 500;
    c.clock.settings.OldY = 300;

    // Shift goes first because a dodge swaps the places, and the checks after it rely on the clock
    // still being at (100, 100).
    c.fake.pointer.shift = true;
    EXPECT_EQ(c.Send(msg::HitTest{{120, 120}, HitCode::Client}), MessageResult::Hit(HitCode::Caption));
    EXPECT_TRUE(c.window().moves.empty());

    c.fake.pointer.shift = false;
    EXPECT_EQ(c.Send(msg::HitTest{{120, 120}, HitCode::Client}), MessageResult::Hit(HitCode::Nowhere));
    EXPECT_EQ(c.window().outer, (Rect{500, 300, 548, 348}));
    EXPECT_EQ(c.clock.settings.OldX, 100);
    EXPECT_EQ(c.clock.settings.OldY, 100);

    // The frame's codes pass through, dodging or not: it can be resized.
    EXPECT_EQ(c.Send(msg::HitTest{{500, 320}, HitCode::Left}), MessageResult::Hit(HitCode::Left));
    EXPECT_EQ(c.window().moves.size(), 1u);
}

TEST(ClockShape, AnAlternatePlaceUnderThePointerSwapsAtEveryHitTest) {
    // The two places overlap under the pointer at (130, 130).
    RunningClock c(100, 100, 48, 48, 0, 0, 1);
    c.clock.settings.OldX = 110;
    c.clock.settings.OldY = 110;
    // The places span 100 to 148 and 110 to 158 on both axes, so 130 is inside either one and a
    // swap never gets the clock away from the pointer.
    const Point pointer{130, 130};
    std::vector<Point> places;
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(c.Send(msg::HitTest{pointer, HitCode::Client}), MessageResult::Hit(HitCode::Nowhere));
        places.push_back({c.window().outer.left, c.window().outer.top});
    }
    EXPECT_EQ(places, (std::vector<Point>{{110, 110}, {100, 100}, {110, 110}, {100, 100}}));
}

TEST(ClockShape, FirstDodgeWithTheDefaultsGoesToTheTopLeftCorner) {
    testing::FakePlatform fake;
    fake.windows.script = [](testing::FakeWindow& w) {
        // Dodging is off on a first start, so the command must come before the hit test. With
        // nothing stored the alternate place is (0, 0), and the clock leaves 1920 - 48 = 1872
        // behind as the new one.
        w.Send(msg::Command{1004, 0});
        w.Send(msg::HitTest{{1900, 20}, HitCode::Client});
    };
    Clock clock(fake.MakePlatform());
    RunClock(clock);
    EXPECT_EQ(fake.windows.window->outer, (Rect{0, 0, 48, 48}));
    EXPECT_EQ(clock.settings.OldX, 1872);
    EXPECT_EQ(clock.settings.OldY, 0);
}

TEST(ClockShape, ReleaseStoresTheCursorPositionWhateverTheHitCode) {
    RunningClock c;
    // The cursor differs from the message's own point (1, 2), which shows that the stored place is
    // read from the pointer. The negative y is kept as it is.
    c.fake.pointer.cursor = {640, -12};
    c.Send(msg::NonClientLeftUp{HitCode::Caption, {1, 2}});
    EXPECT_EQ(c.clock.settings.OldX, 640);
    EXPECT_EQ(c.clock.settings.OldY, -12);
    c.fake.pointer.cursor = {7, 8};
    c.Send(msg::NonClientLeftUp{HitCode::BottomRight, {1, 2}});
    EXPECT_EQ(c.clock.settings.OldX, 7);
    EXPECT_EQ(c.clock.settings.OldY, 8);
}

}  // namespace
}  // namespace sorika
