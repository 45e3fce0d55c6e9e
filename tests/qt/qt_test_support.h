// What the backend tests share: the application their main made
// (offscreen), a way to act inside a nested loop, and a real clock window to
// own dialogs and boxes.
#pragma once

#include <QApplication>
#include <QTimer>

#include <functional>
#include <memory>

#include "platform/qt/qt_platform.h"
#include "platform/qt/qt_window.h"

namespace sorika::qt {

inline QApplication& App() { return *qobject_cast<QApplication*>(QCoreApplication::instance()); }

// Runs `f` once the event loop is running, i.e. inside a nested loop.
inline void Soon(std::function<void()> f) {
    QTimer::singleShot(0, QCoreApplication::instance(), std::move(f));
}

class NoHandler final : public WindowHandler {
public:
    MessageResult Handle(ClockWindow&, const ClockMessage&) override { return MessageResult::Default(); }
};

// A real clock window to own the dialogs, at (100, 100), 48 x 48.
struct Owner {
    NoHandler handler;
    QtSystemMetrics metrics;
    std::unique_ptr<QtClockWindow> window;
    Owner() {
        App();
        WindowCreation creation;
        creation.outer = {100, 100, 148, 148};
        window = std::make_unique<QtClockWindow>(handler, metrics, creation);
        window->show();
    }
};

}  // namespace sorika::qt
