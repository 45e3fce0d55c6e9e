// The small services of the window system that the clock asks about: the
// local time, the pointer and the Shift key, screen and frame metrics, the
// system colours and message boxes.
#pragma once

#include <cstdint>
#include <string_view>

#include "model/records.h"
#include "model/system_colours.h"
#include "platform/window.h"
#include "render/canvas.h"

namespace sorika {

// The local wall-clock time, field by field as Win32's SYSTEMTIME has it.
struct LocalTime {
    std::uint16_t year = 0;
    std::uint16_t month = 0;      // 1 to 12
    std::uint16_t dayOfWeek = 0;  // 0 Sunday to 6 Saturday
    std::uint16_t day = 0;        // 1 to 31
    std::uint16_t hour = 0;       // 0 to 23
    std::uint16_t minute = 0;
    std::uint16_t second = 0;
    std::uint16_t milliseconds = 0;
};

class LocalClock {
public:
    virtual ~LocalClock() = default;
    virtual LocalTime Now() const = 0;
};

class PointerInput {
public:
    virtual ~PointerInput() = default;
    // The pointer's position in screen coordinates, now.
    virtual Point CursorPosition() const = 0;
    // Whether a Shift key is held, read from the keyboard now.
    virtual bool ShiftHeld() const = 0;
};

class SystemMetrics {
public:
    virtual ~SystemMetrics() = default;
    // The primary screen's width in pixels (SM_CXSCREEN).
    virtual int ScreenWidth() const = 0;
    // The sizing frame's thickness (SM_CXFRAME, SM_CYFRAME).
    virtual int FrameWidth() const = 0;
    virtual int FrameHeight() const = 0;
    // Whether any part of the rectangle (screen coordinates) lies on one of
    // the screens now attached.
    virtual bool OnSomeScreen(const Rect& rect) const = 0;
    // The desktop's colour of this role now (GetSysColor).
    virtual COLORREF SystemColour(SysColour index) const = 0;
    // The smallest outer size the window may take (SM_CXMINTRACK,
    // SM_CYMINTRACK): the sizing frame and 8 client pixels each way unless
    // the window system says otherwise, the least that shows a round face.
    virtual int MinTrackWidth() const { return 2 * FrameWidth() + 8; }
    virtual int MinTrackHeight() const { return 2 * FrameHeight() + 8; }
};

class DialogHost;

enum class MessageIcon { None, Error, Warning, Information };

class MessageBoxes {
public:
    virtual ~MessageBoxes() = default;
    // A modal box with an OK button; returns when it has been closed.  With
    // no owner it belongs to no window.
    virtual void Show(ClockWindow* owner, std::string_view text, std::string_view title,
                      MessageIcon icon) = 0;
    // The same box owned by an open dialog, above it and keeping it from
    // input until the box is closed.
    virtual void Show(DialogHost& owner, std::string_view text, std::string_view title, MessageIcon icon) = 0;
};

}  // namespace sorika
