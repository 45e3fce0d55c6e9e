// The alarms over scripted days with the fake backend: which boxes open
// when, what they say, and what their OK does.
#include "app/alarms.h"

#include <gtest/gtest.h>

#include "dialogs/clock_dialogs.h"
#include "fake_platform.h"
#include "res/dialog_template.h"

namespace sorika {
namespace {

using testing::FakeDialog;
using testing::RunningClock;

// Plays scripted times through a running clock and checks the notification boxes that result. A
// test writes alarms into the live settings table as hour, minute, repeat and enabled, sets the
// fake time, sends the clock's timer message and then looks at the fake dialogs. Boxes stay open
// until their OK is clicked, so they add up over several firings or days within one test.
class AlarmDay : public ::testing::Test {
protected:
    AlarmDay() { RegisterClockDialogs(c.clock); }

    // One timer firing at hh:mm:01 of the current day.
    void FireAt(int hour, int minute) {
        // The timer message carries only its id, so the time has to be set before it is sent.
        c.fake.time.Set(hour, minute, 1);
        c.Send(msg::Timer{kClockTimerId});
    }
    // Every minute of a day from 00:00 to 23:59.
    void RunDay() {
        // These 1440 firings meet each minute once and end at 23:59, so a second call plays the
        // next day.
        for (int h = 0; h < 24; ++h)
            for (int m = 0; m < 60; ++m)
                FireAt(h, m);
    }
    // Lists open boxes only. A box closed by OK drops out, but the fake keeps the object, so a
    // pointer taken earlier can still be read.
    std::vector<FakeDialog*> Boxes() { return c.fake.dialogs.OpenBoxes(kNotificationTemplate); }
    // Covers every dialog opened so far, closed ones too, in opening order; a notification's param
    // is the index of its alarm.
    std::vector<std::intptr_t> OpenedIndexes() {
        std::vector<std::intptr_t> indexes;
        for (auto& d : c.fake.dialogs.opened)
            indexes.push_back(d->param);
        return indexes;
    }
    AlarmTable& alarms() { return c.clock.settings.Alarm; }

    RunningClock c;
};

// Beeps and foreground requests are counted as well, so an alarm that made a noise without opening
// a box would also fail.
TEST_F(AlarmDay, DisabledAlarmsStaySilent) {
    alarms().entry[0] = {7, 30, 0, 0};
    alarms().entry[1] = {12, 0, 1, 0};
    RunDay();
    EXPECT_TRUE(c.fake.dialogs.opened.empty());
    EXPECT_EQ(c.fake.beeper.beeps, 0);
    EXPECT_EQ(c.fake.dialogs.foregroundRequests, 0);
}

TEST_F(AlarmDay, TwoAlarmsAtOneMinuteOpenTwoBoxesInIndexOrder) {
    for (bool dailyFirst : {false, true}) {
        SCOPED_TRACE(dailyFirst ? "OK in the daily box first" : "OK in the one-time box first");
        // Both rounds share one fixture, so the first round's boxes and beeps must go before the
        // second is counted.
        c.fake.dialogs.opened.clear();
        c.fake.beeper.beeps = 0;
        // Set anew in each round, because the OK of the round before switched this alarm off.
        alarms().entry[0] = {7, 30, 0, 1};  // once
        alarms().entry[3] = {7, 30, 1, 1};  // every day
        FireAt(7, 29);
        EXPECT_TRUE(Boxes().empty());
        FireAt(7, 30);
        std::vector<FakeDialog*> boxes = Boxes();
        ASSERT_EQ(boxes.size(), 2u);
        EXPECT_EQ(OpenedIndexes(), (std::vector<std::intptr_t>{0, 3}));
        for (FakeDialog* box : boxes) {
            EXPECT_FALSE(box->modal);
            EXPECT_TRUE(box->initAnswer);
            // Hour and minute are written without leading zeros, unlike the template's placeholder
            // text.
            EXPECT_EQ(box->host.ItemText(1035), "7時30分です。");
        }
        EXPECT_EQ(c.fake.beeper.beeps, 2);
        // This counter is not reset between rounds, so only its evenness is checked: two boxes
        // asking equally often keep it even.
        EXPECT_EQ(c.fake.dialogs.foregroundRequests % 2, 0);

        FakeDialog& once = *boxes[0];
        FakeDialog& daily = *boxes[1];
        if (dailyFirst) {
            // The daily alarm's OK must leave both alarms on: its own because it repeats, the
            // other because each box acts on its own index.
            EXPECT_TRUE(daily.Click(kIdOk));
            EXPECT_EQ(alarms().entry[3].enabled, 1);
            EXPECT_EQ(alarms().entry[0].enabled, 1);
            EXPECT_TRUE(once.Click(kIdOk));
        } else {
            EXPECT_TRUE(once.Click(kIdOk));
            EXPECT_EQ(alarms().entry[0].enabled, 0);
            EXPECT_TRUE(daily.Click(kIdOk));
        }
        EXPECT_EQ(alarms().entry[0].enabled, 0);
        EXPECT_EQ(alarms().entry[3].enabled, 1);
        EXPECT_TRUE(Boxes().empty());
        EXPECT_EQ(once.host.result, 1);
    }
}

TEST_F(AlarmDay, AnUnacknowledgedOneTimeAlarmFiresAgainNextDay) {
    alarms().entry[2] = {6, 45, 0, 1};
    RunDay();
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(alarms().entry[2].enabled, 1);  // still on: nobody pressed OK
    RunDay();
    std::vector<FakeDialog*> boxes = Boxes();
    ASSERT_EQ(boxes.size(), 2u);  // never counted or limited
    EXPECT_EQ(boxes[0]->param, 2);
    EXPECT_EQ(boxes[1]->param, 2);
    // Either box's OK switches it off; the other box then leaves it off.
    boxes[1]->Click(kIdOk);
    EXPECT_EQ(alarms().entry[2].enabled, 0);
    boxes[0]->Click(kIdOk);
    EXPECT_EQ(alarms().entry[2].enabled, 0);
    // Both boxes are closed by now, so an empty list after a third day shows that nothing new
    // opened.
    RunDay();
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(AlarmDay, TimeSetBackMakesMinutesFireAgain) {
    alarms().entry[1] = {10, 2, 1, 1};
    for (int m = 0; m <= 5; ++m)
        FireAt(10, m);
    ASSERT_EQ(Boxes().size(), 1u);
    // The clock is set back to 10:00; the minutes after it come round again.
    c.fake.time.Set(10, 0, 0);
    c.Send(msg::TimeChange{});
    for (int m = 0; m <= 5; ++m)
        FireAt(10, m);
    // The first box was never acknowledged, so it is still open beside the one from the second
    // pass.
    EXPECT_EQ(Boxes().size(), 2u);
}

// The dialog's tab label reads OFF for an enabled byte of 2, yet the minute's check fires on it,
// and OK stores 0.
TEST_F(AlarmDay, AnEnabledByteOtherThanOneCountsAsOn) {
    alarms().entry[4] = {18, 0, 0, 2};
    FireAt(18, 0);
    ASSERT_EQ(Boxes().size(), 1u);
    Boxes()[0]->Click(kIdOk);
    EXPECT_EQ(alarms().entry[4].enabled, 0);
}

TEST_F(AlarmDay, MidnightFiresLikeAnyOtherMinute) {
    alarms().entry[5] = {0, 0, 1, 1};
    RunDay();
    std::vector<FakeDialog*> boxes = Boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0]->param, 5);
    EXPECT_EQ(boxes[0]->host.ItemText(1035), "0時0分です。");
}

TEST_F(AlarmDay, ChecksEveryFiringWhateverTheSecondAndOnlyTheMinute) {
    alarms().entry[0] = {9, 31, 0, 1};
    alarms().entry[1] = {9, 32, 0, 1};
    // Taken before the firing, so the comparison at the end would reveal any byte the check wrote.
    const auto before = ToBytes(alarms());
    c.fake.time.Set(9, 31, 42);  // a first firing late in the minute
    c.Send(msg::Timer{kClockTimerId});
    // The alarm at 9:32 stays silent although 9:31:42 is close to it: the minute has to match,
    // with no rounding up.
    EXPECT_EQ(OpenedIndexes(), (std::vector<std::intptr_t>{0}));
    // The check only reads the table, whatever opened.
    EXPECT_EQ(ToBytes(alarms()), before);
}

TEST_F(AlarmDay, ABoxThatCannotBeMadeLeavesTheAlarm) {
    alarms().entry[0] = {8, 0, 0, 1};
    // Makes the fake refuse modeless dialogs. With no box there is no OK, so the one-time alarm
    // stays on.
    c.fake.dialogs.failModeless = true;
    FireAt(8, 0);
    EXPECT_EQ(alarms().entry[0].enabled, 1);
    EXPECT_TRUE(c.fake.dialogs.opened.empty());
}

}  // namespace
}  // namespace sorika
