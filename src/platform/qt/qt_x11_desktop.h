// Qt 6 backend: opening windows on the current virtual desktop (X11).
#pragma once

class QWidget;

namespace sorika::qt {

// Before a top-level widget is first shown: asks the window manager to put
// it on the desktop the user is on now (_NET_WM_DESKTOP from the root's
// _NET_CURRENT_DESKTOP), rather than on its owner's.  Does nothing off X11
// or without such a window manager.
void PlaceOnCurrentDesktop(QWidget* window);

}  // namespace sorika::qt
