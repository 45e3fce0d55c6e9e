// The minute timer over a scripted day: when a firing repaints, when it
// checks the alarms, and how it re-arms.  The fake window's timer is played
// on a monotonic clock; the local time is that clock plus an offset that a
// time change moves.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "fake_platform.h"
#include "res/dialog_template.h"

namespace sorika {
namespace {

using testing::RunningClock;

constexpr std::int64_t kSecond = 1000;
constexpr std::int64_t kMinute = 60 * kSecond;
constexpr std::int64_t kDay = 24 * 60 * kMinute;

std::int64_t At(int h, int m, int s, int ms = 0) { return ((h * 60 + m) * 60 + s) * kSecond + ms; }

struct Firing {
    std::int64_t local;  // ms since midnight of the first day
    bool painted;
    bool checked;
    unsigned rearm;  // the interval the firing set
};

class TimerDay {
public:
    explicit TimerDay(std::int64_t start) : offset_(start) {
        SetLocal();
        c.Send(msg::Create{});  // arm again, at the start time
        Arm();
    }

    std::int64_t Local() const { return mono_ + offset_; }

    // Runs firings until the local time passes `until`; `late` gives each
    // firing's lateness in ms.
    template <typename Late>
    void RunUntil(std::int64_t until, Late late) {
        while (due_ <= until - offset_) {
            mono_ = due_ + late(due_ + offset_);
            SetLocal();
            const int shows = c.window().surfaceShows;
            const auto boxes = AlarmDueNow();
            c.Send(msg::Timer{kClockTimerId});
            firings.push_back({Local(), c.window().surfaceShows > shows, NotificationBoxes() > boxes,
                               c.window().timers[kClockTimerId]});
            Arm();
        }
    }
    void RunUntil(std::int64_t until) {
        RunUntil(until, [](std::int64_t) { return 7; });
    }

    // The system clock is set by delta ms.
    Firing SetClock(std::int64_t delta) {
        offset_ += delta;
        SetLocal();
        const int shows = c.window().surfaceShows;
        const auto boxes = AlarmDueNow();
        const auto sets = c.window().timerSets.size();
        c.Send(msg::TimeChange{});
        EXPECT_EQ(c.window().timerSets.size(), sets) << "a time change re-armed the timer";
        return {Local(), c.window().surfaceShows > shows, NotificationBoxes() > boxes,
                c.window().timers[kClockTimerId]};
    }

    RunningClock c;
    std::vector<Firing> firings;

private:
    // An alarm check shows by its effect: alarm 0, set daily to the local
    // minute, opens a notification box.  The boxes opened so far.
    std::size_t AlarmDueNow() {
        c.clock.settings.Alarm.entry[0] = {static_cast<std::uint8_t>(c.fake.time.now.hour),
                                           static_cast<std::uint8_t>(c.fake.time.now.minute), 1, 1};
        return NotificationBoxes();
    }
    std::size_t NotificationBoxes() const {
        std::size_t n = 0;
        for (const auto& d : c.fake.dialogs.opened)
            n += d->templateId == kNotificationTemplate ? 1 : 0;
        return n;
    }

    void SetLocal() {
        std::int64_t t = Local() % kDay;
        if (t < 0) t += kDay;
        c.fake.time.Set(int(t / (60 * kMinute)), int(t / kMinute % 60), int(t / kSecond % 60));
        c.fake.time.now.milliseconds = static_cast<std::uint16_t>(t % kSecond);
    }
    void Arm() {
        const auto it = c.window().timers.find(kClockTimerId);
        ASSERT_NE(it, c.window().timers.end());
        due_ = mono_ + it->second;
    }

    std::int64_t mono_ = 0;
    std::int64_t offset_;
    std::int64_t due_ = 0;
};

TEST(ClockTimer, RearmsToTheNextMinuteBoundary) {
    EXPECT_EQ(NextTimerMs(0), 60000u);
    EXPECT_EQ(NextTimerMs(11), 49000u);
    EXPECT_EQ(NextTimerMs(59), 1000u);
    for (unsigned s = 0; s < 60; ++s)
        EXPECT_EQ(TimerPaints(s), s <= 3) << s;
    // A firing at each second re-arms so; a leap second's 60 counts as 59,
    // never as a firing due at once again.
    const struct {
        int second;
        unsigned rearm;
    } firings[] = {{0, 60000u}, {11, 49000u}, {59, 1000u}, {60, 1000u}};
    for (const auto& f : firings) {
        RunningClock c;
        c.fake.time.Set(10, 0, f.second);
        c.Send(msg::Timer{kClockTimerId});
        EXPECT_EQ(c.window().timers[kClockTimerId], f.rearm) << f.second;
    }
}

TEST(ClockTimer, StartAtTenSecondsPastChecksAtOnceAndPaintsFromTheNextMinute) {
    TimerDay day(At(9, 30, 10, 300));
    day.RunUntil(At(9, 32, 30));
    ASSERT_EQ(day.firings.size(), 3u);
    // About one second after the start: no paint, but the alarm check for 9:30.
    EXPECT_EQ(day.firings[0].local, At(9, 30, 11, 307));
    EXPECT_FALSE(day.firings[0].painted);
    EXPECT_TRUE(day.firings[0].checked);
    EXPECT_EQ(day.firings[0].rearm, 49000u);
    EXPECT_EQ(day.firings[1].local, At(9, 31, 0, 314));
    EXPECT_TRUE(day.firings[1].painted);
    EXPECT_TRUE(day.firings[1].checked);
    EXPECT_EQ(day.firings[2].local, At(9, 32, 0, 321));
    EXPECT_TRUE(day.firings[2].painted);
}

TEST(ClockTimer, AWholeDayFiresOnceAMinuteAndPaintsEachMinute) {
    TimerDay day(At(0, 0, 30));
    // Late by 0 to 900 ms, never early.
    day.RunUntil(At(0, 0, 30) + kDay, [](std::int64_t local) { return (local / kMinute * 37) % 900; });
    ASSERT_EQ(day.firings.size(), 1u + 24u * 60u);
    for (std::size_t i = 1; i < day.firings.size(); ++i) {
        const Firing& f = day.firings[i];
        EXPECT_EQ(f.local / kMinute, static_cast<std::int64_t>(i)) << i;
        EXPECT_LT(f.local % kMinute, 4 * kSecond) << i;
        EXPECT_TRUE(f.painted) << i;
        EXPECT_TRUE(f.checked) << i;
    }
}

TEST(ClockTimer, AFiringDelayedPastSecondThreeSkipsThePaintButNotTheCheck) {
    TimerDay day(At(12, 0, 58));
    // The firing due just after 12:05:00 comes 4.2 s late; one due after
    // 12:08:00 lands at 12:08:03.8 (the 0.2 s of the re-arm after 12:05:04.2 are
    // carried along, since the milliseconds are not counted), still painting.
    auto late = [](std::int64_t local) -> std::int64_t {
        if (local / kMinute == At(12, 5, 0) / kMinute) return 4200;
        if (local / kMinute == At(12, 8, 0) / kMinute) return 3600;
        return 5;
    };
    day.RunUntil(At(12, 10, 30), late);
    for (const Firing& f : day.firings)
        EXPECT_TRUE(f.checked);
    // The start's firing falls at second 59 (no paint); then one a minute.
    ASSERT_GE(day.firings.size(), 11u);
    EXPECT_EQ(day.firings[0].local / kSecond, At(12, 0, 59) / kSecond);
    EXPECT_FALSE(day.firings[0].painted);
    // 12:01:00 ... 12:04:00 paint.
    for (int i = 1; i <= 4; ++i)
        EXPECT_TRUE(day.firings[i].painted) << i;
    // 12:05:04: too late to paint; re-armed for 56 s.
    EXPECT_EQ(day.firings[5].local / kSecond, At(12, 5, 4) / kSecond);
    EXPECT_FALSE(day.firings[5].painted);
    EXPECT_EQ(day.firings[5].rearm, 56000u);
    // The hands catch up at the next boundary.
    EXPECT_EQ(day.firings[6].local / kSecond, At(12, 6, 0) / kSecond);
    EXPECT_TRUE(day.firings[6].painted);
    EXPECT_EQ(day.firings[8].local / kSecond, At(12, 8, 3) / kSecond);
    EXPECT_TRUE(day.firings[8].painted);
}

TEST(ClockTimer, ATimeChangePaintsAtOnceAndTheNextFiringResynchronises) {
    TimerDay day(At(8, 0, 30));
    day.RunUntil(At(8, 3, 30));
    ASSERT_EQ(day.firings.size(), 4u);
    // Set back by 10 min 20 s at 08:03:30: 07:53:10.
    const Firing change = day.SetClock(-(10 * kMinute + 20 * kSecond));
    EXPECT_TRUE(change.painted);
    EXPECT_FALSE(change.checked);
    EXPECT_EQ(change.rearm, 60000u);
    // The pending interval still ends 30.x s later, at 07:53:40: no paint,
    // an alarm check, re-armed for 20 s.
    day.RunUntil(At(7, 55, 30));
    ASSERT_EQ(day.firings.size(), 7u);
    EXPECT_EQ(day.firings[4].local / kSecond, At(7, 53, 40) / kSecond);
    EXPECT_FALSE(day.firings[4].painted);
    EXPECT_TRUE(day.firings[4].checked);
    EXPECT_EQ(day.firings[4].rearm, 20000u);
    EXPECT_EQ(day.firings[5].local / kSecond, At(7, 54, 0) / kSecond);
    EXPECT_TRUE(day.firings[5].painted);
    // The minutes 07:54 and 07:55 come again, with their alarm checks.
    EXPECT_EQ(day.firings[6].local / kSecond, At(7, 55, 0) / kSecond);
    EXPECT_TRUE(day.firings[6].checked);
}

}  // namespace
}  // namespace sorika
