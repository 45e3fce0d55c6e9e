// A popup menu shown at a point of the screen.  The chosen item does not come
// back from the call: it arrives afterwards as a command message to the
// clock window, as a Win32 popup menu with an owner does it.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "platform/window.h"
#include "render/canvas.h"

namespace sorika {

// Item flags, with Win32's MF_* values.
constexpr std::uint32_t kMenuString = 0x0000u;     // MF_STRING: a plain enabled text item
constexpr std::uint32_t kMenuChecked = 0x0008u;    // MF_CHECKED
constexpr std::uint32_t kMenuSeparator = 0x0800u;  // MF_SEPARATOR

struct MenuItem {
    std::uint32_t flags = kMenuString;
    int command = 0;        // 0 for a separator
    std::string_view text;  // UTF-8, "&" before the mnemonic letter; empty for a separator
    friend bool operator==(const MenuItem&, const MenuItem&) = default;
};

class PopupMenus {
public:
    virtual ~PopupMenus() = default;
    // Shows the items with the menu's top-left corner at `screen`, the left
    // button selecting, and returns when the menu has closed.  A chosen
    // item's command is then queued to `owner`.  The clock's timer and
    // paints keep running while the menu is open.
    virtual void TrackPopupMenu(ClockWindow& owner, std::span<const MenuItem> items, Point screen) = 0;
};

}  // namespace sorika
