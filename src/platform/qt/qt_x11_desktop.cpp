#include "platform/qt/qt_x11_desktop.h"

#include <QtGui/qguiapplication_platform.h>
#include <QEvent>
#include <QGuiApplication>
#include <QWidget>

#include <vector>

#include "render/region.h"

// Xlib last: its macros clash with Qt's names.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/shape.h>

namespace sorika::qt {

namespace {

// The display of the toolkit's connection, and the window's X id (which
// creates the native window when there is none yet); null off X11.
Display* NativeWindow(QWidget* window, ::Window& id) {
    if (window == nullptr || QGuiApplication::platformName() != QLatin1String("xcb")) return nullptr;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    Display* display = x11 ? x11->display() : nullptr;
    if (display != nullptr) id = static_cast<::Window>(window->winId());
    return id != 0 ? display : nullptr;
}

// The bits of _MOTIF_WM_HINTS used here.
constexpr unsigned long kMwmHintsFunctions = 1ul << 0;
constexpr unsigned long kMwmHintsDecorations = 1ul << 1;
constexpr unsigned long kMwmFuncMove = 1ul << 2;
constexpr unsigned long kMwmFuncClose = 1ul << 5;
constexpr unsigned long kMwmDecorBorder = 1ul << 1;
constexpr unsigned long kMwmDecorTitle = 1ul << 3;
constexpr unsigned long kMwmDecorMenu = 1ul << 4;

// Turns a minimised window back into a normal one, once the window system
// has finished minimising it.
// The filter is a child of its window under a name of its own: the class has
// no meta-object of its own, so it is found by that name, not by its type.
constexpr const char* kRestoreFilterName = "sorika-restore-when-minimised";

class RestoreWhenMinimised final : public QObject {
public:
    explicit RestoreWhenMinimised(QWidget* window) : QObject(window) {
        setObjectName(kRestoreFilterName);
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* window = qobject_cast<QWidget*>(watched);
        if (window != nullptr && event->type() == QEvent::WindowStateChange &&
            window->windowState().testFlag(Qt::WindowMinimized)) {
            QMetaObject::invokeMethod(
                window,
                [window] {
                    window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
                    window->show();
                },
                Qt::QueuedConnection);
        }
        return QObject::eventFilter(watched, event);
    }
};

}  // namespace

void ShowOnEveryDesktop(QWidget* window) {
    if (window != nullptr &&
        window->findChild<QObject*>(kRestoreFilterName, Qt::FindDirectChildrenOnly) == nullptr)
        new RestoreWhenMinimised(window);
    ::Window id = 0;
    Display* display = NativeWindow(window, id);
    if (display == nullptr) return;
    // The four atoms in one round trip.
    char state[] = "_NET_WM_STATE", taskbar[] = "_NET_WM_STATE_SKIP_TASKBAR", pager[] = "_NET_WM_STATE_SKIP_PAGER",
         desktop[] = "_NET_WM_DESKTOP";
    char* names[] = {state, taskbar, pager, desktop};
    Atom atoms[4] = {};
    if (XInternAtoms(display, names, 4, False, atoms) == 0) return;
    // Qt keeps the state atoms it does not manage itself when it maps.
    Atom skip[2] = {atoms[1], atoms[2]};
    XChangeProperty(display, id, atoms[0], XA_ATOM, 32, PropModeAppend, reinterpret_cast<unsigned char*>(skip), 2);
    long everyDesktop = 0xFFFFFFFFL;  // format 32 properties are longs in Xlib
    XChangeProperty(display, id, atoms[3], XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(&everyDesktop), 1);
    XFlush(display);
}

void LimitToOwnedWindowFunctions(QWidget* window, bool closable) {
    ::Window id = 0;
    Display* display = NativeWindow(window, id);
    if (display == nullptr) return;
    // flags, functions, decorations, input mode, status
    long hints[5] = {static_cast<long>(kMwmHintsFunctions | kMwmHintsDecorations),
                     static_cast<long>(kMwmFuncMove | (closable ? kMwmFuncClose : 0)),
                     static_cast<long>(kMwmDecorBorder | kMwmDecorTitle | (closable ? kMwmDecorMenu : 0)), 0,
                     0};
    const Atom motif = XInternAtom(display, "_MOTIF_WM_HINTS", False);
    XChangeProperty(display, id, motif, motif, 32, PropModeReplace, reinterpret_cast<unsigned char*>(hints),
                    5);
    XFlush(display);
}

bool SetDeviceShape(QWidget* window, const Region* deviceRegion) {
    ::Window id = 0;
    Display* display = NativeWindow(window, id);
    if (display == nullptr) return false;
    if (deviceRegion == nullptr) {
        XShapeCombineMask(display, id, ShapeBounding, 0, 0, None, ShapeSet);
    } else {
        std::vector<XRectangle> rects;
        rects.reserve(deviceRegion->spans.size());
        for (const Span& s : deviceRegion->spans) {
            if (s.right > s.left)
                rects.push_back({static_cast<short>(s.left), static_cast<short>(s.y),
                                 static_cast<unsigned short>(s.right - s.left), 1});
        }
        // One rectangle a row, rows in increasing y: already YXBanded.
        XShapeCombineRectangles(display, id, ShapeBounding, 0, 0, rects.data(),
                                static_cast<int>(rects.size()), ShapeSet, YXBanded);
    }
    XFlush(display);
    return true;
}

}  // namespace sorika::qt
