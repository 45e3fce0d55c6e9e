// The form of a dialog template: the dialog's caption, style, place and size
// and its controls in template order, each with its id, class, text, place
// and size in dialog units and its styles.  The values are those of a classic
// Windows dialog template, so a Win32 backend can hand them to the dialog
// manager unchanged, and any other backend builds the same dialog from them:
// one horizontal dialog unit is a quarter of the dialog font's average
// character width, one vertical unit an eighth of its height.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace sorika {

// Window and dialog styles, as the template stores them.
namespace style {
constexpr std::uint32_t kPopup = 0x80000000u;     // WS_POPUP
constexpr std::uint32_t kChild = 0x40000000u;     // WS_CHILD
constexpr std::uint32_t kVisible = 0x10000000u;   // WS_VISIBLE
constexpr std::uint32_t kDisabled = 0x08000000u;  // WS_DISABLED
constexpr std::uint32_t kCaption = 0x00C00000u;   // WS_CAPTION
constexpr std::uint32_t kBorder = 0x00800000u;    // WS_BORDER
constexpr std::uint32_t kVScroll = 0x00200000u;   // WS_VSCROLL
constexpr std::uint32_t kSysMenu = 0x00080000u;   // WS_SYSMENU: the caption's close box
constexpr std::uint32_t kGroup = 0x00020000u;     // WS_GROUP
constexpr std::uint32_t kTabStop = 0x00010000u;   // WS_TABSTOP

constexpr std::uint32_t kDialogSetFont = 0x0040u;        // DS_SETFONT
constexpr std::uint32_t kDialogModalFrame = 0x0080u;     // DS_MODALFRAME
constexpr std::uint32_t kDialogSetForeground = 0x0200u;  // DS_SETFOREGROUND
constexpr std::uint32_t kDialogCenter = 0x0800u;         // DS_CENTER: centred in the work area
constexpr std::uint32_t kDialogCenterMouse = 0x1000u;    // DS_CENTERMOUSE

// Buttons: the low four bits are the kind.
constexpr std::uint32_t kButtonKindMask = 0x000Fu;
constexpr std::uint32_t kPushButton = 0x0000u;       // BS_PUSHBUTTON
constexpr std::uint32_t kDefPushButton = 0x0001u;    // BS_DEFPUSHBUTTON
constexpr std::uint32_t kAutoCheckBox = 0x0003u;     // BS_AUTOCHECKBOX
constexpr std::uint32_t kGroupBox = 0x0007u;         // BS_GROUPBOX
constexpr std::uint32_t kAutoRadioButton = 0x0009u;  // BS_AUTORADIOBUTTON
constexpr std::uint32_t kOwnerDraw = 0x000Bu;        // BS_OWNERDRAW

// Statics: the low five bits are the kind.
constexpr std::uint32_t kStaticKindMask = 0x001Fu;
constexpr std::uint32_t kStaticLeft = 0x0000u;        // SS_LEFT
constexpr std::uint32_t kStaticCenter = 0x0001u;      // SS_CENTER
constexpr std::uint32_t kStaticRight = 0x0002u;       // SS_RIGHT
constexpr std::uint32_t kStaticIcon = 0x0003u;        // SS_ICON
constexpr std::uint32_t kStaticBlackFrame = 0x0007u;  // SS_BLACKFRAME
constexpr std::uint32_t kStaticSunken = 0x1000u;      // SS_SUNKEN

constexpr std::uint32_t kEditAutoHScroll = 0x0080u;  // ES_AUTOHSCROLL
constexpr std::uint32_t kEditReadOnly = 0x0800u;     // ES_READONLY

constexpr std::uint32_t kComboDropDown = 0x0002u;  // CBS_DROPDOWN

constexpr std::uint32_t kTrackbarBoth = 0x0008u;     // TBS_BOTH
constexpr std::uint32_t kTrackbarNoTicks = 0x0010u;  // TBS_NOTICKS

constexpr std::uint32_t kUpDownSetBuddyInt = 0x0002u;  // UDS_SETBUDDYINT
constexpr std::uint32_t kUpDownAutoBuddy = 0x0010u;    // UDS_AUTOBUDDY
constexpr std::uint32_t kUpDownArrowKeys = 0x0020u;    // UDS_ARROWKEYS

constexpr std::uint32_t kExTopMost = 0x00000008u;     // WS_EX_TOPMOST
constexpr std::uint32_t kExRight = 0x00001000u;       // WS_EX_RIGHT
constexpr std::uint32_t kExStaticEdge = 0x00020000u;  // WS_EX_STATICEDGE
}  // namespace style

// The window classes a template names.
enum class ControlClass : std::uint8_t {
    Button,      // "BUTTON"
    Static,      // "STATIC"
    Edit,        // "EDIT"
    ComboBox,    // "COMBOBOX"
    Trackbar,    // "msctls_trackbar32"
    UpDown,      // "msctls_updown32"
    TabControl,  // "SysTabControl32"
};

constexpr int kIdOk = 1;      // IDOK
constexpr int kIdCancel = 2;  // IDCANCEL
constexpr int kNoId = -1;     // a control nobody addresses

struct ControlTemplate {
    int id;
    ControlClass controlClass;
    std::string_view text;  // UTF-8; empty for none
    int x, y, cx, cy;       // dialog units
    std::uint32_t style;    // includes WS_CHILD | WS_VISIBLE
    std::uint32_t exStyle = 0;
    int icon = 0;  // icon resource of an SS_ICON static, else 0
};

struct DialogTemplate {
    int id;
    std::string_view caption;  // UTF-8
    std::uint32_t style;
    int x, y, cx, cy;           // dialog units; cx, cy is the client size
    std::string_view fontName;  // the template's font (a backend uses its own match)
    int pointSize;
    std::span<const ControlTemplate> controls;  // template order = tab order
    std::uint32_t exStyle = 0;
};

// Icon resources.
constexpr int kProgramIcon = 101;
constexpr int kAboutIcon = 105;

// Template ids.
constexpr int kAboutTemplate = 104;
constexpr int kDesignTemplate = 106;
constexpr int kAlarmTemplate = 109;
constexpr int kNotificationTemplate = 110;

// The template with this id, or null.
const DialogTemplate* FindDialogTemplate(int id);

}  // namespace sorika
