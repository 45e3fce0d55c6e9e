/*
 * Builds the context menu from the settings and runs the command that comes back. The two halves
 * meet only in the command ids: BuildContextMenu puts an id into an item, and RunMenuCommand looks
 * it up in kCommands and calls the function beside it. The toggles change the flags in
 * clock.settings from which the next menu takes its check marks.
 */
#include "app/menu.h"

#include "app/clock.h"
#include "res/dialog_template.h"

namespace sorika {
namespace {

constexpr MenuItem Text(int command, std::string_view text, bool checked = false) {
    return MenuItem{checked ? kMenuChecked : kMenuString, command, text};
}
constexpr MenuItem kSeparator{kMenuSeparator, 0, {}};

void Exit(Clock&, ClockWindow& window) { window.PostClose(); }

// The dialogs run modally over the clock; their results are not used.
template <int templateId>
void RunDialog(Clock& clock, ClockWindow& window) {
    // The template id is a template parameter so that each dialog gets a plain function that fits
    // CommandEntry::run.
    clock.platform.dialogs->RunModal(window, templateId, 0);
}

void ToggleTopMost(Clock& clock, ClockWindow& window) {
    // The flag changes first and the window is then set from it, so the two agree.
    clock.settings.TopMostFlag = Toggled(clock.settings.TopMostFlag);
    window.SetTopMost(clock.settings.TopMostFlag != 0);
}

void ToggleDodge(Clock& clock, ClockWindow&) { clock.settings.YokeFlag = Toggled(clock.settings.YokeFlag); }

// Said when no program for setting the date and time could be started.
constexpr const char* kNoDateTimeToolText = "日付と時刻を調整するプログラムが見つかりません。";

void DateTime(Clock& clock, ClockWindow& window) {
    if (clock.platform.dateTime->Open()) return;
    clock.platform.messageBoxes.Show(&window, kNoDateTimeToolText, "SORIKA", MessageIcon::Error);
}

// One signature serves every command, so a function takes both arguments even when it needs only
// one, as Exit and ToggleDodge do.
struct CommandEntry {
    std::uint16_t id;
    void (*run)(Clock&, ClockWindow&);
};

// Every command of the menu.
constexpr CommandEntry kCommands[] = {
    {kCmdExit, Exit},
    {kCmdAbout, RunDialog<kAboutTemplate>},
    {kCmdToggleFrame, ToggleFrame},
    {kCmdToggleTopMost, ToggleTopMost},
    {kCmdToggleDodge, ToggleDodge},
    {kCmdDesign, RunDialog<kDesignTemplate>},
    {kCmdAlarms, RunDialog<kAlarmTemplate>},
    {kCmdDateTime, DateTime},
};

}  // namespace

std::array<MenuItem, kContextMenuItems> BuildContextMenu(const ClockSettings& s) {
    return {
        Text(kCmdToggleFrame, "枠を透明化", s.FrameFlag == 0),
        Text(kCmdToggleTopMost, "常に手前に表示", s.TopMostFlag != 0),
        Text(kCmdToggleDodge, "カーソルをよける", s.YokeFlag != 0),
        kSeparator,
        Text(kCmdDateTime, "日付と時刻の調整(&A)..."),
        Text(kCmdAlarms, "アラームの設定(&R)..."),
        Text(kCmdDesign, "デザインの設定(&D)..."),
        Text(kCmdAbout, "SORIKAについて(&Z)..."),
        kSeparator,
        Text(kCmdExit, "終了(&X)"),
    };
}

void ShowContextMenu(Clock& clock, ClockWindow& window) {
    const auto items = BuildContextMenu(clock.settings);
    const Point at = clock.platform.pointer.CursorPosition();
    clock.platform.menus->TrackPopupMenu(window, items, at);
}

bool RunMenuCommand(Clock& clock, ClockWindow& window, std::uint16_t id) {
    for (const CommandEntry& c : kCommands) {
        if (c.id == id) {
            c.run(clock, window);
            return true;
        }
    }
    // An id such as 999 matches no entry, so nothing has run here.
    return false;
}

}  // namespace sorika
