// The clock's context menu and the commands it sends: ten items, built anew
// each time from the current flags, so its check marks always show them.
#pragma once

#include <array>
#include <cstdint>

#include "model/records.h"
#include "platform/popup_menu.h"

namespace sorika {

struct Clock;

constexpr std::size_t kContextMenuItems = 10;

// Top to bottom: the three toggles (the frame one checked for the round
// window, FrameFlag 0), a separator, date and time, alarms, design, about, a
// separator, exit.
std::array<MenuItem, kContextMenuItems> BuildContextMenu(const ClockSettings& settings);

// The menu at the pointer, on every right-button release over the face or
// the frame.  The chosen command arrives afterwards as a command message.
void ShowContextMenu(Clock& clock, ClockWindow& window);

// The menu's commands, 1000 to 1007: exit (a close request, so it saves
// like any other close), the about box, the three toggles of the window's
// shape and place, the design and alarm dialogs, and the date and time
// settings.  False for an id that is none of these.
bool RunMenuCommand(Clock& clock, ClockWindow& window, std::uint16_t id);

}  // namespace sorika
