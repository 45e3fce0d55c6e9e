// The alarm dialog's procedure over a fake host, driven as the platform's
// controls drive it: tabs, radio pairs and spinners that step, write their
// buddy edit and report each step and the end of the spinning.  Then the
// dialog opened from the menu over a running clock, with the minute's check
// and notification boxes working under it.
#include "dialogs/alarm_dialog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "app/clock.h"
#include "dialogs/clock_dialogs.h"
#include "fake_platform.h"
#include "res/dialog_template.h"

namespace sorika {
namespace {

using testing::FakeDialog;
using testing::FakeDialogHost;
using testing::RunningClock;

// The user and the platform's controls around one open alarm dialog.
struct User {
    FakeDialogHost& host;
    std::function<bool(const DialogMessage&)> send;

    std::string Label(int tab) const { return host.controls.at(kAlarmTabsId).items.at(std::size_t(tab)); }
    std::vector<std::string> Labels() const { return host.controls.at(kAlarmTabsId).items; }
    std::string Text(int id) const { return host.ItemText(id); }
    bool Checked(int id) const { return host.IsButtonChecked(id); }

    void SelectTab(int tab) {
        host.controls[kAlarmTabsId].selection = tab;
        send(dlg::Notify{kAlarmTabsId, kTabSelChange});
    }
    // An automatic radio button checks itself and clears the other of its pair.
    bool Click(int id) {
        if (id >= kAlarmOnceId && id <= kAlarmOffId) {
            const int first = id <= kAlarmDailyId ? kAlarmOnceId : kAlarmOnId;
            host.CheckRadioButton(first, first + 1, id);
        }
        return send(dlg::Command{id, kButtonClicked});
    }
    // One step of a spinner (a press or a repeat while held): its position
    // moves within its range, without wrapping, into its buddy edit, and the
    // step is reported.
    void Step(int spinner, int direction) {
        testing::FakeControl& s = host.controls[spinner];
        s.position = std::clamp(s.position + direction, s.minimum, s.maximum);
        host.SetItemInt(spinner == kAlarmHourSpinnerId ? kAlarmHourEditId : kAlarmMinuteEditId,
                        unsigned(s.position));
        send(dlg::Scroll{true, spinner, kScrollThumbPosition, s.position});
    }
    void Release(int spinner) {
        send(dlg::Scroll{true, spinner, kScrollEnd, host.controls[spinner].position});
    }
};

AlarmTable Table() {
    AlarmTable t{};
    t.entry[0] = {7, 5, 0, 1};
    t.entry[1] = {7, 4, 1, 0};
    t.entry[2] = {12, 30, 0, 1};
    t.entry[3] = {0, 0, 0, 0};
    t.entry[4] = {18, 45, 5, 2};  // bytes only a hand-edited key holds
    t.entry[5] = {23, 59, 1, 1};
    return t;
}

// The procedure over a fake host, initialised.
struct OpenDialog {
    AlarmTable alarms = Table();
    AlarmTable backup{};
    FakeDialogHost host;
    User user{host, [this](const DialogMessage& m) { return AlarmDialog(alarms, backup, host, m); }};
    bool initAnswer = user.send(dlg::Init{0});
};

TEST(AlarmDialog, InitLabelsSixTabsAndShowsAlarmZero) {
    OpenDialog d;
    EXPECT_TRUE(d.initAnswer);  // the focus goes to OK
    EXPECT_EQ(d.user.Labels(), (std::vector<std::string>{"07:05", "OFF", "12:30", "OFF", "OFF", "23:59"}));
    EXPECT_EQ(d.host.TabSelection(kAlarmTabsId), 0);
    EXPECT_EQ(d.user.Text(kAlarmHourEditId), "7");
    EXPECT_EQ(d.user.Text(kAlarmMinuteEditId), "5");
    EXPECT_TRUE(d.user.Checked(kAlarmOnceId));
    EXPECT_FALSE(d.user.Checked(kAlarmDailyId));
    EXPECT_TRUE(d.user.Checked(kAlarmOnId));
    EXPECT_FALSE(d.user.Checked(kAlarmOffId));
    const testing::FakeControl& hour = d.host.controls[kAlarmHourSpinnerId];
    const testing::FakeControl& minute = d.host.controls[kAlarmMinuteSpinnerId];
    EXPECT_EQ((std::vector<int>{hour.minimum, hour.maximum, hour.position}), (std::vector<int>{0, 23, 7}));
    EXPECT_EQ((std::vector<int>{minute.minimum, minute.maximum, minute.position}),
              (std::vector<int>{0, 59, 5}));
    EXPECT_EQ(ToBytes(d.alarms), ToBytes(Table()));
    EXPECT_FALSE(d.host.ended);
}

TEST(AlarmDialog, TabLabels) {
    struct Case {
        AlarmEntry alarm;
        std::string_view label;
    };
    for (const Case& c : {
             Case{{7, 5, 0, 1}, "07:05"}, Case{{0, 0, 1, 1}, "00:00"}, Case{{23, 59, 0, 1}, "23:59"},
             Case{{7, 5, 0, 0}, "OFF"}, Case{{7, 5, 1, 2}, "OFF"},            // on, but not exactly 1
             Case{{7, 5, 0, 255}, "OFF"}, Case{{255, 255, 0, 1}, "255:255"},  // whole in its eight bytes
         }) {
        EXPECT_EQ(FormatAlarmTabLabel(c.alarm).view(), c.label);
    }
}

// The table follows every step of the hour spinner; the label waits for
// the arrow to be let go.
TEST(AlarmDialog, HoldingTheHourSpinnerUp) {
    OpenDialog d;
    std::vector<int> hours;
    std::vector<std::string> labels;
    for (int i = 0; i < 2; ++i) {
        d.user.Step(kAlarmHourSpinnerId, +1);
        hours.push_back(d.alarms.entry[0].hour);
        labels.push_back(d.user.Label(0));
    }
    EXPECT_EQ(hours, (std::vector<int>{8, 9}));
    EXPECT_EQ(labels, (std::vector<std::string>{"07:05", "07:05"}));
    d.user.Release(kAlarmHourSpinnerId);
    EXPECT_EQ(d.user.Label(0), "09:05");
    EXPECT_EQ(d.alarms.entry[0].minute, 5);
    // Nothing but alarm 0's hour moved.
    AlarmTable expected = Table();
    expected.entry[0].hour = 9;
    EXPECT_EQ(ToBytes(d.alarms), ToBytes(expected));
}

TEST(AlarmDialog, ADisabledAlarmReadsOffUntilItIsSwitchedOn) {
    OpenDialog d;
    d.user.SelectTab(1);  // 07:04, off
    EXPECT_EQ(d.user.Text(kAlarmMinuteEditId), "4");
    EXPECT_TRUE(d.user.Checked(kAlarmOffId));
    EXPECT_TRUE(d.user.Checked(kAlarmDailyId));
    d.user.Step(kAlarmMinuteSpinnerId, +1);
    d.user.Release(kAlarmMinuteSpinnerId);
    EXPECT_EQ(d.alarms.entry[1].minute, 5);
    EXPECT_EQ(d.user.Label(1), "OFF");
    EXPECT_FALSE(d.user.Click(kAlarmOnId));
    EXPECT_EQ(d.alarms.entry[1].enabled, 1);
    EXPECT_EQ(d.user.Label(1), "07:05");
    d.user.Click(kAlarmOffId);
    EXPECT_EQ(d.alarms.entry[1].enabled, 0);
    EXPECT_EQ(d.user.Label(1), "OFF");
    EXPECT_EQ(d.user.Label(0), "07:05");  // the other tabs keep theirs
}

TEST(AlarmDialog, AnEnabledByteOfTwoShowsOnWithTheLabelOff) {
    OpenDialog d;
    d.user.SelectTab(4);
    EXPECT_TRUE(d.user.Checked(kAlarmOnId));
    EXPECT_FALSE(d.user.Checked(kAlarmOffId));
    EXPECT_TRUE(d.user.Checked(kAlarmDailyId));  // repeat 5 counts as daily
    EXPECT_EQ(d.user.Label(4), "OFF");
    // The spinner's end relabels it by the same rule; the byte stays 2.
    d.user.Step(kAlarmHourSpinnerId, -1);
    d.user.Release(kAlarmHourSpinnerId);
    EXPECT_EQ(d.alarms.entry[4].hour, 17);
    EXPECT_EQ(d.alarms.entry[4].enabled, 2);
    EXPECT_EQ(d.user.Label(4), "OFF");
    d.user.Click(kAlarmOnId);
    EXPECT_EQ(d.alarms.entry[4].enabled, 1);
    EXPECT_EQ(d.user.Label(4), "17:45");
}

// Switching tabs loads the other alarm into the same controls, which then
// act on it; the two radio pairs are separate.
TEST(AlarmDialog, TabsShareOneSetOfControls) {
    OpenDialog d;
    d.user.SelectTab(5);
    EXPECT_EQ(d.user.Text(kAlarmHourEditId), "23");
    EXPECT_EQ(d.user.Text(kAlarmMinuteEditId), "59");
    EXPECT_EQ(d.host.controls[kAlarmHourSpinnerId].position, 23);
    EXPECT_EQ(d.host.controls[kAlarmMinuteSpinnerId].position, 59);
    EXPECT_TRUE(d.user.Checked(kAlarmDailyId));
    EXPECT_TRUE(d.user.Checked(kAlarmOnId));
    EXPECT_FALSE(d.user.Click(kAlarmOnceId));
    EXPECT_TRUE(d.user.Checked(kAlarmOnId));  // the other pair keeps its choice
    EXPECT_EQ(d.alarms.entry[5].repeat, 0);
    EXPECT_EQ(d.alarms.entry[5].enabled, 1);
    EXPECT_EQ(d.user.Label(5), "23:59");  // the repeat does not relabel
    d.user.SelectTab(0);
    EXPECT_EQ(d.user.Text(kAlarmHourEditId), "7");
    EXPECT_TRUE(d.user.Checked(kAlarmOnceId));
    d.user.Click(kAlarmDailyId);
    EXPECT_EQ(d.alarms.entry[0].repeat, 1);
    EXPECT_EQ(d.alarms.entry[5].repeat, 0);
}

TEST(AlarmDialog, SpinnersStopAtTheEndsOfTheirRanges) {
    struct Case {
        int tab;
        int spinner;
        int direction;
        int steps;
        std::vector<int> seen;  // the table after each step
    };
    for (const Case& c : {
             Case{5, kAlarmHourSpinnerId, +1, 2, {23, 23}},
             Case{5, kAlarmMinuteSpinnerId, +1, 2, {59, 59}},
             Case{3, kAlarmHourSpinnerId, -1, 2, {0, 0}},
             Case{3, kAlarmMinuteSpinnerId, -1, 2, {0, 0}},
             Case{2, kAlarmHourSpinnerId, +1, 13, {13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 23, 23}},
         }) {
        OpenDialog d;
        d.user.SelectTab(c.tab);
        std::vector<int> seen;
        for (int i = 0; i < c.steps; ++i) {
            d.user.Step(c.spinner, c.direction);
            const AlarmEntry& a = d.alarms.entry[c.tab];
            seen.push_back(c.spinner == kAlarmHourSpinnerId ? a.hour : a.minute);
        }
        EXPECT_EQ(seen, c.seen);
    }
}

TEST(AlarmDialog, CancelRestoresTheWholeTable) {
    OpenDialog d;
    d.user.Step(kAlarmHourSpinnerId, +1);
    d.user.Release(kAlarmHourSpinnerId);
    d.user.Click(kAlarmOffId);
    d.user.SelectTab(2);
    d.user.Click(kAlarmDailyId);
    d.user.Step(kAlarmMinuteSpinnerId, -1);
    d.user.Step(kAlarmMinuteSpinnerId, -1);  // held, not let go
    d.user.SelectTab(5);
    d.user.Click(kAlarmOnceId);
    d.user.Click(kAlarmOffId);
    AlarmTable edited = Table();
    edited.entry[0] = {8, 5, 0, 0};
    edited.entry[2] = {12, 28, 1, 1};
    edited.entry[5] = {23, 59, 0, 0};
    ASSERT_EQ(ToBytes(d.alarms), ToBytes(edited));
    // Escape and the close box send the same Cancel.
    EXPECT_TRUE(d.user.Click(kIdCancel));
    EXPECT_TRUE(d.host.ended);
    EXPECT_EQ(d.host.result, 0);
    EXPECT_EQ(ToBytes(d.alarms), ToBytes(Table()));
}

TEST(AlarmDialog, OkKeepsTheTableAsItStands) {
    {
        OpenDialog d;
        EXPECT_TRUE(d.user.Click(kIdOk));
        EXPECT_TRUE(d.host.ended);
        EXPECT_EQ(d.host.result, 1);
        EXPECT_EQ(ToBytes(d.alarms), ToBytes(Table()));
    }
    {
        OpenDialog d;
        d.user.SelectTab(3);
        d.user.Step(kAlarmMinuteSpinnerId, +1);
        d.user.Click(kAlarmOnId);
        d.user.Click(kIdOk);
        AlarmTable expected = Table();
        expected.entry[3] = {0, 1, 0, 1};
        EXPECT_EQ(ToBytes(d.alarms), ToBytes(expected));
    }
}

TEST(AlarmDialog, OtherMessagesChangeNothing) {
    OpenDialog d;
    EXPECT_FALSE(d.user.send(dlg::Command{kAlarmHourEditId, 0x0300}));  // an edit's notification
    EXPECT_FALSE(d.user.send(dlg::Command{1027, kButtonClicked}));
    EXPECT_FALSE(d.user.send(dlg::Notify{1026, kTabSelChange}));
    EXPECT_FALSE(d.user.send(dlg::Scroll{false, kAlarmHourSpinnerId, kScrollEnd, 3}));  // horizontal
    d.host.SetItemInt(kAlarmHourEditId, 3);
    EXPECT_FALSE(d.user.send(dlg::Scroll{true, 1022, kScrollThumbPosition, 3}));  // another sender
    EXPECT_EQ(ToBytes(d.alarms), ToBytes(Table()));
    EXPECT_EQ(d.user.Label(0), "07:05");
    EXPECT_FALSE(d.host.ended);
    // No selected tab (a host that lost it), or a selection past the six
    // alarms: nothing to act on, and nothing behind the table is written.
    for (const int selection : {-1, kAlarmCount}) {
        d.host.controls[kAlarmTabsId].selection = selection;
        EXPECT_FALSE(d.user.Click(kAlarmOffId)) << selection;
        d.user.Step(kAlarmHourSpinnerId, +1);
        EXPECT_EQ(ToBytes(d.alarms), ToBytes(Table())) << selection;
        EXPECT_EQ(ToBytes(d.backup), ToBytes(Table())) << selection;
    }
}

// The dialog from the menu over a running clock: modal, over the live table.
class AlarmDialogOverTheClock : public ::testing::Test {
protected:
    AlarmDialogOverTheClock() {
        RegisterClockDialogs(c.clock);
        c.clock.settings.Alarm = Table();
    }
    // Opens the dialog through its menu command; `play` is the user.
    void Open(std::function<void(User&, FakeDialog&)> play) {
        c.fake.dialogs.whileModal = [play](FakeDialog& d) {
            ASSERT_EQ(d.templateId, kAlarmTemplate);
            EXPECT_TRUE(d.modal);
            EXPECT_EQ(d.param, 0);
            EXPECT_TRUE(d.initAnswer);
            User user{d.host, [&d](const DialogMessage& m) { return d.Send(m); }};
            play(user, d);
        };
        EXPECT_EQ(c.Send(msg::Command{kCmdAlarms, 0}), MessageResult::Value(0));
        // It opened, modal, and the user's OK or Cancel ended it.
        int ended = 0;
        for (const auto& d : c.fake.dialogs.opened)
            if (d->modal && d->templateId == kAlarmTemplate && d->host.ended) ++ended;
        EXPECT_EQ(ended, ++opened_);
    }
    void FireAt(int hour, int minute) {
        c.fake.time.Set(hour, minute, 1);
        c.Send(msg::Timer{kClockTimerId});
    }
    std::vector<FakeDialog*> Boxes() { return c.fake.dialogs.OpenBoxes(kNotificationTemplate); }
    AlarmTable& alarms() { return c.clock.settings.Alarm; }
    RunningClock c;
    int opened_ = 0;  // alarm dialogs opened so far
};

TEST_F(AlarmDialogOverTheClock, EditsTheLiveTableAndCancelPutsItBack) {
    Open([&](User& user, FakeDialog&) {
        EXPECT_EQ(user.Label(0), "07:05");
        user.Step(kAlarmHourSpinnerId, +1);
        EXPECT_EQ(alarms().entry[0].hour, 8);  // live
        user.Click(kIdCancel);
    });
    EXPECT_EQ(ToBytes(alarms()), ToBytes(Table()));
    Open([&](User& user, FakeDialog&) {
        user.Step(kAlarmHourSpinnerId, +1);
        user.Click(kIdOk);
    });
    EXPECT_EQ(alarms().entry[0].hour, 8);
    // Nothing is written to the settings while the clock runs.
    EXPECT_EQ(c.fake.settings.commits, 0);
}

// The minute's check runs under the dialog with the values being edited; a
// box's OK works but the dialog's controls do not show it, and the dialog's
// Cancel brings the table back as it was when the dialog opened.
TEST_F(AlarmDialogOverTheClock, NotificationBoxesUnderTheDialog) {
    alarms().entry[1] = {9, 29, 0, 1};  // once, on
    const AlarmTable opened = alarms();
    Open([&](User& user, FakeDialog& dialog) {
        user.SelectTab(1);
        user.Step(kAlarmMinuteSpinnerId, +1);  // 09:30
        user.Release(kAlarmMinuteSpinnerId);
        EXPECT_EQ(user.Label(1), "09:30");
        FireAt(9, 30);
        const auto boxes = Boxes();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0]->param, 1);
        EXPECT_EQ(boxes[0]->host.ItemText(1035), "9時30分です。");
        EXPECT_TRUE(boxes[0]->Click(kIdOk));
        EXPECT_EQ(alarms().entry[1].enabled, 0);  // a one-time alarm goes off
        EXPECT_TRUE(user.Checked(kAlarmOnId));    // not shown in the dialog
        EXPECT_EQ(user.Label(1), "09:30");
        EXPECT_FALSE(dialog.host.ended);
        user.Click(kIdCancel);
    });
    EXPECT_EQ(ToBytes(alarms()), ToBytes(opened));
    EXPECT_EQ(alarms().entry[1].enabled, 1);
}

TEST_F(AlarmDialogOverTheClock, AlarmMadeDailyInTheDialogStaysOnThroughItsBox) {
    alarms().entry[2] = {9, 30, 0, 1};
    FireAt(9, 30);  // the box opens before the dialog
    Open([&](User& user, FakeDialog&) {
        user.SelectTab(2);
        user.Click(kAlarmDailyId);
        ASSERT_EQ(Boxes().size(), 1u);
        Boxes()[0]->Click(kIdOk);
        EXPECT_EQ(alarms().entry[2].enabled, 1);
        user.Click(kIdOk);
    });
    EXPECT_EQ(alarms().entry[2].repeat, 1);
    EXPECT_EQ(alarms().entry[2].enabled, 1);
}

}  // namespace
}  // namespace sorika
