// Choosing and checking the display before Qt starts.  Kept apart: Xlib's
// macros must not meet the rest of the backend.
#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>

namespace sorika::qt {

bool PrepareDisplay() {
    // Always the xcb platform, whatever the environment asks for: the clock
    // places itself by screen coordinates and shapes its window, which only
    // X11 allows (on a Wayland session through XWayland).  Qt would abort
    // on a platform plugin the clock cannot use.
    ::setenv("QT_QPA_PLATFORM", "xcb", 1);
    // A window this small gains nothing from shared-memory images, and each
    // of their completion events wakes the idle clock twice more a minute.
    ::setenv("QT_XCB_NO_MITSHM", "1", 0);

    const char* display = std::getenv("DISPLAY");
    if (display == nullptr || *display == '\0') {
        const char* wayland = std::getenv("WAYLAND_DISPLAY");
        if (wayland != nullptr && *wayland != '\0') {
            std::fprintf(stderr,
                         "sorika: this Wayland session has no XWayland (DISPLAY is not set); SORIKA "
                         "needs XWayland to run\n");
        } else {
            std::fprintf(stderr,
                         "sorika: no X display (DISPLAY is not set); start SORIKA inside a "
                         "desktop session\n");
        }
        return false;
    }
    // Checked with a connection of its own, closed again at once: the
    // clock then talks to the server through Qt's connection alone.
    Display* check = XOpenDisplay(nullptr);
    if (check == nullptr) {
        std::fprintf(stderr, "sorika: cannot open the X display \"%s\"\n", display);
        return false;
    }
    XCloseDisplay(check);
    return true;
}

}  // namespace sorika::qt
