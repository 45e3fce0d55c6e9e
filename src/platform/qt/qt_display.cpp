// Choosing and checking the display before Qt starts.  Kept apart: Xlib's
// macros must not meet the rest of the backend.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>

namespace sorika::qt {

namespace {
// The connection the display was checked with, kept for the window's
// properties that Qt has no call for.
Display* g_display = nullptr;
}  // namespace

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
    g_display = XOpenDisplay(nullptr);
    if (g_display == nullptr) {
        std::fprintf(stderr, "sorika: cannot open the X display \"%s\"\n", display);
        return false;
    }
    return true;
}

void MarkNoTaskbarEntry(unsigned long window) {
    if (g_display == nullptr || window == 0) return;
    // Set on the unmapped window, where the window manager reads it when the
    // window is mapped; Qt keeps the atoms it does not manage itself.
    const Atom state = XInternAtom(g_display, "_NET_WM_STATE", False);
    Atom atoms[2] = {XInternAtom(g_display, "_NET_WM_STATE_SKIP_TASKBAR", False),
                     XInternAtom(g_display, "_NET_WM_STATE_SKIP_PAGER", False)};
    XChangeProperty(g_display, window, state, XA_ATOM, 32, PropModeAppend,
                    reinterpret_cast<unsigned char*>(atoms), 2);
    XSync(g_display, False);
}

}  // namespace sorika::qt
