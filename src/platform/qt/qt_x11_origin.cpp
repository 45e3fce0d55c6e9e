#include "platform/qt/qt_x11_origin.h"

#include "platform/qt/qt_x11_desktop.h"

#include <QCoreApplication>
#include <QTimer>

#include <xcb/xcb.h>

#include <cstdlib>

namespace sorika::qt {

std::unique_ptr<X11OriginWatch> X11OriginWatch::Start(unsigned long window, QObject* context,
                                                      std::function<void()> check) {
    xcb_connection_t* connection = ToolkitConnection();
    if (connection == nullptr || window == 0) return nullptr;
    // The root and the window's parent are asked for now and read when the
    // watch first needs them: the window is started before it is shown,
    // and its first frame need not wait for the answer.
    const xcb_query_tree_cookie_t tree = xcb_query_tree(connection, static_cast<xcb_window_t>(window));
    xcb_flush(connection);
    auto watch = std::make_unique<X11OriginWatch>(connection, static_cast<std::uint32_t>(window),
                                                  tree.sequence, context, std::move(check));
    QCoreApplication::instance()->installNativeEventFilter(watch.get());
    return watch;
}

X11OriginWatch::X11OriginWatch(xcb_connection_t* connection, std::uint32_t window, unsigned treeAsked,
                               QObject* context, std::function<void()> check)
    : connection_(connection),
      window_(window),
      treeAsked_(treeAsked),
      context_(context),
      check_(std::move(check)) {}

void X11OriginWatch::TakeFirstTree() {
    if (!treeAsked_) return;
    xcb_query_tree_reply_t* tree =
        xcb_query_tree_reply(connection_, xcb_query_tree_cookie_t{*treeAsked_}, nullptr);
    treeAsked_.reset();
    if (tree == nullptr) return;  // the window is gone: no origin, no frames
    root_ = tree->root;
    const xcb_window_t parent = tree->parent;
    std::free(tree);
    WatchAncestorsFrom(parent);
}

X11OriginWatch::~X11OriginWatch() {
    if (QCoreApplication::instance() != nullptr) QCoreApplication::instance()->removeNativeEventFilter(this);
}

std::optional<QPoint> X11OriginWatch::ServerOrigin() {
    TakeFirstTree();
    if (root_ == 0) return std::nullopt;
    xcb_translate_coordinates_reply_t* reply = xcb_translate_coordinates_reply(
        connection_, xcb_translate_coordinates(connection_, window_, root_, 0, 0), nullptr);
    if (reply == nullptr) return std::nullopt;
    const QPoint origin(reply->dst_x, reply->dst_y);
    std::free(reply);
    return origin;
}

void X11OriginWatch::WatchAncestors() {
    TakeFirstTree();
    xcb_query_tree_reply_t* tree =
        xcb_query_tree_reply(connection_, xcb_query_tree(connection_, window_), nullptr);
    const xcb_window_t parent = tree != nullptr ? tree->parent : xcb_window_t{XCB_WINDOW_NONE};
    std::free(tree);
    WatchAncestorsFrom(parent);
}

void X11OriginWatch::WatchAncestorsFrom(std::uint32_t first) {
    // Every window between ours and the root: a frame's move is told to the
    // frame, not to the window inside it.
    ancestors_.clear();
    xcb_window_t parent = first;
    for (int depth = 0; depth < 16; ++depth) {
        if (parent == XCB_WINDOW_NONE || parent == root_) break;
        // Our own selection on the window manager's window, beside its own.
        const std::uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
        xcb_change_window_attributes(connection_, parent, XCB_CW_EVENT_MASK, &mask);
        ancestors_.push_back(parent);
        xcb_query_tree_reply_t* tree =
            xcb_query_tree_reply(connection_, xcb_query_tree(connection_, parent), nullptr);
        if (tree == nullptr) break;
        parent = tree->parent;
        std::free(tree);
    }
    xcb_flush(connection_);
}

bool X11OriginWatch::Concerns(std::uint32_t window) {
    TakeFirstTree();
    if (window == window_) return true;
    for (std::uint32_t a : ancestors_)
        if (a == window) return true;
    return false;
}

void X11OriginWatch::QueueCheck() {
    if (checkQueued_) return;
    checkQueued_ = true;
    // After Qt has handled the same event and applied its own idea of the
    // geometry.
    QTimer::singleShot(0, context_, [this] {
        checkQueued_ = false;
        check_();
    });
}

bool X11OriginWatch::nativeEventFilter(const QByteArray& type, void* message, qintptr*) {
    if (type != "xcb_generic_event_t" || message == nullptr) return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    switch (event->response_type & 0x7F) {
        case XCB_REPARENT_NOTIFY: {
            const auto* e = reinterpret_cast<const xcb_reparent_notify_event_t*>(event);
            if (e->window != window_) break;
            WatchAncestors();
            QueueCheck();
            break;
        }
        case XCB_MAP_NOTIFY: {
            const auto* e = reinterpret_cast<const xcb_map_notify_event_t*>(event);
            if (e->window == window_) QueueCheck();
            break;
        }
        case XCB_CONFIGURE_NOTIFY: {
            const auto* e = reinterpret_cast<const xcb_configure_notify_event_t*>(event);
            if (Concerns(e->window)) QueueCheck();
            break;
        }
        default: break;
    }
    return false;  // Qt handles every event as usual
}

}  // namespace sorika::qt
