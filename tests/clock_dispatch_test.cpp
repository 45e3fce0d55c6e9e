// The clock window's dispatch table, entry by entry, over the fake backend.
#include <gtest/gtest.h>

#include "fake_platform.h"

namespace sorika {
namespace {

using testing::RunningClock;

TEST(ClockDispatch, CreationArmsTheFirstTimerAndTheFirstSizeBuildsAndPaints) {
    RunningClock c;
    EXPECT_EQ(c.clock.window, &c.window());
    ASSERT_EQ(c.window().timerSets.size(), 1u);
    EXPECT_EQ(c.window().timerSets[0], (std::pair<unsigned, unsigned>{100u, 1000u}));
    // 48 x 48 outer with a 4-pixel frame: a 40 x 40 client and face image.
    EXPECT_EQ(c.clock.face.image.width, 40);
    EXPECT_EQ(c.clock.face.image.height, 40);
    EXPECT_EQ(c.clock.geometry.cx, 20);
    EXPECT_EQ(c.clock.geometry.r, 20u);
    ASSERT_TRUE(c.window().shape.has_value());
    EXPECT_EQ(*c.window().shape, (Rect{4, 4, 43, 43}));
    // The rebuild painted at once, then the window was shown and updated.
    EXPECT_EQ(c.window().surfaceShows, 1);
    EXPECT_TRUE(c.window().shown);
    EXPECT_EQ(c.window().updates, 1);
}

// Every message's result, and that the unhandled cases give the default.
struct ResultCase {
    const char* name;
    ClockMessage message;
    MessageResult expected;
};

TEST(ClockDispatch, ResultOfEveryEntry) {
    const ResultCase cases[] = {
        {"create", msg::Create{}, MessageResult::Value(0)},
        {"size", msg::Size{40, 40}, MessageResult::Value(0)},
        {"paint", msg::Paint{}, MessageResult::Value(0)},
        {"cancelled end of session", msg::EndSession{false}, MessageResult::Default()},
        {"time change", msg::TimeChange{}, MessageResult::Value(0)},
        {"hit test on the face", msg::HitTest{{1880, 10}, HitCode::Client},
         MessageResult::Hit(HitCode::Caption)},
        {"hit test on the frame", msg::HitTest{{1872, 10}, HitCode::Left}, MessageResult::Hit(HitCode::Left)},
        {"hit test on a corner", msg::HitTest{{1872, 0}, HitCode::TopLeft},
         MessageResult::Hit(HitCode::TopLeft)},
        {"left release", msg::NonClientLeftUp{HitCode::Caption, {5, 6}}, MessageResult::Value(0)},
        {"double click", msg::NonClientDoubleClick{HitCode::Caption, {}}, MessageResult::Value(0)},
        {"right release", msg::NonClientRightUp{HitCode::Caption, {}}, MessageResult::Value(0)},
        {"command", msg::Command{1004, 0}, MessageResult::Value(0)},
        {"unknown command", msg::Command{999, 0}, MessageResult::Value(0)},
        {"timer", msg::Timer{100}, MessageResult::Value(0)},
        {"another timer id", msg::Timer{7}, MessageResult::Value(0)},
        {"dropped files", msg::DropFiles{}, MessageResult::Value(0)},
        {"close", msg::Close{}, MessageResult::Value(0)},
        {"destroy", msg::Destroy{}, MessageResult::Default()},
    };
    for (const ResultCase& k : cases) {
        RunningClock c;
        EXPECT_EQ(c.Send(k.message), k.expected) << k.name;
    }
}

TEST(ClockDispatch, PaintDrawsTheFaceAndHandsWithoutShowing) {
    RunningClock c;
    c.fake.time.Set(3, 0, 30);
    const int shows = c.window().surfaceShows;
    c.window().surface = Image(40, 40, 0x123456);
    c.Send(msg::Paint{});
    // The backend shows the surface after a paint message.
    EXPECT_EQ(c.window().surfaceShows, shows);
    // Every pixel outside the hands is the face's.
    int face = 0, hands = 0;
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 40; ++x) {
            const Pixel p = c.window().surface.at(x, y);
            EXPECT_NE(p, 0x123456u) << x << "," << y;
            (p == c.clock.face.image.at(x, y) ? face : hands)++;
        }
    }
    EXPECT_GT(hands, 0);
    EXPECT_GT(face, hands);
}

TEST(ClockDispatch, SizeReplacesTheFaceImageAndTheShape) {
    RunningClock c;
    c.Send(msg::Command{1002, 0});  // framed: the resizes come through the frame
    EXPECT_EQ(c.window().Resize(108, 68), MessageResult::Value(0));
    EXPECT_EQ(c.clock.face.image.width, 100);
    EXPECT_EQ(c.clock.face.image.height, 60);
    EXPECT_EQ(c.clock.geometry.cx, 50);
    EXPECT_EQ(c.clock.geometry.cy, 30);
    EXPECT_EQ(c.clock.geometry.r, 30u);
    EXPECT_FALSE(c.window().shape.has_value());
    c.Send(msg::NonClientDoubleClick{});
    ASSERT_TRUE(c.window().shape.has_value());
    // The circle of radius min(cx, cy) about the client centre.
    EXPECT_EQ(*c.window().shape, (Rect{24, 4, 83, 63}));
}

TEST(ClockDispatch, TimeChangePaintsAtOnceAndKeepsTheTimer) {
    RunningClock c;
    const auto sets = c.window().timerSets.size();
    const int shows = c.window().surfaceShows;
    c.Send(msg::TimeChange{});
    EXPECT_EQ(c.window().surfaceShows, shows + 1);
    EXPECT_EQ(c.window().timerSets.size(), sets);
}

TEST(ClockDispatch, DestroyReleasesAndQuits) {
    RunningClock c;
    c.window().Destroy();
    EXPECT_EQ(c.window().timers.count(100u), 0u);
    EXPECT_TRUE(c.clock.face.empty());
    EXPECT_FALSE(c.clock.pictures.loaded());
    EXPECT_EQ(c.fake.windows.quitCode, 0);
    EXPECT_EQ(c.clock.window, nullptr);
    // Nothing reaches the clock once its window is gone.
    EXPECT_EQ(ClockWindowProc(c.clock, msg::Close{}), MessageResult::Default());
    EXPECT_EQ(c.fake.settings.commits, 0);
}

}  // namespace
}  // namespace sorika
