// The window system itself: the clock's window class, the creation of its
// window and the message loop.
#pragma once

#include "platform/window.h"
#include "platform/window_messages.h"

namespace sorika {

struct WindowCreation {
    Rect outer;            // screen coordinates, sizing frame included
    bool topMost = false;  // above every window that is not topmost
    bool acceptFiles = true;
};

class WindowSystem {
public:
    virtual ~WindowSystem() = default;

    // Registers the clock's window class once; false when that fails.
    virtual bool RegisterClockClass() = 0;
    // Readies the controls the dialogs and the tooltip use.
    virtual void InitCommonControls() = 0;
    // Creates the clock window: a popup tool window with a sizing frame, no
    // caption and no taskbar entry, not yet shown.  The handler receives
    // the creation message and then the first size message before this
    // returns.  Null when the window cannot be created.
    virtual ClockWindow* CreateClockWindow(const WindowCreation& creation, WindowHandler& handler) = 0;
    // Runs the message loop until the quit message; returns its code.
    virtual int RunMessageLoop() = 0;
    virtual void PostQuit(int code) = 0;
};

}  // namespace sorika
