// Choosing and checking the display before Qt starts.  Kept apart: Xlib's
// macros must not meet the rest of the backend.
#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>

// Xlib last: its macros clash with Qt's names.
#include <X11/Xatom.h>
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

void MarkNoTaskbarEntry(unsigned long window) {
    if (window == 0 || QGuiApplication::platformName() != QLatin1String("xcb")) return;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    Display* const display = x11 ? x11->display() : nullptr;
    if (display == nullptr) return;
    // Set on the unmapped window, where the window manager reads it when the
    // window is mapped; Qt keeps the atoms it does not manage itself.
    const Atom state = XInternAtom(display, "_NET_WM_STATE", False);
    Atom atoms[2] = {XInternAtom(display, "_NET_WM_STATE_SKIP_TASKBAR", False),
                     XInternAtom(display, "_NET_WM_STATE_SKIP_PAGER", False)};
    XChangeProperty(display, window, state, XA_ATOM, 32, PropModeAppend,
                    reinterpret_cast<unsigned char*>(atoms), 2);
    XSync(display, False);
}

}  // namespace sorika::qt
