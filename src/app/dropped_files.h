// Files dropped onto the clock: the first one becomes the dial picture.
#pragma once

#include "platform/window_messages.h"

namespace sorika {

struct Clock;

// The first dropped path becomes BmpFile and is loaded; when it loads, the
// pattern is the picture and the face is rebuilt.  When it does not, nothing
// else changes and nothing is shown: the face, the pattern and the picture
// loaded before stay, BmpFile names the dropped file.  A path too long for
// BmpFile's 260 bytes is ignored whole: cut short it would name another
// file.
void DropPicture(Clock& clock, ClockWindow& window, const msg::DropFiles& drop);

}  // namespace sorika
