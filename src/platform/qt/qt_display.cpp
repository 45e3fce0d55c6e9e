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

    const char* display = std::getenv("DISPLAY");
    if (display == nullptr || *display == '\0') {
        std::fprintf(stderr,
                     "sorika: no X display (DISPLAY is not set); start SORIKA inside a "
                     "desktop session\n");
        return false;
    }
    Display* x = XOpenDisplay(nullptr);
    if (x == nullptr) {
        std::fprintf(stderr, "sorika: cannot open the X display \"%s\"\n", display);
        return false;
    }
    XCloseDisplay(x);
    return true;
}

}  // namespace sorika::qt
