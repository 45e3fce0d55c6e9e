// Qt 6 backend: how the clock's windows sit on an X11 desktop, for what Qt
// has no call for.
#pragma once

class QWidget;
struct xcb_connection_t;

namespace sorika {
struct Region;
}

namespace sorika::qt {

// The toolkit's own X connection; null off X11.
xcb_connection_t* ToolkitConnection();

// Asks the X server for the names the calls below set properties by, on
// the toolkit's connection, without waiting for the answer: called before
// the clock's window is made, the answer is there when it is needed.  The
// calls below ask by themselves when this was not called.  Does nothing off
// X11.
void AskDesktopAtoms();

// Before a window of the clock (the clock itself, a dialog, a message box)
// is first shown: no taskbar or pager entry (_NET_WM_STATE_SKIP_TASKBAR and
// _SKIP_PAGER) and a place on every virtual desktop, asked for in both ways
// window managers honour: _NET_WM_STATE_STICKY and _NET_WM_DESKTOP
// 0xFFFFFFFF, as properties read when the window is mapped and, after each
// map, as messages to the manager that holds the window.  So the clock and
// what it opens are found on whichever desktop the user is.
// With no taskbar entry nothing would bring a minimised window back, so one
// that the window manager minimises anyway (some let any dialog, and then
// its owner, be minimised) is restored at once.
void ShowOnEveryDesktop(QWidget* window);

// Before an owned window (a dialog, a message box) is first shown: the
// window manager may move it and, when `closable`, close it, and offers no
// minimise, maximise or resize (_MOTIF_WM_HINTS), as the owner's windows of
// a dialog do.  Qt's own hints would allow every function to a window
// without a close box.  Does nothing off X11.
void LimitToOwnedWindowFunctions(QWidget* window, bool closable);

// The window's shape (what is shown and where the mouse hits) as these spans
// of device pixels in window coordinates, or no shape for null.  False off X11, where the
// caller falls back on the toolkit's mask.
bool SetDeviceShape(QWidget* window, const Region* deviceRegion);

}  // namespace sorika::qt
