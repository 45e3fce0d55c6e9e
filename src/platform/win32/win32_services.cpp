/*
 * Answers questions about screens, pointer and time, and shows message boxes, menus, the date
 * settings and the date's tooltip through direct window-system calls. The metrics, pointer and
 * clock methods keep nothing between calls. The tooltip does: CreateTip stores the tip window, its
 * tool and the text, and UpdateTipText relies on them, so it does nothing until a tip window
 * exists.
 */
#include "platform/win32/win32_services.h"

#include <commctrl.h>
#include <shellapi.h>

#include <vector>

#include "platform/win32/win32_dialogs.h"
#include "platform/win32/win32_text.h"
#include "platform/win32/win32_window.h"

namespace sorika::win32 {

// The primary screen only; other monitors do not add to it.
int Win32SystemMetrics::ScreenWidth() const { return ::GetSystemMetrics(SM_CXSCREEN); }
int Win32SystemMetrics::FrameWidth() const { return ClockFrameSize().cx; }
int Win32SystemMetrics::FrameHeight() const { return ClockFrameSize().cy; }

bool Win32SystemMetrics::OnSomeScreen(const Rect& rect) const {
    const RECT r{rect.left, rect.top, rect.right, rect.bottom};
    // Any overlap is enough, and without one the flag gives null instead of the nearest monitor.
    // With a single screen 1920 wide, a left edge of 1919 can still count, but 1920 cannot.
    return ::MonitorFromRect(&r, MONITOR_DEFAULTTONULL) != nullptr;
}

COLORREF Win32SystemMetrics::SystemColour(SysColour index) const {
    // The index is passed on unchanged, so SysColour's values must equal the system's COLOR_
    // numbers.
    return ::GetSysColor(static_cast<int>(index));
}

Point Win32PointerInput::CursorPosition() const {
    // Zeroed so that a failed call gives 0, 0.
    POINT p{};
    ::GetCursorPos(&p);
    return {p.x, p.y};
}

// The high bit means held down; the low bit is the toggle state. The answer belongs to the last
// message this thread took from its queue, not to this instant.
bool Win32PointerInput::ShiftHeld() const { return (::GetKeyState(VK_SHIFT) & 0x8000) != 0; }

LocalTime Win32LocalClock::Now() const {
    SYSTEMTIME t{};
    ::GetLocalTime(&t);
    // The values are matched by position, with the day of the week before the day of the month, so
    // LocalTime's fields must keep this order.
    return {t.wYear, t.wMonth, t.wDayOfWeek, t.wDay, t.wHour, t.wMinute, t.wSecond, t.wMilliseconds};
}

namespace {

// The box of both Show calls, owned by `owner` when it is not null.
void ShowMessageBox(HWND owner, std::string_view text, std::string_view title, MessageIcon icon) {
    // An icon other than the three below leaves a plain box with an OK button.
    UINT type = MB_OK;
    if (icon == MessageIcon::Error) type |= MB_ICONERROR;
    if (icon == MessageIcon::Warning) type |= MB_ICONWARNING;
    if (icon == MessageIcon::Information) type |= MB_ICONINFORMATION;
    ::MessageBoxW(owner, Utf8ToWide(text).c_str(), Utf8ToWide(title).c_str(), type);
}

}  // namespace

void Win32MessageBoxes::Show(ClockWindow* owner, std::string_view text, std::string_view title,
                             MessageIcon icon) {
    ShowMessageBox(HwndOf(owner), text, title, icon);
}

void Win32MessageBoxes::Show(DialogHost& owner, std::string_view text, std::string_view title,
                             MessageIcon icon) {
    // A host from elsewhere has no window here, so the box then appears without an owner.
    ShowMessageBox(DialogWindow(owner), text, title, icon);
}

void Win32Beeper::InformationBeep() { ::MessageBeep(MB_ICONINFORMATION); }

bool Win32DateTimeSettings::Open() {
    wchar_t system[MAX_PATH + 1] = {};
    const UINT n = ::GetSystemDirectoryW(system, MAX_PATH + 1);
    // A result above MAX_PATH is the size needed, not a length, and the buffer was not filled. The
    // settings then start without a working folder of their own.
    if (n == 0 || n > MAX_PATH) system[0] = L'\0';
    const HINSTANCE started = ::ShellExecuteW(windows_.clockHwnd(), L"cplopen", L"timedate.cpl", L"",
                                              system[0] ? system : nullptr, SW_SHOWNORMAL);
    // Above 32 is success; anything else is an error code.
    return reinterpret_cast<INT_PTR>(started) > 32;
}

// Returns once the menu has closed. With flags of 0 the choice is not returned but reaches the
// owner as WM_COMMAND with the item's command.
void Win32PopupMenus::TrackPopupMenu(ClockWindow& owner, std::span<const MenuItem> items, Point screen) {
    const HWND hwnd = HwndOf(&owner);
    const HMENU menu = ::CreatePopupMenu();
    if (menu == nullptr) return;
    for (const MenuItem& item : items) {
        const std::wstring text = Utf8ToWide(item.text);
        ::AppendMenuW(menu, item.flags, static_cast<UINT_PTR>(item.command),
                      (item.flags & kMenuSeparator) != 0 ? nullptr : text.c_str());
    }
    // A popup menu closes on a click elsewhere only while its owner is the
    // foreground window; the null message after it lets a second menu open
    // at once.
    ::SetForegroundWindow(hwnd);
    ::TrackPopupMenu(menu, 0, screen.x, screen.y, 0, hwnd, nullptr);
    ::PostMessageW(hwnd, WM_NULL, 0, 0);
    ::DestroyMenu(menu);
}

bool Win32DateTips::CreateTip(ClockWindow& tool, std::string_view text) {
    tool_ = HwndOf(&tool);
    tip_ = ::CreateWindowExW(0, TOOLTIPS_CLASSW, nullptr, TTS_ALWAYSTIP, 0, 0, 0, 0, tool_, nullptr,
                             instance_, nullptr);
    if (tip_ == nullptr) return false;
    // Kept in a member because lpszText needs a writable buffer.
    text_ = Utf8ToWide(text);
    TOOLINFOW info{};
    info.cbSize = TTTOOLINFOW_V2_SIZE;  // the 44-byte record every comctl32 takes
    // IDISHWND makes uId a window handle, so the whole window is the tool; SUBCLASS lets the tip
    // see that window's mouse messages by itself.
    info.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    info.hwnd = tool_;
    info.uId = reinterpret_cast<UINT_PTR>(tool_);
    info.hinst = instance_;
    info.lpszText = text_.data();
    if (::SendMessageW(tip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&info)) == 0) return false;
    // Other kinds of ClockWindow have no relay and depend on the subclassing alone.
    if (auto* window = dynamic_cast<Win32ClockWindow*>(&tool)) window->RelayMovesTo(tip_);
    return true;
}

void Win32DateTips::UpdateTipText(std::string_view text, const LocalTime&) {
    if (tip_ == nullptr) return;
    text_ = Utf8ToWide(text);
    TOOLINFOW info{};
    info.cbSize = TTTOOLINFOW_V2_SIZE;  // the 44-byte record every comctl32 takes
    // The tool is found by hwnd and uId together, so both must match what CreateTip registered.
    info.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    info.hwnd = tool_;
    info.uId = reinterpret_cast<UINT_PTR>(tool_);
    info.hinst = instance_;
    info.lpszText = text_.data();
    ::SendMessageW(tip_, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&info));
}

}  // namespace sorika::win32
