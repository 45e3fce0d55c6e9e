#include "platform/qt/qt_window.h"

#include "platform/qt/qt_icons.h"
#include "platform/qt/qt_x11_image.h"
#include "platform/qt/qt_x11_origin.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QEnterEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPaintEngine>
#include <QPainter>
#include <QRegion>
#include <QScreen>
#include <QSocketNotifier>
#include <QUrl>
#include <QWindow>

#include <sys/timerfd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>

namespace sorika::qt {

namespace {

// How far along an edge from a corner the corner's resize codes reach.
constexpr int kCornerGrip = 12;

// The largest outer size: all screens together and the frame around them,
// as a window system limits the windows it makes.
QSize MaxOuterSize(int fx, int fy) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QSize all = screen != nullptr ? screen->virtualGeometry().size() : QSize(4096, 4096);
    return QSize(all.width() + 2 * fx, all.height() + 2 * fy);
}

QColor ToQColor(COLORREF c) { return QColor(int(c & 0xFFu), int((c >> 8) & 0xFFu), int((c >> 16) & 0xFFu)); }

}  // namespace

// --- IntervalTimer -----------------------------------------------------------

void IntervalTimer::Open() {
    // CLOCK_BOOTTIME keeps counting while the computer sleeps, so a firing
    // that fell due during the sleep comes at once after the resume.
    fd_ = ::timerfd_create(CLOCK_BOOTTIME, TFD_NONBLOCK | TFD_CLOEXEC);
    if (fd_ < 0) fd_ = ::timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
    if (fd_ < 0) return;
    notifier_ = std::make_unique<QSocketNotifier>(fd_, QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, notifier_.get(), [this] { Fired(); });
}

IntervalTimer::~IntervalTimer() {
    notifier_.reset();
    if (fd_ >= 0) ::close(fd_);
}

void IntervalTimer::Arm(unsigned intervalMs) {
    if (fd_ < 0) return;
    const unsigned ms = std::max(intervalMs, 1u);
    itimerspec when{};
    when.it_value.tv_sec = ms / 1000u;
    when.it_value.tv_nsec = static_cast<long>(ms % 1000u) * 1000000L;
    when.it_interval = when.it_value;
    ::timerfd_settime(fd_, 0, &when, nullptr);
}

void IntervalTimer::Fired() {
    std::uint64_t expirations = 0;
    // Several expirations at once (after a sleep) are one firing, as a
    // window timer coalesces them.
    if (::read(fd_, &expirations, sizeof expirations) != sizeof expirations) return;
    onFire_();
}

// --- mask --------------------------------------------------------------------

QRegion MaskFromRegion(const Region& region) {
    QList<QRect> rects;
    rects.reserve(static_cast<qsizetype>(region.spans.size()));
    for (const Span& s : region.spans) {
        if (s.right > s.left) rects.push_back(QRect(s.left, s.y, s.right - s.left, 1));
    }
    QRegion mask;
    // One rectangle a row, rows in increasing y: already the banded form
    // QRegion keeps.
    mask.setRects(rects.constData(), static_cast<int>(rects.size()));
    return mask;
}

// --- QtClockWindow -----------------------------------------------------------

QtClockWindow::QtClockWindow(WindowHandler& handler, const SystemMetrics& metrics,
                             const WindowCreation& creation)
    : QWidget(nullptr), handler_(handler), metrics_(metrics) {
    fx_ = std::max(0, metrics.FrameWidth());
    fy_ = std::max(0, metrics.FrameHeight());
    Qt::WindowFlags flags = Qt::Tool | Qt::FramelessWindowHint;
    if (creation.topMost) flags |= Qt::WindowStaysOnTopHint;
    setWindowFlags(flags);
    setWindowTitle(QStringLiteral("SORIKA"));
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    setMouseTracking(true);
    setAcceptDrops(creation.acceptFiles);
    // Stored sizes are taken as far as the window system allows them, and
    // the window manager is told the same bounds.
    const QSize least = MinOuterSize();
    const QSize most = MaxOuterSize(fx_, fy_);
    setMinimumSize(least);
    setMaximumSize(most);
    const std::int64_t w = std::int64_t{creation.outer.right} - creation.outer.left;
    const std::int64_t h = std::int64_t{creation.outer.bottom} - creation.outer.top;
    setGeometry(creation.outer.left, creation.outer.top,
                static_cast<int>(std::clamp<std::int64_t>(w, least.width(), most.width())),
                static_cast<int>(std::clamp<std::int64_t>(h, least.height(), most.height())));
    requestedOrigin_ = geometry().topLeft();
}

QtClockWindow::~QtClockWindow() {
    originWatch_.reset();
    // The image may lie in memory the X image object shares: it goes first.
    windowImage_ = QImage();
    x11Image_.reset();
    timers_.clear();
}

MessageResult QtClockWindow::Deliver(const ClockMessage& message) {
    if (destroyed_) return MessageResult::Default();
    return handler_.Handle(*this, message);
}

void QtClockWindow::DeliverCreation() {
    // The native window exists: the X window is asked whether it takes the
    // window's image, and Show() takes the answer.
    x11Image_ = X11WindowImage::Open(this);
    WatchScreen();
    Deliver(msg::Create{});
    const QSize c = ClientSize();
    deliveredClient_ = c;
    Deliver(msg::Size{static_cast<std::uint16_t>(c.width()), static_cast<std::uint16_t>(c.height())});
}

QSize QtClockWindow::MinOuterSize() const {
    return QSize(std::max(metrics_.MinTrackWidth(), 2 * fx_ + 1),
                 std::max(metrics_.MinTrackHeight(), 2 * fy_ + 1));
}

QSize QtClockWindow::BoundedOuterSize(QSize size) const {
    const QSize least = MinOuterSize();
    const QSize most = MaxOuterSize(fx_, fy_);
    return QSize(std::clamp(size.width(), least.width(), std::max(least.width(), most.width())),
                 std::clamp(size.height(), least.height(), std::max(least.height(), most.height())));
}

QSize QtClockWindow::ClientSize() const {
    // Never more than the bounds, even while a size from outside them is
    // being put right.
    const int s = DeviceScale();
    const QSize outer = BoundedOuterSize(size());
    return QSize(std::max(0, outer.width() - 2 * fx_) * s, std::max(0, outer.height() - 2 * fy_) * s);
}

void QtClockWindow::SizeWindowImage() {
    const int s = DeviceScale();
    const QSize device = size() * s;
    if (windowImage_.size() == device && windowImage_.devicePixelRatio() == s) return;
    imageCurrent_ = false;
    // The old image goes first: never two full-size images at once.
    windowImage_ = QImage();
    windowImage_ = x11Image_ ? x11Image_->NewImage(device) : QImage(device, QImage::Format_RGB32);
    // The frame is drawn in the toolkit's units, as on the widget itself.
    windowImage_.setDevicePixelRatio(s);
    // Until the clock paints them its pixels show the button face, the
    // class's background.
    windowImage_.fill(ToQColor(metrics_.SystemColour(SysColour::ButtonFace)));
}

PixelRows QtClockWindow::ClientRows() {
    SizeWindowImage();
    // The clock draws into the rows: the server has read them first.
    if (x11Image_) x11Image_->AwaitRead();
    const QSize c = ClientSize();
    const int s = DeviceScale();
    const int x0 = fx_ * s;
    const int y0 = fy_ * s;
    // The client lies inside the window (a size from outside the bounds,
    // still being put right, gives none).
    if (windowImage_.isNull() || x0 + c.width() > windowImage_.width() ||
        y0 + c.height() > windowImage_.height())
        return {};
    const std::ptrdiff_t stride = windowImage_.bytesPerLine() / 4;
    // The image is ours alone, so bits() copies nothing.
    Pixel* first = reinterpret_cast<Pixel*>(windowImage_.bits()) + y0 * stride + x0;
    return {first, c.width(), c.height(), stride};
}

PixelRows QtClockWindow::Surface() {
    // A hidden window draws nothing: the paint that shows it draws all.
    if (!isVisible() || destroyed_) return {};
    return ClientRows();
}

QPaintEngine* QtClockWindow::paintEngine() const {
    // The window's own image goes to the screen: nothing paints on the widget.
    return x11Image_ ? nullptr : QWidget::paintEngine();
}

void QtClockWindow::ShowRows(int top, int rows) {
    if (x11Image_) {
        x11Image_->Put(windowImage_, QRect(0, top, windowImage_.width(), rows));
        return;
    }
    // The toolkit's backing store gets the image through a paint event.
    showingSurface_ = true;
    repaint();
    showingSurface_ = false;
}

Rect QtClockWindow::GetWindowRect() const {
    const QRect g = geometry();
    const QSize outer = BoundedOuterSize(g.size());
    return {g.x(), g.y(), g.x() + outer.width(), g.y() + outer.height()};
}

Rect QtClockWindow::GetClientRect() const {
    const QSize c = ClientSize();
    return {0, 0, c.width(), c.height()};
}

void QtClockWindow::MoveTo(int x, int y) { MoveOrigin(QPoint(x, y)); }

void QtClockWindow::SetEllipticShape(const Rect& box) {
    shaped_ = true;
    imageCurrent_ = false;
    shapeBox_ = box;
    ApplyRoundShape();
    update();
}

void QtClockWindow::RemoveShape() {
    shaped_ = false;
    imageCurrent_ = false;
    shapeBox_ = {};
    ApplyRoundShape();
    update();
}

void QtClockWindow::FrameChanged() {
    imageCurrent_ = false;
    update();
}

void QtClockWindow::SetTopMost(bool topMost) {
    Qt::WindowFlags flags = windowFlags();
    flags.setFlag(Qt::WindowStaysOnTopHint, topMost);
    // Told to the live window, so it is neither hidden nor made anew.
    overrideWindowFlags(flags);
    if (QWindow* w = windowHandle()) w->setFlags(flags);
}

void QtClockWindow::Show() {
    // The session may have ended during the creation (under the start-up's
    // message box): a destroyed window stays hidden.
    if (destroyed_) return;
    // Nothing is painted before the window is shown: here it is settled
    // where its image goes.
    if (x11Image_ && !x11Image_->Fits()) x11Image_.reset();
    setAttribute(Qt::WA_PaintOnScreen, x11Image_ != nullptr);
    if (!originWatch_) originWatch_ = X11OriginWatch::Start(winId(), this, [this] { CheckOrigin(); });
    show();
}

void QtClockWindow::Update() {
    if (isVisible()) repaint();
}

void QtClockWindow::Destroy() {
    if (destroyed_) return;
    Deliver(msg::Destroy{});
    destroyed_ = true;
    timers_.clear();
    hide();
}

void QtClockWindow::PostClose() {
    QMetaObject::invokeMethod(
        this, [this] { Deliver(msg::Close{}); }, Qt::QueuedConnection);
}

void QtClockWindow::SetTimer(unsigned id, unsigned intervalMs) {
    auto& timer = timers_[id];
    if (!timer) timer = std::make_unique<IntervalTimer>([this, id] { Deliver(msg::Timer{id}); });
    timer->Arm(intervalMs);
}

void QtClockWindow::KillTimer(unsigned id) { timers_.erase(id); }

void QtClockWindow::ShowSurface() {
    if (!isVisible() || destroyed_) return;
    // The client's rows, the frame's sides beside them included (whole rows
    // go out without a copy).
    const int s = DeviceScale();
    ShowRows(fy_ * s, ClientSize().height());
}

void QtClockWindow::DrawFrame(QPainter& painter) {
    if (fx_ <= 0 && fy_ <= 0) return;
    const int w = width();
    const int h = height();
    const QColor face = ToQColor(metrics_.SystemColour(SysColour::ButtonFace));
    // A raised sizing border: the button face with a light and a dark edge.
    QRegion border(0, 0, w, h);
    border -= QRegion(fx_, fy_, std::max(0, w - 2 * fx_), std::max(0, h - 2 * fy_));
    painter.setClipRegion(border);
    painter.fillRect(0, 0, w, h, face);
    painter.setPen(face.lighter(150));
    painter.drawLine(0, 0, w - 1, 0);
    painter.drawLine(0, 0, 0, h - 1);
    painter.setPen(face.darker(250));
    painter.drawLine(0, h - 1, w - 1, h - 1);
    painter.drawLine(w - 1, 0, w - 1, h - 1);
    painter.setClipping(false);
}

void QtClockWindow::paintEvent(QPaintEvent* event) {
    SizeWindowImage();
    // An image still current (an expose, the window shown again) is shown
    // as it is; a stale one is composed anew and shown whole.
    const bool compose = !showingSurface_ && !imageCurrent_;
    if (compose) ComposeWindowImage();
    if (!x11Image_) {
        QPainter(this).drawImage(0, 0, windowImage_);
    } else if (compose) {
        x11Image_->Put(windowImage_, windowImage_.rect());
    } else {
        const int s = DeviceScale();
        for (const QRect& r : event->region())
            x11Image_->Put(windowImage_, QRect(r.topLeft() * s, r.size() * s));
    }
    if (!painted_) {
        painted_ = true;
        // The program's icon is read once the first frame is out: nothing
        // shows it before (the clock has no taskbar entry), and the window
        // system is told of it when it is set.
        QMetaObject::invokeMethod(qApp, &SetProgramIcon, Qt::QueuedConnection);
    }
}

void QtClockWindow::ComposeWindowImage() {
    if (x11Image_) x11Image_->AwaitRead();
    if (!shaped_) {
        QPainter frame(&windowImage_);
        DrawFrame(frame);
    }
    if (destroyed_) return;
    Deliver(msg::Paint{});
    imageCurrent_ = true;
}

void QtClockWindow::resizeEvent(QResizeEvent*) {
    // A size from outside (another program, a window manager that ignores
    // the size hints) beyond the bounds is put back within them.
    const QSize bounded = BoundedOuterSize(size());
    if (bounded != size()) {
        resize(bounded);
        if (size() != bounded) return;  // the window system answers later
    }
    DeliverSizeIfChanged();
}

void QtClockWindow::DeliverSizeIfChanged() {
    const QSize c = ClientSize();
    // The creation already delivered the first size; a window shown at
    // that size has not changed.
    if (c == deliveredClient_ || destroyed_ || deliveredClient_ == QSize(-1, -1)) return;
    deliveredClient_ = c;
    Deliver(msg::Size{static_cast<std::uint16_t>(std::min(c.width(), 0xFFFF)),
                      static_cast<std::uint16_t>(std::min(c.height(), 0xFFFF))});
}

HitCode QtClockWindow::DefaultHitCode(QPoint local) const {
    const int x = local.x();
    const int y = local.y();
    const int w = width();
    const int h = height();
    const bool left = x < fx_;
    const bool right = x >= w - fx_;
    const bool top = y < fy_;
    const bool bottom = y >= h - fy_;
    if (!left && !right && !top && !bottom) return HitCode::Client;
    const bool nearLeft = x < kCornerGrip;
    const bool nearRight = x >= w - kCornerGrip;
    const bool nearTop = y < kCornerGrip;
    const bool nearBottom = y >= h - kCornerGrip;
    if ((top && nearLeft) || (left && nearTop)) return HitCode::TopLeft;
    if ((top && nearRight) || (right && nearTop)) return HitCode::TopRight;
    if ((bottom && nearLeft) || (left && nearBottom)) return HitCode::BottomLeft;
    if ((bottom && nearRight) || (right && nearBottom)) return HitCode::BottomRight;
    if (left) return HitCode::Left;
    if (right) return HitCode::Right;
    if (top) return HitCode::Top;
    return HitCode::Bottom;
}

HitCode QtClockWindow::HitTestAt(QPoint global) {
    if (destroyed_) return HitCode::Nowhere;
    const QPoint local = mapFromGlobal(global);
    // Only a point on the window is hit-tested: an event queued before the
    // window moved away (dodging) may name a point it no longer covers.
    if (!rect().contains(local) || !ShapeContains(local)) return HitCode::Nowhere;
    const MessageResult r = Deliver(msg::HitTest{{global.x(), global.y()}, DefaultHitCode(local)});
    const HitCode code = r.useDefault ? DefaultHitCode(local) : static_cast<HitCode>(r.value);
    ApplyCursor(code);
    return code;
}

void QtClockWindow::ApplyCursor(HitCode code) {
    Qt::CursorShape shape = Qt::ArrowCursor;
    switch (code) {
        case HitCode::Left:
        case HitCode::Right: shape = Qt::SizeHorCursor; break;
        case HitCode::Top:
        case HitCode::Bottom: shape = Qt::SizeVerCursor; break;
        case HitCode::TopLeft:
        case HitCode::BottomRight: shape = Qt::SizeFDiagCursor; break;
        case HitCode::TopRight:
        case HitCode::BottomLeft: shape = Qt::SizeBDiagCursor; break;
        default: break;
    }
    if (cursor().shape() != shape) setCursor(shape);
}

void QtClockWindow::mousePressEvent(QMouseEvent* event) {
    const QPoint global = event->globalPosition().toPoint();
    if (event->button() != Qt::LeftButton) return;
    ConfirmOrigin(*event);
    const HitCode code = HitTestAt(global);
    pressHit_ = code;
    if (code == HitCode::Caption) {
        drag_ = Drag::Move;
    } else if (IsNonClient(code)) {
        drag_ = Drag::Resize;
        resizeEdge_ = code;
    } else {
        drag_ = Drag::None;
        return;
    }
    dragStartGlobal_ = global;
    dragStartGeometry_ = geometry();
}

void QtClockWindow::mouseMoveEvent(QMouseEvent* event) {
    const QPoint global = event->globalPosition().toPoint();
    if (drag_ == Drag::Move && (event->buttons() & Qt::LeftButton)) {
        MoveOrigin(dragStartGeometry_.topLeft() + (global - dragStartGlobal_));
        return;
    }
    if (drag_ == Drag::Resize && (event->buttons() & Qt::LeftButton)) {
        const QPoint d = global - dragStartGlobal_;
        QRect g = dragStartGeometry_;
        const int minW = MinOuterSize().width();
        const int minH = MinOuterSize().height();
        const HitCode e = resizeEdge_;
        if (e == HitCode::Left || e == HitCode::TopLeft || e == HitCode::BottomLeft)
            g.setLeft(std::min(g.left() + d.x(), g.right() + 1 - minW));
        if (e == HitCode::Right || e == HitCode::TopRight || e == HitCode::BottomRight)
            g.setRight(std::max(g.right() + d.x(), g.left() + minW - 1));
        if (e == HitCode::Top || e == HitCode::TopLeft || e == HitCode::TopRight)
            g.setTop(std::min(g.top() + d.y(), g.bottom() + 1 - minH));
        if (e == HitCode::Bottom || e == HitCode::BottomLeft || e == HitCode::BottomRight)
            g.setBottom(std::max(g.bottom() + d.y(), g.top() + minH - 1));
        const QSize most = MaxOuterSize(fx_, fy_);
        if (g.width() > most.width() || g.height() > most.height()) return;
        if (g != geometry()) {
            requestedOrigin_ = g.topLeft();
            setGeometry(g);
        }
        return;
    }
    if (event->buttons() == Qt::NoButton) {
        ConfirmOrigin(*event);
        HitTestAt(global);
    }
}

void QtClockWindow::mouseReleaseEvent(QMouseEvent* event) {
    const QPoint global = event->globalPosition().toPoint();
    if (event->button() == Qt::LeftButton) {
        const HitCode hit = pressHit_;
        drag_ = Drag::None;
        pressHit_ = HitCode::Nowhere;
        if (IsNonClient(hit)) Deliver(msg::NonClientLeftUp{hit, {global.x(), global.y()}});
    } else if (event->button() == Qt::RightButton) {
        const HitCode hit = HitTestAt(global);
        if (IsNonClient(hit)) Deliver(msg::NonClientRightUp{hit, {global.x(), global.y()}});
    }
}

void QtClockWindow::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    const QPoint global = event->globalPosition().toPoint();
    const HitCode hit = HitTestAt(global);
    pressHit_ = hit;
    drag_ = Drag::None;
    if (IsNonClient(hit)) Deliver(msg::NonClientDoubleClick{hit, {global.x(), global.y()}});
}

void QtClockWindow::enterEvent(QEnterEvent* event) {
    // The pointer came onto the window, or the window onto the pointer.
    if (QGuiApplication::mouseButtons() == Qt::NoButton) {
        ConfirmOrigin(*event);
        HitTestAt(event->globalPosition().toPoint());
    }
}

void QtClockWindow::keyPressEvent(QKeyEvent* event) {
    const bool menuKey = event->key() == Qt::Key_Menu;
    const bool shiftF10 = event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier;
    if (!menuKey && !shiftF10) {
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
    // As a right-button release on the face; the menu opens at the centre.
    const QPoint centre =
        ClientOrigin() + QPoint(std::max(0, width() - 2 * fx_) / 2, std::max(0, height() - 2 * fy_) / 2);
    keyboardMenuPlace_ = centre;
    Deliver(msg::NonClientRightUp{HitCode::Caption, {centre.x(), centre.y()}});
    keyboardMenuPlace_.reset();
}

void QtClockWindow::closeEvent(QCloseEvent* event) {
    // The clock decides: its close handling saves and destroys the window.
    event->ignore();
    if (!destroyed_) Deliver(msg::Close{});
}

void QtClockWindow::dragEnterEvent(QDragEnterEvent* event) {
    if (event->mimeData()->hasUrls()) event->acceptProposedAction();
}

void QtClockWindow::dragMoveEvent(QDragMoveEvent* event) {
    if (event->mimeData()->hasUrls()) event->acceptProposedAction();
}

void QtClockWindow::MoveOrigin(QPoint topLeft) {
    requestedOrigin_ = topLeft;
    move(topLeft);
}

void QtClockWindow::CheckOrigin() {
    if (!originWatch_ || destroyed_ || drag_ != Drag::None) return;
    std::optional<QPoint> server = originWatch_->ServerOrigin();
    if (!server) return;
    const qreal ratio = devicePixelRatioF();
    if (ratio != 1.0) *server = QPoint(qRound(server->x() / ratio), qRound(server->y() / ratio));
    const QPoint believed = geometry().topLeft();
    // A move the clock asked for and the window manager has yet to make:
    // its configure event follows and brings the check again.
    if (*server == believed || believed == requestedOrigin_) return;
    // Told to the window system too: the window already stands there, so
    // nothing moves, and Qt's mapping of coordinates is right at once.
    MoveOrigin(*server);
}

void QtClockWindow::ConfirmOrigin(const QSinglePointEvent& event) {
    const QPoint origin = (event.globalPosition() - event.position()).toPoint();
    if (origin != geometry().topLeft()) CheckOrigin();
}

// A local file URL's path as the file system's bytes.  The percent-encoded
// form is decoded byte for byte: a name that is not valid UTF-8 would lose
// its bytes on the way through a QString and name another file.
std::string LocalFileBytes(const QUrl& url) {
    if (!url.isLocalFile()) return {};
    if (!url.host().isEmpty() && url.host() != QLatin1String("localhost")) return {};
    return QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1()).toStdString();
}

void QtClockWindow::dropEvent(QDropEvent* event) {
    msg::DropFiles drop;
    for (const QUrl& url : event->mimeData()->urls()) {
        std::string path = LocalFileBytes(url);
        if (!path.empty()) drop.paths.push_back(std::move(path));
    }
    if (drop.paths.empty()) return;
    event->acceptProposedAction();
    Deliver(drop);
}

}  // namespace sorika::qt
