// The messages a backend delivers to the clock window's handler, one type
// each, and the handler's result.  Positions are screen coordinates.
#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "platform/window.h"
#include "render/canvas.h"

namespace sorika {

namespace msg {

// The window exists (its handler may use it); nothing is shown yet.
struct Create {};
// The window is going away; its surface and timer still work.
struct Destroy {};
// The client area has a new size; the surface already has it.
struct Size {
    std::uint16_t width = 0;
    std::uint16_t height = 0;
};
// The window needs painting: the whole surface is drawn and then shown.
struct Paint {};
// A request to close (the close box, the exit command).
struct Close {};
// The desktop session ends (ending), or a logoff was cancelled (!ending).
struct EndSession {
    bool ending = true;
};
// The system clock was set.
struct TimeChange {};
// The screens changed: a monitor came or went, or the layout or a
// resolution was set anew.
struct DisplayChange {};
// Which part of the window is at `cursor`; `defaultCode` is what the window
// system itself makes of the point (Client over the client area, the frame's
// edge codes over a shown sizing frame).
struct HitTest {
    Point cursor{};
    HitCode defaultCode = HitCode::Client;
};
// Mouse buttons over what the hit test called non-client (the caption).
struct NonClientLeftUp {
    HitCode hit = HitCode::Caption;
    Point cursor{};
};
struct NonClientDoubleClick {
    HitCode hit = HitCode::Caption;
    Point cursor{};
};
struct NonClientRightUp {
    HitCode hit = HitCode::Caption;
    Point cursor{};
};
// A menu command; `code` is the notification code, which no command uses.
struct Command {
    std::uint16_t id = 0;
    std::uint16_t code = 0;
};
struct Timer {
    unsigned id = 0;
};
// Files dropped onto the window, in the order the desktop gave them.
struct DropFiles {
    std::vector<std::string> paths;
};

}  // namespace msg

using ClockMessage =
    std::variant<msg::Create, msg::Destroy, msg::Size, msg::Paint, msg::Close, msg::EndSession,
                 msg::TimeChange, msg::DisplayChange, msg::HitTest, msg::NonClientLeftUp,
                 msg::NonClientDoubleClick, msg::NonClientRightUp, msg::Command, msg::Timer, msg::DropFiles>;

// What a handler answers: a value, or "let the window system do its default".
struct MessageResult {
    bool useDefault = false;
    std::int32_t value = 0;

    static MessageResult Value(std::int32_t v) { return {false, v}; }
    static MessageResult Default() { return {true, 0}; }
    static MessageResult Hit(HitCode code) { return {false, static_cast<std::int32_t>(code)}; }
    friend bool operator==(const MessageResult&, const MessageResult&) = default;
};

// The receiver of a window's messages; the window passes itself along, so
// the handler knows it from the first message (the creation) on.
class WindowHandler {
public:
    virtual ~WindowHandler() = default;
    virtual MessageResult Handle(ClockWindow& window, const ClockMessage& message) = 0;
};

}  // namespace sorika
