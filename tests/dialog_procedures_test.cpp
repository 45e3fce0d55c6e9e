// The about box and the alarm notification as their backends drive them.
#include "dialogs/about_box.h"
#include "dialogs/alarm_notification.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "fake_dialogs.h"
#include "res/dialog_template.h"

namespace sorika {
namespace {

using testing::FakeBeeper;
using testing::FakeDialogHost;

// Drives two dialog procedures by passing them Init, Command and Notify messages directly, with a
// fake host and beeper standing in for a real window and sound. A true return means the message
// was handled, false that it was left to the host. The alarm procedure needs Init first: it stores
// the alarm's index in the host's userData, and the later OK, which carries no index, acts on that
// entry of the shared table.
TEST(AboutBox, OnlyOkClosesIt) {
    FakeDialogHost box;
    EXPECT_FALSE(AboutBoxProc(box, dlg::Init{0}));
    // Escape and the close box send Cancel; left unhandled, the box stays.
    EXPECT_FALSE(AboutBoxProc(box, dlg::Command{kIdCancel, kButtonClicked}));
    EXPECT_FALSE(AboutBoxProc(box, dlg::Command{1000, kButtonClicked}));
    EXPECT_FALSE(box.ended);
    EXPECT_TRUE(AboutBoxProc(box, dlg::Command{kIdOk, kButtonClicked}));
    EXPECT_TRUE(box.ended);
    EXPECT_EQ(box.result, 0);
}

// Each row is hour, minute, repeat, enabled: entry 0 is a one-time alarm at 7:05, entry 2 a daily
// one at 23:59. Tests also call this again for an untouched copy to compare with.
AlarmTable Alarms() {
    AlarmTable t{};
    t.entry[0] = {7, 5, 0, 1};
    t.entry[2] = {23, 59, 1, 1};
    t.entry[5] = {0, 0, 0, 2};
    return t;
}

TEST(AlarmNotification, InitSaysTheTimeAndBeeps) {
    struct Case {
        int index;
        std::string_view text;
    };
    // Numbers are not padded with zeros: minute 5 reads "5分", and midnight keeps both its zeros.
    for (const Case& c : {Case{0, "7時5分です。"}, Case{2, "23時59分です。"}, Case{5, "0時0分です。"}}) {
        AlarmTable alarms = Alarms();
        FakeBeeper beeper;
        FakeDialogHost box;
        EXPECT_TRUE(AlarmNotification(alarms, beeper, box, dlg::Init{c.index}));
        EXPECT_EQ(box.ItemText(1035), c.text);
        // The host gets the format and the values with the text.
        EXPECT_EQ(box.controls[1035].format, "%u時%u分です。");
        EXPECT_EQ(box.controls[1035].values,
                  (std::vector<unsigned>{alarms.entry[c.index].hour, alarms.entry[c.index].minute}));
        EXPECT_EQ(box.userData, c.index);
        EXPECT_EQ(beeper.beeps, 1);
    }
}

// 255 is the most a byte holds, so this is the longest text the format can give; the values are
// shown without a range check.
TEST(AlarmNotification, TextIsWholeForAnyHourAndMinuteBytes) {
    AlarmTable alarms{};
    alarms.entry[1] = {255, 255, 0, 1};
    FakeBeeper beeper;
    FakeDialogHost box;
    AlarmNotification(alarms, beeper, box, dlg::Init{1});
    EXPECT_EQ(box.ItemText(1035), "255時255分です。");
}

TEST(AlarmNotification, OkSwitchesAOneTimeAlarmOffAndKeepsADailyOne) {
    AlarmTable alarms = Alarms();
    FakeBeeper beeper;
    // Two boxes are open over one table, so OK in either must find its own entry through its own
    // host, not through the index opened last.
    FakeDialogHost once, daily;
    AlarmNotification(alarms, beeper, once, dlg::Init{0});
    AlarmNotification(alarms, beeper, daily, dlg::Init{2});

    EXPECT_TRUE(AlarmNotification(alarms, beeper, daily, dlg::Command{kIdOk, kButtonClicked}));
    EXPECT_TRUE(daily.ended);
    EXPECT_EQ(daily.result, 1);
    EXPECT_EQ(alarms.entry[2].enabled, 1);

    EXPECT_TRUE(AlarmNotification(alarms, beeper, once, dlg::Command{kIdOk, kButtonClicked}));
    EXPECT_EQ(alarms.entry[0].enabled, 0);
    // Nothing else of the table moved.
    AlarmTable expected = Alarms();
    expected.entry[0].enabled = 0;
    // Comparing all the bytes also catches a stray write to another entry.
    EXPECT_EQ(ToBytes(alarms), ToBytes(expected));
}

TEST(AlarmNotification, RepeatIsReadWhenOkIsPressed) {
    AlarmTable alarms = Alarms();
    FakeBeeper beeper;
    FakeDialogHost box;
    AlarmNotification(alarms, beeper, box, dlg::Init{0});
    // Had Init kept a copy of repeat, OK would still see 0 and switch the alarm off.
    alarms.entry[0].repeat = 1;  // made daily while the box was open
    AlarmNotification(alarms, beeper, box, dlg::Command{kIdOk, kButtonClicked});
    EXPECT_EQ(alarms.entry[0].enabled, 1);
    // The text stays as it was written when the box opened.
    alarms.entry[0].hour = 9;
    EXPECT_EQ(box.ItemText(1035), "7時5分です。");
}

TEST(AlarmNotification, OtherCommandsAndMessagesAreIgnored) {
    AlarmTable alarms = Alarms();
    FakeBeeper beeper;
    FakeDialogHost box;
    AlarmNotification(alarms, beeper, box, dlg::Init{0});
    EXPECT_FALSE(AlarmNotification(alarms, beeper, box, dlg::Command{kIdCancel, kButtonClicked}));
    // 1035 is the text control, so a click on the message itself does not close the box.
    EXPECT_FALSE(AlarmNotification(alarms, beeper, box, dlg::Command{1035, kButtonClicked}));
    EXPECT_FALSE(AlarmNotification(alarms, beeper, box, dlg::Notify{1, 0}));
    EXPECT_FALSE(box.ended);
    EXPECT_EQ(alarms.entry[0].enabled, 1);
}

TEST(AlarmNotification, AnIndexOutsideTheTableTouchesNothing) {
    // The values lie just below the table, just past its last entry, 5, and at the type's upper
    // limit. Init and OK still count as handled.
    for (std::intptr_t index : {std::intptr_t{-1}, std::intptr_t{6}, INTPTR_MAX}) {
        AlarmTable alarms = Alarms();
        FakeBeeper beeper;
        FakeDialogHost box;
        EXPECT_TRUE(AlarmNotification(alarms, beeper, box, dlg::Init{index}));
        EXPECT_TRUE(AlarmNotification(alarms, beeper, box, dlg::Command{kIdOk, kButtonClicked}));
        EXPECT_EQ(ToBytes(alarms), ToBytes(Alarms()));
    }
}

}  // namespace
}  // namespace sorika
