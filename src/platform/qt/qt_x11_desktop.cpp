#include "platform/qt/qt_x11_desktop.h"

#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>
#include <QWidget>

// Xlib last: its macros clash with Qt's names.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace sorika::qt {

void PlaceOnCurrentDesktop(QWidget* window) {
    if (window == nullptr || QGuiApplication::platformName() != QLatin1String("xcb")) return;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    Display* display = x11 ? x11->display() : nullptr;
    if (display == nullptr) return;

    const Atom current = XInternAtom(display, "_NET_CURRENT_DESKTOP", True);
    const Atom desktop = XInternAtom(display, "_NET_WM_DESKTOP", False);
    if (current == 0) return;  // no EWMH window manager has run here
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    const int status = XGetWindowProperty(display, DefaultRootWindow(display), current, 0, 1, False,
                                          XA_CARDINAL, &type, &format, &count, &after, &data);
    if (status != Success || type != XA_CARDINAL || format != 32 || count != 1 || data == nullptr) {
        if (data) XFree(data);
        return;
    }
    long value = *reinterpret_cast<long*>(data);  // format 32 properties are longs in Xlib
    XFree(data);
    const auto id = static_cast<::Window>(window->winId());
    XChangeProperty(display, id, desktop, XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(&value), 1);
    XFlush(display);
}

}  // namespace sorika::qt
