// The clock window on high-density screens: its scale, its round shape in
// device pixels, and a move to a screen of another scale.
#include <QScreen>
#include <QTransform>
#include <QWindow>

#include <algorithm>

#include "platform/qt/qt_window.h"
#include "platform/qt/qt_x11_desktop.h"

namespace sorika::qt {

namespace {

// A box in window coordinates as the core gives it (the sizing frame in the
// toolkit's units, fx x fy, then the client in device pixels) as device
// pixels of the whole window.
Rect DeviceBox(const Rect& box, int fx, int fy, int scale) {
    const int dx = fx * (scale - 1);
    const int dy = fy * (scale - 1);
    return {box.left + dx, box.top + dy, box.right + dx, box.bottom + dy};
}

}  // namespace

int QtClockWindow::DeviceScale() const {
    // The program has the toolkit round a screen's factor to a whole one, so
    // every unit is an exact square of device pixels.
    return std::max(1, qRound(devicePixelRatioF()));
}

void QtClockWindow::ApplyRoundShape() {
    const int s = DeviceScale();
    const Rect b = DeviceBox(shapeBox_, fx_, fy_, s);
    shape_ = shaped_ ? EllipticRegion(b.left, b.top, b.right, b.bottom) : Region{};
    // An empty region shows the whole window, as an empty mask does.
    if (SetDeviceShape(this, shaped_ && !shape_.empty() ? &shape_ : nullptr)) return;
    // Off X11, the widget's mask, in the toolkit's units: exact at a scale
    // of 1, the nearest whole units above it.
    if (!shaped_) {
        clearMask();
        return;
    }
    const QRegion mask = MaskFromRegion(shape_);
    setMask(s == 1 ? mask : QTransform::fromScale(1.0 / s, 1.0 / s).map(mask));
}

bool QtClockWindow::ShapeContains(QPoint local) const {
    if (!shaped_) return true;
    const int s = DeviceScale();
    const int x = local.x() * s;
    const int y = local.y() * s;
    return std::any_of(shape_.spans.begin(), shape_.spans.end(),
                       [&](const Span& span) { return span.y == y && span.left <= x && x < span.right; });
}

void QtClockWindow::WatchScreen() {
    QWindow* window = windowHandle();
    if (window == nullptr) return;
    connect(window, &QWindow::screenChanged, this, [this] {
        // The shape first, at the new scale, then the new client size.
        if (shaped_) ApplyRoundShape();
        DeliverSizeIfChanged();
    });
}

}  // namespace sorika::qt
