// Qt 6 backend: the clock window.
//
// Implements ClockWindow on a frameless Qt::Tool widget (no taskbar entry):
// - outer geometry = the window rectangle; the client area lies inside a
//   sizing frame of SystemMetrics::FrameWidth/FrameHeight pixels that this
//   widget draws and hit-tests itself, resizable from its edges and corners;
// - on a high-density screen (a whole scale factor, see DeviceScale) the
//   client area, its pixels and the round shape are in device pixels, so
//   the core draws the face as a clock of that many pixels is drawn; the
//   window's place, its outer size and the frame stay in the toolkit's
//   units, which the settings keep;
// - the round shape is the X window's shape in device pixels, built from
//   EllipticRegion's spans (the widget's mask off X11);
// - always-on-top is Qt::WindowStaysOnTopHint, changed on the live window;
// - the window keeps one 32-bit RGB image of itself (frame and client, in
//   device pixels): the clock paints its client pixels into it, in a paint
//   message or outside one (the surface is there whenever the window is
//   shown), and ShowSurface puts the client's rows on the screen.  On X11
//   the image goes straight to the X window (qt_x11_image.h), so the
//   toolkit keeps no backing store of its own; elsewhere a paint event
//   copies it into the toolkit's.  A paint event while the image is
//   current (nothing changed since the clock last painted it: an expose)
//   only shows the exposed part again, without painting the clock;
// - every pointer movement over the window, its entering and every button
//   press run the hit test; Caption drags the window, edge codes resize it,
//   Nowhere swallows the press; releases and double clicks over non-client
//   codes become the non-client messages;
// - timers are timerfds on CLOCK_BOOTTIME (time asleep counts), one per id;
// - dropped local files become the drop message;
// - the window manager's close request becomes the close message;
// - while the window has the keyboard focus, the Menu key and Shift+F10 are
//   a right-button release on the face, with the menu at the client area's
//   centre (KeyboardMenuPlace).
#pragma once

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QWidget>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/services.h"
#include "platform/window.h"
#include "platform/window_messages.h"
#include "platform/window_system.h"
#include "render/image.h"
#include "render/region.h"

class QSinglePointEvent;
class QSocketNotifier;
class QUrl;

namespace sorika::qt {

class X11OriginWatch;
class X11WindowImage;

// A repeating interval timer on a timerfd of CLOCK_BOOTTIME.
class IntervalTimer {
public:
    template <typename F>
    explicit IntervalTimer(F onFire) : onFire_(std::move(onFire)) {
        Open();
    }
    ~IntervalTimer();
    IntervalTimer(const IntervalTimer&) = delete;
    IntervalTimer& operator=(const IntervalTimer&) = delete;

    // (Re)arms the timer: first firing after intervalMs, then every intervalMs.
    void Arm(unsigned intervalMs);

private:
    void Open();
    void Fired();

    std::function<void()> onFire_;
    int fd_ = -1;
    std::unique_ptr<QSocketNotifier> notifier_;
};

// The widget's mask for a region in widget coordinates.
QRegion MaskFromRegion(const Region& region);

// The path of a local file URL as bytes in the file system's encoding;
// empty for any other URL.
std::string LocalFileBytes(const QUrl& url);

class QtClockWindow final : public QWidget, public ClockWindow {
public:
    QtClockWindow(WindowHandler& handler, const SystemMetrics& metrics, const WindowCreation& creation);
    ~QtClockWindow() override;

    // Hands one message to the clock; nothing once the window is destroyed.
    MessageResult Deliver(const ClockMessage& message);
    // The creation message and the first size message.
    void DeliverCreation();
    bool destroyed() const { return destroyed_; }
    bool shaped() const { return shaped_; }
    // Whether the window's image goes to the X window itself (no backing
    // store of the toolkit's).
    bool PutsOwnImage() const { return x11Image_ != nullptr; }
    // The box of the current round shape (window coordinates).
    Rect shapeBox() const { return shapeBox_; }
    // Where the client area's top-left corner is on the screen.
    QPoint ClientOrigin() const { return geometry().topLeft() + QPoint(fx_, fy_); }
    // Device pixels per unit of the toolkit's coordinates on the window's
    // screen: 1, or the whole factor of a high-density screen.
    int DeviceScale() const;

    // The hit test for a point in screen coordinates, as the clock answers it.
    HitCode HitTestAt(QPoint global);
    // What the window system itself makes of a point of the widget.
    HitCode DefaultHitCode(QPoint local) const;

    // While the keyboard opens the context menu: where the menu goes, the
    // client area's centre on the screen, in place of the pointer's place.
    std::optional<QPoint> KeyboardMenuPlace() const { return keyboardMenuPlace_; }

    // ClockWindow
    Rect GetWindowRect() const override;
    Rect GetClientRect() const override;
    void MoveTo(int x, int y) override;
    void SetEllipticShape(const Rect& box) override;
    void RemoveShape() override;
    void FrameChanged() override;
    void SetTopMost(bool topMost) override;
    void Show() override;
    void Update() override;
    void Destroy() override;
    void PostClose() override;
    void SetTimer(unsigned id, unsigned intervalMs) override;
    void KillTimer(unsigned id) override;
    PixelRows Surface() override;
    void ShowSurface() override;

    QPaintEngine* paintEngine() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    enum class Drag { None, Move, Resize };

    // The least and the bounded outer size: the frame and a few client
    // pixels; all screens and the frame around them.
    QSize MinOuterSize() const;
    QSize BoundedOuterSize(QSize size) const;
    // The client area in device pixels.
    QSize ClientSize() const;
    // The window's image at the window's size in device pixels (new pixels
    // show the button face, the class's background), and its client rows.
    void SizeWindowImage();
    PixelRows ClientRows();
    // The frame and the clock drawn into the image: it is current again.
    void ComposeWindowImage();
    // Puts the image's rows from `top` (device pixels) on the screen.
    void ShowRows(int top, int rows);
    void DeliverSizeIfChanged();
    // The shape for shapeBox_ (none when !shaped_), and whether a point of
    // the widget lies in it; qt_window_scale.cpp.
    void ApplyRoundShape();
    bool ShapeContains(QPoint local) const;
    // A move to a screen of another scale changes the client's device pixels.
    void WatchScreen();
    void DrawFrame(QPainter& painter);
    void ApplyCursor(HitCode code);
    // Puts Qt's idea of the window's place right when the X server has it
    // elsewhere (see qt_x11_origin.h), unless the difference is a move of
    // our own still under way.  A pointer event's own window position is
    // always right: a mismatch with it asks for the check at once.
    void CheckOrigin();
    void ConfirmOrigin(const QSinglePointEvent& event);
    void MoveOrigin(QPoint topLeft);
    static bool IsNonClient(HitCode code) { return code != HitCode::Nowhere && code != HitCode::Client; }

    WindowHandler& handler_;
    const SystemMetrics& metrics_;
    int fx_ = 4;
    int fy_ = 4;
    QImage windowImage_;  // the whole window in device pixels
    std::unique_ptr<X11WindowImage> x11Image_;
    bool showingSurface_ = false;  // a paint event that only shows the image
    // The image shows the window as it is: the clock painted it since its
    // size, shape or frame last changed.
    bool imageCurrent_ = false;
    bool painted_ = false;         // the first frame is out
    QSize deliveredClient_{-1, -1};
    bool destroyed_ = false;
    bool shaped_ = false;
    Rect shapeBox_{};
    Region shape_;             // device pixels, window coordinates; empty when unshaped

    Drag drag_ = Drag::None;
    HitCode pressHit_ = HitCode::Nowhere;
    HitCode resizeEdge_ = HitCode::Nowhere;
    QPoint dragStartGlobal_;
    QRect dragStartGeometry_;

    std::map<unsigned, std::unique_ptr<IntervalTimer>> timers_;
    std::unique_ptr<X11OriginWatch> originWatch_;
    QPoint requestedOrigin_;  // where the clock last asked the window to be
    std::optional<QPoint> keyboardMenuPlace_;
};

}  // namespace sorika::qt
