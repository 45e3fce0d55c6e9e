// Files dropped onto the clock: the first one becomes the dial picture.
#pragma once

#include "platform/window_messages.h"

namespace sorika {

struct Clock;

// The first dropped path is loaded; when it loads, it becomes BmpFile, the
// pattern is the picture and the face is rebuilt.  When it does not, nothing
// changes and nothing is shown: the face, the pattern, the picture loaded
// before and BmpFile all stay, so a stray file dropped by mistake cannot
// cost the saved picture design at the next start.  A path too long for
// BmpFile's 260 bytes is ignored whole: cut short it would name another
// file.  Paths are bytes, taken as they come.
void DropPicture(Clock& clock, ClockWindow& window, const msg::DropFiles& drop);

}  // namespace sorika
