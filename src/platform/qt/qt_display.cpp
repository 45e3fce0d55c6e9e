// Choosing and checking the display before Qt starts.  Kept apart: Xlib's
// macros must not meet the rest of the backend.
#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace sorika::qt {

bool PrepareDisplay() {
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    if (platform == nullptr || *platform == '\0') {
        const char* wayland = std::getenv("WAYLAND_DISPLAY");
        if (wayland != nullptr && *wayland != '\0') {
            // The clock places itself by screen coordinates, which Wayland
            // does not allow; XWayland does.
            ::setenv("QT_QPA_PLATFORM", "xcb", 1);
        }
        platform = "xcb";
    }
    // Another platform chosen on purpose (offscreen, for one) is taken as it is.
    if (std::strncmp(platform, "xcb", 3) != 0) return true;
    // A window this small gains nothing from shared-memory images, and each
    // of their completion events wakes the idle clock twice more a minute.
    ::setenv("QT_XCB_NO_MITSHM", "1", 0);

    const char* display = std::getenv("DISPLAY");
    if (display == nullptr || *display == '\0') {
        std::fprintf(stderr,
                     "sorika: no X display (DISPLAY is not set); start SORIKA inside a "
                     "desktop session\n");
        return false;
    }
    Display* connection = XOpenDisplay(nullptr);
    if (connection == nullptr) {
        std::fprintf(stderr, "sorika: cannot open the X display \"%s\"\n", display);
        return false;
    }
    XCloseDisplay(connection);
    return true;
}

}  // namespace sorika::qt
