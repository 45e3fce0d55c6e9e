// The date tooltip: one tip whose tool is the whole clock window, shown when
// the pointer rests on the clock, also while the clock is not the active
// window.  The window's accessible name carries the same text, so a screen
// reader can tell what the tip tells.
#pragma once

#include <string_view>

#include "platform/services.h"
#include "platform/window.h"

namespace sorika {

class DateTips {
public:
    virtual ~DateTips() = default;
    // Creates the tip, owned by `tool` and covering all of it, with its
    // first text (UTF-8).  False when it cannot be made; the clock then runs
    // without one.
    virtual bool CreateTip(ClockWindow& tool, std::string_view text) = 0;
    // Replaces the tip's text with `text`, which the core formatted for the
    // local time `time` (a host showing the clock in another language
    // formats its own from `time`); a tip on the screen shows the new text.
    virtual void UpdateTipText(std::string_view text, const LocalTime& time) = 0;
};

}  // namespace sorika
