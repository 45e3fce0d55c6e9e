#include "platform/qt/qt_x11_desktop.h"

#include <QtGui/qguiapplication_platform.h>
#include <QEvent>
#include <QGuiApplication>
#include <QWidget>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <vector>

#include <xcb/shape.h>
#include <xcb/xcb.h>

#include "render/region.h"

namespace sorika::qt {

namespace {

// The toolkit's connection, and the window's X id (which creates the native
// window when there is none yet); null off X11.
xcb_connection_t* NativeWindow(QWidget* window, xcb_window_t& id) {
    xcb_connection_t* connection = window != nullptr ? ToolkitConnection() : nullptr;
    if (connection != nullptr) id = static_cast<xcb_window_t>(window->winId());
    return id != 0 ? connection : nullptr;
}

// The atoms the windows' properties are named by, interned on the
// toolkit's connection once for all windows.  The requests go out when
// they are first asked for and the replies are taken when first needed, so
// the start does not wait a round trip for them.
enum AtomName { kWmState, kSkipTaskbar, kSkipPager, kSticky, kWmDesktop, kMotifWmHints, kAtomCount };

class DesktopAtoms {
public:
    // Once a connection (a new one asks again).
    void Ask(xcb_connection_t* connection) {
        if (connection_ == connection) return;
        static constexpr const char* kNames[kAtomCount] = {"_NET_WM_STATE",
                                                           "_NET_WM_STATE_SKIP_TASKBAR",
                                                           "_NET_WM_STATE_SKIP_PAGER",
                                                           "_NET_WM_STATE_STICKY",
                                                           "_NET_WM_DESKTOP",
                                                           "_MOTIF_WM_HINTS"};
        connection_ = connection;
        answered_ = false;
        for (int i = 0; i < kAtomCount; ++i) {
            const char* name = kNames[i];
            asked_[i] = xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name);
        }
        xcb_flush(connection);
    }

    // XCB_ATOM_NONE where the server gave none.
    xcb_atom_t Get(xcb_connection_t* connection, AtomName name) {
        Ask(connection);
        if (!answered_) {
            answered_ = true;
            for (int i = 0; i < kAtomCount; ++i) {
                xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection_, asked_[i], nullptr);
                atoms_[i] = reply != nullptr ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
                std::free(reply);
            }
        }
        return atoms_[name];
    }

private:
    xcb_connection_t* connection_ = nullptr;
    bool answered_ = false;
    xcb_intern_atom_cookie_t asked_[kAtomCount] = {};
    xcb_atom_t atoms_[kAtomCount] = {};
};

DesktopAtoms& Atoms() {
    static DesktopAtoms atoms;
    return atoms;
}

// The bits of _MOTIF_WM_HINTS used here.
constexpr std::uint32_t kMwmHintsFunctions = 1u << 0;
constexpr std::uint32_t kMwmHintsDecorations = 1u << 1;
constexpr std::uint32_t kMwmFuncMove = 1u << 2;
constexpr std::uint32_t kMwmFuncClose = 1u << 5;
constexpr std::uint32_t kMwmDecorBorder = 1u << 1;
constexpr std::uint32_t kMwmDecorTitle = 1u << 3;
constexpr std::uint32_t kMwmDecorMenu = 1u << 4;

// Every desktop: 0xFFFFFFFF as _NET_WM_DESKTOP.
constexpr std::uint32_t kEveryDesktop = 0xFFFFFFFFu;

// Asks the window manager that holds a window for every desktop, as a
// client asks for a change of a mapped window: _NET_WM_STATE (add sticky)
// and _NET_WM_DESKTOP as messages to the root window.  A manager that reads
// only one of the two, or reads the properties only when it first takes the
// window, hears it this way.
void AskManagerForEveryDesktop(QWidget* window) {
    xcb_window_t id = 0;
    xcb_connection_t* c = NativeWindow(window, id);
    if (c == nullptr) return;
    DesktopAtoms& atoms = Atoms();
    const xcb_atom_t state = atoms.Get(c, kWmState);
    const xcb_atom_t sticky = atoms.Get(c, kSticky);
    const xcb_atom_t desktop = atoms.Get(c, kWmDesktop);
    // The first screen's root: the clock opens its windows on the toolkit's
    // screen of a display with one.
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    if (screen == nullptr || state == XCB_ATOM_NONE || sticky == XCB_ATOM_NONE || desktop == XCB_ATOM_NONE)
        return;
    constexpr std::uint32_t kAdd = 1;          // _NET_WM_STATE_ADD
    constexpr std::uint32_t kApplication = 1;  // the source: an ordinary program
    const auto send = [&](xcb_atom_t type, std::uint32_t d0, std::uint32_t d1, std::uint32_t d2) {
        xcb_client_message_event_t event{};
        event.response_type = XCB_CLIENT_MESSAGE;
        event.format = 32;
        event.window = id;
        event.type = type;
        event.data.data32[0] = d0;
        event.data.data32[1] = d1;
        event.data.data32[2] = d2;
        xcb_send_event(c, 0, screen->root,
                       XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char*>(&event));
    };
    send(state, kAdd, sticky, 0);
    send(desktop, kEveryDesktop, kApplication, 0);
    xcb_flush(c);
}

// Keeps a window of the clock where the user finds it: once it is mapped,
// the window manager is asked for every desktop again (see above); and a
// window that the window manager minimises is turned back into a normal
// one once the window system has finished minimising it.
// The filter is a child of its window under a name of its own: the class has
// no meta-object of its own, so it is found by that name, not by its type.
constexpr const char* kKeeperName = "sorika-on-every-desktop";

class EveryDesktopKeeper final : public QObject {
public:
    explicit EveryDesktopKeeper(QWidget* window) : QObject(window) {
        setObjectName(kKeeperName);
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* window = qobject_cast<QWidget*>(watched);
        if (window == nullptr) return QObject::eventFilter(watched, event);
        if (event->type() == QEvent::Show) {
            // The show event comes before the window is mapped: the
            // messages go out after it, behind the map request.
            QMetaObject::invokeMethod(
                window, [window] { AskManagerForEveryDesktop(window); }, Qt::QueuedConnection);
        } else if (event->type() == QEvent::WindowStateChange &&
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
    if (window != nullptr && window->findChild<QObject*>(kKeeperName, Qt::FindDirectChildrenOnly) == nullptr)
        new EveryDesktopKeeper(window);
    xcb_window_t id = 0;
    xcb_connection_t* c = NativeWindow(window, id);
    if (c == nullptr) return;
    DesktopAtoms& atoms = Atoms();
    const xcb_atom_t state = atoms.Get(c, kWmState);
    const xcb_atom_t added[3] = {atoms.Get(c, kSkipTaskbar), atoms.Get(c, kSkipPager), atoms.Get(c, kSticky)};
    const xcb_atom_t desktop = atoms.Get(c, kWmDesktop);
    if (state == XCB_ATOM_NONE || desktop == XCB_ATOM_NONE ||
        std::find(std::begin(added), std::end(added), xcb_atom_t{XCB_ATOM_NONE}) != std::end(added))
        return;
    // Qt keeps the state atoms it does not manage itself when it maps.
    xcb_change_property(c, XCB_PROP_MODE_APPEND, id, state, XCB_ATOM_ATOM, 32, 3, added);
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, desktop, XCB_ATOM_CARDINAL, 32, 1, &kEveryDesktop);
    xcb_flush(c);
}

void LimitToOwnedWindowFunctions(QWidget* window, bool closable) {
    xcb_window_t id = 0;
    xcb_connection_t* c = NativeWindow(window, id);
    if (c == nullptr) return;
    // flags, functions, decorations, input mode, status
    const std::uint32_t hints[5] = {kMwmHintsFunctions | kMwmHintsDecorations,
                                    kMwmFuncMove | (closable ? kMwmFuncClose : 0u),
                                    kMwmDecorBorder | kMwmDecorTitle | (closable ? kMwmDecorMenu : 0u), 0, 0};
    const xcb_atom_t motif = Atoms().Get(c, kMotifWmHints);
    if (motif == XCB_ATOM_NONE) return;
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, motif, motif, 32, 5, hints);
    xcb_flush(c);
}

bool SetDeviceShape(QWidget* window, const Region* deviceRegion) {
    xcb_window_t id = 0;
    xcb_connection_t* c = NativeWindow(window, id);
    if (c == nullptr) return false;
    if (deviceRegion == nullptr) {
        xcb_shape_mask(c, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_BOUNDING, id, 0, 0, XCB_NONE);
    } else {
        std::vector<xcb_rectangle_t> rects;
        rects.reserve(deviceRegion->spans.size());
        for (const Span& s : deviceRegion->spans) {
            if (s.right > s.left)
                rects.push_back({static_cast<std::int16_t>(s.left), static_cast<std::int16_t>(s.y),
                                 static_cast<std::uint16_t>(s.right - s.left), 1});
        }
        // One rectangle a row, rows in increasing y: already YXBanded.
        xcb_shape_rectangles(c, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_BOUNDING, XCB_CLIP_ORDERING_YX_BANDED, id, 0,
                             0, static_cast<std::uint32_t>(rects.size()), rects.data());
    }
    xcb_flush(c);
    return true;
}

xcb_connection_t* ToolkitConnection() {
    if (qGuiApp == nullptr || QGuiApplication::platformName() != QLatin1String("xcb")) return nullptr;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 != nullptr ? x11->connection() : nullptr;
}

void AskDesktopAtoms() {
    if (xcb_connection_t* c = ToolkitConnection()) Atoms().Ask(c);
}

}  // namespace sorika::qt
