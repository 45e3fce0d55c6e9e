// Qt 6 backend: the clock window's true origin under a window manager.
//
// A window manager adopts a window that maps while it is still taking the
// screen in steps: it configures the window as a child of the root,
// reparents it into a frame made at (0, 0), then moves the frame.  Qt's xcb
// plugin answers the window's ConfigureNotify with a coordinate query of its
// own, which can land between the reparent and the frame's move and read
// (0, 0); nothing later corrects it, so Qt's idea of the window's place, and
// with it every mapping from screen to window coordinates, stays off by the
// whole offset.
//
// X11OriginWatch follows the window's map, reparent and configure events
// and the configure events of every window between it and the root (the
// frames), and asks for a check after each; ServerOrigin is the place the X
// server itself has for the window, read on Qt's own connection.
#pragma once

#include <QAbstractNativeEventFilter>
#include <QObject>
#include <QPoint>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

struct xcb_connection_t;

namespace sorika::qt {

class X11OriginWatch final : public QAbstractNativeEventFilter {
public:
    // Null when the application does not run on X11.  check runs queued,
    // never after context is gone.
    static std::unique_ptr<X11OriginWatch> Start(unsigned long window, QObject* context,
                                                 std::function<void()> check);
    ~X11OriginWatch() override;

    // The top-left corner of the window's inside on the root, as the X
    // server has it now (one round trip); none when it cannot be read.
    std::optional<QPoint> ServerOrigin();

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr* result) override;

    // treeAsked: the sequence number of a tree query of the window, whose
    // answer (the root, the first parent) is taken when first needed.
    X11OriginWatch(xcb_connection_t* connection, std::uint32_t window, unsigned treeAsked, QObject* context,
                   std::function<void()> check);

private:
    // The answer to the tree query asked at the start, once.
    void TakeFirstTree();
    void WatchAncestors();
    // From this parent of the window up to the root.
    void WatchAncestorsFrom(std::uint32_t parent);
    bool Concerns(std::uint32_t window);
    void QueueCheck();

    xcb_connection_t* connection_;
    std::uint32_t window_;
    std::optional<unsigned> treeAsked_;
    std::uint32_t root_ = 0;                // none until the tree is in
    std::vector<std::uint32_t> ancestors_;  // the frames, innermost first
    QObject* context_;
    std::function<void()> check_;
    bool checkQueued_ = false;
};

}  // namespace sorika::qt
