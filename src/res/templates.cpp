// The clock's dialog templates.  Texts are UTF-8; places and sizes are in
// dialog units; controls are listed in template order, which is also the tab
// order and, on screen, the stacking order from top to bottom.
#include <array>

#include "res/dialog_template.h"

namespace sorika {
namespace {

using namespace style;

// Holds the layout of the clock's four dialogs as constant tables and finds one by its id. The
// style constants below are combined into control rows, each dialog's rows form one array, and
// kTemplates joins that array to the dialog's caption, styles, place, size and font. An array must
// therefore stand above the kTemplates entry that names it. Callers reach the tables through
// FindDialogTemplate alone, since the rest sits in the unnamed namespace.
constexpr std::uint32_t kControl = kChild | kVisible;
constexpr std::uint32_t kPush = kControl | kTabStop | kPushButton;
// Each template gives this style to one button, its OK, so that Enter presses it; a second default
// button in the same dialog would compete for the key.
constexpr std::uint32_t kDefPush = kControl | kTabStop | kDefPushButton;
// kGroup makes each text start a new control group, which also ends the radio group before it: the
// text after 1017 closes the group 1015 to 1017.
constexpr std::uint32_t kLeftText = kControl | kGroup | kStaticLeft;
// Right alignment keeps the right edge fixed when the text is replaced by a shorter one: 25 + 60 =
// 85, the same edge as the OK button's 50 + 35.
constexpr std::uint32_t kRightText = kControl | kGroup | kStaticRight;
// An icon row leaves its text empty and names the icon in the last field; the 0 before it fills
// the extended style.
constexpr std::uint32_t kIcon = kControl | kStaticIcon;
// The frame carries no kGroup, so the first radio button inside it has to start the group itself.
constexpr std::uint32_t kGroupFrame = kControl | kGroupBox;
// An owner-drawn button paints nothing by itself; the dialog has to draw the colour when asked.
constexpr std::uint32_t kSwatch = kControl | kTabStop | kOwnerDraw;
// Checking one of these clears the others in its group, which runs up to the next control with
// kGroup. The first button of each set must add kGroup: without it on 1032, choosing ON would
// clear the once or daily choice of 1030 and 1031.
constexpr std::uint32_t kRadio = kControl | kAutoRadioButton;

constexpr ControlClass B = ControlClass::Button;
constexpr ControlClass S = ControlClass::Static;

// About box.  No system menu, so no close box.
constexpr std::array kAboutControls{
    ControlTemplate{kIdOk, B, "OK", 74, 16, 25, 19, kDefPush},
    ControlTemplate{kNoId, S, "右クリックでメニューを開きます。", 10, 40, 135, 8, kLeftText},
    ControlTemplate{kNoId, S, "SORIKA Version 1.07", 30, 5, 74, 8, kLeftText},
    ControlTemplate{kNoId, S, "", 5, 5, 20, 20, kIcon, 0, kProgramIcon},
    ControlTemplate{kNoId, S, "", 150, 26, 18, 21, kIcon, 0, kAboutIcon},
};

// Alarm notification: OK only, no close box, centred in the work area and
// brought to the foreground.  It also stays above other windows (topmost),
// so a box is not lost behind the window the user works in.  1035's text is
// replaced when the box opens.
constexpr std::array kNotificationControls{
    ControlTemplate{kIdOk, B, "OK", 50, 20, 35, 15, kDefPush},
    ControlTemplate{1035, S, "00時00分です。", 25, 5, 60, 10, kRightText},
    ControlTemplate{kNoId, S, "", 5, 5, 16, 17, kIcon, 0, kProgramIcon},
};

// Design dialog.
constexpr std::array kDesignControls{
    ControlTemplate{kNoId, B, "色", 4, 5, 75, 145, kGroupFrame},
    ControlTemplate{1002, B, "", 9, 15, 10, 10, kSwatch},
    ControlTemplate{kNoId, S, "カラー&1", 24, 15, 24, 10, kLeftText},
    ControlTemplate{1003, B, "", 9, 30, 10, 10, kSwatch},
    ControlTemplate{kNoId, S, "カラー&2", 24, 30, 24, 10, kLeftText},
    ControlTemplate{1004, B, "", 9, 46, 10, 10, kSwatch},
    ControlTemplate{kNoId, S, "カラー&3", 24, 46, 24, 10, kLeftText},
    ControlTemplate{1005, B, "", 9, 60, 10, 10, kSwatch},
    ControlTemplate{kNoId, S, "カラー&4", 24, 60, 24, 10, kLeftText},
    ControlTemplate{1007, B, "", 9, 75, 10, 10, kSwatch},
    ControlTemplate{kNoId, S, "針の色(&H)", 24, 75, 45, 10, kLeftText},
    ControlTemplate{1008, B, "", 9, 90, 10, 10, kSwatch},
    ControlTemplate{kNoId, S, "目盛りの色(&M)", 24, 90, 52, 10, kLeftText},
    ControlTemplate{1006, B, "枠にも色(&F)", 14, 106, 53, 10, kControl | kTabStop | kAutoCheckBox},
    ControlTemplate{1010, B, "", 9, 121, 10, 10, kSwatch},
    ControlTemplate{1020, S, "枠の色(&N)", 24, 121, 45, 10, kLeftText},
    ControlTemplate{1009, B, "&Default", 9, 134, 65, 13, kPush, kExStaticEdge},
    ControlTemplate{kNoId, B, "針の形", 84, 5, 50, 45, kGroupFrame},
    ControlTemplate{1024, B, "四角", 89, 15, 31, 10, kRadio | kGroup},
    ControlTemplate{1025, B, "三角", 89, 25, 31, 10, kRadio},
    ControlTemplate{1026, B, "細線", 89, 35, 31, 10, kRadio},
    ControlTemplate{kNoId, B, "目盛り", 84, 55, 50, 45, kGroupFrame},
    ControlTemplate{1015, B, "無し", 89, 65, 35, 10, kRadio | kGroup},
    ControlTemplate{1016, B, "Type1", 89, 75, 36, 10, kRadio},
    ControlTemplate{1017, B, "Type2", 89, 85, 36, 10, kRadio},
    ControlTemplate{kNoId, S, "模様", 89, 105, 16, 8, kLeftText},
    ControlTemplate{1019, ControlClass::ComboBox, "", 84, 114, 50, 65,
                    kControl | kTabStop | kVScroll | kComboDropDown},
    ControlTemplate{kNoId, B, "針の太さ", 4, 155, 130, 25, kGroupFrame},
    ControlTemplate{1022, ControlClass::Trackbar, "Slider1", 9, 165, 121, 12,
                    kControl | kTabStop | kTrackbarBoth | kTrackbarNoTicks},
    ControlTemplate{1036, B, "設定の保存", 4, 183, 130, 14, kPush, kExStaticEdge},
    ControlTemplate{1037, B, "設定の読み込み", 4, 199, 130, 14, kPush, kExStaticEdge},
    ControlTemplate{kIdOk, B, "OK", 30, 215, 50, 14, kDefPush, kExStaticEdge},
    ControlTemplate{kIdCancel, B, "ｷｬﾝｾﾙ", 84, 215, 50, 14, kPush, kExStaticEdge},
};

// Alarm dialog.  The tab control comes last, so it lies beneath the rest.
constexpr std::uint32_t kHourEdit = kControl | kBorder | kTabStop | kEditReadOnly | kEditAutoHScroll;
// The automatic buddy is the control just before the spinner in the template, so 1028 must stay
// directly ahead of 1034 and 1029 ahead of 1035. A row put between them would receive the numbers
// instead. No wrap style is set, so a spinner stops at the ends of its range.
constexpr std::uint32_t kSpinner = kControl | kUpDownArrowKeys | kUpDownAutoBuddy | kUpDownSetBuddyInt;
// One set of controls serves all the tabs. They lie within the tab control's area, 5 to 80 down,
// while OK and Cancel sit below it at 85. Ids need to be unique only within a dialog: 1035 is the
// minute spinner here and the message text in the notification box.
constexpr std::array kAlarmControls{
    ControlTemplate{kIdOk, B, "OK", 40, 85, 50, 15, kDefPush},
    ControlTemplate{kIdCancel, B, "ｷｬﾝｾﾙ", 95, 85, 50, 15, kPush},
    ControlTemplate{1028, ControlClass::Edit, "", 15, 30, 15, 12, kHourEdit},
    ControlTemplate{1034, ControlClass::UpDown, "", 28, 29, 11, 12, kSpinner},
    ControlTemplate{kNoId, S, "時", 40, 32, 9, 8, kLeftText},
    ControlTemplate{1029, ControlClass::Edit, "", 50, 30, 15, 12, kHourEdit, kExRight},
    ControlTemplate{1035, ControlClass::UpDown, "", 64, 29, 11, 12, kSpinner},
    ControlTemplate{kNoId, S, "分", 76, 32, 10, 8, kLeftText},
    ControlTemplate{1030, B, "一度だけ(&O)", 90, 25, 49, 10, kRadio | kGroup | kTabStop},
    ControlTemplate{1031, B, "毎日(&E)", 90, 40, 45, 10, kRadio | kTabStop},
    ControlTemplate{kNoId, S, "", 10, 55, 130, 1, kControl | kStaticBlackFrame | kStaticSunken},
    ControlTemplate{1032, B, "O&N", 15, 60, 27, 10, kRadio | kGroup | kTabStop},
    ControlTemplate{1033, B, "O&FF", 55, 60, 30, 10, kRadio | kTabStop},
    ControlTemplate{1027, ControlClass::TabControl, "", 5, 5, 145, 75, kControl | kTabStop},
};

// The face is looked up by this exact name, full-width letters included. Dialog units scale with
// the font, a vertical unit being an eighth of the character height, so another face or size would
// resize every dialog and its controls.
constexpr std::string_view kFont = "ＭＳ Ｐゴシック";

// kDialogSetFont is what makes the font fields count. The notification box needs kVisible because
// it is opened modeless, and such a dialog stays hidden without it; a modal one is shown by the
// dialog manager. Where a centring style is set, the 0, 0 position has no effect.
constexpr std::array kTemplates{
    DialogTemplate{kAboutTemplate, "SORIKAについて", kPopup | kCaption | kDialogModalFrame | kDialogSetFont,
                   32, 32, 173, 51, kFont, 9, kAboutControls},
    DialogTemplate{kDesignTemplate, "デザインの設定",
                   kPopup | kCaption | kSysMenu | kDialogModalFrame | kDialogSetFont, 32, 64, 138, 231, kFont,
                   9, kDesignControls},
    DialogTemplate{kAlarmTemplate, "SORIKA - アラームの設定",
                   kPopup | kCaption | kSysMenu | kDialogModalFrame | kDialogSetFont | kDialogCenterMouse, 0,
                   0, 154, 105, kFont, 9, kAlarmControls},
    DialogTemplate{kNotificationTemplate, "SORIKA",
                   kPopup | kVisible | kCaption | kDialogModalFrame | kDialogSetFont | kDialogCenter |
                       kDialogSetForeground,
                   0, 0, 89, 40, kFont, 9, kNotificationControls, kExTopMost},
};

}  // namespace

// Returns a pointer into the constant table, valid for the whole run and not to be freed, or null
// when no template has the id. With a duplicate id the earlier entry would win.
const DialogTemplate* FindDialogTemplate(int id) {
    // The reference matters: a copy as loop variable would leave the caller with the address of a
    // dead object.
    for (const DialogTemplate& t : kTemplates)
        if (t.id == id) return &t;
    return nullptr;
}

}  // namespace sorika
