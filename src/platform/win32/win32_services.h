// Win32 backend: the small services of the window system.
//
// Implements:
// - SystemMetrics: GetSystemMetrics(SM_CXSCREEN), the clock window's frame
//   thickness, MonitorFromRect for "on some screen", GetSysColor;
// - PointerInput: GetCursorPos and GetKeyState(VK_SHIFT);
// - LocalClock: GetLocalTime;
// - MessageBoxes: MessageBoxW, OK only, with the icon asked for, owned by
//   the clock window or by a dialog;
// - Beeper: MessageBeep(MB_ICONINFORMATION);
// - DateTimeSettings: the date and time control panel, "timedate.cpl" with
//   the verb "cplopen" in the system folder (ShellExecuteW);
// - PopupMenus: a popup menu built with AppendMenuW and run with
//   TrackPopupMenu, owned by the clock window, which then receives the
//   chosen command as WM_COMMAND;
// - DateTips: a "tooltips_class32" control with TTS_ALWAYSTIP whose one tool
//   is the whole clock window (TTF_IDISHWND | TTF_SUBCLASS).
#pragma once

#include <windows.h>

#include <string>

#include "platform/beep.h"
#include "platform/date_time_settings.h"
#include "platform/popup_menu.h"
#include "platform/services.h"
#include "platform/tooltip.h"

namespace sorika::win32 {

class Win32SystemMetrics final : public SystemMetrics {
public:
    int ScreenWidth() const override;
    int FrameWidth() const override;
    int FrameHeight() const override;
    bool OnSomeScreen(const Rect& rect) const override;
    COLORREF SystemColour(SysColour index) const override;
};

class Win32PointerInput final : public PointerInput {
public:
    Point CursorPosition() const override;
    bool ShiftHeld() const override;
};

class Win32LocalClock final : public LocalClock {
public:
    LocalTime Now() const override;
};

class Win32MessageBoxes final : public MessageBoxes {
public:
    void Show(ClockWindow* owner, std::string_view text, std::string_view title, MessageIcon icon) override;
    void Show(DialogHost& owner, std::string_view text, std::string_view title, MessageIcon icon) override;
};

class Win32Beeper final : public Beeper {
public:
    void InformationBeep() override;
};

class Win32WindowSystem;

class Win32DateTimeSettings final : public DateTimeSettings {
public:
    // The panel is owned by the clock window, once there is one.
    explicit Win32DateTimeSettings(const Win32WindowSystem& windows) : windows_(windows) {}
    bool Open() override;

private:
    const Win32WindowSystem& windows_;
};

class Win32PopupMenus final : public PopupMenus {
public:
    void TrackPopupMenu(ClockWindow& owner, std::span<const MenuItem> items, Point screen) override;
};

class Win32DateTips final : public DateTips {
public:
    explicit Win32DateTips(HINSTANCE instance) : instance_(instance) {}
    bool CreateTip(ClockWindow& tool, std::string_view text) override;
    void UpdateTipText(std::string_view text, const LocalTime& time) override;

    HWND tip() const { return tip_; }

private:
    HINSTANCE instance_;
    HWND tip_ = nullptr;
    HWND tool_ = nullptr;
    std::wstring text_;  // the tool's text, kept while the tip lives
};

}  // namespace sorika::win32
