// The context menu and its commands: what the menu shows for the current
// flags, and what each command id does to the clock.
#include "app/menu.h"

#include <gtest/gtest.h>

#include "dialogs/clock_dialogs.h"
#include "fake_platform.h"
#include "res/dialog_template.h"

namespace sorika {
namespace {

using testing::RunningClock;

// Drives a running clock through its messages and reads back what the fake platform recorded:
// menus shown, ids queued, dialogs opened, closes posted. BuildContextMenu is checked alone for
// the flag combinations, then through a right-button release, while CommandDispatch sends ids
// straight to the clock. Choosing in the fake menu just queues an id, so a test that picks an item
// has to send the queued ids on as Command messages. A posted close likewise waits until the test
// calls RunPosted.
TEST(ContextMenu, TenItemsWithCheckMarksFromTheFlags) {
    for (int frame : {0, 1}) {
        for (int topMost : {0, 1}) {
            for (int yoke : {0, 1}) {
                SCOPED_TRACE(::testing::Message() << frame << topMost << yoke);
                ClockSettings s{};
                s.FrameFlag = frame;
                s.TopMostFlag = topMost;
                s.YokeFlag = yoke;
                // The flags value holds either the plain item type or its checked form, so an
                // unchecked item compares equal to an ordinary one.
                const auto c = [](bool on) { return on ? kMenuChecked : kMenuString; };
                // The first item is worded as making the frame transparent, so its check is the
                // inverse of FrameFlag. With frame 0, topMost 1 and yoke 0 the first three flags
                // are checked, checked, plain.
                const std::array<MenuItem, 10> expected{{
                    {c(frame == 0), 1002, "枠を透明化"},
                    {c(topMost != 0), 1003, "常に手前に表示"},
                    {c(yoke != 0), 1004, "カーソルをよける"},
                    {kMenuSeparator, 0, ""},
                    {kMenuString, 1007, "日付と時刻の調整(&A)..."},
                    {kMenuString, 1006, "アラームの設定(&R)..."},
                    {kMenuString, 1005, "デザインの設定(&D)..."},
                    {kMenuString, 1001, "SORIKAについて(&Z)..."},
                    {kMenuSeparator, 0, ""},
                    {kMenuString, 1000, "終了(&X)"},
                }};
                EXPECT_EQ(BuildContextMenu(s), expected);
            }
        }
    }
    // Flags other than 0 and 1 (a hand-edited key) count as on.
    ClockSettings odd{};
    // 7 means framed and so leaves the first item unchecked, while -1 and 2 check theirs. A
    // builder that compared with 1 would fail here.
    odd.FrameFlag = 7;
    odd.TopMostFlag = -1;
    odd.YokeFlag = 2;
    const auto menu = BuildContextMenu(odd);
    EXPECT_EQ(menu[0].flags, kMenuString);
    EXPECT_EQ(menu[1].flags, kMenuChecked);
    EXPECT_EQ(menu[2].flags, kMenuChecked);
}

TEST(ContextMenu, RightReleaseShowsTheCurrentMenuAtThePointer) {
    RunningClock c(100, 50, 48, 48, /*frame=*/1, /*topMost=*/1, /*yoke=*/0);
    c.fake.pointer.cursor = {130, 70};
    EXPECT_EQ(c.Send(msg::NonClientRightUp{HitCode::Caption, {130, 70}}), MessageResult::Value(0));
    // Toggling between the two releases makes the menus differ in item 2, which shows that the
    // first one is not reused.
    c.Send(msg::Command{kCmdToggleDodge, 0});
    // The frame code too: the hit code is not looked at.
    EXPECT_EQ(c.Send(msg::NonClientRightUp{HitCode::Left, {130, 70}}), MessageResult::Value(0));
    // Has to stop the test on failure, because the checks below index both entries.
    ASSERT_EQ(c.fake.menus.shown.size(), 2u);
    EXPECT_EQ(c.fake.menus.shown[0].at, (Point{130, 70}));
    EXPECT_EQ(c.fake.menus.shown[0].items[2].flags, kMenuString);
    // Built anew: the second menu shows the dodging just switched on.
    EXPECT_EQ(c.fake.menus.shown[1].items[2].flags, kMenuChecked);
    EXPECT_EQ(c.fake.menus.shown[1].items[0].flags, kMenuString);  // framed
    EXPECT_EQ(c.fake.menus.shown[1].items[1].flags, kMenuChecked);
}

// What one command did, as far as any command can act.
struct Effects {
    // Counts close requests posted to the window; the window itself is not yet destroyed by one.
    int closes = 0;
    // Template ids in the order of opening. Dialogs that are not modal are left out.
    std::vector<int> modal;
    int dateTime = 0;
    // The whole record as bytes, so that a command which also disturbs some other setting is
    // caught.
    RecordBytes<ClockSettings> settings{};
    friend bool operator==(const Effects&, const Effects&) = default;
};

// Takes a snapshot that can be compared with ==. The values are totals since the clock was made,
// so a meaningful comparison needs one snapshot before the command and one after.
Effects Observe(RunningClock& c) {
    Effects e;
    e.closes = c.window().postedCloses;
    for (const auto& d : c.fake.dialogs.opened)
        if (d->modal) e.modal.push_back(d->templateId);
    e.dateTime = c.fake.dateTime.opened;
    e.settings = ToBytes(c.clock.settings);
    return e;
}

TEST(ContextMenu, CommandDispatch) {
    struct Case {
        int id;
        std::function<void(Effects&)> expect;  // from the effects before
    };
    // A flag's stored bytes are little-endian, so its 0 or 1 is the byte at
    // the field's offset on every machine.
    auto flag = [](Effects& e, std::size_t offset) { e.settings[offset] ^= 1; };
    // 999 and 1008 lie just outside the range 1000 to 1007 and must do nothing, as must 0.
    const Case cases[] = {
        {1000, [](Effects& e) { e.closes = 1; }},
        {1001, [](Effects& e) { e.modal = {104}; }},
        {1002, [&](Effects& e) { flag(e, offsetof(ClockSettings, FrameFlag)); }},
        {1003, [&](Effects& e) { flag(e, offsetof(ClockSettings, TopMostFlag)); }},
        {1004, [&](Effects& e) { flag(e, offsetof(ClockSettings, YokeFlag)); }},
        // The dialogs, modal over the clock; OK in the design dialog keeps
        // the design as it was.
        {1005, [](Effects& e) { e.modal = {106}; }},
        {1006, [](Effects& e) { e.modal = {109}; }},
        {1007, [](Effects& e) { e.dateTime = 1; }},
        {999, [](Effects&) {}},
        {1008, [](Effects&) {}},
        {0, [](Effects&) {}},
    };
    // A new clock for each id keeps the effects of one command out of the next comparison.
    for (const Case& k : cases) {
        SCOPED_TRACE(k.id);
        RunningClock c;
        RegisterClockDialogs(c.clock);
        // The dialog's user presses OK.
        c.fake.dialogs.whileModal = [](testing::FakeDialog& d) { d.Click(kIdOk); };
        // The expectation starts from the state before the command, so each case states just its
        // own difference.
        Effects expected = Observe(c);
        k.expect(expected);
        // The notification code (high word) is not looked at.
        EXPECT_EQ(c.Send(msg::Command{static_cast<std::uint16_t>(k.id), 0x1234}), MessageResult::Value(0));
        // A modal dialog has already been answered by whileModal when Send returns, so its outcome
        // is part of this snapshot.
        EXPECT_EQ(Observe(c), expected);
    }
}

TEST(ContextMenu, AboutBoxReturnsOnlyThroughOk) {
    RunningClock c;
    RegisterClockDialogs(c.clock);
    int cancelsIgnored = 0;
    c.fake.dialogs.whileModal = [&](testing::FakeDialog& d) {
        EXPECT_FALSE(d.Click(kIdCancel));  // Escape, the close box
        // Counted inside the callback and compared with 1 afterwards, which also proves that the
        // callback ran, and ran once.
        if (!d.host.ended) ++cancelsIgnored;
        EXPECT_TRUE(d.Click(kIdOk));
    };
    c.Send(msg::Command{kCmdAbout, 0});
    EXPECT_EQ(cancelsIgnored, 1);
    ASSERT_EQ(c.fake.dialogs.opened.size(), 1u);
    EXPECT_TRUE(c.fake.dialogs.opened[0]->host.ended);
}

TEST(ContextMenu, ExitSavesLikeAnyClose) {
    RunningClock c;
    // Finds the item by its text, so the id comes from the menu as shown. 0 stands for nothing
    // chosen.
    c.fake.menus.choose = [](const std::vector<MenuItem>& items) {
        for (const MenuItem& i : items)
            if (i.text == "常に手前に表示") return i.command;
        return 0;
    };
    c.Send(msg::NonClientRightUp{});
    // The fake does not deliver the choice itself; sending it here switches TopMostFlag on.
    for (int id : c.fake.menus.queued)
        c.Send(msg::Command{static_cast<std::uint16_t>(id), 0});
    // The exit item is the last one in the menu.
    c.fake.menus.choose = [](const std::vector<MenuItem>& items) { return items.back().command; };
    c.Send(msg::NonClientRightUp{});
    // Starts at 1 because the queue still holds the first choice at index 0. Sending that again
    // would switch TopMostFlag back off and fail the last check.
    for (std::size_t i = 1; i < c.fake.menus.queued.size(); ++i)
        c.Send(msg::Command{static_cast<std::uint16_t>(c.fake.menus.queued[i]), 0});
    // Read after the commands and before the close runs, so the difference of one belongs to the
    // close alone.
    const int commitsBefore = c.fake.settings.commits;
    EXPECT_FALSE(c.window().destroyed);  // a request, handled afterwards
    c.window().RunPosted();
    EXPECT_TRUE(c.window().destroyed);
    EXPECT_EQ(c.fake.settings.commits, commitsBefore + 1);
    EXPECT_EQ(c.fake.settings.Dword("TopMostFlag"), 1);
}

TEST(ContextMenu, DateAndTimeSaysSoWhenNoToolStarts) {
    for (const bool found : {true, false}) {
        SCOPED_TRACE(found);
        RunningClock c;
        c.fake.dateTime.found = found;
        c.Send(msg::Command{1007, 0});
        // Counts the attempt, so it is 1 even when no tool is found.
        EXPECT_EQ(c.fake.dateTime.opened, 1);
        if (found) {
            EXPECT_TRUE(c.fake.messageBoxes.shown.empty());
            continue;
        }
        ASSERT_EQ(c.fake.messageBoxes.shown.size(), 1u);
        const auto& box = c.fake.messageBoxes.shown[0];
        EXPECT_EQ(box.owner, &c.window());
        EXPECT_EQ(box.text, "日付と時刻を調整するプログラムが見つかりません。");
        EXPECT_EQ(box.title, "SORIKA");
        EXPECT_EQ(box.icon, MessageIcon::Error);
    }
}

}  // namespace
}  // namespace sorika
